// Greek. Texts not replaced here stay English.
//
// Glossary: clipboard πρόχειρο, copy αντιγραφή (αντιγράφω), paste επικόλληση (επικολλώ),
// pair σύζευξη, device συσκευή, history ιστορικό, settings ρυθμίσεις, pairing request αίτημα
// σύζευξης. Polite plural address; ";" is the question mark.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// Sealed LanguageCatalog subclass with no members of its own. All of its work happens in the
// constructor, so the Greek texts are in place as soon as an instance exists. Being in the unnamed
// namespace, the class has internal linkage and can be created from outside only through
// makeTextCatalogEl below.
class TextCatalogEl final : public LanguageCatalog {
 public:
  // Hands AppLocale::el and the resolver, cast with std::move, to the base constructor, which runs
  // before any replace call; the body then overwrites base fields group by group. Every value is a
  // QString made with the _s literal from Qt::StringLiterals, which the using-directive above
  // brings in. The resolver is a std::optional, so it may arrive empty.
  explicit TextCatalogEl(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::el, std::move(cardinalResolver)) {
    replace(general.history, u"Ιστορικό"_s);
    replace(general.options, u"Επιλογές"_s);
    replace(general.clipboard, u"Πρόχειρο"_s);
    replace(general.all, u"Όλες"_s);
    replace(general.settings, u"Ρυθμίσεις"_s);
    replace(general.error, u"Σφάλμα"_s);
    replace(general.empty, u"Κενό"_s);
    replace(general.devices, u"Συσκευές"_s);
    replace(general.menu, u"Μενού"_s);

    replace(actions.delete_, u"Διαγραφή"_s);
    replace(actions.selectAll, u"Επιλογή όλων"_s);
    replace(actions.share, u"Κοινοποίηση"_s);
    replace(actions.add, u"Προσθήκη"_s);
    // The Latin-script OK is kept for this button instead of a Greek word.
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Εκκαθάριση"_s);
    replace(actions.refresh, u"Ανανέωση"_s);
    replace(actions.filter, u"Φίλτρο"_s);
    replace(actions.cancel, u"Ακύρωση"_s);
    replace(actions.submit, u"Υποβολή"_s);
    replace(actions.close, u"Κλείσιμο"_s);
    replace(actions.done, u"Τέλος"_s);
    replace(actions.paste, u"Επικόλληση"_s);
    replace(actions.copy, u"Αντιγραφή"_s);

    replace(dialogs.actionCannotBeUndone, u"Αυτή η ενέργεια δεν μπορεί να αναιρεθεί."_s);
    // The final ';' is the Greek question mark. The <name> token stays in ASCII angle brackets and
    // untranslated, as every placeholder in this catalog does.
    replace(dialogs.deleteQuestion, u"Διαγραφή <name>;"_s);

    replace(clipboardTab.emptyClipboard, u"Άδειασμα προχείρου"_s);
    replace(clipboardTab.filesNotSupported, u"Η αντιγραφή/επικόλληση αρχείων δεν υποστηρίζεται ακόμη"_s);
    // PluralForms is filled with designated initializers for only .one and .other, the two
    // cardinal categories CLDR defines for Greek. The .one text writes the digit 1 literally
    // rather than using <n>, and the verb changes number as well: υποστηρίζεται in .one,
    // υποστηρίζονται in .other. With 3 in place of <n>, the other form reads '3 αρχεία (δεν
    // υποστηρίζονται ακόμη)'.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 αρχείο (δεν υποστηρίζεται ακόμη)"_s,
                        .other = u"<n> αρχεία (δεν υποστηρίζονται ακόμη)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Το πρόχειρο είναι κενό"_s);
    replace(clipboardTab.image, u"Εικόνα"_s);
    replace(clipboardTab.text, u"Κείμενο"_s);
    // showLess and showMore are shortened to the bare comparatives Λιγότερα and Περισσότερα, with
    // no verb.
    replace(clipboardTab.showLess, u"Λιγότερα"_s);
    replace(clipboardTab.showMore, u"Περισσότερα"_s);
    replace(clipboardTab.copiedNotice, u"Αντιγράφηκε στο πρόχειρο"_s);
    replace(clipboardTab.clipboardCleared, u"Το πρόχειρο άδειασε"_s);
    replace(clipboardTab.showSecret, u"Εμφάνιση"_s);
    replace(clipboardTab.hideSecret, u"Απόκρυψη"_s);

    replace(clipboardEdit.addUrl, u"Προσθήκη URL"_s);
    // Εισαγάγετε is the polite plural imperative. The next entry is a noun-phrase label, so it
    // uses Εισαγωγή/επεξεργασία without a verb.
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Εισαγάγετε κείμενο ή URL για αντιγραφή"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Εισαγωγή/επεξεργασία κειμένου ή URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Επιλογές προχείρου"_s);
    replace(clipboardEdit.copyToClipboard, u"Αντιγραφή στο πρόχειρο"_s);

    replace(imagePick.selectImageFromGallery, u"Επιλογή εικόνας από τη Συλλογή"_s);
    replace(imagePick.photo, u"Φωτογραφία"_s);
    replace(imagePick.takePhoto, u"Λήψη φωτογραφίας με την ενσωματωμένη κάμερα"_s);

    // A '<device>:' prefix is the pattern shared by most device messages below, so the device name
    // comes first whatever the sentence after the colon looks like.
    replace(deviceList.deviceOffline, u"<device>: εκτός σύνδεσης"_s);
    replace(deviceList.needHelp, u"Χρειάζεστε βοήθεια;"_s);
    replace(deviceList.startUsingApp, u"Ξεκινήστε να χρησιμοποιείτε το Quillbay!"_s);
    // The embedded \n breaks the text into two lines, and «+» puts Greek guillemets around the
    // button symbol.
    replace(deviceList.runAppOnAnotherDevice,
            u"Εκτελέστε την εφαρμογή σε άλλη συσκευή\nκαι κάντε κλικ στο κουμπί «+»"_s);
    // Adjacent string literals are joined with no separator before the _s suffix applies, so each
    // piece except the last ends with a space. Without it, the words on either side of the break
    // would run together.
    replace(deviceList.deviceNotListedHint,
            u"Αν η συσκευή σας δεν εμφανίζεται στη λίστα, βεβαιωθείτε ότι είναι συνδεδεμένη στο ίδιο τοπικό δίκτυο "
            u"ή Wi-Fi, ότι η εφαρμογή εκτελείται και ότι το τείχος προστασίας έχει ρυθμιστεί σωστά."_s);
    replace(deviceList.failedToConnect, u"Η σύνδεση απέτυχε"_s);

    replace(deviceEdit.deviceName, u"Όνομα συσκευής"_s);
    // The whole list is replaced at once. Its seven entries keep the same order as in the Spanish
    // catalog; platform names stay in Latin script, and only the last two, unknown and this
    // device, are translated. Keep the count and the order when editing, since the list is handed
    // over as a single value.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Άγνωστη"_s, u"Αυτή η συσκευή"_s});
    replace(deviceEdit.editName, u"Επεξεργασία ονόματος"_s);
    replace(deviceEdit.hideFromList, u"Απόκρυψη από τη λίστα"_s);

    // θύρα inside the brackets marks the optional part of the address; the sample address after
    // π.χ. is plain display text.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:θύρα] (π.χ. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Η θύρα είναι προαιρετική, η προεπιλογή είναι <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Αναζήτηση διεύθυνσης IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Δεν υπάρχουν συσκευές χωρίς σύζευξη"_s);
    replace(addDeviceDialog.addDevice, u"Προσθήκη συσκευής"_s);

    // Where the name needs a preceding phrase, the texts use 'στη συσκευή <device>' ('to the
    // device <device>'), so the token itself never has to take a Greek case ending.
    replace(pairing.pairedWith, u"Έγινε σύζευξη με <device>"_s);
    replace(pairing.pairingRequestSent, u"Το αίτημα σύζευξης στάλθηκε στη συσκευή <device>"_s);
    replace(pairing.waitingForApproval, u"Αναμονή για έγκριση του αιτήματος σύζευξης στη συσκευή <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Το αίτημα σύζευξης απορρίφθηκε"_s);
    // The ellipsis is the single character … rather than three dots, as in the Spanish catalog.
    replace(pairing.awaitingApproval, u"Αναμονή για έγκριση…"_s);
    replace(pairing.approved, u"Η σύζευξη εγκρίθηκε"_s);
    replace(pairing.declined, u"Η σύζευξη απορρίφθηκε"_s);
    replace(pairing.noAnswer, u"Καμία απάντηση"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Καμία απάντηση στο αίτημα σύζευξης"_s);
    // The hash sign sits right before the <code> token: with 7 in its place, the text ends 'σφάλμα
    // #7'.
    replace(pairing.pairingFailedWithError, u"<device>: Η σύζευξη απέτυχε με σφάλμα #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Η σύζευξη απέτυχε (μη έγκυρη απόκριση)"_s);
    replace(pairing.pairWithQuestion, u"Σύζευξη με <device>;"_s);
    // Makes the same promise as the pairing section of helpText, with the same verbs αντιγράφετε
    // and επικολλάτε. Reword both together so they stay consistent.
    replace(pairing.pairingRequestNote,
            u"Μόλις εγκριθεί το αίτημα σύζευξης, θα μπορείτε να αντιγράφετε και να επικολλάτε δεδομένα του "
            u"προχείρου μεταξύ των συσκευών."_s);
    replace(pairing.sendPairingRequest, u"Αποστολή αιτήματος σύζευξης"_s);

    replace(pairingRequest.decline, u"Απόρριψη"_s);
    replace(pairingRequest.approve, u"Έγκριση"_s);
    replace(pairingRequest.pairWithThisDevice, u"Σύζευξη με αυτή τη συσκευή;"_s);

    // Transfer results all begin with '<device>:'. The two failure texts further down instead put
    // the name inside the sentence, followed by ': <error>'.
    replace(transfer.pastedToClipboard, u"<device>: Επικολλήθηκε στο πρόχειρο"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Αντιγράφηκε από το πρόχειρο"_s);
    replace(transfer.devicesNotPaired, u"<device>: Οι συσκευές δεν έχουν συζευχθεί"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Απασχολημένη με άλλο αίτημα"_s);
    replace(transfer.noPastePermission, u"<device>: Δεν υπάρχει άδεια επικόλλησης"_s);
    replace(transfer.noCopyPermission, u"<device>: Δεν υπάρχει άδεια αντιγραφής"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Το πρόχειρο είναι κενό"_s);
    // Two tokens, <device> and then <error> after the last colon.
    replace(transfer.pasteFailed, u"Επικόλληση στη συσκευή <device>: <error>"_s);
    replace(transfer.copyFailed, u"Αντιγραφή από τη συσκευή <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Η αντιγραφή ακυρώθηκε"_s);
    replace(transferCancel.cancelCopyQuestion, u"Ακύρωση αντιγραφής;"_s);
    replace(transferCancel.cancelPasteQuestion, u"Ακύρωση επικόλλησης;"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Η επικόλληση ακυρώθηκε"_s);

    replace(history.historyPlaceholder, u"Το ιστορικό του προχείρου θα εμφανίζεται εδώ"_s);
    // Two tokens: with 2 and 5 in place of <selected> and <total>, the text reads 'Επιλέχθηκαν 2
    // από 5'.
    replace(history.selectedCount, u"Επιλέχθηκαν <selected> από <total>"_s);
    // The .one form carries no count at all, while .other wraps <n> in parentheses: with 4, it
    // reads '(4) διαγράφηκαν οριστικά'.
    replace(history.deletedPermanently,
            PluralForms{.one = u"Διαγράφηκε οριστικά"_s, .other = u"(<n>) διαγράφηκαν οριστικά"_s});
    replace(history.clearHistoryForQuestion, u"Εκκαθάριση ιστορικού για <name>;"_s);
    replace(history.clearHistoryQuestion, u"Εκκαθάριση ιστορικού;"_s);
    replace(history.historyCleared, u"Το ιστορικό εκκαθαρίστηκε"_s);
    replace(history.historyClearedFor, u"Το ιστορικό για <name> εκκαθαρίστηκε"_s);
    replace(history.shareUnavailable, u"Δεν ήταν δυνατό να ανοίξει φάκελος για την εμφάνιση του αρχείου"_s);
    replace(history.deleteSelectedQuestion, u"Διαγραφή επιλεγμένων;"_s);

    replace(settings.application, u"Εφαρμογή"_s);
    replace(settings.network, u"Δίκτυο"_s);
    replace(settings.advanced, u"Για προχωρημένους"_s);
    replace(settings.colorsAndUi, u"Χρώματα και εμφάνιση"_s);
    replace(settings.language, u"Γλώσσα"_s);
    replace(settings.theme, u"Θέμα"_s);
    replace(settings.primaryColor, u"Κύριο χρώμα"_s);
    replace(settings.navigationBar, u"Γραμμή πλοήγησης"_s);
    replace(settings.saveToHistory, u"Αποθήκευση στο ιστορικό"_s);
    replace(settings.numberOfSavedItems, u"Πλήθος αποθηκευμένων στοιχείων"_s);
    replace(settings.clearNow, u"Εκκαθάριση τώρα"_s);
    replace(settings.preserveTextFormatting, u"Διατήρηση μορφοποίησης κειμένου"_s);
    replace(settings.keepRunningInBackground, u"Συνέχιση εκτέλεσης στο παρασκήνιο"_s);
    replace(settings.autostartOnSystemStartup, u"Αυτόματη εκκίνηση με το σύστημα"_s);
    replace(settings.hideUnpairedDevices, u"Απόκρυψη συσκευών χωρίς σύζευξη"_s);
    replace(settings.blockPairingRequests, u"Αποκλεισμός αιτημάτων σύζευξης"_s);
    replace(settings.serverRestarted, u"Ο διακομιστής επανεκκινήθηκε"_s);
    replace(settings.updateFirewallRulesLabel, u"Ενημέρωση κανόνων τείχους προστασίας"_s);

    // The theme names are neuter adjectives agreeing with θέμα, the word used for settings.theme:
    // Σκούρο, Ανοιχτό, Προσαρμοσμένο, Δυναμικό.
    replace(settings.themes.themeDark, u"Σκούρο"_s);
    replace(settings.themes.themeLight, u"Ανοιχτό"_s);
    replace(settings.themes.system, u"Σύστημα"_s);
    replace(settings.themes.custom, u"Προσαρμοσμένο"_s);
    replace(settings.themes.colorDynamic, u"Δυναμικό"_s);

    replace(settings.discovery.portAndDiscovery, u"Θύρα και εντοπισμός"_s);
    replace(settings.discovery.port, u"Θύρα"_s);
    // Three joined literals. The phrase 'από άκρο σε άκρο' crosses the last break and relies on
    // the trailing space after σε.
    replace(settings.discovery.portHelp,
            u"Αυτή η θύρα χρησιμοποιείται για τη λήψη εισερχόμενων αιτημάτων μέσω TCP. Πρέπει να είναι ίδια σε όλες "
            u"τις εγκαταστάσεις του Quillbay στο τοπικό σας δίκτυο. Η κίνηση είναι κρυπτογραφημένη από άκρο σε "
            u"άκρο."_s);
    // The hint opens with '#' before θύρα, and the number after π.χ. is only a sample shown to the
    // user.
    replace(settings.discovery.portHint, u"#θύρα (π.χ. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Εντοπισμός multicast"_s);
    // The port may follow a colon (άνω και κάτω τελεία) after the group address; otherwise the TCP
    // value applies. This matches the IP[:θύρα] hint on the next entry.
    replace(settings.discovery.multicastGroupHelp,
            u"Αυτή η ομάδα multicast χρησιμοποιείται για τον εντοπισμό συσκευών και τις ανακοινώσεις μέσω UDP. Η θύρα "
            u"multicast μπορεί να οριστεί μετά από άνω και κάτω τελεία. Διαφορετικά, ισχύει η ίδια τιμή με το TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:θύρα] (π.χ. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Σάρωση δικτύου"_s);
    replace(settings.discovery.invalidIpRange, u"Μη έγκυρο εύρος IP"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Μη έγκυρη ομάδα multicast"_s);
    replace(settings.discovery.ipRangeHelp,
            u"Αν γνωρίζετε ότι οι συσκευές σας λαμβάνουν πάντα διευθύνσεις IP μέσα σε ένα συγκεκριμένο εύρος, ο "
            u"ορισμός του μπορεί να μειώσει σημαντικά τον χρόνο σάρωσης. Αν το πεδίο μείνει κενό, η σάρωση θα "
            u"καλύψει τις διευθύνσεις X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Εύρος IP (π.χ. 192.168.0.1-99)"_s);

    // The language's own name, written in Greek script.
    replace(settings.translation.languageName, u"Ελληνικά"_s);
    replace(settings.translation.translatedByMachine, u"Μετάφραση από το GPT-4!"_s);
    // The ⇾ arrow separates menu levels. Ρυθμίσεις and Γλώσσα match general.settings and
    // settings.language above, so the path names labels the user actually sees; change all three
    // together.
    replace(settings.translation.improveTranslationHint,
            u"Αν μπορείτε να βελτιώσετε αυτή τη μετάφραση, μεταβείτε στις Ρυθμίσεις ⇾ Γλώσσα για να αναθεωρήσετε το "
            u"αρχείο γλώσσας."_s);
    replace(settings.translation.editTranslation, u"Επεξεργασία μετάφρασης"_s);
    // Set to a default-constructed, null QString rather than any Greek text; the Spanish catalog
    // does the same.
    replace(settings.translation.translationChecked, QString());

    // The line breaks and '- ' bullets are part of the text: a header, three bullet lines, a blank
    // line from \n\n, then an all-caps instruction.
    replace(settings.reset.resetWarning,
            u"ΠΡΟΕΙΔΟΠΟΙΗΣΗ:\n- το ιστορικό του προχείρου θα εκκαθαριστεί\n- όλες οι συζευγμένες συσκευές θα "
            u"αφαιρεθούν\n- οι ρυθμίσεις θα επανέλθουν στις προεπιλογές\n\n"
            u"ΕΠΑΝΕΚΚΙΝΗΣΤΕ ΤΗΝ ΕΦΑΡΜΟΓΗ ΓΙΑ ΝΑ ΙΣΧΥΣΟΥΝ ΟΙ ΑΛΛΑΓΕΣ!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Επαναφορά ρυθμίσεων;"_s);
    // One long literal with a single <name> token. The colon before the last clause introduces
    // what the user must do next.
    replace(settings.reset.damagedSettingsMoved, u"Δεν ήταν δυνατή η ανάγνωση των ρυθμίσεων και μετακινήθηκαν στο <name>. Αυτή η συσκευή ξεκινά με νέες ρυθμίσεις: κάντε ξανά σύζευξη των συσκευών σας."_s);

    // Both network-log entries carry identical Greek text; the Spanish catalog tells them apart
    // only by capitalization.
    replace(networkLog.networkLogAndInfo, u"Αρχείο καταγραφής δικτύου και πληροφορίες"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Αρχείο καταγραφής δικτύου και πληροφορίες"_s);

    replace(infoPage.systemInfo, u"Πληροφορίες συστήματος"_s);
    replace(infoPage.displays, u"Οθόνες"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Λειτουργικό σύστημα"_s);
    replace(infoPage.commandLine, u"Γραμμή εντολών"_s);

    replace(helpPage.help, u"Βοήθεια"_s);
    // The help text uses ** markers around the numbered section titles, \t- bullet lines, and \n
    // at the end of every line except the last; keep that layout. The names it quotes must match
    // the labels defined above: the tabs Πρόχειρο, Συσκευές and Ιστορικό, the buttons Επικόλληση
    // and Αντιγραφή, and «Αποθήκευση στο ιστορικό» from settings.saveToHistory.
    replace(helpPage.helpText,
            u"1. **Εγκατάσταση**:\n"
            u"\t- Για να ξεκινήσετε με το Quillbay, εγκαταστήστε το σε δύο ή περισσότερες συσκευές συνδεδεμένες στο "
            u"ίδιο τοπικό δίκτυο ή Wi-Fi.\n"
            u"\t- Υποστηρίζονται πολλές συσκευές: υπολογιστές Windows, Mac, iPhone, iPad, τηλέφωνα και tablet "
            u"Android.\n"
            u"2. **Σύζευξη συσκευών**:\n"
            u"\t- Στην καρτέλα Πρόχειρο, οι συσκευές χωρίς σύζευξη επισημαίνονται με αστερίσκο (*). Πατήστε μια "
            u"συσκευή για να στείλετε αίτημα σύζευξης.\n"
            u"\t- Μόλις εγκριθεί το αίτημα στην άλλη συσκευή, μπορείτε εύκολα να αντιγράφετε και να επικολλάτε "
            u"δεδομένα του προχείρου μεταξύ των συσκευών.\n"
            u"\t- Διαχειριστείτε τις συζευγμένες συσκευές στην καρτέλα Συσκευές: αλλάξτε τη σειρά τους, "
            u"επεξεργαστείτε ή διαγράψτε τις όπως χρειάζεται.\n"
            u"\t- Να κάνετε σύζευξη μόνο με συσκευές που σας ανήκουν και εμπιστεύεστε!\n"
            u"3. **Αντιγραφή και επικόλληση**:\n"
            u"\t- Το περιεχόμενο του προχείρου της συσκευής σας εμφανίζεται στο επάνω μέρος της καρτέλας Πρόχειρο.\n"
            u"\t- Μπορείτε να επεξεργαστείτε κείμενο ή εικόνες που βρίσκονται στο πρόχειρο. Σε φορητές συσκευές, "
            u"μπορείτε επίσης να επικολλήσετε φωτογραφίες απευθείας από την ενσωματωμένη κάμερα ή να επιλέξετε "
            u"εικόνες από τη Συλλογή.\n"
            u"\t- Για να στείλετε το περιεχόμενο του προχείρου σας σε απομακρυσμένη συσκευή, πατήστε το κουμπί "
            u"Επικόλληση αυτής της συσκευής.\n"
            u"\t- Για να αντιγράψετε το περιεχόμενο του προχείρου μιας απομακρυσμένης συσκευής, χρησιμοποιήστε το "
            u"κουμπί Αντιγραφή.\n"
            u"\t- Κατά τη μεταφορά ενός μεγάλου αρχείου, το κουμπί Αντιγραφή ή Επικόλληση δείχνει την πρόοδο ως "
            u"ποσοστό. Κάντε ξανά κλικ στο κουμπί για να ακυρώσετε τη μεταφορά.\n"
            u"\t- Αν η επιλογή «Αποθήκευση στο ιστορικό» είναι ενεργή, οι αντιγραφές και οι επικολλήσεις σας θα "
            u"εμφανίζονται στην καρτέλα Ιστορικό. Έτσι μπορείτε να επαναφέρετε γρήγορα δεδομένα του προχείρου όταν "
            u"χρειάζεται.\n"
            u"4. **Απόρρητο και ασφάλεια**:\n"
            u"\t- Κείμενα, εικόνες, αρχεία και εντολές μεταφέρονται με ασφάλεια μεταξύ των συσκευών σας μέσω του "
            u"τοπικού δικτύου ή Wi-Fi, με κρυπτογράφηση βιομηχανικού προτύπου.\n"
            u"\t- Τα δεδομένα αποθηκεύονται αποκλειστικά στις συσκευές σας και δεν ανεβαίνουν ποτέ σε εξωτερικούς "
            u"διακομιστές ή βάσεις δεδομένων."_s);

    replace(aboutPage.about, u"Πληροφορίες"_s);
    // <version> is the only token and follows 'Έκδοση: ' directly.
    replace(aboutPage.version, u"Έκδοση: <version>"_s);
    replace(aboutPage.appDescription,
            u"Το Quillbay σάς επιτρέπει να αντιγράφετε και να επικολλάτε εύκολα κείμενο, εικόνες και αρχεία σε "
            u"πολλές συσκευές."_s);
    replace(aboutPage.supportedPlatforms, u"Υποστηριζόμενες πλατφόρμες: Android, iOS, Mac και Windows."_s);
    replace(aboutPage.appStoreNote,
            u"Η εφαρμογή διατίθεται για λήψη στο App Store για Mac, iPhone και iPad!"_s);
    replace(aboutPage.visitWebsite, u"Επισκεφθείτε τον ιστότοπο"_s);

    replace(legal.privacyPolicy, u"Πολιτική απορρήτου"_s);
    replace(legal.termsOfUse, u"Όροι χρήσης"_s);
    replace(legal.licenses, u"Άδειες χρήσης"_s);
    replace(legal.permissions, u"Δικαιώματα:"_s);

    replace(serverError.serverFailure, u"Σφάλμα διακομιστή"_s);
    // The quoted «Επανεκκίνηση διακομιστή» is the same text as restartServerLabel two entries
    // down; keep the two in step.
    replace(serverError.serverFailureHint,
            u"Οι άλλες συσκευές δεν θα μπορούν να συνδεθούν. Κάντε κλικ στο «Επανεκκίνηση διακομιστή» για να "
            u"διορθωθεί."_s);
    replace(serverError.restartServerLabel, u"Επανεκκίνηση διακομιστή"_s);
    // With 49282 in place of <port>, the sentence begins 'Η θύρα 49282', the number following the
    // noun in Greek word order.
    replace(serverError.portTaken,
            u"Η θύρα <port> χρησιμοποιείται από άλλο πρόγραμμα, οπότε οι άλλες συσκευές δεν μπορούν να συνδεθούν. Επιλέξτε άλλη θύρα."_s);

    replace(crop.cropSquare, u"Τετράγωνο"_s);
    replace(crop.cropOriginal, u"Αρχικό"_s);
    replace(crop.cropFree, u"Ελεύθερο"_s);
    // crop.reset reuses Επαναφορά, the same noun that opens the reset-settings question.
    replace(crop.reset, u"Επαναφορά"_s);

    replace(imageTransform.flipVertically, u"Κατακόρυφη αναστροφή"_s);
    replace(imageTransform.flipHorizontally, u"Οριζόντια αναστροφή"_s);

    // The app name stays in Latin script, preceded by the Greek article του.
    replace(tray.showApp, u"Εμφάνιση του Quillbay"_s);
  }
};

}  // namespace

// The only way to build the Greek catalog from outside this file. The concrete type stays hidden,
// and the result is returned as a std::unique_ptr<TextCatalog>, so the caller owns the object and
// sees only the base interface. The resolver is passed on with std::move to the constructor.
std::unique_ptr<TextCatalog> makeTextCatalogEl(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogEl>(std::move(cardinalResolver));
}

}  // namespace qb
