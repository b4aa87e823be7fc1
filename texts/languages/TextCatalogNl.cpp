// Dutch. Texts not replaced here stay English.
//
// Glossary: clipboard klembord; copy kopiëren; paste plakken; pair koppelen (paired gekoppeld);
// device apparaat; history geschiedenis; settings instellingen. Buttons are infinitives, the user is
// addressed with "je".

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// A final class inside an anonymous namespace, so it has internal linkage and nothing outside this
// file can name it or derive from it. Other code reaches it only through makeTextCatalogNl at the
// end of the file, typed as a TextCatalog. All of its work is done in the constructor.
class TextCatalogNl final : public LanguageCatalog {
 public:
  // Being explicit, the constructor cannot serve as an implicit conversion from an optional
  // resolver to a catalog. It passes the Dutch locale tag and the resolver, handed on with
  // std::move, to LanguageCatalog. It then sets every Dutch string with one replace call per
  // field, grouped by the inherited member they belong to.
  explicit TextCatalogNl(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::nl, std::move(cardinalResolver)) {
    // Only general.empty is set in this group; general.emptyLabel, which the Polish catalog also
    // sets, is not set here.
    replace(general.history, u"Geschiedenis"_s);
    replace(general.options, u"Opties"_s);
    replace(general.clipboard, u"Klembord"_s);
    replace(general.all, u"Alle"_s);
    replace(general.settings, u"Instellingen"_s);
    replace(general.error, u"Fout"_s);
    replace(general.empty, u"Leeg"_s);
    replace(general.devices, u"Apparaten"_s);
    replace(general.menu, u"Menu"_s);

    // These button words are reused inside longer texts below, such as Plakken and Kopiëren in
    // helpText. Renaming a button here means updating those mentions as well.
    replace(actions.delete_, u"Verwijderen"_s);
    replace(actions.selectAll, u"Alles selecteren"_s);
    replace(actions.share, u"Delen"_s);
    replace(actions.add, u"Toevoegen"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Wissen"_s);
    replace(actions.refresh, u"Vernieuwen"_s);
    replace(actions.filter, u"Filteren"_s);
    replace(actions.cancel, u"Annuleren"_s);
    replace(actions.submit, u"Verzenden"_s);
    replace(actions.close, u"Sluiten"_s);
    replace(actions.done, u"Gereed"_s);
    replace(actions.paste, u"Plakken"_s);
    replace(actions.copy, u"Kopiëren"_s);

    replace(dialogs.actionCannotBeUndone, u"Deze actie kan niet ongedaan worden gemaakt."_s);
    // The <name> token stays untranslated and comes before the verb. The Polish text puts it after
    // the verb, so a token's position is free to change between languages.
    replace(dialogs.deleteQuestion, u"<name> verwijderen?"_s);

    replace(clipboardTab.emptyClipboard, u"Leeg klembord"_s);
    replace(clipboardTab.filesNotSupported, u"Kopiëren/plakken van bestanden wordt nog niet ondersteund"_s);
    // Only the one and other forms are filled, because Dutch has just these two cardinal plural
    // categories. Under those rules a count of 1 picks one, while 0, 2 or 37 pick other and read
    // as, for example, "37 bestanden (nog niet ondersteund)". The one form spells out the digit 1
    // instead of using the <n> token.
    replace(clipboardTab.filesNotSupportedCount, PluralForms{.one = u"1 bestand (nog niet ondersteund)"_s,
                                                             .other = u"<n> bestanden (nog niet ondersteund)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Klembord is leeg"_s);
    replace(clipboardTab.image, u"Afbeelding"_s);
    replace(clipboardTab.text, u"Tekst"_s);
    replace(clipboardTab.showLess, u"Minder tonen"_s);
    replace(clipboardTab.showMore, u"Meer tonen"_s);
    replace(clipboardTab.copiedNotice, u"Gekopieerd naar klembord"_s);
    replace(clipboardTab.clipboardCleared, u"Klembord gewist"_s);
    // showSecret and hideSecret are bare verbs, unlike showMore and showLess, which carry "Meer"
    // and "Minder".
    replace(clipboardTab.showSecret, u"Tonen"_s);
    replace(clipboardTab.hideSecret, u"Verbergen"_s);

    replace(clipboardEdit.addUrl, u"URL toevoegen"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Voer tekst of URL in om te kopiëren"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Tekst of URL invoeren/bewerken"_s);
    replace(clipboardEdit.clipboardOptions, u"Klembordopties"_s);
    replace(clipboardEdit.copyToClipboard, u"Kopiëren naar klembord"_s);

    replace(imagePick.selectImageFromGallery, u"Afbeelding uit galerij kiezen"_s);
    replace(imagePick.photo, u"Foto"_s);
    replace(imagePick.takePhoto, u"Foto maken met ingebouwde camera"_s);

    // <device> is the same untranslated token used by every device message below, whether it comes
    // at the start or in the middle of the sentence.
    replace(deviceList.deviceOffline, u"<device> is offline"_s);
    replace(deviceList.needHelp, u"Hulp nodig?"_s);
    replace(deviceList.startUsingApp, u"Ga aan de slag met Quillbay!"_s);
    // The \n inside the literal splits the hint into two lines. The plus sign sits between escaped
    // straight quotes so that the quotes do not end the literal.
    replace(deviceList.runAppOnAnotherDevice, u"Start de app op een ander apparaat\nen klik op de knop \"+\""_s);
    // The two adjacent u"" pieces join into one literal at compile time, before _s applies. The
    // trailing space after "is" keeps it from running into "verbonden". The Dutch word order puts
    // the condition first ("Staat je apparaat niet in de lijst").
    replace(deviceList.deviceNotListedHint,
            u"Staat je apparaat niet in de lijst, controleer dan of het met hetzelfde lokale netwerk of wifi is "
            u"verbonden, de app actief is en de firewall goed is ingesteld."_s);
    replace(deviceList.failedToConnect, u"Verbinden mislukt"_s);

    replace(deviceEdit.deviceName, u"Apparaatnaam"_s);
    // Seven positional entries. Only the last two are translated, and the platform names stay as
    // they are. The Polish list has the same seven entries in the same order.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"Onbekend"_s, u"Dit apparaat"_s});
    replace(deviceEdit.editName, u"Naam bewerken"_s);
    replace(deviceEdit.hideFromList, u"Verbergen in lijst"_s);

    // "[:poort]" marks the port as optional in the address syntax. The example address keeps its
    // digits as written.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:poort] (bijv. 192.168.0.1)"_s);
    // The <port> token stays inside the sentence; only the text around it is Dutch.
    replace(addDeviceDialog.portOptional, u"Poort is optioneel, standaard is <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"IP-adres opzoeken"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Geen ongekoppelde apparaten"_s);
    replace(addDeviceDialog.addDevice, u"Apparaat toevoegen"_s);

    replace(pairing.pairedWith, u"Gekoppeld met <device>"_s);
    replace(pairing.pairingRequestSent, u"Koppelverzoek verzonden naar <device>"_s);
    // The user is addressed with "je" ("je koppelverzoek"), while the device is named through
    // <device> at the end.
    replace(pairing.waitingForApproval, u"Wachten tot de gebruiker je koppelverzoek goedkeurt op <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Koppelverzoek geweigerd"_s);
    replace(pairing.awaitingApproval, u"Wachten op goedkeuring…"_s);
    replace(pairing.approved, u"Koppelen goedgekeurd"_s);
    replace(pairing.declined, u"Koppelen geweigerd"_s);
    replace(pairing.noAnswer, u"Geen antwoord"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Geen antwoord op het koppelverzoek"_s);
    // "#<code>" keeps the hash sign in front of the <code> token, so the error number reads as a
    // label.
    replace(pairing.pairingFailedWithError, u"<device>: Koppelen mislukt met fout #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Koppelen mislukt (ongeldig antwoord)"_s);
    replace(pairing.pairWithQuestion, u"Koppelen met <device>?"_s);
    replace(pairing.pairingRequestNote,
            u"Zodra je koppelverzoek is goedgekeurd, kun je klembordgegevens tussen apparaten kopiëren en plakken."_s);
    replace(pairing.sendPairingRequest, u"Koppelverzoek verzenden"_s);

    replace(pairingRequest.decline, u"Weigeren"_s);
    replace(pairingRequest.approve, u"Goedkeuren"_s);
    replace(pairingRequest.pairWithThisDevice, u"Koppelen met dit apparaat?"_s);

    replace(transfer.pastedToClipboard, u"<device>: In klembord geplakt"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Gekopieerd naar klembord"_s);
    replace(transfer.devicesNotPaired, u"<device>: Apparaten niet gekoppeld"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Bezig met een ander verzoek"_s);
    replace(transfer.noPastePermission, u"<device>: Geen toestemming om te plakken"_s);
    replace(transfer.noCopyPermission, u"<device>: Geen toestemming om te kopiëren"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Klembord is leeg"_s);
    // pasteFailed and copyFailed take two tokens each, <device> and <error>. Their prepositions
    // differ: "naar" for paste and "van" for copy.
    replace(transfer.pasteFailed, u"Plakken naar <device>: <error>"_s);
    replace(transfer.copyFailed, u"Kopiëren van <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Kopiëren geannuleerd"_s);
    replace(transferCancel.cancelCopyQuestion, u"Kopiëren annuleren?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Plakken annuleren?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Plakken geannuleerd"_s);

    replace(history.historyPlaceholder, u"Klembordgeschiedenis verschijnt hier"_s);
    // Two tokens share one sentence. With 3 of 10 items selected, it reads "3 van 10 geselecteerd"
    // once they are filled in.
    replace(history.selectedCount, u"<selected> van <total> geselecteerd"_s);
    // The one form leaves out the "(<n>)" prefix, so deleting a single item shows no count. Four
    // items give "(4) Definitief verwijderd" once <n> is filled in.
    replace(history.deletedPermanently,
            PluralForms{.one = u"Definitief verwijderd"_s, .other = u"(<n>) Definitief verwijderd"_s});
    replace(history.clearHistoryForQuestion, u"Geschiedenis voor <name> wissen?"_s);
    replace(history.clearHistoryQuestion, u"Geschiedenis wissen?"_s);
    replace(history.historyCleared, u"Geschiedenis gewist"_s);
    replace(history.historyClearedFor, u"Geschiedenis voor <name> gewist"_s);
    replace(history.shareUnavailable, u"Kan geen map openen om het bestand te tonen"_s);
    replace(history.deleteSelectedQuestion, u"Selectie verwijderen?"_s);

    replace(settings.application, u"Applicatie"_s);
    replace(settings.network, u"Netwerk"_s);
    replace(settings.advanced, u"Geavanceerd"_s);
    replace(settings.colorsAndUi, u"Kleuren en interface"_s);
    replace(settings.language, u"Taal"_s);
    replace(settings.theme, u"Thema"_s);
    replace(settings.primaryColor, u"Hoofdkleur"_s);
    replace(settings.navigationBar, u"Navigatiebalk"_s);
    // The helpText below quotes this label in curly quotes ("Opslaan in geschiedenis"), so the two
    // texts must change together.
    replace(settings.saveToHistory, u"Opslaan in geschiedenis"_s);
    replace(settings.numberOfSavedItems, u"Aantal opgeslagen items"_s);
    replace(settings.clearNow, u"Nu wissen"_s);
    replace(settings.preserveTextFormatting, u"Behoud tekstopmaak"_s);
    replace(settings.keepRunningInBackground, u"Op de achtergrond actief blijven"_s);
    replace(settings.autostartOnSystemStartup, u"Automatisch starten bij opstarten"_s);
    replace(settings.hideUnpairedDevices, u"Ongekoppelde apparaten verbergen"_s);
    replace(settings.blockPairingRequests, u"Koppelverzoeken blokkeren"_s);
    replace(settings.serverRestarted, u"Server opnieuw gestart"_s);
    replace(settings.updateFirewallRulesLabel, u"Firewallregels bijwerken"_s);

    replace(settings.themes.themeDark, u"Donker"_s);
    replace(settings.themes.themeLight, u"Licht"_s);
    replace(settings.themes.system, u"Systeem"_s);
    replace(settings.themes.custom, u"Aangepast"_s);
    replace(settings.themes.colorDynamic, u"Dynamisch"_s);

    replace(settings.discovery.portAndDiscovery, u"Poort en detectie"_s);
    replace(settings.discovery.port, u"Poort"_s);
    // Two joined pieces. "Hij" refers back to "poort", which is a common-gender noun in Dutch.
    replace(settings.discovery.portHelp,
            u"Deze poort wordt gebruikt om inkomende verzoeken via TCP te ontvangen. Hij moet voor alle "
            u"Quillbay-instanties in je lokale netwerk gelijk zijn. Het verkeer is end-to-end versleuteld."_s);
    replace(settings.discovery.portHint, u"#poort (bijv. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Multicastdetectie"_s);
    // The replace( call breaks right after the opening parenthesis only so that the long literal
    // fits the line width. The three pieces still form a single string.
    replace(
        settings.discovery.multicastGroupHelp,
        u"Deze multicastgroep wordt gebruikt voor apparaatdetectie en aankondigingen via UDP. De multicastpoort kan "
        u"na een dubbele punt worden opgegeven. Zo niet, dan wordt dezelfde waarde als voor TCP gebruikt."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:poort] (bijv. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Netwerkscan"_s);
    replace(settings.discovery.invalidIpRange, u"Ongeldig IP-bereik"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Ongeldige multicastgroep"_s);
    // The X.X.X.0-255 pattern is kept literally, because it describes the default scan range
    // rather than words to translate.
    replace(settings.discovery.ipRangeHelp,
            u"Als je weet dat je apparaten steeds IP-adressen binnen een bepaald bereik krijgen, kun je met dat bereik "
            u"de scantijd flink verkorten. Laat je het leeg, dan worden de adressen X.X.X.0-255 gescand."_s);
    replace(settings.discovery.ipRangeHint, u"IP-bereik (bijv. 192.168.0.1-99)"_s);

    replace(settings.translation.languageName, u"Nederlands"_s);
    replace(settings.translation.translatedByMachine, u"Vertaald door GPT-4!"_s);
    // The arrow ⇾ separates a screen name from an option name. "Instellingen" and "Taal" match
    // general.settings and settings.language as set above.
    replace(settings.translation.improveTranslationHint,
            u"Kun je deze vertaling verbeteren? Ga dan naar Instellingen ⇾ Taal om het taalbestand te herzien."_s);
    replace(settings.translation.editTranslation, u"Vertaling bewerken"_s);
    replace(settings.translation.translationChecked, u""_s);

    // Layout built from \n: a heading line, three dash items, one blank line, then the closing
    // line in capitals.
    replace(settings.reset.resetWarning,
            u"WAARSCHUWING:\n- de klembordgeschiedenis wordt gewist\n- alle gekoppelde apparaten worden verwijderd\n"
            u"- de instellingen worden teruggezet naar de standaardwaarden\n\nSTART DE APP OPNIEUW OM DIT TE "
            u"LATEN INGAAN!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Instellingen resetten?"_s);
    // Unlike the other long texts, this is one unsplit literal. It contains the <name> token for
    // where the settings were moved.
    replace(settings.reset.damagedSettingsMoved, u"De instellingen konden niet worden gelezen en zijn verplaatst naar <name>. Dit apparaat start met nieuwe instellingen: koppel je apparaten opnieuw."_s);

    // networkLogAndInfo and networkLogAndInfoTitle get the same text.
    replace(networkLog.networkLogAndInfo, u"Netwerklogboek en info"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Netwerklogboek en info"_s);
    replace(networkLog.copyLog, u"Logboek kopiëren"_s);

    replace(infoPage.systemInfo, u"Systeeminfo"_s);
    replace(infoPage.displays, u"Beeldschermen"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Besturingssysteem"_s);
    replace(infoPage.commandLine, u"Opdrachtregel"_s);
    replace(infoPage.copyInfo, u"Info kopiëren"_s);

    replace(helpPage.help, u"Help"_s);
    // Numbered sections with **…** headings, and each bullet starting with \t-. Every \n and \t is
    // part of the string. The tab names (Klembord, Apparaten, Geschiedenis), the buttons (Plakken,
    // Kopiëren) and the quoted option match the strings set elsewhere in this constructor.
    replace(
        helpPage.helpText,
        u"1. **Installatie**:\n"
        u"\t- Installeer Quillbay op twee of meer apparaten die met hetzelfde lokale netwerk of wifi zijn verbonden "
        u"om ermee aan de slag te gaan.\n"
        u"\t- Allerlei apparaten worden ondersteund: Windows-pc's, Macs, iPhones, iPads, Android-telefoons en "
        u"-tablets.\n"
        u"2. **Apparaten koppelen**:\n"
        u"\t- Op het tabblad Klembord zijn ongekoppelde apparaten gemarkeerd met een sterretje (*). Tik op een "
        u"apparaat om een koppelverzoek te verzenden.\n"
        u"\t- Zodra het verzoek op het andere apparaat is goedgekeurd, kun je eenvoudig klembordgegevens tussen "
        u"apparaten kopiëren en plakken.\n"
        u"\t- Beheer gekoppelde apparaten op het tabblad Apparaten: wijzig de volgorde, bewerk ze of verwijder ze "
        u"wanneer nodig.\n"
        u"\t- Koppel alleen apparaten die van jou zijn en die je vertrouwt!\n"
        u"3. **Kopiëren en plakken**:\n"
        u"\t- De inhoud van het klembord van je apparaat staat bovenaan het tabblad Klembord.\n"
        u"\t- Je kunt tekst of afbeeldingen op het klembord bewerken. Op mobiele apparaten kun je ook foto's "
        u"rechtstreeks van de ingebouwde camera plakken of afbeeldingen uit de galerij kiezen.\n"
        u"\t- Tik op de knop Plakken van een extern apparaat om de inhoud van je klembord daarheen te sturen.\n"
        u"\t- Gebruik de knop Kopiëren om de inhoud van het klembord van een extern apparaat te kopiëren.\n"
        u"\t- Bij het overdragen van een groot bestand zie je op de knop Kopiëren of Plakken een voortgangsindicator "
        u"met het percentage. Klik nogmaals op de knop om de overdracht te annuleren.\n"
        u"\t- Als de optie “Opslaan in geschiedenis” is ingeschakeld, verschijnen je kopieer- en plakacties op het "
        u"tabblad Geschiedenis. Zo kun je klembordgegevens snel terugzetten wanneer dat nodig is.\n"
        u"4. **Privacy en beveiliging**:\n"
        u"\t- Tekst, afbeeldingen, bestanden en opdrachten worden veilig tussen je apparaten overgedragen via het "
        u"lokale netwerk of wifi, met versleuteling volgens de industriestandaard.\n"
        u"\t- Gegevens worden uitsluitend op je apparaten opgeslagen en nooit geüpload naar externe servers of "
        u"databases."_s);

    replace(aboutPage.about, u"Over"_s);
    // <version> is the only token here; "Versie: " is the translated prefix.
    replace(aboutPage.version, u"Versie: <version>"_s);
    replace(aboutPage.appDescription,
            u"Met Quillbay kopieer en plak je eenvoudig tekst, afbeeldingen en bestanden tussen meerdere apparaten."_s);
    replace(aboutPage.supportedPlatforms, u"Ondersteunde platforms: Android, iOS, Mac en Windows."_s);
    replace(aboutPage.appStoreNote, u"De app is te downloaden in de App Store voor je Mac, iPhone en iPad!"_s);
    replace(aboutPage.visitWebsite, u"Website bezoeken"_s);

    replace(legal.privacyPolicy, u"Privacybeleid"_s);
    replace(legal.termsOfUse, u"Gebruiksvoorwaarden"_s);
    replace(legal.licenses, u"Licenties"_s);
    replace(legal.permissions, u"Rechten:"_s);

    replace(serverError.serverFailure, u"Serverstoring"_s);
    // The quoted "Server herstarten" matches restartServerLabel on the next call, so both must
    // change together.
    replace(serverError.serverFailureHint,
            u"Andere apparaten kunnen geen verbinding maken. Klik op \"Server herstarten\" om dit op te lossen."_s);
    replace(serverError.restartServerLabel, u"Server herstarten"_s);
    // One unsplit literal containing the <port> token.
    replace(serverError.portTaken,
            u"Poort <port> wordt door een ander programma gebruikt, dus andere apparaten kunnen geen verbinding maken. Kies een andere poort."_s);

    replace(crop.cropSquare, u"Vierkant"_s);
    replace(crop.cropOriginal, u"Origineel"_s);
    replace(crop.cropFree, u"Vrij"_s);
    // crop.reset reads "Herstellen", a different word from the "resetten" used in
    // settings.reset.resetSettingsQuestion.
    replace(crop.reset, u"Herstellen"_s);

    replace(imageTransform.flipVertically, u"Verticaal spiegelen"_s);
    replace(imageTransform.flipHorizontally, u"Horizontaal spiegelen"_s);

    // The app name stays untranslated; only the verb "tonen" is Dutch.
    replace(tray.showApp, u"Quillbay tonen"_s);
    replace(tray.quit, u"Afsluiten"_s);
  }
};

}  // namespace

// Builds the Dutch catalog on the heap, moving the resolver on, and hands it back as a
// std::unique_ptr<TextCatalog>. The caller therefore owns it and sees only the base type.
std::unique_ptr<TextCatalog> makeTextCatalogNl(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogNl>(std::move(cardinalResolver));
}

}  // namespace qb
