// Romanian. Texts not replaced here stay English.
//
// Glossary: clipboard clipboard; copy a copia (button Copiază); paste a lipi (button Lipește);
// pair a împerechea (pairing împerechere, paired împerecheat); device dispozitiv; history istoric;
// settings setări. Buttons and instructions use the singular imperative.

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// Romanian catalog built on LanguageCatalog. Because it is final and sits in an unnamed namespace,
// other files reach it only as a TextCatalog through makeTextCatalogRo at the end of this file.
class TextCatalogRo final : public LanguageCatalog {
 public:
  // The base is constructed with AppLocale::ro and the moved resolver before the body runs, so
  // every field group that replace writes to already exists. All texts are set by the time
  // construction ends.
  explicit TextCatalogRo(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ro, std::move(cardinalResolver)) {
    replace(general.history, u"Istoric"_s);
    replace(general.options, u"Opțiuni"_s);
    replace(general.clipboard, u"Clipboard"_s);
    replace(general.all, u"Toate"_s);
    replace(general.settings, u"Setări"_s);
    replace(general.error, u"Eroare"_s);
    replace(general.empty, u"Gol"_s);
    replace(general.devices, u"Dispozitive"_s);
    replace(general.menu, u"Meniu"_s);

    // The order of the groups matches the Portuguese catalog, but this one sets three keys the
    // Portuguese one does not: actions.pasteAction, transfer.copiedToClipboard and
    // infoPage.copyInfo.
    replace(actions.delete_, u"Șterge"_s);
    replace(actions.selectAll, u"Selectează tot"_s);
    // pasteAction is a separate key from paste further down, even though both hold "Lipește" here.
    // Either one can be reworded alone.
    replace(actions.pasteAction, u"Lipește"_s);
    replace(actions.share, u"Distribuie"_s);
    replace(actions.add, u"Adaugă"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Golește"_s);
    replace(actions.refresh, u"Reîmprospătează"_s);
    replace(actions.filter, u"Filtrează"_s);
    replace(actions.cancel, u"Anulează"_s);
    replace(actions.submit, u"Trimite"_s);
    replace(actions.close, u"Închide"_s);
    replace(actions.done, u"Gata"_s);
    replace(actions.paste, u"Lipește"_s);
    replace(actions.copy, u"Copiază"_s);

    replace(dialogs.actionCannotBeUndone, u"Această acțiune nu poate fi anulată."_s);
    // The question uses the second-person singular "Ștergi", like the other confirmation questions
    // in this catalog. <name> stays an untranslated token.
    replace(dialogs.deleteQuestion, u"Ștergi <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Clipboard gol"_s);
    replace(clipboardTab.filesNotSupported, u"Copierea/lipirea fișierelor nu este acceptată încă"_s);
    // Unlike the Portuguese forms, the one form here holds a literal 1 and no <n> token. It only
    // reads correctly when the resolver puts nothing but the count 1 in that category. If the
    // resolver follows CLDR rules, 1 picks one, while 0, 5 and 101 pick few ("5 fișiere") and 20
    // picks other ("20 de fișiere"). The many member is left out and takes the struct's default.
    replace(clipboardTab.filesNotSupportedCount, PluralForms{.one = u"1 fișier (neacceptat încă)"_s,
                                                             .few = u"<n> fișiere (neacceptate încă)"_s,
                                                             .other = u"<n> de fișiere (neacceptate încă)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Clipboardul este gol"_s);
    replace(clipboardTab.image, u"Imagine"_s);
    replace(clipboardTab.text, u"Text"_s);
    replace(clipboardTab.showLess, u"Afișează mai puțin"_s);
    replace(clipboardTab.showMore, u"Afișează mai mult"_s);
    replace(clipboardTab.copiedNotice, u"Copiat în clipboard"_s);
    replace(clipboardTab.clipboardCleared, u"Clipboard golit"_s);
    replace(clipboardTab.showSecret, u"Afișează"_s);
    replace(clipboardTab.hideSecret, u"Ascunde"_s);

    replace(clipboardEdit.addUrl, u"Adaugă URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Introdu text sau un URL de copiat"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Introdu/editează text sau URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Opțiuni clipboard"_s);
    replace(clipboardEdit.copyToClipboard, u"Copiază în clipboard"_s);

    replace(imagePick.selectImageFromGallery, u"Selectează o imagine din galerie"_s);
    replace(imagePick.photo, u"Fotografie"_s);
    replace(imagePick.takePhoto, u"Fă o fotografie cu camera încorporată"_s);

    replace(deviceList.deviceOffline, u"<device> este offline"_s);
    replace(deviceList.needHelp, u"Ai nevoie de ajutor?"_s);
    replace(deviceList.startUsingApp, u"Începe să folosești Quillbay!"_s);
    // The „+” quotes are typographic characters, so they need no escape inside the literal. \n
    // splits the text into two lines.
    replace(deviceList.runAppOnAnotherDevice, u"Pornește aplicația pe alt dispozitiv\nși apasă butonul „+”"_s);
    // The joined literals depend on the trailing space after "Wi-Fi," in the first piece. Without
    // it the two sentences' words run together.
    replace(deviceList.deviceNotListedHint,
            u"Dacă dispozitivul tău nu apare în listă, asigură-te că este conectat la aceeași rețea locală sau Wi-Fi, "
            u"că aplicația rulează și că firewallul este configurat corect."_s);
    replace(deviceList.failedToConnect, u"Conectarea a eșuat"_s);

    replace(deviceEdit.deviceName, u"Numele dispozitivului"_s);
    // These are the same seven entries in the same order as in the Portuguese catalog, with only
    // the last two translated. Keep both the count and the order.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Necunoscut"_s, u"Acest dispozitiv"_s});
    replace(deviceEdit.editName, u"Editează numele"_s);
    replace(deviceEdit.hideFromList, u"Ascunde din listă"_s);

    replace(addDeviceDialog.deviceAddressHint, u"IP[:port] (de ex. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Portul este opțional, implicit este <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Caută adresa IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Niciun dispozitiv neîmperecheat"_s);
    replace(addDeviceDialog.addDevice, u"Adaugă dispozitiv"_s);

    replace(pairing.pairedWith, u"Împerecheat cu <device>"_s);
    replace(pairing.pairingRequestSent, u"Cerere de împerechere trimisă către <device>"_s);
    // <device> is the same token the Portuguese catalog uses, and it must keep that spelling.
    replace(pairing.waitingForApproval, u"Se așteaptă ca utilizatorul să aprobe cererea de împerechere pe <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Cererea de împerechere a fost refuzată"_s);
    replace(pairing.awaitingApproval, u"Se așteaptă aprobarea…"_s);
    replace(pairing.approved, u"Împerechere aprobată"_s);
    replace(pairing.declined, u"Împerechere refuzată"_s);
    replace(pairing.noAnswer, u"Niciun răspuns"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Niciun răspuns la cererea de împerechere"_s);
    // The literal # comes directly before the <code> token. Keep the two adjacent so the value
    // still follows the sign.
    replace(pairing.pairingFailedWithError, u"<device>: Împerecherea a eșuat cu eroarea #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Împerecherea a eșuat (răspuns nevalid)"_s);
    replace(pairing.pairWithQuestion, u"Împerechează cu <device>?"_s);
    // The break falls after "între", so the trailing space there is what separates it from
    // "dispozitive" once the compiler joins the pieces.
    replace(pairing.pairingRequestNote,
            u"Imediat ce cererea de împerechere este aprobată, vei putea copia și lipi datele din clipboard între "
            u"dispozitive."_s);
    replace(pairing.sendPairingRequest, u"Trimite cererea de împerechere"_s);

    replace(pairingRequest.decline, u"Refuză"_s);
    replace(pairingRequest.approve, u"Aprobă"_s);
    replace(pairingRequest.pairWithThisDevice, u"Împerechezi cu acest dispozitiv?"_s);

    replace(transfer.pastedToClipboard, u"<device>: Lipit în clipboard"_s);
    // copiedToClipboard is set only in this catalog. It is a different key from
    // copiedFromClipboard on the next line, and the two texts differ in "în" versus "din".
    replace(transfer.copiedToClipboard, u"<device>: Copiat în clipboard"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Copiat din clipboard"_s);
    replace(transfer.devicesNotPaired, u"<device>: Dispozitive neîmperecheate"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Ocupat cu altă cerere"_s);
    replace(transfer.noPastePermission, u"<device>: Nu există permisiune de lipire"_s);
    replace(transfer.noCopyPermission, u"<device>: Nu există permisiune de copiere"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Clipboardul este gol"_s);
    // pasteFailed and copyFailed each hold two tokens, <device> and <error>. Both must survive any
    // rewording.
    replace(transfer.pasteFailed, u"Lipire pe <device>: <error>"_s);
    replace(transfer.copyFailed, u"Copiere de pe <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Copiere anulată"_s);
    replace(transferCancel.cancelCopyQuestion, u"Anulezi copierea?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Anulezi lipirea?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Lipire anulată"_s);

    replace(history.historyPlaceholder, u"Istoricul clipboardului va apărea aici"_s);
    // <selected> and <total> are tokens, and the sentence is not a PluralForms, so "selectate"
    // stays plural for any count.
    replace(history.selectedCount, u"<selected> din <total> selectate"_s);
    // The one form has no <n> token, so a count that falls in one is not shown. The few and other
    // forms are the same text and both show the count, for example "(5) Șterse definitiv".
    replace(history.deletedPermanently, PluralForms{.one = u"Șters definitiv"_s,
                                                    .few = u"(<n>) Șterse definitiv"_s,
                                                    .other = u"(<n>) Șterse definitiv"_s});
    replace(history.clearHistoryForQuestion, u"Golești istoricul pentru <name>?"_s);
    replace(history.clearHistoryQuestion, u"Golești istoricul?"_s);
    replace(history.historyCleared, u"Istoric golit"_s);
    replace(history.historyClearedFor, u"Istoricul pentru <name> a fost golit"_s);
    replace(history.shareUnavailable, u"Nu s-a putut deschide un dosar pentru a afișa fișierul"_s);
    replace(history.deleteSelectedQuestion, u"Ștergi elementele selectate?"_s);

    replace(settings.application, u"Aplicație"_s);
    replace(settings.network, u"Rețea"_s);
    replace(settings.advanced, u"Avansat"_s);
    replace(settings.colorsAndUi, u"Culori și interfață"_s);
    replace(settings.language, u"Limbă"_s);
    replace(settings.theme, u"Temă"_s);
    replace(settings.primaryColor, u"Culoare principală"_s);
    replace(settings.navigationBar, u"Bară de navigare"_s);
    // The help text below quotes this label as „Salvează în istoric”. Change the two together.
    replace(settings.saveToHistory, u"Salvează în istoric"_s);
    replace(settings.numberOfSavedItems, u"Număr de elemente salvate"_s);
    replace(settings.clearNow, u"Golește acum"_s);
    replace(settings.preserveTextFormatting, u"Păstrează formatarea textului"_s);
    replace(settings.keepRunningInBackground, u"Rulează în fundal"_s);
    replace(settings.autostartOnSystemStartup, u"Pornește automat la pornirea sistemului"_s);
    replace(settings.hideUnpairedDevices, u"Ascunde dispozitivele neîmperecheate"_s);
    replace(settings.blockPairingRequests, u"Blochează cererile de împerechere"_s);
    replace(settings.serverRestarted, u"Server repornit"_s);
    replace(settings.updateFirewallRulesLabel, u"Actualizează regulile firewallului"_s);

    replace(settings.themes.themeDark, u"Întunecată"_s);
    replace(settings.themes.themeLight, u"Luminoasă"_s);
    replace(settings.themes.system, u"Sistem"_s);
    replace(settings.themes.custom, u"Personalizată"_s);
    replace(settings.themes.colorDynamic, u"Dinamică"_s);

    replace(settings.discovery.portAndDiscovery, u"Port și descoperire"_s);
    replace(settings.discovery.port, u"Port"_s);
    // The trailing space after "instanțele" is what separates it from "Quillbay" when the pieces
    // are joined.
    replace(settings.discovery.portHelp,
            u"Acest port este folosit pentru a primi cereri prin TCP. Trebuie să fie același pentru toate instanțele "
            u"Quillbay din rețeaua ta locală. Traficul este criptat end-to-end."_s);
    replace(settings.discovery.portHint, u"#port (de ex. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Descoperire multicast"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Acest grup multicast este folosit pentru descoperirea dispozitivelor și pentru anunțuri prin UDP. Portul "
            u"multicast poate fi specificat după două puncte. Dacă nu, se folosește aceeași valoare ca pentru TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:port] (de ex. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Scanare rețea"_s);
    replace(settings.discovery.invalidIpRange, u"Interval IP nevalid"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Grup multicast nevalid"_s);
    // X.X.X.0-255 is plain text shown to the user, not a token. The pieces rely on the trailing
    // spaces after "acestuia" and "adresele".
    replace(settings.discovery.ipRangeHelp,
            u"Dacă știi că dispozitivele tale primesc mereu adrese IP dintr-un anumit interval, specificarea acestuia "
            u"poate reduce mult timpul de scanare. Altfel, dacă lași câmpul gol, scanarea va acoperi adresele "
            u"X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Interval IP (de ex. 192.168.0.1-99)"_s);

    // The language name is given in Romanian itself, matching how the Portuguese catalog names its
    // own language.
    replace(settings.translation.languageName, u"Română"_s);
    replace(settings.translation.translatedByMachine, u"Tradus de GPT-4!"_s);
    replace(settings.translation.improveTranslationHint,
            u"Dacă poți îmbunătăți această traducere, mergi la Setări ⇾ Limbă pentru a revizui fișierul de limbă."_s);
    replace(settings.translation.editTranslation, u"Editează traducerea"_s);
    replace(settings.translation.translationChecked, u""_s);

    // Each \n starts a new dash line, and \n\n leaves a blank line before the upper-case
    // instruction. The piece that ends in "SĂ " keeps its trailing space so the sentence continues
    // correctly.
    replace(
        settings.reset.resetWarning,
        u"AVERTISMENT:\n- istoricul clipboardului va fi golit\n- toate dispozitivele împerecheate vor fi eliminate\n"
        u"- setările vor reveni la valorile implicite\n\nREPORNEȘTE APLICAȚIA PENTRU CA MODIFICĂRILE SĂ "
        u"INTRE ÎN VIGOARE!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Resetezi setările?"_s);
    replace(settings.reset.damagedSettingsMoved, u"Setările nu au putut fi citite și au fost mutate în <name>. Acest dispozitiv pornește cu setări noi: asociați din nou dispozitivele."_s);

    // The label and the title are separate keys that happen to hold the same text here.
    replace(networkLog.networkLogAndInfo, u"Jurnal de rețea și informații"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Jurnal de rețea și informații"_s);

    replace(infoPage.systemInfo, u"Informații despre sistem"_s);
    replace(infoPage.displays, u"Ecrane"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"SO"_s);
    replace(infoPage.commandLine, u"Linie de comandă"_s);
    // copyInfo is set only in this catalog. It reuses the same verb as actions.copy.
    replace(infoPage.copyInfo, u"Copiază"_s);

    replace(helpPage.help, u"Ajutor"_s);
    // The help text uses the same layout as the Portuguese one: numbered headings wrapped in **,
    // \t- items, and \n after each entry. It also repeats labels set above, such as "Lipește",
    // "Copiază", "Clipboard", "Dispozitive", "Istoric" and „Salvează în istoric”. If one of those
    // fields changes, the matching words here should change too.
    replace(
        helpPage.helpText,
        u"1. **Instalare**:\n"
        u"\t- Pentru a începe să folosești Quillbay, instalează-l pe două sau mai multe dispozitive conectate la "
        u"aceeași rețea locală sau Wi-Fi.\n"
        u"\t- Sunt acceptate numeroase dispozitive: PC-uri cu Windows, Mac-uri, iPhone-uri, iPad-uri, telefoane și "
        u"tablete Android.\n"
        u"2. **Împerecherea dispozitivelor**:\n"
        u"\t- În fila Clipboard, dispozitivele neîmperecheate sunt marcate cu un asterisc (*). Atinge un "
        u"dispozitiv pentru a trimite o cerere de împerechere.\n"
        u"\t- După ce cererea este aprobată pe celălalt dispozitiv, poți copia și lipi cu ușurință datele din "
        u"clipboard între dispozitive.\n"
        u"\t- Gestionează dispozitivele împerecheate în fila Dispozitive: reordonează-le, editează-le sau "
        u"șterge-le după nevoie.\n"
        u"\t- Nu uita să împerechezi doar dispozitive pe care le deții și în care ai încredere!\n"
        u"3. **Copiere și lipire**:\n"
        u"\t- Conținutul clipboardului dispozitivului tău este afișat în partea de sus a filei Clipboard.\n"
        u"\t- Poți edita textul sau imaginile aflate acum în clipboard. Pe dispozitivele mobile poți lipi și "
        u"fotografii direct de la camera încorporată sau poți selecta imagini din galerie.\n"
        u"\t- Pentru a trimite conținutul clipboardului pe un dispozitiv la distanță, atinge butonul Lipește al "
        u"acelui dispozitiv.\n"
        u"\t- Pentru a copia conținutul clipboardului unui dispozitiv la distanță, folosește butonul Copiază.\n"
        u"\t- Când se transferă un fișier mare, pe butonul Copiază sau Lipește vei vedea un indicator de progres cu "
        u"procentul finalizat. Apasă din nou butonul pentru a anula transferul.\n"
        u"\t- Dacă opțiunea „Salvează în istoric” este activată, operațiile de copiere și lipire vor apărea în "
        u"fila Istoric. Astfel poți restabili rapid datele din clipboard când ai nevoie.\n"
        u"4. **Confidențialitate și securitate**:\n"
        u"\t- Textele, imaginile, fișierele și comenzile sunt transferate în siguranță între dispozitivele tale prin "
        u"rețeaua locală sau Wi-Fi, cu criptare conformă standardelor din industrie.\n"
        u"\t- Datele sunt stocate exclusiv pe dispozitivele tale — nu sunt încărcate niciodată pe servere sau în "
        u"baze de date externe."_s);

    replace(aboutPage.about, u"Despre"_s);
    // <version> is a token, so only the word before the colon is translated.
    replace(aboutPage.version, u"Versiune: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay îți permite să copiezi și să lipești cu ușurință text, imagini și fișiere între mai multe "
            u"dispozitive."_s);
    replace(aboutPage.supportedPlatforms, u"Platforme acceptate: Android, iOS, Mac și Windows."_s);
    replace(aboutPage.appStoreNote, u"Aplicația poate fi descărcată din App Store pentru Mac, iPhone și iPad!"_s);
    replace(aboutPage.visitWebsite, u"Vizitează site-ul web"_s);

    replace(legal.privacyPolicy, u"Politica de confidențialitate"_s);
    replace(legal.termsOfUse, u"Condiții de utilizare"_s);
    replace(legal.licenses, u"Licențe"_s);
    replace(legal.permissions, u"Permisiuni:"_s);

    replace(serverError.serverFailure, u"Eroare de server"_s);
    // The quoted name matches the text of serverError.restartServerLabel on the next line. Keep
    // the two equal so the hint names a real button.
    replace(serverError.serverFailureHint,
            u"Celelalte dispozitive nu se vor putea conecta. Apasă „Repornește serverul” pentru a remedia problema."_s);
    replace(serverError.restartServerLabel, u"Repornește serverul"_s);
    // The <port> token must stay intact inside this longer sentence.
    replace(serverError.portTaken,
            u"Portul <port> este folosit de alt program, așa că celelalte dispozitive nu se pot conecta. Alege alt port."_s);

    replace(crop.cropSquare, u"Pătrat"_s);
    replace(crop.cropOriginal, u"Original"_s);
    replace(crop.cropFree, u"Liber"_s);
    replace(crop.reset, u"Resetează"_s);

    replace(imageTransform.flipVertically, u"Răstoarnă pe verticală"_s);
    replace(imageTransform.flipHorizontally, u"Răstoarnă pe orizontală"_s);

    replace(tray.showApp, u"Afișează Quillbay"_s);
    replace(tray.quit, u"Ieși"_s);
  }
};

}  // namespace

// Creates the Romanian catalog and passes ownership to the caller as a TextCatalog pointer. The
// resolver is moved into the constructor, which performs every replacement before the pointer is
// returned.
std::unique_ptr<TextCatalog> makeTextCatalogRo(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogRo>(std::move(cardinalResolver));
}

}  // namespace qb
