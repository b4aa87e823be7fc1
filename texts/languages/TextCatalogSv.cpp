// Swedish. Texts not replaced here stay English.
//
// Glossary: clipboard urklipp; copy kopiera; paste klistra in; pair parkoppla (pairing
// parkoppling, paired parkopplad); device enhet; history historik; settings inställningar. Buttons
// are infinitives, the user is addressed with "du".

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// Swedish catalog for AppLocale::sv, hidden in the unnamed namespace and reached only through
// makeTextCatalogSv below. As with the other language classes, all texts are set in the
// constructor by successive replace calls on top of the base LanguageCatalog, so nothing changes
// after construction.
class TextCatalogSv final : public LanguageCatalog {
 public:
  // The optional resolver goes to the base by move, and no copy is kept here. The PluralForms
  // entries below give only the one and other wordings, because Swedish cardinal rules use just
  // those two categories.
  explicit TextCatalogSv(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::sv, std::move(cardinalResolver)) {
    // helpText quotes the tab names Urklipp, Enheter and Historik exactly as set in this group, so
    // renaming a tab here means editing the help as well.
    replace(general.history, u"Historik"_s);
    replace(general.options, u"Alternativ"_s);
    replace(general.clipboard, u"Urklipp"_s);
    replace(general.all, u"Alla"_s);
    replace(general.settings, u"Inställningar"_s);
    replace(general.error, u"Fel"_s);
    replace(general.empty, u"Tomt"_s);
    replace(general.devices, u"Enheter"_s);
    replace(general.menu, u"Meny"_s);

    // delete_ carries a trailing underscore because delete is a C++ keyword. The paste and copy
    // labels at the end of this group, Klistra in and Kopiera, are named again in helpText.
    replace(actions.delete_, u"Ta bort"_s);
    replace(actions.selectAll, u"Markera alla"_s);
    replace(actions.share, u"Dela"_s);
    replace(actions.add, u"Lägg till"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Rensa"_s);
    replace(actions.refresh, u"Uppdatera"_s);
    replace(actions.filter, u"Filtrera"_s);
    replace(actions.cancel, u"Avbryt"_s);
    replace(actions.submit, u"Skicka"_s);
    replace(actions.close, u"Stäng"_s);
    replace(actions.done, u"Klar"_s);
    replace(actions.paste, u"Klistra in"_s);
    replace(actions.copy, u"Kopiera"_s);

    replace(dialogs.actionCannotBeUndone, u"Åtgärden kan inte ångras."_s);
    // <name> keeps the same spelling as in the Russian catalog; only the words around it are
    // Swedish.
    replace(dialogs.deleteQuestion, u"Ta bort <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Tomt urklipp"_s);
    replace(clipboardTab.filesNotSupported, u"Kopiera/klistra in filer stöds inte ännu"_s);
    // Under Swedish cardinal rules, the one category covers only the integer 1, so the one form
    // can spell out "1 fil" without the <n> token. Every other count falls to other: 0 gives "0
    // filer", 2 gives "2 filer" and 21 gives "21 filer". The Russian file, by contrast, needs the
    // token in its one form.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 fil (stöds inte ännu)"_s, .other = u"<n> filer (stöds inte ännu)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Urklippet är tomt"_s);
    replace(clipboardTab.image, u"Bild"_s);
    replace(clipboardTab.text, u"Text"_s);
    replace(clipboardTab.showLess, u"Visa mindre"_s);
    replace(clipboardTab.showMore, u"Visa mer"_s);
    replace(clipboardTab.copiedNotice, u"Kopierat till urklipp"_s);
    replace(clipboardTab.clipboardCleared, u"Urklippet har rensats"_s);
    replace(clipboardTab.showSecret, u"Visa"_s);
    replace(clipboardTab.hideSecret, u"Dölj"_s);

    replace(clipboardEdit.addUrl, u"Lägg till URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Ange text eller URL att kopiera"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Ange/redigera text eller URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Alternativ för urklipp"_s);
    replace(clipboardEdit.copyToClipboard, u"Kopiera till urklipp"_s);

    replace(imagePick.selectImageFromGallery, u"Välj bild från galleriet"_s);
    replace(imagePick.photo, u"Foto"_s);
    replace(imagePick.takePhoto, u"Ta foto med den inbyggda kameran"_s);

    replace(deviceList.deviceOffline, u"<device> är offline"_s);
    replace(deviceList.needHelp, u"Behöver du hjälp?"_s);
    replace(deviceList.startUsingApp, u"Börja använda Quillbay!"_s);
    // \n splits the hint into two lines. The plus sign is quoted with escaped straight quotes
    // because the text sits inside a C++ string literal.
    replace(deviceList.runAppOnAnotherDevice, u"Starta appen på en annan enhet\noch klicka på knappen \"+\""_s);
    // The adjacent literals are joined at compile time into one QString. The space after "wifi,"
    // at the end of the first literal keeps the words apart.
    replace(deviceList.deviceNotListedHint,
            u"Om din enhet inte finns i listan, kontrollera att den är ansluten till samma lokala nätverk eller wifi, "
            u"att appen körs och att brandväggen är rätt konfigurerad."_s);
    replace(deviceList.failedToConnect, u"Det gick inte att ansluta"_s);

    replace(deviceEdit.deviceName, u"Enhetsnamn"_s);
    // The list keeps the same seven entries, in the same order, as the Russian catalog. Platform
    // names are left unchanged, and only the last two entries are translated.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"Okänd"_s, u"Den här enheten"_s});
    replace(deviceEdit.editName, u"Redigera namn"_s);
    replace(deviceEdit.hideFromList, u"Dölj i listan"_s);

    // Inside IP[:port], the square brackets mark the port as optional; that is what portOptional
    // on the next line spells out through its <port> token.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:port] (t.ex. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Port är valfri, standard är <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Slå upp IP-adress"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Inga oparkopplade enheter"_s);
    replace(addDeviceDialog.addDevice, u"Lägg till enhet"_s);

    // Like the Russian pairing texts, some entries weave <device> into the sentence and others
    // start with "<device>: " and a capitalised clause.
    replace(pairing.pairedWith, u"Parkopplad med <device>"_s);
    replace(pairing.pairingRequestSent, u"Begäran om parkoppling skickad till <device>"_s);
    replace(pairing.waitingForApproval, u"Väntar på att användaren godkänner din begäran om parkoppling på <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Begäran om parkoppling avböjdes"_s);
    replace(pairing.awaitingApproval, u"Väntar på godkännande…"_s);
    replace(pairing.approved, u"Parkoppling godkänd"_s);
    replace(pairing.declined, u"Parkoppling avböjd"_s);
    replace(pairing.noAnswer, u"Inget svar"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Inget svar på begäran om parkoppling"_s);
    // "#<code>" keeps the hash directly before the token so the value reads as an error number.
    replace(pairing.pairingFailedWithError, u"<device>: Parkopplingen misslyckades med fel #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Parkopplingen misslyckades (ogiltigt svar)"_s);
    replace(pairing.pairWithQuestion, u"Par med <device>?"_s);
    replace(pairing.pairingRequestNote,
            u"Så snart din begäran om parkoppling har godkänts kan du kopiera och klistra in urklippsdata mellan "
            u"enheter."_s);
    replace(pairing.sendPairingRequest, u"Skicka begäran om parkoppling"_s);

    replace(pairingRequest.decline, u"Avböj"_s);
    replace(pairingRequest.approve, u"Godkänn"_s);
    replace(pairingRequest.pairWithThisDevice, u"Parkoppla med den här enheten?"_s);

    // Each transfer message keeps its tokens. pasteFailed and copyFailed near the end of the group
    // need both <device> and <error>.
    replace(transfer.pastedToClipboard, u"<device>: Inklistrat i urklipp"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Kopierat till urklipp"_s);
    replace(transfer.devicesNotPaired, u"<device>: Enheterna är inte parkopplade"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Upptagen med en annan begäran"_s);
    replace(transfer.noPastePermission, u"<device>: Behörighet att klistra in saknas"_s);
    replace(transfer.noCopyPermission, u"<device>: Behörighet att kopiera saknas"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Urklippet är tomt"_s);
    replace(transfer.pasteFailed, u"Klistra in på <device>: <error>"_s);
    replace(transfer.copyFailed, u"Kopiera från <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Kopieringen avbröts"_s);
    replace(transferCancel.cancelCopyQuestion, u"Avbryta kopieringen?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Avbryta inklistringen?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Inklistringen avbröts"_s);

    // selectedCount is a plain string, not a PluralForms entry, so a single wording covers every
    // pair of numbers that fills <selected> and <total>.
    replace(history.historyPlaceholder, u"Urklippshistoriken visas här"_s);
    replace(history.selectedCount, u"<selected> av <total> markerade"_s);
    // The one form drops the count entirely, since under Swedish rules it is only chosen for a
    // count of exactly 1. The other form adds "(<n>)" and switches to the plural "Borttagna".
    replace(history.deletedPermanently,
            PluralForms{.one = u"Borttaget permanent"_s, .other = u"(<n>) Borttagna permanent"_s});
    replace(history.clearHistoryForQuestion, u"Rensa historiken för <name>?"_s);
    replace(history.clearHistoryQuestion, u"Rensa historiken?"_s);
    replace(history.historyCleared, u"Historiken rensad"_s);
    replace(history.historyClearedFor, u"Historiken för <name> rensad"_s);
    replace(history.shareUnavailable, u"Det gick inte att öppna en mapp för att visa filen"_s);
    replace(history.deleteSelectedQuestion, u"Ta bort markerade?"_s);

    replace(settings.application, u"Program"_s);
    replace(settings.network, u"Nätverk"_s);
    replace(settings.advanced, u"Avancerat"_s);
    replace(settings.colorsAndUi, u"Färger och gränssnitt"_s);
    replace(settings.language, u"Språk"_s);
    replace(settings.theme, u"Tema"_s);
    replace(settings.primaryColor, u"Primärfärg"_s);
    replace(settings.navigationBar, u"Navigeringsfält"_s);
    replace(settings.saveToHistory, u"Spara i historiken"_s);
    replace(settings.numberOfSavedItems, u"Antal sparade objekt"_s);
    replace(settings.clearNow, u"Rensa nu"_s);
    replace(settings.preserveTextFormatting, u"Bevara textformatering"_s);
    replace(settings.keepRunningInBackground, u"Fortsätt köra i bakgrunden"_s);
    replace(settings.autostartOnSystemStartup, u"Starta automatiskt vid systemstart"_s);
    replace(settings.hideUnpairedDevices, u"Dölj oparkopplade enheter"_s);
    replace(settings.blockPairingRequests, u"Blockera begäran om parkoppling"_s);
    replace(settings.serverRestarted, u"Servern har startats om"_s);
    replace(settings.updateFirewallRulesLabel, u"Uppdatera brandväggsregler"_s);

    replace(settings.themes.themeDark, u"Mörkt"_s);
    replace(settings.themes.themeLight, u"Ljust"_s);
    replace(settings.themes.system, u"System"_s);
    replace(settings.themes.custom, u"Anpassad"_s);
    replace(settings.themes.colorDynamic, u"Dynamisk"_s);

    // The Swedish term "identifiering" is used for discovery here and in the multicastDiscovery
    // label a few lines below, so the two labels match.
    replace(settings.discovery.portAndDiscovery, u"Port och identifiering"_s);
    replace(settings.discovery.port, u"Port"_s);
    replace(settings.discovery.portHelp,
            u"Den här porten används för att ta emot inkommande begäranden via TCP. Den måste vara densamma för alla "
            u"Quillbay-instanser i ditt lokala nätverk. Trafiken är krypterad från början till slut."_s);
    replace(settings.discovery.portHint, u"#port (t.ex. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Multicast-identifiering"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Den här multicastgruppen används för att hitta enheter och för meddelanden via UDP. Multicastporten kan "
            u"anges efter ett kolon. Annars används samma värde som för TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:port] (t.ex. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Nätverkssökning"_s);
    replace(settings.discovery.invalidIpRange, u"Ogiltigt IP-intervall"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Ogiltig multicastgrupp"_s);
    // This is a long help text made of two joined literals. The address pattern X.X.X.0-255 stays
    // as written, exactly as in the Russian text.
    replace(
        settings.discovery.ipRangeHelp,
        u"Om du vet att dina enheter alltid får IP-adresser inom ett visst intervall kan du ange intervallet för att "
        u"förkorta söktiden avsevärt. Lämnas fältet tomt söks adresserna X.X.X.0-255 igenom."_s);
    replace(settings.discovery.ipRangeHint, u"IP-intervall (t.ex. 192.168.0.1-99)"_s);

    // The language name is given in Swedish itself, as the Russian catalog does with «Русский».
    replace(settings.translation.languageName, u"Svenska"_s);
    replace(settings.translation.translatedByMachine, u"Översatt av GPT-4!"_s);
    // "Inställningar ⇾ Språk" repeats the labels set for general.settings and settings.language,
    // so the path holds only while those labels stay unchanged.
    replace(settings.translation.improveTranslationHint,
            u"Om du kan förbättra översättningen går du till Inställningar ⇾ Språk och reviderar språkfilen."_s);
    replace(settings.translation.editTranslation, u"Redigera översättning"_s);
    replace(settings.translation.translationChecked, u""_s);

    // The \n breaks give a header, three "- " lines, a blank line and a closing line in capitals,
    // matching the layout of the Russian warning.
    replace(settings.reset.resetWarning,
            u"VARNING:\n- urklippshistoriken rensas\n- alla parkopplade enheter tas bort\n"
            u"- inställningarna återställs till standardvärden\n\nSTARTA OM APPEN FÖR ATT ÄNDRINGEN SKA GÄLLA!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Återställa inställningarna?"_s);
    replace(settings.reset.damagedSettingsMoved, u"Inställningarna kunde inte läsas och flyttades till <name>. Den här enheten startar med nya inställningar: parkoppla dina enheter igen."_s);

    // Both the entry label and the page title receive the same text here.
    replace(networkLog.networkLogAndInfo, u"Nätverkslogg och info"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Nätverkslogg och info"_s);

    replace(infoPage.systemInfo, u"Systeminformation"_s);
    replace(infoPage.displays, u"Skärmar"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"OS"_s);
    replace(infoPage.commandLine, u"Kommandorad"_s);

    replace(helpPage.help, u"Hjälp"_s);
    // The whole help is one string of numbered sections with **…** headings and \t- bullets
    // separated by \n. It names Urklipp, Enheter, Klistra in, Kopiera, ”Spara i historiken” and
    // Historik exactly as labelled above; Swedish style leaves tab and button names unquoted,
    // except for the setting.
    replace(
        helpPage.helpText,
        u"1. **Installation**:\n"
        u"\t- Börja använda Quillbay genom att installera det på två eller fler enheter som är anslutna till samma "
        u"lokala nätverk eller wifi.\n"
        u"\t- Många slags enheter stöds: Windows-datorer, Mac-datorer, iPhone, iPad samt Android-telefoner och "
        u"-surfplattor.\n"
        u"2. **Parkoppla enheter**:\n"
        u"\t- På fliken Urklipp är oparkopplade enheter märkta med en asterisk (*). Tryck på en enhet för att "
        u"skicka en begäran om parkoppling.\n"
        u"\t- När begäran har godkänts på den andra enheten kan du enkelt kopiera och klistra in urklippsdata "
        u"mellan enheterna.\n"
        u"\t- Hantera parkopplade enheter på fliken Enheter – ändra ordning, redigera eller ta bort dem efter "
        u"behov.\n"
        u"\t- Kom ihåg att bara parkoppla enheter som du äger och litar på!\n"
        u"3. **Kopiera och klistra in**:\n"
        u"\t- Innehållet i enhetens urklipp visas högst upp på fliken Urklipp.\n"
        u"\t- Du kan redigera text eller bilder som just nu finns i urklipp. På mobila enheter kan du också klistra "
        u"in foton direkt från den inbyggda kameran eller välja bilder från galleriet.\n"
        u"\t- Skicka innehållet i ditt urklipp till en fjärrenhet genom att trycka på den enhetens knapp Klistra "
        u"in.\n"
        u"\t- Kopiera innehållet i en fjärrenhets urklipp med knappen Kopiera.\n"
        u"\t- När en stor fil överförs visas en förloppsindikator med hur många procent som är klara på knappen "
        u"Kopiera eller Klistra in. Klicka på knappen igen för att avbryta överföringen.\n"
        u"\t- Om alternativet ”Spara i historiken” är aktiverat visas dina kopieringar och inklistringar på fliken "
        u"Historik. Då kan du snabbt återställa urklippsdata när det behövs.\n"
        u"4. **Integritet och säkerhet**:\n"
        u"\t- Text, bilder, filer och kommandon överförs säkert mellan dina enheter via det lokala nätverket eller "
        u"wifi med kryptering enligt branschstandard.\n"
        u"\t- Data lagras bara på dina enheter – aldrig på externa servrar eller i databaser."_s);

    replace(aboutPage.about, u"Om"_s);
    replace(aboutPage.version, u"Version: <version>"_s);
    replace(aboutPage.appDescription,
            u"Med Quillbay kan du enkelt kopiera och klistra in text, bilder och filer mellan flera enheter."_s);
    replace(aboutPage.supportedPlatforms, u"Plattformar som stöds: Android, iOS, Mac och Windows."_s);
    replace(aboutPage.appStoreNote, u"Appen kan laddas ned från App Store till din Mac, iPhone och iPad!"_s);
    replace(aboutPage.visitWebsite, u"Besök webbplatsen"_s);

    replace(legal.privacyPolicy, u"Integritetspolicy"_s);
    replace(legal.termsOfUse, u"Användarvillkor"_s);
    replace(legal.licenses, u"Licenser"_s);
    replace(legal.permissions, u"Behörigheter:"_s);

    replace(serverError.serverFailure, u"Serverfel"_s);
    // ”Starta om servern” quotes the restartServerLabel set on the next statement. Keep the two
    // strings identical so the hint names the real button.
    replace(serverError.serverFailureHint,
            u"Andra enheter kommer inte att kunna ansluta. Klicka på ”Starta om servern” för att åtgärda det."_s);
    replace(serverError.restartServerLabel, u"Starta om servern"_s);
    // <port> fills the number in the sentence; the word "Port" before it is fixed text.
    replace(serverError.portTaken,
            u"Port <port> används av ett annat program, så andra enheter kan inte ansluta. Välj en annan port."_s);

    replace(crop.cropSquare, u"Kvadrat"_s);
    replace(crop.cropOriginal, u"Original"_s);
    replace(crop.cropFree, u"Fri"_s);
    replace(crop.reset, u"Återställ"_s);

    replace(imageTransform.flipVertically, u"Vänd vertikalt"_s);
    replace(imageTransform.flipHorizontally, u"Vänd horisontellt"_s);

    replace(tray.showApp, u"Visa Quillbay"_s);
    replace(tray.quit, u"Avsluta"_s);
  }
};

}  // namespace

// Creates the Swedish catalog and hands it back as an owning base TextCatalog pointer, moving the
// resolver through. This is the only way code outside this file reaches TextCatalogSv.
std::unique_ptr<TextCatalog> makeTextCatalogSv(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogSv>(std::move(cardinalResolver));
}

}  // namespace qb
