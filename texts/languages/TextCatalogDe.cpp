// German. Texts not replaced here stay English.
//
// Glossary: clipboard Zwischenablage, copy kopieren, paste einfügen, pair koppeln (Kopplung),
// device Gerät, history Verlauf, settings Einstellungen, pairing request Kopplungsanfrage.
// Formal address (Sie); buttons and titles as infinitives or nouns.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// German catalog. It has no fields and no methods of its own; the constructor alone replaces
// texts. It is final and kept in an unnamed namespace, so other files reach it only through
// makeTextCatalogDe.
class TextCatalogDe final : public LanguageCatalog {
 public:
  // Moves the optional resolver, which may be empty, into the LanguageCatalog base together with
  // AppLocale::de. The body then overwrites members the finished base already holds. Explicit
  // blocks implicit conversion from the resolver type.
  explicit TextCatalogDe(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::de, std::move(cardinalResolver)) {
    // Unlike the Czech catalog, German starts with general.history and never replaces
    // general.emptyLabel, so that key keeps its default text here.
    replace(general.history, u"Verlauf"_s);
    replace(general.options, u"Optionen"_s);
    replace(general.clipboard, u"Zwischenablage"_s);
    replace(general.all, u"Alle"_s);
    replace(general.settings, u"Einstellungen"_s);
    replace(general.error, u"Fehler"_s);
    replace(general.empty, u"Leer"_s);
    replace(general.devices, u"Geräte"_s);
    replace(general.menu, u"Menü"_s);

    replace(actions.delete_, u"Löschen"_s);
    replace(actions.selectAll, u"Alle auswählen"_s);
    replace(actions.share, u"Teilen"_s);
    replace(actions.add, u"Hinzufügen"_s);
    replace(actions.ok, u"OK"_s);
    // clear is Leeren, the same verb used for emptying the clipboard and the history below. Keep
    // the forms consistent when changing it.
    replace(actions.clear, u"Leeren"_s);
    replace(actions.refresh, u"Aktualisieren"_s);
    replace(actions.filter, u"Filter"_s);
    replace(actions.cancel, u"Abbrechen"_s);
    replace(actions.submit, u"Senden"_s);
    replace(actions.close, u"Schließen"_s);
    replace(actions.done, u"Fertig"_s);
    replace(actions.paste, u"Einfügen"_s);
    replace(actions.copy, u"Kopieren"_s);

    replace(dialogs.actionCannotBeUndone, u"Diese Aktion kann nicht rückgängig gemacht werden."_s);
    // German puts <name> first and the infinitive last. The tag may move within a sentence but
    // must keep its exact spelling.
    replace(dialogs.deleteQuestion, u"<name> löschen?"_s);

    replace(clipboardTab.emptyClipboard, u"Zwischenablage leeren"_s);
    replace(clipboardTab.filesNotSupported, u"Kopieren und Einfügen von Dateien wird noch nicht unterstützt"_s);
    // German has only two count forms, so just one and other are set. few is left out and takes
    // whatever default PluralForms gives it. A count of 1 picks the one form; 3 or 0 pick other,
    // giving "3 Dateien (noch nicht unterstützt)". Designators must keep declaration order.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 Datei (noch nicht unterstützt)"_s, .other = u"<n> Dateien (noch nicht unterstützt)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Die Zwischenablage ist leer"_s);
    replace(clipboardTab.image, u"Bild"_s);
    replace(clipboardTab.text, u"Text"_s);
    replace(clipboardTab.showLess, u"Weniger anzeigen"_s);
    replace(clipboardTab.showMore, u"Mehr anzeigen"_s);
    replace(clipboardTab.copiedNotice, u"In die Zwischenablage kopiert"_s);
    replace(clipboardTab.clipboardCleared, u"Zwischenablage geleert"_s);
    // showSecret and hideSecret form a short Anzeigen and Ausblenden pair for one toggle.
    replace(clipboardTab.showSecret, u"Anzeigen"_s);
    replace(clipboardTab.hideSecret, u"Ausblenden"_s);

    replace(clipboardEdit.addUrl, u"URL hinzufügen"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Text oder URL zum Kopieren eingeben"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Text oder URL eingeben/bearbeiten"_s);
    replace(clipboardEdit.clipboardOptions, u"Optionen der Zwischenablage"_s);
    replace(clipboardEdit.copyToClipboard, u"In die Zwischenablage kopieren"_s);

    replace(imagePick.selectImageFromGallery, u"Bild aus der Galerie auswählen"_s);
    replace(imagePick.photo, u"Foto"_s);
    replace(imagePick.takePhoto, u"Foto mit der eingebauten Kamera aufnehmen"_s);

    replace(deviceList.deviceOffline, u"<device> ist offline"_s);
    replace(deviceList.needHelp, u"Brauchen Sie Hilfe?"_s);
    replace(deviceList.startUsingApp, u"Legen Sie los mit Quillbay!"_s);
    // The \n breaks the line at the same place as the Czech text. The + label sits in German
    // low-high quotes „ “.
    replace(deviceList.runAppOnAnotherDevice,
            u"Starten Sie die App auf einem anderen Gerät\nund klicken Sie auf die Schaltfläche „+“"_s);
    // The three literals form one string. The trailing space after "WLAN" keeps it apart from
    // "verbunden".
    replace(deviceList.deviceNotListedHint,
            u"Wenn Ihr Gerät nicht aufgeführt ist, prüfen Sie, ob es mit demselben lokalen Netzwerk oder WLAN "
            u"verbunden ist, die App läuft und die Firewall richtig eingerichtet ist."_s);
    replace(deviceList.failedToConnect, u"Verbindung fehlgeschlagen"_s);

    replace(deviceEdit.deviceName, u"Gerätename"_s);
    // Seven entries, in the same order as the Czech list: five platform names left as they are,
    // then the words for unknown and for this device. Entries correspond by position.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"Unbekannt"_s, u"Dieses Gerät"_s});
    replace(deviceEdit.editName, u"Namen bearbeiten"_s);
    replace(deviceEdit.hideFromList, u"In der Liste ausblenden"_s);

    // z. B. keeps its inner space, and Port is capitalized as a German noun. The sample address
    // stays unchanged.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:Port] (z. B. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Der Port ist optional, Standard ist <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"IP-Adresse suchen"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Keine nicht gekoppelten Geräte"_s);
    replace(addDeviceDialog.addDevice, u"Gerät hinzufügen"_s);

    // Here <device> sits mid-sentence after "Mit". For a device named Laptop the text reads "Mit
    // Laptop gekoppelt".
    replace(pairing.pairedWith, u"Mit <device> gekoppelt"_s);
    replace(pairing.pairingRequestSent, u"Kopplungsanfrage an <device> gesendet"_s);
    // <device> follows "auf", so the name stands where German needs no case ending for it.
    replace(pairing.waitingForApproval, u"Warten, bis Ihre Kopplungsanfrage auf <device> bestätigt wird"_s);
    replace(pairing.pairingDeclined, u"<device>: Kopplungsanfrage abgelehnt"_s);
    // Uses the single ellipsis character … rather than three dots.
    replace(pairing.awaitingApproval, u"Warten auf Bestätigung…"_s);
    replace(pairing.approved, u"Kopplung bestätigt"_s);
    replace(pairing.declined, u"Kopplung abgelehnt"_s);
    replace(pairing.noAnswer, u"Keine Antwort"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Keine Antwort auf die Kopplungsanfrage"_s);
    // The code follows #. With <code> 5 the text reads "<device>: Kopplung mit Fehler #5
    // fehlgeschlagen", with the device name still to fill.
    replace(pairing.pairingFailedWithError, u"<device>: Kopplung mit Fehler #<code> fehlgeschlagen"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Kopplung fehlgeschlagen (ungültige Antwort)"_s);
    replace(pairing.pairWithQuestion, u"Mit <device> koppeln?"_s);
    // The first piece ends in a space before "kopieren". Without it the words would fuse when the
    // literals join.
    replace(pairing.pairingRequestNote,
            u"Sobald Ihre Kopplungsanfrage bestätigt ist, können Sie Daten der Zwischenablage zwischen den Geräten "
            u"kopieren und einfügen."_s);
    replace(pairing.sendPairingRequest, u"Kopplungsanfrage senden"_s);

    replace(pairingRequest.decline, u"Ablehnen"_s);
    replace(pairingRequest.approve, u"Bestätigen"_s);
    replace(pairingRequest.pairWithThisDevice, u"Mit diesem Gerät koppeln?"_s);

    replace(transfer.pastedToClipboard, u"<device>: In die Zwischenablage eingefügt"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Aus der Zwischenablage kopiert"_s);
    replace(transfer.devicesNotPaired, u"<device>: Geräte nicht gekoppelt"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Mit einer anderen Anfrage beschäftigt"_s);
    replace(transfer.noPastePermission, u"<device>: Keine Berechtigung zum Einfügen"_s);
    replace(transfer.noCopyPermission, u"<device>: Keine Berechtigung zum Kopieren"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Die Zwischenablage ist leer"_s);
    // Two tags, <device> and <error>, each used once and in the same order as in the Czech text.
    replace(transfer.pasteFailed, u"Einfügen auf <device>: <error>"_s);
    replace(transfer.copyFailed, u"Kopieren von <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Kopieren abgebrochen"_s);
    replace(transferCancel.cancelCopyQuestion, u"Kopieren abbrechen?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Einfügen abbrechen?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Einfügen abgebrochen"_s);

    replace(history.historyPlaceholder, u"Hier erscheint der Verlauf der Zwischenablage"_s);
    // German leads with the tags. With 3 selected of 10 the text reads "3 von 10 ausgewählt".
    replace(history.selectedCount, u"<selected> von <total> ausgewählt"_s);
    // The one form drops the count. The other form shows it in brackets, so 4 gives "(4) endgültig
    // gelöscht". No few form is set, since German has none.
    replace(history.deletedPermanently,
            PluralForms{.one = u"Endgültig gelöscht"_s, .other = u"(<n>) endgültig gelöscht"_s});
    replace(history.clearHistoryForQuestion, u"Verlauf für <name> leeren?"_s);
    replace(history.clearHistoryQuestion, u"Verlauf leeren?"_s);
    replace(history.historyCleared, u"Verlauf geleert"_s);
    replace(history.historyClearedFor, u"Verlauf für <name> geleert"_s);
    replace(history.shareUnavailable, u"Es konnte kein Ordner geöffnet werden, um die Datei zu zeigen"_s);
    replace(history.deleteSelectedQuestion, u"Auswahl löschen?"_s);

    replace(settings.application, u"Anwendung"_s);
    replace(settings.network, u"Netzwerk"_s);
    replace(settings.advanced, u"Erweitert"_s);
    // The colors and UI label uses a literal ampersand here and in several other titles, where the
    // Czech text writes "a".
    replace(settings.colorsAndUi, u"Farben & Oberfläche"_s);
    replace(settings.language, u"Sprache"_s);
    replace(settings.theme, u"Design"_s);
    replace(settings.primaryColor, u"Primärfarbe"_s);
    replace(settings.navigationBar, u"Navigationsleiste"_s);
    replace(settings.saveToHistory, u"Im Verlauf speichern"_s);
    replace(settings.numberOfSavedItems, u"Anzahl gespeicherter Einträge"_s);
    replace(settings.clearNow, u"Jetzt leeren"_s);
    replace(settings.preserveTextFormatting, u"Textformatierung beibehalten"_s);
    replace(settings.keepRunningInBackground, u"Im Hintergrund weiterlaufen"_s);
    replace(settings.autostartOnSystemStartup, u"Beim Systemstart automatisch starten"_s);
    replace(settings.hideUnpairedDevices, u"Nicht gekoppelte Geräte ausblenden"_s);
    replace(settings.blockPairingRequests, u"Kopplungsanfragen blockieren"_s);
    replace(settings.serverRestarted, u"Server neu gestartet"_s);
    replace(settings.updateFirewallRulesLabel, u"Firewall-Regeln aktualisieren"_s);

    replace(settings.themes.themeDark, u"Dunkel"_s);
    replace(settings.themes.themeLight, u"Hell"_s);
    // German replaces themes.system but not themes.systemDefault, so that second key keeps its
    // default text.
    replace(settings.themes.system, u"System"_s);
    replace(settings.themes.custom, u"Benutzerdefiniert"_s);
    replace(settings.themes.colorDynamic, u"Dynamisch"_s);

    replace(settings.discovery.portAndDiscovery, u"Port & Erkennung"_s);
    replace(settings.discovery.port, u"Port"_s);
    // The pieces join into one paragraph. The trailing spaces after "in" and after "sein." keep
    // the words apart.
    replace(settings.discovery.portHelp,
            u"Über diesen Port werden eingehende Anfragen per TCP empfangen. Er muss für alle Quillbay-Instanzen in "
            u"Ihrem lokalen Netzwerk gleich sein. Der Datenverkehr ist Ende-zu-Ende-verschlüsselt."_s);
    // The # prefix and the sample number stay unchanged; only "z. B." and the capital P are
    // German.
    replace(settings.discovery.portHint, u"#Port (z. B. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Multicast-Erkennung"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Diese Multicast-Gruppe dient der Geräteerkennung und den Ankündigungen per UDP. Der Multicast-Port kann "
            u"nach einem Doppelpunkt angegeben werden. Andernfalls gilt derselbe Wert wie für TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:Port] (z. B. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Netzwerksuche"_s);
    replace(settings.discovery.invalidIpRange, u"Ungültiger IP-Bereich"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Ungültige Multicast-Gruppe"_s);
    // Three pieces joined at compile time, each but the last ending in a space. The X.X.X.0-255
    // pattern must stay literal.
    replace(settings.discovery.ipRangeHelp,
            u"Wenn Ihre Geräte ihre IP-Adressen stets aus einem bestimmten Bereich erhalten, lässt sich die Suche "
            u"durch Angabe dieses Bereichs deutlich verkürzen. Bleibt das Feld leer, werden die Adressen "
            u"X.X.X.0-255 durchsucht."_s);
    replace(settings.discovery.ipRangeHint, u"IP-Bereich (z. B. 192.168.0.1-99)"_s);

    // The language name is written in German itself.
    replace(settings.translation.languageName, u"Deutsch"_s);
    replace(settings.translation.translatedByMachine, u"Übersetzt von GPT-4!"_s);
    replace(settings.translation.improveTranslationHint,
            u"Wenn Sie diese Übersetzung verbessern können, öffnen Sie Einstellungen ⇾ Sprache, um die Sprachdatei "
            u"zu überarbeiten."_s);
    replace(settings.translation.editTranslation, u"Übersetzung bearbeiten"_s);
    // Set to an empty QString explicitly, so this entry does not keep its English text.
    replace(settings.translation.translationChecked, QString());

    // Each list item starts with "- " after a \n. The \n\n leaves one blank line before the
    // closing line in capitals. The Czech warning has the same layout.
    replace(settings.reset.resetWarning,
            u"WARNUNG:\n- der Verlauf der Zwischenablage wird geleert\n- alle gekoppelten Geräte werden entfernt\n"
            u"- die Einstellungen werden auf die Standardwerte zurückgesetzt\n\n"
            u"STARTEN SIE DIE APP NEU, DAMIT DIES WIRKSAM WIRD!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Einstellungen zurücksetzen?"_s);
    // One long literal; <name> stays mid-sentence.
    replace(settings.reset.damagedSettingsMoved, u"Die Einstellungen konnten nicht gelesen werden und wurden nach <name> verschoben. Dieses Gerät startet mit neuen Einstellungen: Koppeln Sie Ihre Geräte erneut."_s);

    replace(networkLog.networkLogAndInfoTitle, u"Netzwerkprotokoll & Info"_s);

    replace(infoPage.systemInfo, u"Systeminformationen"_s);
    replace(infoPage.displays, u"Bildschirme"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Betriebssystem"_s);
    replace(infoPage.commandLine, u"Befehlszeile"_s);

    replace(helpPage.help, u"Hilfe"_s);
    // Same four numbered sections as the Czech help, with headings in ** and a colon. Bullets
    // start with \t- and end in \n, except the last line. Tab and button names sit in „ “ quotes,
    // and mid-sentence breaks end in a space.
    replace(helpPage.helpText,
            u"1. **Installation**:\n"
            u"\t- Um Quillbay zu verwenden, installieren Sie es auf zwei oder mehr Geräten, die mit demselben lokalen "
            u"Netzwerk oder WLAN verbunden sind.\n"
            u"\t- Unterstützt werden viele Geräte: Windows-PCs, Macs, iPhones, iPads, Android-Smartphones und "
            u"-Tablets.\n"
            u"2. **Geräte koppeln**:\n"
            u"\t- Auf dem Tab „Zwischenablage“ sind nicht gekoppelte Geräte mit einem Sternchen (*) markiert. Tippen "
            u"Sie auf ein Gerät, um eine Kopplungsanfrage zu senden.\n"
            u"\t- Sobald die Anfrage auf dem anderen Gerät bestätigt ist, können Sie Daten der Zwischenablage ganz "
            u"einfach zwischen den Geräten kopieren und einfügen.\n"
            u"\t- Gekoppelte Geräte verwalten Sie auf dem Tab „Geräte“ – ordnen Sie sie neu, bearbeiten oder löschen "
            u"Sie sie nach Bedarf.\n"
            u"\t- Koppeln Sie nur Geräte, die Ihnen gehören und denen Sie vertrauen!\n"
            u"3. **Kopieren & Einfügen**:\n"
            u"\t- Der Inhalt der Zwischenablage Ihres Geräts wird oben auf dem Tab „Zwischenablage“ angezeigt.\n"
            u"\t- Sie können Text oder Bilder bearbeiten, die sich gerade in der Zwischenablage befinden. Auf "
            u"Mobilgeräten können Sie außerdem Fotos direkt von der eingebauten Kamera einfügen oder Bilder aus der "
            u"Galerie auswählen.\n"
            u"\t- Um den Inhalt Ihrer Zwischenablage an ein entferntes Gerät zu senden, tippen Sie auf die "
            u"Schaltfläche „Einfügen“ dieses Geräts.\n"
            u"\t- Um den Inhalt der Zwischenablage eines entfernten Geräts zu kopieren, verwenden Sie die "
            u"Schaltfläche „Kopieren“.\n"
            u"\t- Wird eine große Datei übertragen, zeigt die Schaltfläche „Kopieren“ oder „Einfügen“ den Fortschritt "
            u"in Prozent an. Klicken Sie erneut auf die Schaltfläche, um die Übertragung abzubrechen.\n"
            u"\t- Ist die Option „Im Verlauf speichern“ aktiviert, erscheinen Ihre Kopier- und Einfügevorgänge auf dem "
            u"Tab „Verlauf“. So können Sie Daten der Zwischenablage bei Bedarf schnell wiederherstellen.\n"
            u"4. **Datenschutz & Sicherheit**:\n"
            u"\t- Texte, Bilder, Dateien und Befehle werden über das lokale Netzwerk oder WLAN mit "
            u"Verschlüsselung nach Industriestandard sicher zwischen Ihren Geräten übertragen.\n"
            u"\t- Daten werden ausschließlich auf Ihren Geräten gespeichert – nie auf externe Server oder in "
            u"Datenbanken hochgeladen."_s);

    replace(aboutPage.about, u"Über"_s);
    // Only the label is translated; the <version> tag stays.
    replace(aboutPage.version, u"Version: <version>"_s);
    // The separable verb splits across the pieces: "fügen" in the first and "ein." in the second.
    // The trailing space keeps them apart.
    replace(aboutPage.appDescription,
            u"Mit Quillbay kopieren und fügen Sie Texte, Bilder und Dateien ganz einfach zwischen mehreren Geräten "
            u"ein."_s);
    replace(aboutPage.supportedPlatforms, u"Unterstützte Plattformen: Android, iOS, Mac und Windows."_s);
    replace(aboutPage.appStoreNote, u"Die App steht im App Store für Ihren Mac, Ihr iPhone und Ihr iPad zum Download bereit!"_s);
    replace(aboutPage.visitWebsite, u"Website besuchen"_s);

    replace(legal.privacyPolicy, u"Datenschutzerklärung"_s);
    replace(legal.termsOfUse, u"Nutzungsbedingungen"_s);
    replace(legal.licenses, u"Lizenzen"_s);
    replace(legal.permissions, u"Berechtigungen:"_s);

    replace(serverError.serverFailure, u"Serverfehler"_s);
    // The trailing space before "zu beheben" is needed when the two literals join.
    replace(serverError.serverFailureHint,
            u"Andere Geräte können keine Verbindung herstellen. Klicken Sie auf „Server neu starten“, um das Problem "
            u"zu beheben."_s);
    replace(serverError.restartServerLabel, u"Server neu starten"_s);
    // <port> stays once, near the start of the sentence.
    replace(serverError.portTaken,
            u"Port <port> wird von einem anderen Programm verwendet, daher können andere Geräte keine Verbindung herstellen. Wählen Sie einen anderen Port."_s);

    replace(crop.cropSquare, u"Quadrat"_s);
    replace(crop.cropOriginal, u"Original"_s);
    replace(crop.cropFree, u"Frei"_s);
    replace(crop.reset, u"Zurücksetzen"_s);

    replace(imageTransform.flipVertically, u"Vertikal spiegeln"_s);
    replace(imageTransform.flipHorizontally, u"Horizontal spiegeln"_s);

    replace(tray.showApp, u"Quillbay anzeigen"_s);
    replace(tray.quit, u"Beenden"_s);
  }
};

}  // namespace

// Builds the German catalog and returns it owned by a unique_ptr<TextCatalog>. This relies on the
// public base chain from TextCatalogDe through LanguageCatalog. The resolver is moved, not copied,
// into the constructor.
std::unique_ptr<TextCatalog> makeTextCatalogDe(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogDe>(std::move(cardinalResolver));
}

}  // namespace qb
