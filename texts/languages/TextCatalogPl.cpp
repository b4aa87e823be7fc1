// Polish. Texts not replaced here stay English.
//
// Glossary: clipboard schowek; copy kopiować (button Kopiuj); paste wklejać (button Wklej); pair
// sparować (pairing parowanie, paired sparowane); device urządzenie; history historia; settings
// ustawienia. Buttons are imperatives, messages are impersonal or address the user informally.

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// A final class in an anonymous namespace, so it has internal linkage and cannot be named or
// subclassed elsewhere. makeTextCatalogPl at the end is its only way out of this file, typed as a
// TextCatalog. All of its work is done in the constructor.
class TextCatalogPl final : public LanguageCatalog {
 public:
  // Being explicit, the constructor prevents an implicit conversion from an optional resolver. It
  // passes the Polish locale tag and the resolver, handed on with std::move, to LanguageCatalog.
  // It then gives each field its Polish string through one replace call, grouped by inherited
  // member.
  explicit TextCatalogPl(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::pl, std::move(cardinalResolver)) {
    // Both general.emptyLabel ("Pusto") and general.empty ("Puste") are set here; the Dutch
    // catalog sets only the latter.
    replace(general.emptyLabel, u"Pusto"_s);
    replace(general.history, u"Historia"_s);
    replace(general.options, u"Opcje"_s);
    replace(general.clipboard, u"Schowek"_s);
    replace(general.all, u"Wszystkie"_s);
    replace(general.settings, u"Ustawienia"_s);
    replace(general.error, u"Błąd"_s);
    replace(general.empty, u"Puste"_s);
    replace(general.devices, u"Urządzenia"_s);
    replace(general.menu, u"Menu"_s);

    // These imperative button words are quoted again in helpText, where "Wklej" and "Kopiuj"
    // appear. A change here needs the same change there.
    replace(actions.delete_, u"Usuń"_s);
    replace(actions.selectAll, u"Zaznacz wszystko"_s);
    replace(actions.share, u"Udostępnij"_s);
    replace(actions.add, u"Dodaj"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Wyczyść"_s);
    replace(actions.refresh, u"Odśwież"_s);
    replace(actions.filter, u"Filtruj"_s);
    replace(actions.cancel, u"Anuluj"_s);
    replace(actions.submit, u"Wyślij"_s);
    replace(actions.close, u"Zamknij"_s);
    replace(actions.done, u"Gotowe"_s);
    replace(actions.paste, u"Wklej"_s);
    replace(actions.copy, u"Kopiuj"_s);

    replace(dialogs.actionCannotBeUndone, u"Tej czynności nie można cofnąć."_s);
    // An infinitive question with <name> after the verb. Dutch places the same token first.
    replace(dialogs.deleteQuestion, u"Usunąć <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Pusty schowek"_s);
    replace(clipboardTab.filesNotSupported, u"Kopiowanie i wklejanie plików nie jest jeszcze obsługiwane"_s);
    // All four categories are filled, because Polish nouns change form with the count. If the
    // resolver follows the CLDR cardinal rules for Polish: 1 gives "1 plik"; 3 or 22 give few
    // ("pliki"); 0, 5, 12 or 25 give many ("plików"); and non-integer counts give other, which
    // holds the genitive "pliku".
    replace(clipboardTab.filesNotSupportedCount, PluralForms{.one = u"1 plik (jeszcze bez obsługi)"_s,
                                                             .few = u"<n> pliki (jeszcze bez obsługi)"_s,
                                                             .many = u"<n> plików (jeszcze bez obsługi)"_s,
                                                             .other = u"<n> pliku (jeszcze bez obsługi)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Schowek jest pusty"_s);
    replace(clipboardTab.image, u"Obraz"_s);
    replace(clipboardTab.text, u"Tekst"_s);
    replace(clipboardTab.showLess, u"Pokaż mniej"_s);
    replace(clipboardTab.showMore, u"Pokaż więcej"_s);
    replace(clipboardTab.copiedNotice, u"Skopiowano do schowka"_s);
    replace(clipboardTab.clipboardCleared, u"Schowek wyczyszczony"_s);
    replace(clipboardTab.showSecret, u"Pokaż"_s);
    replace(clipboardTab.hideSecret, u"Ukryj"_s);

    replace(clipboardEdit.addUrl, u"Dodaj URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Wpisz tekst lub URL do skopiowania"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Wpisz lub edytuj tekst albo URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Opcje schowka"_s);
    replace(clipboardEdit.copyToClipboard, u"Kopiuj do schowka"_s);

    replace(imagePick.selectImageFromGallery, u"Wybierz obraz z galerii"_s);
    replace(imagePick.photo, u"Zdjęcie"_s);
    replace(imagePick.takePhoto, u"Zrób zdjęcie wbudowanym aparatem"_s);

    replace(deviceList.deviceOffline, u"<device> jest offline"_s);
    replace(deviceList.needHelp, u"Potrzebujesz pomocy?"_s);
    replace(deviceList.startUsingApp, u"Zacznij korzystać z Quillbay!"_s);
    // The plus sign sits in typographic quotes „+”. Unlike the straight quotes in the Dutch text,
    // these need no escaping. The \n splits the hint into two lines.
    replace(deviceList.runAppOnAnotherDevice, u"Uruchom aplikację na innym urządzeniu\ni kliknij przycisk „+”"_s);
    // The two adjacent literals join before _s applies. The trailing space in the first piece
    // keeps "lub" apart from "Wi-Fi".
    replace(deviceList.deviceNotListedHint,
            u"Jeśli twojego urządzenia nie ma na liście, sprawdź, czy jest połączone z tą samą siecią lokalną lub "
            u"Wi-Fi, czy aplikacja jest uruchomiona i czy zapora jest poprawnie skonfigurowana."_s);
    replace(deviceList.failedToConnect, u"Nie udało się połączyć"_s);

    replace(deviceEdit.deviceName, u"Nazwa urządzenia"_s);
    // The same seven positional entries as the Dutch list, in the same order. Only "Nieznane" and
    // "To urządzenie" are translated.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"Nieznane"_s, u"To urządzenie"_s});
    replace(deviceEdit.editName, u"Edytuj nazwę"_s);
    replace(deviceEdit.hideFromList, u"Ukryj na liście"_s);

    // The "[:port]" syntax and the example address are left as is; only "np." (for example) is
    // translated.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:port] (np. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Port jest opcjonalny, domyślnie <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Wyszukaj adres IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Brak niesparowanych urządzeń"_s);
    replace(addDeviceDialog.addDevice, u"Dodaj urządzenie"_s);

    replace(pairing.pairedWith, u"Sparowano z <device>"_s);
    replace(pairing.pairingRequestSent, u"Wysłano prośbę o sparowanie do <device>"_s);
    // The <device> token ends the sentence here but opens most of the transfer messages below. Its
    // position follows the Polish grammar of each message.
    replace(pairing.waitingForApproval, u"Oczekiwanie na zatwierdzenie prośby o sparowanie na <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Prośba o sparowanie odrzucona"_s);
    replace(pairing.awaitingApproval, u"Oczekiwanie na zatwierdzenie…"_s);
    replace(pairing.approved, u"Parowanie zatwierdzone"_s);
    replace(pairing.declined, u"Parowanie odrzucone"_s);
    replace(pairing.noAnswer, u"Brak odpowiedzi"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Brak odpowiedzi na prośbę o sparowanie"_s);
    // "#<code>" keeps the hash in front of the error number token.
    replace(pairing.pairingFailedWithError, u"<device>: Parowanie nie powiodło się, błąd #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Parowanie nie powiodło się (nieprawidłowa odpowiedź)"_s);
    replace(pairing.pairWithQuestion, u"Sparować z <device>?"_s);
    // The text is impersonal ("będzie można"), unlike the Dutch version, which addresses the user.
    replace(pairing.pairingRequestNote,
            u"Gdy tylko prośba o sparowanie zostanie zatwierdzona, będzie można kopiować i wklejać dane schowka "
            u"między urządzeniami."_s);
    replace(pairing.sendPairingRequest, u"Wyślij prośbę o sparowanie"_s);

    replace(pairingRequest.decline, u"Odrzuć"_s);
    replace(pairingRequest.approve, u"Zatwierdź"_s);
    replace(pairingRequest.pairWithThisDevice, u"Sparować z tym urządzeniem?"_s);

    replace(transfer.pastedToClipboard, u"<device>: Wklejono do schowka"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Skopiowano do schowka"_s);
    replace(transfer.devicesNotPaired, u"<device>: Urządzenia nie są sparowane"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Zajęte innym żądaniem"_s);
    replace(transfer.noPastePermission, u"<device>: Brak uprawnień do wklejania"_s);
    replace(transfer.noCopyPermission, u"<device>: Brak uprawnień do kopiowania"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Schowek jest pusty"_s);
    // Two tokens each. The prepositions differ, "na" for pasting to a device and "z" for copying
    // from one.
    replace(transfer.pasteFailed, u"Wklejanie na <device>: <error>"_s);
    replace(transfer.copyFailed, u"Kopiowanie z <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Kopiowanie anulowane"_s);
    replace(transferCancel.cancelCopyQuestion, u"Anulować kopiowanie?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Anulować wklejanie?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Wklejanie anulowane"_s);

    replace(history.historyPlaceholder, u"Tutaj pojawi się historia schowka"_s);
    // With 3 of 10 items selected, it reads "Zaznaczono 3 z 10" once the tokens are filled in; the
    // tokens swap order relative to the Dutch text.
    replace(history.selectedCount, u"Zaznaczono <selected> z <total>"_s);
    // The phrase does not inflect, so few, many and other hold identical text. All of them are
    // still filled so that every Polish category has a string. The one form drops "(<n>)", so a
    // single deletion shows no count.
    replace(history.deletedPermanently, PluralForms{.one = u"Usunięto trwale"_s,
                                                    .few = u"(<n>) Usunięto trwale"_s,
                                                    .many = u"(<n>) Usunięto trwale"_s,
                                                    .other = u"(<n>) Usunięto trwale"_s});
    replace(history.clearHistoryForQuestion, u"Wyczyścić historię dla <name>?"_s);
    replace(history.clearHistoryQuestion, u"Wyczyścić historię?"_s);
    replace(history.historyCleared, u"Historia wyczyszczona"_s);
    replace(history.historyClearedFor, u"Wyczyszczono historię dla <name>"_s);
    replace(history.shareUnavailable, u"Nie udało się otworzyć folderu, aby pokazać plik"_s);
    replace(history.deleteSelectedQuestion, u"Usunąć zaznaczone?"_s);

    replace(settings.application, u"Aplikacja"_s);
    replace(settings.network, u"Sieć"_s);
    replace(settings.advanced, u"Zaawansowane"_s);
    replace(settings.colorsAndUi, u"Kolory i interfejs"_s);
    replace(settings.language, u"Język"_s);
    replace(settings.theme, u"Motyw"_s);
    replace(settings.primaryColor, u"Kolor główny"_s);
    replace(settings.navigationBar, u"Pasek nawigacji"_s);
    // The helpText quotes this label as „Zapisuj w historii”. Both texts must be kept equal.
    replace(settings.saveToHistory, u"Zapisuj w historii"_s);
    replace(settings.numberOfSavedItems, u"Liczba zapisanych elementów"_s);
    replace(settings.clearNow, u"Wyczyść teraz"_s);
    replace(settings.preserveTextFormatting, u"Zachowaj formatowanie tekstu"_s);
    replace(settings.keepRunningInBackground, u"Działaj w tle"_s);
    replace(settings.autostartOnSystemStartup, u"Uruchamiaj przy starcie systemu"_s);
    replace(settings.hideUnpairedDevices, u"Ukryj niesparowane urządzenia"_s);
    replace(settings.blockPairingRequests, u"Blokuj prośby o sparowanie"_s);
    replace(settings.serverRestarted, u"Serwer uruchomiony ponownie"_s);
    replace(settings.updateFirewallRulesLabel, u"Zaktualizuj reguły zapory"_s);

    replace(settings.themes.themeDark, u"Ciemny"_s);
    replace(settings.themes.themeLight, u"Jasny"_s);
    replace(settings.themes.system, u"Systemowy"_s);
    replace(settings.themes.custom, u"Własny"_s);
    replace(settings.themes.colorDynamic, u"Dynamiczny"_s);

    replace(settings.discovery.portAndDiscovery, u"Port i wykrywanie"_s);
    replace(settings.discovery.port, u"Port"_s);
    // Two joined pieces. The trailing space after "instancji" separates it from the app name at
    // the start of the second piece.
    replace(settings.discovery.portHelp,
            u"Ten port służy do odbierania przychodzących żądań przez TCP. Musi być taki sam dla wszystkich instancji "
            u"Quillbay w twojej sieci lokalnej. Ruch jest szyfrowany end-to-end."_s);
    replace(settings.discovery.portHint, u"#port (np. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Wykrywanie multicast"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Ta grupa multicast służy do wykrywania urządzeń i rozgłaszania ogłoszeń przez UDP. Port multicast można "
            u"podać po dwukropku. Jeśli go nie podano, używana jest ta sama wartość co dla TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:port] (np. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Skanowanie sieci"_s);
    replace(settings.discovery.invalidIpRange, u"Nieprawidłowy zakres IP"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Nieprawidłowa grupa multicast"_s);
    // Three joined pieces, each ending in a space, make one paragraph. The X.X.X.0-255 pattern is
    // kept literally.
    replace(settings.discovery.ipRangeHelp,
            u"Jeśli twoje urządzenia zawsze otrzymują adresy IP z określonego zakresu, podanie tego zakresu może "
            u"znacznie skrócić czas skanowania. W przeciwnym razie, gdy pole pozostanie puste, skanowane będą adresy "
            u"X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Zakres IP (np. 192.168.0.1-99)"_s);

    replace(settings.translation.languageName, u"Polski"_s);
    replace(settings.translation.translatedByMachine, u"Przetłumaczone przez GPT-4!"_s);
    // The path "Ustawienia ⇾ Język" matches general.settings and settings.language as set above.
    replace(settings.translation.improveTranslationHint,
            u"Jeśli możesz ulepszyć to tłumaczenie, przejdź do Ustawienia ⇾ Język, aby poprawić plik językowy."_s);
    replace(settings.translation.editTranslation, u"Edytuj tłumaczenie"_s);
    replace(settings.translation.translationChecked, u""_s);

    // Layout built from \n: a heading line, three dash items, one blank line, and a closing line
    // in capitals split across two literals.
    replace(settings.reset.resetWarning,
            u"UWAGA:\n- historia schowka zostanie wyczyszczona\n- wszystkie sparowane urządzenia zostaną usunięte\n"
            u"- ustawienia zostaną przywrócone do domyślnych\n\nURUCHOM APLIKACJĘ PONOWNIE, ABY ZMIANY WESZŁY W "
            u"ŻYCIE!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Zresetować ustawienia?"_s);
    // One unsplit literal with the <name> token for where the settings were moved.
    replace(settings.reset.damagedSettingsMoved, u"Nie można odczytać ustawień, więc przeniesiono je do <name>. To urządzenie uruchamia się z nowymi ustawieniami: sparuj ponownie swoje urządzenia."_s);

    // Only the title is set in this group. networkLogAndInfo and copyLog, which the Dutch catalog
    // sets, get no replace call here.
    replace(networkLog.networkLogAndInfoTitle, u"Dziennik sieci i informacje"_s);

    // infoPage.copyInfo gets no replace call here, unlike in the Dutch catalog.
    replace(infoPage.systemInfo, u"Informacje o systemie"_s);
    replace(infoPage.displays, u"Ekrany"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"System"_s);
    replace(infoPage.commandLine, u"Wiersz poleceń"_s);

    replace(helpPage.help, u"Pomoc"_s);
    // Numbered sections with **…** headings, and bullets that start with \t-. The tab names
    // (Schowek, Urządzenia, Historia), the buttons (Wklej, Kopiuj) and the quoted option match
    // strings set elsewhere in this constructor. Every \n and \t is part of the string.
    replace(helpPage.helpText,
            u"1. **Instalacja**:\n"
            u"\t- Aby zacząć korzystać z Quillbay, zainstaluj go na co najmniej dwóch urządzeniach połączonych z tą "
            u"samą siecią lokalną lub Wi-Fi.\n"
            u"\t- Obsługiwane są różne urządzenia: komputery z Windows, komputery Mac, iPhone’y, iPady, telefony i "
            u"tablety z Androidem.\n"
            u"2. **Parowanie urządzeń**:\n"
            u"\t- Na karcie Schowek niesparowane urządzenia są oznaczone gwiazdką (*). Dotknij urządzenia, aby wysłać "
            u"prośbę o sparowanie.\n"
            u"\t- Gdy prośba zostanie zatwierdzona na drugim urządzeniu, możesz łatwo kopiować i wklejać dane schowka "
            u"między urządzeniami.\n"
            u"\t- Zarządzaj sparowanymi urządzeniami na karcie Urządzenia — zmieniaj ich kolejność, edytuj je lub "
            u"usuwaj w razie potrzeby.\n"
            u"\t- Pamiętaj, aby parować tylko urządzenia, które należą do ciebie i którym ufasz!\n"
            u"3. **Kopiowanie i wklejanie**:\n"
            u"\t- Zawartość schowka twojego urządzenia jest wyświetlana u góry karty Schowek.\n"
            u"\t- Możesz edytować tekst lub obrazy znajdujące się obecnie w schowku. Na urządzeniach mobilnych możesz "
            u"też wklejać zdjęcia prosto z wbudowanego aparatu lub wybierać obrazy z galerii.\n"
            u"\t- Aby wysłać zawartość schowka na zdalne urządzenie, dotknij przycisku Wklej tego urządzenia.\n"
            u"\t- Aby skopiować zawartość schowka zdalnego urządzenia, użyj przycisku Kopiuj.\n"
            u"\t- Podczas przesyłania dużego pliku na przycisku Kopiuj lub Wklej widać wskaźnik postępu z procentem "
            u"ukończenia. Kliknij przycisk ponownie, aby anulować przesyłanie.\n"
            u"\t- Jeśli opcja „Zapisuj w historii” jest włączona, twoje operacje kopiowania i wklejania pojawią się na "
            u"karcie Historia. Dzięki temu możesz szybko przywrócić dane schowka, gdy będą potrzebne.\n"
            u"4. **Prywatność i bezpieczeństwo**:\n"
            u"\t- Tekst, obrazy, pliki i polecenia są bezpiecznie przesyłane między twoimi urządzeniami przez sieć "
            u"lokalną lub Wi-Fi z użyciem standardowego w branży szyfrowania.\n"
            u"\t- Dane są przechowywane wyłącznie na twoich urządzeniach — nigdy nie trafiają na zewnętrzne serwery "
            u"ani do baz danych."_s);

    replace(aboutPage.about, u"O aplikacji"_s);
    // <version> is the only token; "Wersja: " is the translated prefix.
    replace(aboutPage.version, u"Wersja: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay pozwala łatwo kopiować i wklejać tekst, obrazy i pliki między wieloma urządzeniami."_s);
    replace(aboutPage.supportedPlatforms, u"Obsługiwane platformy: Android, iOS, Mac i Windows."_s);
    replace(aboutPage.appStoreNote, u"Aplikację można pobrać z App Store na Maca, iPhone’a i iPada!"_s);
    replace(aboutPage.visitWebsite, u"Odwiedź stronę internetową"_s);

    replace(legal.privacyPolicy, u"Polityka prywatności"_s);
    replace(legal.termsOfUse, u"Warunki korzystania"_s);
    replace(legal.licenses, u"Licencje"_s);
    replace(legal.permissions, u"Uprawnienia:"_s);

    replace(serverError.serverFailure, u"Awaria serwera"_s);
    // The quoted „Uruchom serwer ponownie” matches restartServerLabel on the next call, so both
    // must change together.
    replace(serverError.serverFailureHint,
            u"Inne urządzenia nie będą mogły się połączyć. Kliknij „Uruchom serwer ponownie”, aby to naprawić."_s);
    replace(serverError.restartServerLabel, u"Uruchom serwer ponownie"_s);
    // One unsplit literal containing the <port> token.
    replace(serverError.portTaken,
            u"Port <port> jest używany przez inny program, więc inne urządzenia nie mogą się połączyć. Wybierz inny port."_s);

    replace(crop.cropSquare, u"Kwadrat"_s);
    replace(crop.cropOriginal, u"Oryginalny"_s);
    replace(crop.cropFree, u"Dowolny"_s);
    // The crop reset button reads "Resetuj", while the Dutch catalog uses "Herstellen" for the
    // same field.
    replace(crop.reset, u"Resetuj"_s);

    replace(imageTransform.flipVertically, u"Odbij w pionie"_s);
    replace(imageTransform.flipHorizontally, u"Odbij w poziomie"_s);

    // The app name stays as written; only "Pokaż" is Polish.
    replace(tray.showApp, u"Pokaż Quillbay"_s);
    replace(tray.quit, u"Zakończ"_s);
  }
};

}  // namespace

// Builds the Polish catalog on the heap, moving the resolver on, and returns it as a
// std::unique_ptr<TextCatalog>. The caller owns the result and sees only the base type.
std::unique_ptr<TextCatalog> makeTextCatalogPl(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogPl>(std::move(cardinalResolver));
}

}  // namespace qb
