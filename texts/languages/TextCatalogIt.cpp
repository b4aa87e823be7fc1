// Italian. Texts not replaced here stay English.
//
// Glossary: clipboard appunti, copy copiare, paste incollare, pair associare (associazione),
// device dispositivo, history cronologia, settings impostazioni, pairing request richiesta di
// associazione. Informal address (tu), imperative buttons; title case where English has it.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// As with the Indonesian catalog, all work happens in this constructor, one replace call per
// translated member. The class is final and sits in an unnamed namespace, reachable only through
// makeTextCatalogIt below.
class TextCatalogIt final : public LanguageCatalog {
 public:
  // Passes AppLocale::it and the moved optional cardinal resolver to the base first. Being
  // explicit, the constructor blocks implicit conversion from an optional<PluralResolver>.
  explicit TextCatalogIt(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::it, std::move(cardinalResolver)) {
    // general.all is "Tutti", the masculine plural. general.menu and actions.ok keep the same
    // spelling as the Indonesian catalog.
    replace(general.history, u"Cronologia"_s);
    replace(general.options, u"Opzioni"_s);
    replace(general.clipboard, u"Appunti"_s);
    replace(general.all, u"Tutti"_s);
    replace(general.settings, u"Impostazioni"_s);
    replace(general.error, u"Errore"_s);
    replace(general.empty, u"Vuoto"_s);
    replace(general.devices, u"Dispositivi"_s);
    replace(general.menu, u"Menu"_s);

    // The trailing underscore in delete_ exists because delete is a C++ keyword. Buttons use the
    // imperative, so "Elimina" means "delete!".
    replace(actions.delete_, u"Elimina"_s);
    replace(actions.selectAll, u"Seleziona Tutto"_s);
    replace(actions.share, u"Condividi"_s);
    replace(actions.add, u"Aggiungi"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Cancella"_s);
    replace(actions.refresh, u"Aggiorna"_s);
    replace(actions.filter, u"Filtra"_s);
    replace(actions.cancel, u"Annulla"_s);
    replace(actions.submit, u"Invia"_s);
    replace(actions.close, u"Chiudi"_s);
    replace(actions.done, u"Fatto"_s);
    replace(actions.paste, u"Incolla"_s);
    replace(actions.copy, u"Copia"_s);

    replace(dialogs.actionCannotBeUndone, u"Questa azione non può essere annullata."_s);
    // Questions use the infinitive, "Eliminare <name>?", while the matching button is the
    // imperative "Elimina". cancelCopyQuestion and the history questions follow the same pattern.
    replace(dialogs.deleteQuestion, u"Eliminare <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Svuota appunti"_s);
    replace(clipboardTab.filesNotSupported, u"Copia e incolla di file non ancora supportati"_s);
    // Three forms are given, in the order .one, .many, .other. C++20 designated initializers must
    // follow declaration order, so PluralForms declares one before many and many before other. The
    // .many text differs from .other only by the added "di".
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 file (non ancora supportato)"_s, .many = u"<n> di file (non ancora supportati)"_s,
                        .other = u"<n> file (non ancora supportati)"_s});
    // clipboardIsEmpty is a full sentence with its article, while clipboardCleared and
    // emptyClipboard are short labels without one.
    replace(clipboardTab.clipboardIsEmpty, u"Gli appunti sono vuoti"_s);
    replace(clipboardTab.image, u"Immagine"_s);
    replace(clipboardTab.text, u"Testo"_s);
    replace(clipboardTab.showLess, u"Mostra Meno"_s);
    replace(clipboardTab.showMore, u"Mostra Altro"_s);
    replace(clipboardTab.copiedNotice, u"Copiato negli appunti"_s);
    replace(clipboardTab.clipboardCleared, u"Appunti svuotati"_s);
    replace(clipboardTab.showSecret, u"Mostra"_s);
    replace(clipboardTab.hideSecret, u"Nascondi"_s);

    replace(clipboardEdit.addUrl, u"Aggiungi URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Inserisci un testo o un URL da copiare"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Inserisci/modifica testo o URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Opzioni Appunti"_s);
    replace(clipboardEdit.copyToClipboard, u"Copia negli appunti"_s);

    replace(imagePick.selectImageFromGallery, u"Seleziona immagine dalla galleria"_s);
    replace(imagePick.photo, u"Foto"_s);
    replace(imagePick.takePhoto, u"Scatta una foto con la fotocamera integrata"_s);

    replace(deviceList.deviceOffline, u"<device> non è in linea"_s);
    replace(deviceList.needHelp, u"Serve aiuto?"_s);
    replace(deviceList.startUsingApp, u"Inizia a usare Quillbay!"_s);
    // The \n breaks this hint into two lines and the escaped quotes keep the "+" sign quoted. The
    // apostrophe in "l'app" needs no escaping inside a u"..." literal.
    replace(deviceList.runAppOnAnotherDevice,
            u"Avvia l'app su un altro dispositivo\ne fai clic sul pulsante \"+\""_s);
    // Adjacent pieces join into one literal. The space at the end of "che " keeps it apart from
    // "l'app" in the next piece.
    replace(deviceList.deviceNotListedHint,
            u"Se il tuo dispositivo non è nell'elenco, verifica che sia connesso alla stessa rete locale o Wi-Fi, che "
            u"l'app sia in esecuzione e che il firewall sia configurato correttamente."_s);
    replace(deviceList.failedToConnect, u"Connessione non riuscita"_s);

    replace(deviceEdit.deviceName, u"Nome dispositivo"_s);
    // Seven entries, in the same order as the Indonesian list. The platform names stay as they
    // are, and "Questo Dispositivo" is capitalised on both words.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Sconosciuto"_s, u"Questo Dispositivo"_s});
    replace(deviceEdit.editName, u"Modifica nome"_s);
    replace(deviceEdit.hideFromList, u"Nascondi dall'elenco"_s);

    // Inside the brackets, "porta" replaces the English word, while "IP" and the example address
    // stay the same.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:porta] (es. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"La porta è facoltativa, quella predefinita è <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Cerca Indirizzo IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Nessun dispositivo non associato"_s);
    replace(addDeviceDialog.addDevice, u"Aggiungi Dispositivo"_s);

    replace(pairing.pairedWith, u"Associato con <device>"_s);
    replace(pairing.pairingRequestSent, u"Richiesta di associazione inviata a <device>"_s);
    // Split over two lines only for width; it is a single literal with <device> as its last word.
    replace(pairing.waitingForApproval,
            u"In attesa che la tua richiesta di associazione venga approvata su <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Richiesta di associazione rifiutata"_s);
    replace(pairing.awaitingApproval, u"In attesa di approvazione…"_s);
    replace(pairing.approved, u"Associazione approvata"_s);
    replace(pairing.declined, u"Associazione rifiutata"_s);
    replace(pairing.noAnswer, u"Nessuna risposta"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Nessuna risposta alla richiesta di associazione"_s);
    // "#<code>" keeps the literal hash mark before the token, here after "l'errore".
    replace(pairing.pairingFailedWithError, u"<device>: Associazione non riuscita con l'errore #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Associazione non riuscita (risposta non valida)"_s);
    replace(pairing.pairWithQuestion, u"Associa con <device>?"_s);
    replace(pairing.pairingRequestNote,
            u"Non appena la tua richiesta di associazione sarà approvata, potrai copiare e incollare il contenuto "
            u"degli appunti tra i dispositivi."_s);
    replace(pairing.sendPairingRequest, u"Invia Richiesta di Associazione"_s);

    replace(pairingRequest.decline, u"Rifiuta"_s);
    replace(pairingRequest.approve, u"Approva"_s);
    replace(pairingRequest.pairWithThisDevice, u"Associare questo dispositivo?"_s);

    // pastedToClipboard and copiedFromClipboard are set, but transfer.copiedToClipboard gets no
    // call here, so it keeps its English text. The Indonesian catalog does replace it.
    replace(transfer.pastedToClipboard, u"<device>: Incollato negli appunti"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Copiato dagli appunti"_s);
    replace(transfer.devicesNotPaired, u"<device>: Dispositivi non associati"_s);
    // peerBusy and busyWithAnotherRequest receive identical text through two separate calls.
    // Changing one does not change the other.
    replace(transfer.peerBusy, u"<device>: Occupato con un'altra richiesta"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Occupato con un'altra richiesta"_s);
    replace(transfer.noPastePermission, u"<device>: Nessuna autorizzazione a incollare"_s);
    replace(transfer.noCopyPermission, u"<device>: Nessuna autorizzazione a copiare"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Gli appunti sono vuoti"_s);
    // pasteFailed and copyFailed open with a verb and preposition, "Incolla su" and "Copia da",
    // before <device>, instead of the "<device>: " prefix used above.
    replace(transfer.pasteFailed, u"Incolla su <device>: <error>"_s);
    replace(transfer.copyFailed, u"Copia da <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Copia annullata"_s);
    replace(transferCancel.cancelCopyQuestion, u"Annullare la copia?"_s);
    // "l'incolla" treats the verb as a noun and elides the article before it.
    replace(transferCancel.cancelPasteQuestion, u"Annullare l'incolla?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Incolla annullato"_s);

    replace(history.historyPlaceholder, u"La cronologia degli appunti apparirà qui"_s);
    // If <selected> is 3 and <total> is 10, this reads "3 di 10 selezionati".
    replace(history.selectedCount, u"<selected> di <total> selezionati"_s);
    // Here .many and .other are identical, and .one shows no number. A count of 5 would read "(5)
    // eliminati definitivamente".
    replace(history.deletedPermanently,
            PluralForms{.one = u"Eliminato definitivamente"_s, .many = u"(<n>) eliminati definitivamente"_s,
                        .other = u"(<n>) eliminati definitivamente"_s});
    replace(history.clearHistoryForQuestion, u"Cancellare la cronologia di <name>?"_s);
    replace(history.clearHistoryQuestion, u"Cancellare la cronologia?"_s);
    replace(history.historyCleared, u"Cronologia cancellata"_s);
    replace(history.historyClearedFor, u"Cronologia di <name> cancellata"_s);
    replace(history.shareUnavailable, u"Impossibile aprire una cartella per mostrare il file"_s);
    replace(history.deleteSelectedQuestion, u"Eliminare gli elementi selezionati?"_s);

    replace(settings.application, u"Applicazione"_s);
    replace(settings.network, u"Rete"_s);
    replace(settings.advanced, u"Avanzate"_s);
    replace(settings.colorsAndUi, u"Colori e interfaccia"_s);
    replace(settings.language, u"Lingua"_s);
    replace(settings.theme, u"Tema"_s);
    replace(settings.primaryColor, u"Colore principale"_s);
    replace(settings.navigationBar, u"Barra di Navigazione"_s);
    replace(settings.saveToHistory, u"Salva nella cronologia"_s);
    replace(settings.numberOfSavedItems, u"Numero di elementi salvati"_s);
    replace(settings.clearNow, u"Cancella ora"_s);
    replace(settings.preserveTextFormatting, u"Conserva formattazione testo"_s);
    replace(settings.keepRunningInBackground, u"Resta in esecuzione in background"_s);
    replace(settings.autostartOnSystemStartup, u"Avvia all'avvio del sistema"_s);
    replace(settings.hideUnpairedDevices, u"Nascondi dispositivi non associati"_s);
    replace(settings.blockPairingRequests, u"Blocca richieste di associazione"_s);
    replace(settings.serverRestarted, u"Server riavviato"_s);
    // updateFirewallRulesLabel capitalises Regole and Firewall but not "del", which keeps the
    // small word lower case.
    replace(settings.updateFirewallRulesLabel, u"Aggiorna Regole del Firewall"_s);

    replace(settings.themes.themeDark, u"Scuro"_s);
    replace(settings.themes.themeLight, u"Chiaro"_s);
    replace(settings.themes.system, u"Sistema"_s);
    replace(settings.themes.custom, u"Personalizzato"_s);
    replace(settings.themes.colorDynamic, u"Dinamico"_s);

    replace(settings.discovery.portAndDiscovery, u"Porta e Rilevamento"_s);
    replace(settings.discovery.port, u"Porta"_s);
    // Three pieces joined into one literal. Each piece except the last ends in a space, so "tutte
    // le" and "istanze", and the sentences after "locale.", stay apart.
    replace(settings.discovery.portHelp,
            u"Questa porta serve a ricevere le richieste in arrivo via TCP. Deve essere la stessa per tutte le "
            u"istanze di Quillbay della tua rete locale. Il traffico è crittografato end-to-end."_s);
    // "#porta" is plain text with no angle brackets, unlike the <port> token in portOptional.
    replace(settings.discovery.portHint, u"#porta (es. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Rilevamento Multicast"_s);
    // The help describes the optional port after the colon, which matches the IP[:porta] form in
    // multicastGroupHint.
    replace(settings.discovery.multicastGroupHelp,
            u"Questo gruppo multicast serve al rilevamento dei dispositivi e agli annunci via UDP. La porta multicast "
            u"può essere indicata dopo i due punti. In caso contrario, vale lo stesso valore usato per TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:porta] (es. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Scansione di Rete"_s);
    replace(settings.discovery.invalidIpRange, u"Intervallo IP non valido"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Gruppo multicast non valido"_s);
    // Three pieces again. The trailing spaces after "può " and "gli " keep the joins readable, and
    // X.X.X.0-255 stays as notation.
    replace(settings.discovery.ipRangeHelp,
            u"Se sai che i tuoi dispositivi ricevono sempre indirizzi IP in un intervallo preciso, indicarlo può "
            u"ridurre molto il tempo di scansione. Altrimenti, se lasci vuoto il campo, la scansione copre gli "
            u"indirizzi X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Intervallo IP (es. 192.168.0.1-99)"_s);

    // The language names itself in Italian here, while the Indonesian catalog gives its name in
    // English.
    replace(settings.translation.languageName, u"Italiano"_s);
    // A person checked this translation.
    replace(settings.translation.translatedByMachine, u"Traduzione rivista da un traduttore, dicembre 2026"_s);
    replace(settings.translation.improveTranslationHint,
            u"Se puoi migliorare questa traduzione, vai in Impostazioni ⇾ Lingua per rivedere il file della "
            u"lingua."_s);
    replace(settings.translation.editTranslation, u"Modifica Traduzione"_s);
    // translationChecked is the English word "Yes", while the Indonesian catalog sets an empty
    // QString().
    replace(settings.translation.translationChecked, u"Yes"_s);

    // Each "\n- " starts one dash line per consequence, and "\n\n" leaves a blank line before the
    // all-caps instruction. The pieces split mid-phrase at "verranno " and "LE ".
    replace(settings.reset.resetWarning,
            u"ATTENZIONE:\n- la cronologia degli appunti verrà cancellata\n- tutti i dispositivi associati verranno "
            u"rimossi\n- le impostazioni torneranno ai valori predefiniti\n\nRIAVVIA L'APP PER APPLICARE LE "
            u"MODIFICHE!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Ripristinare le impostazioni?"_s);
    // A single long literal on one line, with <name> after "spostate in" in mid-sentence.
    replace(settings.reset.damagedSettingsMoved, u"Non è stato possibile leggere le impostazioni, che sono state spostate in <name>. Questo dispositivo riparte con nuove impostazioni: associa di nuovo i tuoi dispositivi."_s);

    // The two keys differ only in capitals: "Registro di rete e info" for the label and "Registro
    // di Rete e Info" for the title.
    replace(networkLog.networkLogAndInfo, u"Registro di rete e info"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Registro di Rete e Info"_s);

    replace(infoPage.systemInfo, u"Info di sistema"_s);
    replace(infoPage.displays, u"Schermi"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Sistema operativo"_s);
    replace(infoPage.commandLine, u"Riga di comando"_s);

    replace(helpPage.help, u"Aiuto"_s);
    // The third line is broken in two.
    replace(helpPage.helpText,
            u"1. **Installazione**:\n"
            u"\t- Per iniziare a usare Quillbay, installalo su due o più dispositivi connessi alla stessa rete locale "
            u"o Wi-Fi.\n"
            u"\t- Sono supportati molti dispositivi:\n"
            u"\t  PC Windows, Mac, iPhone, iPad, smartphone e tablet Android.\n"
            u"2. **Associazione dei dispositivi**:\n"
            u"\t- Nella scheda Appunti, i dispositivi non associati sono contrassegnati da un asterisco (*). Tocca un "
            u"dispositivo per inviargli una richiesta di associazione.\n"
            u"\t- Una volta approvata la richiesta sull'altro dispositivo, potrai copiare e incollare facilmente il "
            u"contenuto degli appunti tra i dispositivi.\n"
            u"\t- Gestisci i dispositivi associati nella scheda Dispositivi: riordinali, modificali o eliminali "
            u"secondo le tue esigenze.\n"
            u"\t- Associa solo dispositivi di tua proprietà e di cui ti fidi!\n"
            u"3. **Copia e incolla**:\n"
            u"\t- Il contenuto degli appunti del tuo dispositivo è mostrato in cima alla scheda Appunti.\n"
            u"\t- Puoi modificare il testo o le immagini presenti negli appunti. Sui dispositivi mobili puoi anche "
            u"incollare foto direttamente dalla fotocamera integrata o selezionare immagini dalla galleria.\n"
            u"\t- Per inviare il contenuto dei tuoi appunti a un dispositivo remoto, tocca il pulsante Incolla di quel "
            u"dispositivo.\n"
            u"\t- Per copiare il contenuto degli appunti di un dispositivo remoto, usa il pulsante Copia.\n"
            u"\t- Durante il trasferimento di un file di grandi dimensioni, il pulsante Copia o Incolla mostra "
            u"l'avanzamento in percentuale. Fai di nuovo clic sul pulsante per annullare il trasferimento.\n"
            u"\t- Se l'opzione “Salva nella cronologia” è attiva, le tue operazioni di copia e incolla compaiono "
            u"nella scheda Cronologia. Così puoi ripristinare rapidamente il contenuto degli appunti quando serve.\n"
            u"4. **Privacy e sicurezza**:\n"
            u"\t- Testi, immagini, file e comandi vengono trasferiti in modo sicuro tra i tuoi dispositivi attraverso "
            u"la rete locale o Wi-Fi, con una crittografia conforme agli standard del settore.\n"
            u"\t- I dati sono memorizzati esclusivamente sui tuoi dispositivi e non vengono mai caricati su server o "
            u"database esterni."_s);

    // aboutPage.about uses "Informazioni" rather than a literal "about".
    replace(aboutPage.about, u"Informazioni"_s);
    // <version> follows a translated label and colon, so only the word before the token changes.
    replace(aboutPage.version, u"Versione: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay ti permette di copiare e incollare facilmente testi, immagini e file tra più dispositivi."_s);
    replace(aboutPage.supportedPlatforms, u"Piattaforme supportate: Android, iOS, Mac e Windows."_s);
    // The apostrophes in "L'app" and "sull'App" sit unescaped inside the u"..." literal.
    replace(aboutPage.appStoreNote, u"L'app è disponibile per il download sull'App Store per Mac, iPhone e iPad!"_s);
    replace(aboutPage.visitWebsite, u"Visita il sito web"_s);

    replace(legal.privacyPolicy, u"Informativa sulla Privacy"_s);
    replace(legal.termsOfUse, u"Condizioni d'Uso"_s);
    replace(legal.licenses, u"Licenze"_s);
    replace(legal.permissions, u"Autorizzazioni:"_s);

    replace(serverError.serverFailure, u"Errore del Server"_s);
    // The escaped quotes name the button labelled by restartServerLabel, so both read "Riavvia
    // Server".
    replace(serverError.serverFailureHint,
            u"Gli altri dispositivi non potranno connettersi. Fai clic su \"Riavvia Server\" per risolvere."_s);
    replace(serverError.restartServerLabel, u"Riavvia Server"_s);
    // One literal on one line. <port> appears after "La porta", with the advice sentence following
    // in the same string.
    replace(serverError.portTaken,
            u"La porta <port> è usata da un altro programma, quindi gli altri dispositivi non possono connettersi. Scegli un'altra porta."_s);

    replace(crop.cropSquare, u"Quadrato"_s);
    replace(crop.cropOriginal, u"Originale"_s);
    replace(crop.cropFree, u"Libero"_s);
    // crop.reset is "Ripristina", the same verb as in resetSettingsQuestion.
    replace(crop.reset, u"Ripristina"_s);

    // Both flip labels capitalise the adverb, and each pairs "Capovolgi" with a direction.
    replace(imageTransform.flipVertically, u"Capovolgi Verticalmente"_s);
    replace(imageTransform.flipHorizontally, u"Capovolgi Orizzontalmente"_s);

    // showApp puts the app name after the verb "Mostra"; quit is "Esci".
    replace(tray.showApp, u"Mostra Quillbay"_s);
    replace(tray.quit, u"Esci"_s);
  }
};

}  // namespace

// Each call builds a new catalog and runs the whole constructor again. The unique_ptr to the
// concrete class converts to unique_ptr<TextCatalog>, which the caller owns, and the resolver is
// moved through without being copied.
std::unique_ptr<TextCatalog> makeTextCatalogIt(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogIt>(std::move(cardinalResolver));
}

}  // namespace qb
