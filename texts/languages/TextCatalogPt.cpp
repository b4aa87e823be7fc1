// Portuguese (European). Texts not replaced here stay English.
//
// Glossary: clipboard área de transferência; copy copiar; paste colar; pair emparelhar (pairing
// emparelhamento, paired emparelhado); device dispositivo; history histórico; settings definições;
// file ficheiro. Buttons are infinitives, instructions use the formal imperative.

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// European Portuguese catalog built on LanguageCatalog. It is final and sits in an unnamed
// namespace, so code in other files cannot name or subclass it and can only obtain it as a
// TextCatalog through makeTextCatalogPt at the end of this file.
class TextCatalogPt final : public LanguageCatalog {
 public:
  // C++ constructs the base with AppLocale::pt and the moved-in resolver before the body runs, so
  // field groups such as general, actions and settings already exist when the replace calls start.
  // Every replacement is therefore done before the constructor returns. The resolver is taken by
  // value so a caller can move it in.
  explicit TextCatalogPt(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::pt, std::move(cardinalResolver)) {
    // Each replace call names one field and the text it now holds. The groups run in the same
    // order as in the Romanian catalog in this document, so the two can be read side by side to
    // spot a key that one of them sets and the other does not.
    replace(general.history, u"Histórico"_s);
    replace(general.options, u"Opções"_s);
    replace(general.clipboard, u"Área de transferência"_s);
    replace(general.all, u"Todos"_s);
    replace(general.settings, u"Definições"_s);
    replace(general.error, u"Erro"_s);
    replace(general.empty, u"Vazio"_s);
    replace(general.devices, u"Dispositivos"_s);
    replace(general.menu, u"Menu"_s);

    // The field is spelled delete_ with a trailing underscore because delete is a C++ keyword and
    // cannot be used as a member name.
    replace(actions.delete_, u"Eliminar"_s);
    replace(actions.selectAll, u"Selecionar tudo"_s);
    replace(actions.share, u"Partilhar"_s);
    replace(actions.add, u"Adicionar"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Limpar"_s);
    replace(actions.refresh, u"Atualizar"_s);
    replace(actions.filter, u"Filtrar"_s);
    replace(actions.cancel, u"Cancelar"_s);
    replace(actions.submit, u"Enviar"_s);
    replace(actions.close, u"Fechar"_s);
    replace(actions.done, u"Concluído"_s);
    replace(actions.paste, u"Colar"_s);
    replace(actions.copy, u"Copiar"_s);

    replace(dialogs.actionCannotBeUndone, u"Esta ação não pode ser anulada."_s);
    // Tokens in angle brackets such as <name> are left untranslated. The Romanian catalog uses the
    // same token for the same field, so a rewording may move a token but must keep its exact
    // spelling and brackets.
    replace(dialogs.deleteQuestion, u"Eliminar <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Área de transferência vazia"_s);
    // This plain sentence carries no count. The PluralForms right after it must list its
    // designated initializers in the struct's member order, which C++20 requires. A member it
    // leaves out, here few, takes the struct's default for that member. If the resolver follows
    // CLDR rules, 5 falls in other and reads "5 ficheiros (ainda não suportados)", while a whole
    // million such as 1000000 falls in many and takes the "de ficheiros" form.
    replace(clipboardTab.filesNotSupported, u"Copiar/colar ficheiros ainda não é suportado"_s);
    // The one category also holds 0: the count stands in it too.
    replace(clipboardTab.filesNotSupportedCount, PluralForms{.one = u"<n> ficheiro (ainda não suportado)"_s,
                                                             .many = u"<n> de ficheiros (ainda não suportados)"_s,
                                                             .other = u"<n> ficheiros (ainda não suportados)"_s});
    // This is a separate key from emptyClipboard above. That one is a short label and this one a
    // full sentence, so each is translated on its own.
    replace(clipboardTab.clipboardIsEmpty, u"A área de transferência está vazia"_s);
    replace(clipboardTab.image, u"Imagem"_s);
    replace(clipboardTab.text, u"Texto"_s);
    replace(clipboardTab.showLess, u"Mostrar menos"_s);
    replace(clipboardTab.showMore, u"Mostrar mais"_s);
    replace(clipboardTab.copiedNotice, u"Copiado para a área de transferência"_s);
    replace(clipboardTab.clipboardCleared, u"Área de transferência limpa"_s);
    replace(clipboardTab.showSecret, u"Mostrar"_s);
    replace(clipboardTab.hideSecret, u"Ocultar"_s);

    replace(clipboardEdit.addUrl, u"Adicionar URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Introduza texto ou URL para copiar"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Introduza/edite texto ou URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Opções da área de transferência"_s);
    replace(clipboardEdit.copyToClipboard, u"Copiar para a área de transferência"_s);

    replace(imagePick.selectImageFromGallery, u"Selecionar imagem da galeria"_s);
    replace(imagePick.photo, u"Fotografia"_s);
    replace(imagePick.takePhoto, u"Tirar fotografia com a câmara integrada"_s);

    // <device> is the token for the device name here and in the pairing and transfer strings
    // below. Its spelling must match the other catalog in this document.
    replace(deviceList.deviceOffline, u"<device> está offline"_s);
    replace(deviceList.needHelp, u"Precisa de ajuda?"_s);
    replace(deviceList.startUsingApp, u"Comece a usar o Quillbay!"_s);
    // The \n splits the text into two lines, and \" escapes the quotes around + inside the
    // literal. The Romanian catalog uses typographic quotes there, which need no escape.
    replace(deviceList.runAppOnAnotherDevice, u"Execute a aplicação noutro dispositivo\ne clique no botão \"+\""_s);
    // The compiler joins adjacent string literals into one with nothing added between them. The
    // space at the end of the first piece is the only thing that separates "Wi-Fi," from "de que";
    // without it the words run together.
    replace(deviceList.deviceNotListedHint,
            u"Se o seu dispositivo não estiver na lista, certifique-se de que está ligado à mesma rede local ou Wi-Fi, "
            u"de que a aplicação está em execução e de que a firewall está configurada corretamente."_s);
    replace(deviceList.failedToConnect, u"Falha ao ligar"_s);

    replace(deviceEdit.deviceName, u"Nome do dispositivo"_s);
    // The list has seven entries. Only the last two are translated, and the Romanian catalog keeps
    // the same seven in the same order. Keep the count and the order when editing, since the two
    // catalogs are positional lists of one shape.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Desconhecido"_s, u"Este dispositivo"_s});
    replace(deviceEdit.editName, u"Editar nome"_s);
    replace(deviceEdit.hideFromList, u"Ocultar da lista"_s);

    // The [:porta] part marks the port as optional after a colon. The address that follows is only
    // sample text for the hint.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:porta] (ex. 192.168.0.1)"_s);
    // <port> is a token and stays untranslated. The same token appears again in
    // serverError.portTaken.
    replace(addDeviceDialog.portOptional, u"A porta é opcional, a predefinida é <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Procurar endereço IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Nenhum dispositivo por emparelhar"_s);
    replace(addDeviceDialog.addDevice, u"Adicionar dispositivo"_s);

    replace(pairing.pairedWith, u"Emparelhado com <device>"_s);
    replace(pairing.pairingRequestSent, u"Pedido de emparelhamento enviado para <device>"_s);
    replace(pairing.waitingForApproval, u"A aguardar que o utilizador aprove o pedido de emparelhamento em <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Pedido de emparelhamento recusado"_s);
    replace(pairing.awaitingApproval, u"A aguardar aprovação…"_s);
    replace(pairing.approved, u"Emparelhamento aprovado"_s);
    replace(pairing.declined, u"Emparelhamento recusado"_s);
    replace(pairing.noAnswer, u"Sem resposta"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Sem resposta ao pedido de emparelhamento"_s);
    // The literal # comes directly before the <code> token, so the shown text reads as "#"
    // followed by whatever value takes the token's place.
    replace(pairing.pairingFailedWithError, u"<device>: O emparelhamento falhou com o erro #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: O emparelhamento falhou (resposta inválida)"_s);
    replace(pairing.pairWithQuestion, u"Emparelhar com <device>?"_s);
    // Here the literals are split inside the phrase "área de transferência". The trailing space
    // after "de" is needed because the compiler adds none when it joins the pieces.
    replace(pairing.pairingRequestNote,
            u"Assim que o seu pedido de emparelhamento for aprovado, poderá copiar e colar dados da área de "
            u"transferência entre dispositivos."_s);
    replace(pairing.sendPairingRequest, u"Enviar pedido de emparelhamento"_s);

    replace(pairingRequest.decline, u"Recusar"_s);
    replace(pairingRequest.approve, u"Aprovar"_s);
    replace(pairingRequest.pairWithThisDevice, u"Emparelhar com este dispositivo?"_s);

    // Status lines in this group start with the <device> token and a colon. pasteFailed and
    // copyFailed instead carry both <device> and <error>, and every token must survive any
    // rewording.
    replace(transfer.pastedToClipboard, u"<device>: Colado na área de transferência"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Copiado para a área de transferência"_s);
    replace(transfer.devicesNotPaired, u"<device>: Dispositivos não emparelhados"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Ocupado com outro pedido"_s);
    replace(transfer.noPastePermission, u"<device>: Sem permissão para colar"_s);
    replace(transfer.noCopyPermission, u"<device>: Sem permissão para copiar"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: A área de transferência está vazia"_s);
    replace(transfer.pasteFailed, u"Colar em <device>: <error>"_s);
    replace(transfer.copyFailed, u"Copiar de <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Cópia cancelada"_s);
    replace(transferCancel.cancelCopyQuestion, u"Cancelar cópia?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Cancelar colagem?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Colagem cancelada"_s);

    replace(history.historyPlaceholder, u"O histórico da área de transferência aparecerá aqui"_s);
    // This text has two tokens and no PluralForms, so "selecionados" stays plural whatever the
    // counts are. The deletedPermanently forms after it give many and other the same text, so only
    // one has a singular wording, and each of the three keeps the <n> token.
    replace(history.selectedCount, u"<selected> de <total> selecionados"_s);
    // The one category also holds 0: the count stands in it too.
    replace(history.deletedPermanently, PluralForms{.one = u"(<n>) Eliminado permanentemente"_s,
                                                    .many = u"(<n>) Eliminados permanentemente"_s,
                                                    .other = u"(<n>) Eliminados permanentemente"_s});
    replace(history.clearHistoryForQuestion, u"Limpar o histórico de <name>?"_s);
    replace(history.clearHistoryQuestion, u"Limpar o histórico?"_s);
    replace(history.historyCleared, u"Histórico limpo"_s);
    replace(history.historyClearedFor, u"Histórico de <name> limpo"_s);
    replace(history.shareUnavailable, u"Não foi possível abrir uma pasta para mostrar o ficheiro"_s);
    replace(history.deleteSelectedQuestion, u"Eliminar os selecionados?"_s);

    replace(settings.application, u"Aplicação"_s);
    replace(settings.network, u"Rede"_s);
    replace(settings.advanced, u"Avançado"_s);
    replace(settings.colorsAndUi, u"Cores e interface"_s);
    replace(settings.language, u"Idioma"_s);
    replace(settings.theme, u"Tema"_s);
    replace(settings.primaryColor, u"Cor principal"_s);
    replace(settings.navigationBar, u"Barra de navegação"_s);
    replace(settings.saveToHistory, u"Guardar no histórico"_s);
    replace(settings.numberOfSavedItems, u"Número de itens guardados"_s);
    replace(settings.clearNow, u"Limpar agora"_s);
    replace(settings.preserveTextFormatting, u"Preservar formatação de texto"_s);
    replace(settings.keepRunningInBackground, u"Continuar em execução em segundo plano"_s);
    replace(settings.autostartOnSystemStartup, u"Iniciar automaticamente com o sistema"_s);
    replace(settings.hideUnpairedDevices, u"Ocultar dispositivos não emparelhados"_s);
    replace(settings.blockPairingRequests, u"Bloquear pedidos de emparelhamento"_s);
    replace(settings.serverRestarted, u"Servidor reiniciado"_s);
    replace(settings.updateFirewallRulesLabel, u"Atualizar regras da firewall"_s);

    replace(settings.themes.themeDark, u"Escuro"_s);
    replace(settings.themes.themeLight, u"Claro"_s);
    replace(settings.themes.system, u"Sistema"_s);
    replace(settings.themes.custom, u"Personalizada"_s);
    replace(settings.themes.colorDynamic, u"Dinâmica"_s);

    replace(settings.discovery.portAndDiscovery, u"Porta e deteção"_s);
    replace(settings.discovery.port, u"Porta"_s);
    // Each continuation piece depends on the trailing space of the piece before it, as in "do "
    // before "Quillbay". Check those spaces whenever these literals are re-split.
    replace(settings.discovery.portHelp,
            u"Esta porta é utilizada para receber pedidos através de TCP. Tem de ser a mesma em todas as instâncias do "
            u"Quillbay na sua rede local. O tráfego é encriptado ponto a ponto."_s);
    // The # before "porta" is plain text in this hint, not a token. The number in parentheses is
    // sample text.
    replace(settings.discovery.portHint, u"#porta (ex. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Deteção por multicast"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Este grupo multicast é utilizado para a deteção e o anúncio de dispositivos através de UDP. A porta "
            u"multicast pode ser indicada a seguir a dois pontos. Caso contrário, é utilizado o mesmo valor que para "
            u"TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:porta] (ex. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Análise da rede"_s);
    replace(settings.discovery.invalidIpRange, u"Intervalo de IP inválido"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Grupo multicast inválido"_s);
    // X.X.X.0-255 is literal text shown to the user, not an angle-bracket token, so it can be
    // translated or reworded freely.
    replace(settings.discovery.ipRangeHelp,
            u"Se souber que os seus dispositivos recebem sempre endereços IP dentro de um intervalo específico, "
            u"indicá-lo pode reduzir bastante o tempo de análise. Caso contrário, se ficar em branco, a análise "
            u"abrange os endereços X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Intervalo de IP (ex. 192.168.0.1-99)"_s);

    // The language name is written in Portuguese itself, as the Romanian catalog also names its
    // own language.
    replace(settings.translation.languageName, u"Português"_s);
    replace(settings.translation.translatedByMachine, u"Traduzido pelo GPT-4!"_s);
    replace(settings.translation.improveTranslationHint,
            u"Se puder melhorar esta tradução, aceda a Definições ⇾ Idioma para rever o ficheiro de idioma."_s);
    replace(settings.translation.editTranslation, u"Editar tradução"_s);
    replace(settings.translation.translationChecked, u""_s);

    // Each \n starts a new dash line of the warning. The \n\n pair leaves one blank line before
    // the upper-case instruction.
    replace(settings.reset.resetWarning,
            u"AVISO:\n- o histórico da área de transferência será limpo\n- todos os dispositivos emparelhados serão "
            u"removidos\n- as definições serão repostas para os valores predefinidos\n\nREINICIE A APLICAÇÃO PARA "
            u"APLICAR AS ALTERAÇÕES!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Repor as definições?"_s);
    replace(settings.reset.damagedSettingsMoved, u"Não foi possível ler as configurações, que foram movidas para <name>. Este dispositivo começa com configurações novas: emparelhe seus dispositivos novamente."_s);

    // The label and the title are separate keys even though both hold the same Portuguese text
    // here, so either one can be changed without touching the other.
    replace(networkLog.networkLogAndInfo, u"Registo de rede e informações"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Registo de rede e informações"_s);

    replace(infoPage.systemInfo, u"Informações do sistema"_s);
    replace(infoPage.displays, u"Ecrãs"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"SO"_s);
    replace(infoPage.commandLine, u"Linha de comandos"_s);

    replace(helpPage.help, u"Ajuda"_s);
    // The help text uses one layout throughout. Headings are numbered and wrapped in **, items
    // start with \t- , and every heading and item ends in \n. It also repeats labels set elsewhere
    // in this constructor, such as "Colar", "Copiar", "Dispositivos", "Histórico" and "Guardar no
    // histórico". If one of those fields is renamed, the matching words here should change too.
    replace(
        helpPage.helpText,
        u"1. **Instalação**:\n"
        u"\t- Para começar a usar o Quillbay, instale-o em dois ou mais dispositivos ligados à mesma rede local ou "
        u"Wi-Fi.\n"
        u"\t- É suportada uma grande variedade de dispositivos: PCs com Windows, Macs, iPhones, iPads, telefones e "
        u"tablets Android.\n"
        u"2. **Emparelhar dispositivos**:\n"
        u"\t- No separador Área de transferência, os dispositivos não emparelhados estão marcados com um asterisco "
        u"(*). Toque num dispositivo para enviar um pedido de emparelhamento.\n"
        u"\t- Assim que o pedido for aprovado no outro dispositivo, pode copiar e colar facilmente dados da área de "
        u"transferência entre dispositivos.\n"
        u"\t- Faça a gestão dos dispositivos emparelhados no separador Dispositivos: reordene-os, edite-os ou "
        u"elimine-os conforme necessário.\n"
        u"\t- Lembre-se de emparelhar apenas dispositivos que lhe pertençam e em que confie!\n"
        u"3. **Copiar e colar**:\n"
        u"\t- O conteúdo da área de transferência do seu dispositivo é apresentado no topo do separador Área de "
        u"transferência.\n"
        u"\t- Pode editar o texto ou as imagens que estão na área de transferência. Em dispositivos móveis, também "
        u"pode colar fotografias diretamente da câmara integrada ou selecionar imagens da galeria.\n"
        u"\t- Para enviar o conteúdo da área de transferência para um dispositivo remoto, toque no botão Colar "
        u"desse dispositivo.\n"
        u"\t- Para copiar o conteúdo da área de transferência de um dispositivo remoto, utilize o botão Copiar.\n"
        u"\t- Ao transferir um ficheiro grande, verá um indicador de progresso com a percentagem concluída no botão "
        u"Copiar ou Colar. Clique novamente no botão para cancelar a transferência.\n"
        u"\t- Se a opção “Guardar no histórico” estiver ativada, as suas operações de copiar e colar aparecerão no "
        u"separador Histórico. Assim, pode restaurar rapidamente dados da área de transferência quando "
        u"necessário.\n"
        u"4. **Privacidade e segurança**:\n"
        u"\t- Texto, imagens, ficheiros e comandos são transferidos em segurança entre os seus dispositivos "
        u"através da rede local ou Wi-Fi, com encriptação de padrão industrial.\n"
        u"\t- Os dados são guardados exclusivamente nos seus dispositivos — nunca são enviados para servidores ou "
        u"bases de dados externos."_s);

    replace(aboutPage.about, u"Acerca de"_s);
    // <version> is a token, so only the word before the colon is translated.
    replace(aboutPage.version, u"Versão: <version>"_s);
    replace(aboutPage.appDescription,
            u"O Quillbay permite copiar e colar facilmente texto, imagens e ficheiros entre vários dispositivos."_s);
    replace(aboutPage.supportedPlatforms, u"Plataformas suportadas: Android, iOS, Mac e Windows."_s);
    replace(aboutPage.appStoreNote,
            u"A aplicação está disponível para transferência na App Store para Mac, iPhone e iPad!"_s);
    replace(aboutPage.visitWebsite, u"Visitar o site"_s);

    replace(legal.privacyPolicy, u"Política de privacidade"_s);
    replace(legal.termsOfUse, u"Termos de utilização"_s);
    replace(legal.licenses, u"Licenças"_s);
    replace(legal.permissions, u"Permissões:"_s);

    replace(serverError.serverFailure, u"Falha do servidor"_s);
    // The quoted button name matches the text of serverError.restartServerLabel two lines further
    // on. Change the two together so the hint names a button that exists.
    replace(serverError.serverFailureHint,
            u"Os outros dispositivos não se conseguirão ligar. Clique em \"Reiniciar servidor\" para resolver."_s);
    replace(serverError.restartServerLabel, u"Reiniciar servidor"_s);
    // The <port> token must stay intact inside this longer sentence.
    replace(serverError.portTaken,
            u"A porta <port> está a ser usada por outro programa, por isso os outros dispositivos não se conseguem ligar. Escolha outra porta."_s);

    replace(crop.cropSquare, u"Quadrado"_s);
    replace(crop.cropOriginal, u"Original"_s);
    replace(crop.cropFree, u"Livre"_s);
    replace(crop.reset, u"Repor"_s);

    replace(imageTransform.flipVertically, u"Inverter verticalmente"_s);
    replace(imageTransform.flipHorizontally, u"Inverter horizontalmente"_s);

    replace(tray.showApp, u"Mostrar o Quillbay"_s);
    replace(tray.quit, u"Sair"_s);
  }
};

}  // namespace

// Creates the Portuguese catalog and passes ownership to the caller as a TextCatalog pointer. The
// resolver is moved straight into the constructor, and the constructor does every replacement, so
// the object returned is already filled.
std::unique_ptr<TextCatalog> makeTextCatalogPt(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogPt>(std::move(cardinalResolver));
}

}  // namespace qb
