// Czech. Texts not replaced here stay English.
//
// Glossary: clipboard schránka, copy kopírovat, paste vložit, pair spárovat (párování),
// device zařízení, history historie, settings nastavení, pairing request žádost o spárování.
// Formal address (vykání); a device name stands after "zařízení", so that it is never declined.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// Czech catalog. It has no fields and no methods of its own, and the constructor does all the
// work. The class is final and sits in an unnamed namespace, so code in other files can get one
// only through makeTextCatalogCs below.
class TextCatalogCs final : public LanguageCatalog {
 public:
  // Takes the optional plural resolver by value and moves it, together with AppLocale::cs, into
  // the LanguageCatalog base. An empty optional is passed on unchanged. The replace calls run in
  // the body, so the base is fully built before any member is overwritten. Explicit stops a bare
  // optional<PluralResolver> from turning into a catalog through implicit conversion.
  explicit TextCatalogCs(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::cs, std::move(cardinalResolver)) {
    // Czech gives emptyLabel the same word as general.empty below. The German catalog replaces
    // only general.empty, so emptyLabel keeps its default text there.
    replace(general.emptyLabel, u"Prázdné"_s);
    replace(general.history, u"Historie"_s);
    replace(general.options, u"Možnosti"_s);
    replace(general.clipboard, u"Schránka"_s);
    replace(general.all, u"Vše"_s);
    replace(general.settings, u"Nastavení"_s);
    replace(general.error, u"Chyba"_s);
    replace(general.empty, u"Prázdné"_s);
    // Zařízení has the same form in singular and plural, so this tab title is the same word that
    // comes before device names in the pairing messages.
    replace(general.devices, u"Zařízení"_s);
    replace(general.menu, u"Nabídka"_s);

    replace(actions.delete_, u"Smazat"_s);
    replace(actions.selectAll, u"Vybrat vše"_s);
    replace(actions.share, u"Sdílet"_s);
    replace(actions.add, u"Přidat"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Vymazat"_s);
    replace(actions.refresh, u"Obnovit"_s);
    replace(actions.filter, u"Filtr"_s);
    replace(actions.cancel, u"Zrušit"_s);
    replace(actions.submit, u"Odeslat"_s);
    replace(actions.close, u"Zavřít"_s);
    replace(actions.done, u"Hotovo"_s);
    replace(actions.paste, u"Vložit"_s);
    replace(actions.copy, u"Kopírovat"_s);

    replace(dialogs.actionCannotBeUndone, u"Tuto akci nelze vrátit zpět."_s);
    // The <name> tag moves freely inside the sentence. Here it follows the verb, while the German
    // catalog puts it before the verb. The tag itself must stay spelled exactly as written.
    replace(dialogs.deleteQuestion, u"Smazat <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Vyprázdnit schránku"_s);
    replace(clipboardTab.filesNotSupported, u"Kopírování a vkládání souborů zatím není podporováno"_s);
    // Czech needs three count forms, so all of one, few and other are filled: 1 soubor, 2 to 4
    // soubory, 5 and up souborů. For example, a count of 3 takes few and reads "3 soubory (zatím
    // nepodporováno)", and 7 takes other and reads "7 souborů (zatím nepodporováno)". C++20
    // designated initializers must follow the declaration order of PluralForms, so this order is
    // binding. The one form writes 1 directly instead of <n>.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 soubor (zatím nepodporováno)"_s, .few = u"<n> soubory (zatím nepodporováno)"_s,
                        .other = u"<n> souborů (zatím nepodporováno)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Schránka je prázdná"_s);
    replace(clipboardTab.image, u"Obrázek"_s);
    replace(clipboardTab.text, u"Text"_s);
    replace(clipboardTab.showLess, u"Zobrazit méně"_s);
    replace(clipboardTab.showMore, u"Zobrazit více"_s);
    replace(clipboardTab.copiedNotice, u"Zkopírováno do schránky"_s);
    replace(clipboardTab.clipboardCleared, u"Schránka vyprázdněna"_s);
    // showSecret and hideSecret are a short verb pair, Zobrazit and Skrýt, kept short enough to
    // share one toggle-sized label.
    replace(clipboardTab.showSecret, u"Zobrazit"_s);
    replace(clipboardTab.hideSecret, u"Skrýt"_s);

    replace(clipboardEdit.addUrl, u"Přidat URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Zadejte text nebo URL ke zkopírování"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Zadat/upravit text nebo URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Možnosti schránky"_s);
    replace(clipboardEdit.copyToClipboard, u"Kopírovat do schránky"_s);

    replace(imagePick.selectImageFromGallery, u"Vybrat obrázek z galerie"_s);
    replace(imagePick.photo, u"Fotografie"_s);
    replace(imagePick.takePhoto, u"Vyfotit vestavěným fotoaparátem"_s);

    // The device name opens the sentence in the nominative slot, so it needs no case ending. For a
    // device named Telefon the text reads "Telefon je offline".
    replace(deviceList.deviceOffline, u"<device> je offline"_s);
    replace(deviceList.needHelp, u"Potřebujete pomoc?"_s);
    replace(deviceList.startUsingApp, u"Začněte používat Quillbay!"_s);
    // The \n splits the message into two lines at the same point as the German text. The button
    // label + sits in Czech low-high quotes „ “.
    replace(deviceList.runAppOnAnotherDevice,
            u"Spusťte aplikaci na jiném zařízení\na klikněte na tlačítko „+“"_s);
    // The adjacent literals join into one string at compile time. The trailing space after
    // "Wi-Fi," is all that separates the two halves, so dropping it would run "aplikace" into the
    // previous word.
    replace(deviceList.deviceNotListedHint,
            u"Pokud vaše zařízení v seznamu není, ověřte, že je připojeno ke stejné místní síti nebo Wi-Fi, "
            u"aplikace je spuštěná a brána firewall je správně nastavená."_s);
    replace(deviceList.failedToConnect, u"Připojení se nezdařilo"_s);

    replace(deviceEdit.deviceName, u"Název zařízení"_s);
    // Seven names in a fixed order: five platform names kept untranslated, then the words for
    // unknown and for this device. The German catalog lists seven entries in the same order, so
    // entries correspond by position.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Neznámé"_s, u"Toto zařízení"_s});
    replace(deviceEdit.editName, u"Upravit název"_s);
    replace(deviceEdit.hideFromList, u"Skrýt ze seznamu"_s);

    // Keeps the IP[:port] pattern and the sample address as they are. Only the word for "for
    // example" and the lowercase port are localized; German capitalizes Port.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:port] (např. 192.168.0.1)"_s);
    // <port> sits inside the sentence and must stay literal.
    replace(addDeviceDialog.portOptional, u"Port je nepovinný, výchozí je <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Vyhledat IP adresu"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Žádná nespárovaná zařízení"_s);
    replace(addDeviceDialog.addDevice, u"Přidat zařízení"_s);

    replace(pairing.pairedWith, u"Spárováno se zařízením <device>"_s);
    replace(pairing.pairingRequestSent, u"Žádost o spárování odeslána na zařízení <device>"_s);
    replace(pairing.waitingForApproval, u"Čeká se, až bude vaše žádost o spárování schválena na zařízení <device>"_s);
    // Status lines that start with "<device>:" put the name alone before the colon and the message
    // after it. The transfer and cancel texts below follow the same pattern.
    replace(pairing.pairingDeclined, u"<device>: Žádost o spárování byla odmítnuta"_s);
    // Ends with the single ellipsis character …, not three dots, as does the German text.
    replace(pairing.awaitingApproval, u"Čeká se na schválení…"_s);
    replace(pairing.approved, u"Spárování schváleno"_s);
    replace(pairing.declined, u"Spárování odmítnuto"_s);
    replace(pairing.noAnswer, u"Bez odpovědi"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Žádná odpověď na žádost o spárování"_s);
    // The error number follows "chyba č." where German writes #<code>. If <code> becomes 5, the
    // line ends in "chyba č. 5".
    replace(pairing.pairingFailedWithError, u"<device>: Spárování se nezdařilo, chyba č. <code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Spárování se nezdařilo (neplatná odpověď)"_s);
    replace(pairing.pairWithQuestion, u"Spárovat s <device>?"_s);
    // The first literal ends with a space before "zařízeními" in the second. Without it the two
    // words would fuse when the pieces join.
    replace(pairing.pairingRequestNote,
            u"Jakmile bude vaše žádost o spárování schválena, budete moci kopírovat a vkládat obsah schránky mezi "
            u"zařízeními."_s);
    replace(pairing.sendPairingRequest, u"Odeslat žádost o spárování"_s);

    replace(pairingRequest.decline, u"Odmítnout"_s);
    replace(pairingRequest.approve, u"Schválit"_s);
    replace(pairingRequest.pairWithThisDevice, u"Spárovat s tímto zařízením?"_s);

    replace(transfer.pastedToClipboard, u"<device>: Vloženo do schránky"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Zkopírováno ze schránky"_s);
    replace(transfer.devicesNotPaired, u"<device>: Zařízení nejsou spárována"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Zpracovává jiný požadavek"_s);
    replace(transfer.noPastePermission, u"<device>: Chybí oprávnění k vložení"_s);
    replace(transfer.noCopyPermission, u"<device>: Chybí oprávnění ke kopírování"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Schránka je prázdná"_s);
    // Carries two tags: <device> after "na zařízení" and <error> after the colon. Each must appear
    // exactly once, as in the German text.
    replace(transfer.pasteFailed, u"Vložení na zařízení <device>: <error>"_s);
    replace(transfer.copyFailed, u"Kopírování ze zařízení <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Kopírování zrušeno"_s);
    replace(transferCancel.cancelCopyQuestion, u"Zrušit kopírování?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Zrušit vkládání?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Vkládání zrušeno"_s);

    replace(history.historyPlaceholder, u"Zde se zobrazí historie schránky"_s);
    // Czech puts the verb first and the two tags after it. With <selected> 3 and <total> 10 the
    // text reads "Vybráno 3 z 10", while German reads "3 von 10 ausgewählt".
    replace(history.selectedCount, u"Vybráno <selected> z <total>"_s);
    // The one form has no count at all. The few and other forms carry (<n>) and differ in the
    // participle ending. With 3 the text reads "(3) trvale smazány", and with 7 it reads "(7)
    // trvale smazáno". Fields follow PluralForms declaration order.
    replace(history.deletedPermanently,
            PluralForms{.one = u"Trvale smazáno"_s, .few = u"(<n>) trvale smazány"_s,
                        .other = u"(<n>) trvale smazáno"_s});
    replace(history.clearHistoryForQuestion, u"Vymazat historii pro <name>?"_s);
    replace(history.clearHistoryQuestion, u"Vymazat historii?"_s);
    replace(history.historyCleared, u"Historie vymazána"_s);
    replace(history.historyClearedFor, u"Historie pro <name> vymazána"_s);
    replace(history.shareUnavailable, u"Nepodařilo se otevřít složku se souborem"_s);
    replace(history.deleteSelectedQuestion, u"Smazat vybrané?"_s);

    replace(settings.application, u"Aplikace"_s);
    replace(settings.network, u"Síť"_s);
    replace(settings.advanced, u"Pokročilé"_s);
    replace(settings.colorsAndUi, u"Barvy a rozhraní"_s);
    replace(settings.language, u"Jazyk"_s);
    replace(settings.theme, u"Motiv"_s);
    replace(settings.primaryColor, u"Hlavní barva"_s);
    replace(settings.navigationBar, u"Navigační panel"_s);
    replace(settings.saveToHistory, u"Ukládat do historie"_s);
    replace(settings.numberOfSavedItems, u"Počet uložených položek"_s);
    replace(settings.clearNow, u"Vymazat nyní"_s);
    replace(settings.preserveTextFormatting, u"Zachovat formátování textu"_s);
    replace(settings.keepRunningInBackground, u"Nechat běžet na pozadí"_s);
    replace(settings.autostartOnSystemStartup, u"Spouštět automaticky po startu systému"_s);
    replace(settings.hideUnpairedDevices, u"Skrýt nespárovaná zařízení"_s);
    replace(settings.blockPairingRequests, u"Blokovat žádosti o spárování"_s);
    replace(settings.serverRestarted, u"Server byl restartován"_s);
    replace(settings.updateFirewallRulesLabel, u"Aktualizovat pravidla brány firewall"_s);

    replace(settings.themes.themeDark, u"Tmavý"_s);
    replace(settings.themes.themeLight, u"Světlý"_s);
    // Only the Czech catalog replaces themes.systemDefault. In German that key keeps its default
    // text, while themes.system is replaced in both.
    replace(settings.themes.systemDefault, u"Podle systému"_s);
    replace(settings.themes.system, u"Systém"_s);
    replace(settings.themes.custom, u"Vlastní"_s);
    replace(settings.themes.colorDynamic, u"Dynamická"_s);

    replace(settings.discovery.portAndDiscovery, u"Port a vyhledávání"_s);
    replace(settings.discovery.port, u"Port"_s);
    // Three literals join into one help paragraph. Each piece but the last ends with a space, so
    // the sentences and words stay apart after concatenation.
    replace(settings.discovery.portHelp,
            u"Tento port slouží k příjmu příchozích požadavků přes TCP. Musí být stejný pro všechny instance "
            u"Quillbay ve vaší místní síti. Provoz je šifrován mezi koncovými body."_s);
    // The leading # and the sample number are kept as in German; only the word for "for example"
    // changes.
    replace(settings.discovery.portHint, u"#port (např. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Vyhledávání přes multicast"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Tato skupina multicast slouží k vyhledávání zařízení a k oznámením přes UDP. Port pro multicast lze "
            u"uvést za dvojtečkou. Jinak se použije stejná hodnota jako pro TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:port] (např. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Prohledání sítě"_s);
    replace(settings.discovery.invalidIpRange, u"Neplatný rozsah IP"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Neplatná skupina multicast"_s);
    // The address pattern X.X.X.0-255 must stay literal, and the first piece ends in a space
    // before "prohledávání".
    replace(settings.discovery.ipRangeHelp,
            u"Pokud víte, že vaše zařízení dostávají IP adresy vždy z určitého rozsahu, jeho zadáním můžete "
            u"prohledávání výrazně zkrátit. Pokud pole ponecháte prázdné, prohledají se adresy X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Rozsah IP (např. 192.168.0.1-99)"_s);

    // The language name is written in Czech itself, in the same way German uses Deutsch.
    replace(settings.translation.languageName, u"Čeština"_s);
    replace(settings.translation.translatedByMachine, u"Přeloženo pomocí GPT-4!"_s);
    replace(settings.translation.improveTranslationHint,
            u"Pokud můžete tento překlad vylepšit, přejděte do Nastavení ⇾ Jazyk a upravte jazykový soubor."_s);
    replace(settings.translation.editTranslation, u"Upravit překlad"_s);
    // Set to an empty QString on purpose, so this entry does not keep its English text.
    replace(settings.translation.translationChecked, QString());

    // The list items each start with "- " and are separated by \n. A \n\n leaves one blank line
    // before the closing sentence in capitals. The German text keeps the same layout.
    replace(settings.reset.resetWarning,
            u"UPOZORNĚNÍ:\n- historie schránky bude vymazána\n- všechna spárovaná zařízení budou odebrána\n"
            u"- nastavení bude obnoveno na výchozí hodnoty\n\nZMĚNY SE PROJEVÍ PO RESTARTU APLIKACE!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Resetovat nastavení?"_s);
    // One long literal on a single line. <name> sits mid-sentence and must stay unchanged.
    replace(settings.reset.damagedSettingsMoved, u"Nastavení se nepodařilo načíst a bylo přesunuto do <name>. Toto zařízení začíná s novým nastavením: znovu spárujte svá zařízení."_s);

    replace(networkLog.networkLogAndInfoTitle, u"Protokol sítě a informace"_s);

    replace(infoPage.systemInfo, u"Informace o systému"_s);
    replace(infoPage.displays, u"Displeje"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Operační systém"_s);
    replace(infoPage.commandLine, u"Příkazový řádek"_s);

    replace(helpPage.help, u"Nápověda"_s);
    // Four numbered sections, with headings wrapped in ** and followed by a colon. Each bullet
    // line starts with \t- and ends with \n, except the last line, which has none. The German help
    // text follows the same layout section by section. Pieces that break mid-sentence end in a
    // space.
    replace(helpPage.helpText,
            u"1. **Instalace**:\n"
            u"\t- Chcete-li začít používat Quillbay, nainstalujte jej na dvě nebo více zařízení připojených ke "
            u"stejné místní síti nebo Wi-Fi.\n"
            u"\t- Podporována je řada zařízení: počítače s Windows, Macy, iPhony, iPady, telefony a tablety "
            u"s Androidem.\n"
            u"2. **Párování zařízení**:\n"
            u"\t- Na kartě Schránka jsou nespárovaná zařízení označena hvězdičkou (*). Klepnutím na zařízení mu "
            u"odešlete žádost o spárování.\n"
            u"\t- Jakmile je žádost na druhém zařízení schválena, můžete mezi zařízeními snadno kopírovat a vkládat "
            u"obsah schránky.\n"
            u"\t- Spárovaná zařízení spravujte na kartě Zařízení – podle potřeby je přeřaďte, upravte nebo smažte.\n"
            u"\t- Párujte jen zařízení, která vlastníte a kterým důvěřujete!\n"
            u"3. **Kopírování a vkládání**:\n"
            u"\t- Obsah schránky vašeho zařízení se zobrazuje v horní části karty Schránka.\n"
            u"\t- Text nebo obrázky, které jsou právě ve schránce, můžete upravit. Na mobilních zařízeních můžete "
            u"také vložit fotografie přímo z vestavěného fotoaparátu nebo vybrat obrázky z galerie.\n"
            u"\t- Chcete-li obsah své schránky odeslat na vzdálené zařízení, klepněte na tlačítko Vložit u tohoto "
            u"zařízení.\n"
            u"\t- Chcete-li zkopírovat obsah schránky vzdáleného zařízení, použijte tlačítko Kopírovat.\n"
            u"\t- Při přenosu velkého souboru ukazuje tlačítko Kopírovat nebo Vložit průběh v procentech. Dalším "
            u"kliknutím na tlačítko přenos zrušíte.\n"
            u"\t- Je-li zapnuta možnost „Ukládat do historie“, zobrazí se vaše kopírování a vkládání na kartě "
            u"Historie. Díky tomu můžete v případě potřeby rychle obnovit data schránky.\n"
            u"4. **Soukromí a zabezpečení**:\n"
            u"\t- Texty, obrázky, soubory a příkazy se mezi vašimi zařízeními přenášejí bezpečně přes místní síť "
            u"nebo Wi-Fi se šifrováním podle průmyslových standardů.\n"
            u"\t- Data se ukládají výhradně ve vašich zařízeních – nikdy se nenahrávají na externí servery ani do "
            u"databází."_s);

    replace(aboutPage.about, u"O aplikaci"_s);
    // Only the label is translated; <version> stays as a tag.
    replace(aboutPage.version, u"Verze: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay vám umožní snadno kopírovat a vkládat text, obrázky a soubory mezi více zařízeními."_s);
    replace(aboutPage.supportedPlatforms, u"Podporované platformy: Android, iOS, Mac a Windows."_s);
    replace(aboutPage.appStoreNote, u"Aplikaci si můžete stáhnout z App Storu pro svůj Mac, iPhone a iPad!"_s);
    replace(aboutPage.visitWebsite, u"Navštívit web"_s);

    replace(legal.privacyPolicy, u"Zásady ochrany osobních údajů"_s);
    replace(legal.termsOfUse, u"Podmínky použití"_s);
    replace(legal.licenses, u"Licence"_s);
    replace(legal.permissions, u"Oprávnění:"_s);

    replace(serverError.serverFailure, u"Selhání serveru"_s);
    replace(serverError.serverFailureHint,
            u"Ostatní zařízení se nebudou moci připojit. Opravíte to kliknutím na „Restartovat server“."_s);
    replace(serverError.restartServerLabel, u"Restartovat server"_s);
    // <port> appears once, mid-sentence, as in the German text.
    replace(serverError.portTaken,
            u"Port <port> používá jiný program, proto se ostatní zařízení nemohou připojit. Zvolte jiný port."_s);

    replace(crop.cropSquare, u"Čtverec"_s);
    replace(crop.cropOriginal, u"Původní"_s);
    replace(crop.cropFree, u"Volný"_s);
    replace(crop.reset, u"Resetovat"_s);

    replace(imageTransform.flipVertically, u"Převrátit svisle"_s);
    replace(imageTransform.flipHorizontally, u"Převrátit vodorovně"_s);

    replace(tray.showApp, u"Zobrazit Quillbay"_s);
    replace(tray.quit, u"Ukončit"_s);
  }
};

}  // namespace

// Builds the Czech catalog and hands it back owned by a unique_ptr<TextCatalog>. That conversion
// compiles only because TextCatalogCs derives publicly from LanguageCatalog, which in turn must
// lead publicly to TextCatalog. The resolver is moved rather than copied on its way into the
// constructor.
std::unique_ptr<TextCatalog> makeTextCatalogCs(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogCs>(std::move(cardinalResolver));
}

}  // namespace qb
