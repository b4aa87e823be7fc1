// Finnish. Texts not replaced here stay English.
//
// Glossary: clipboard leikepöytä, copy kopioida, paste liittää, pair parittaa (paritus),
// device laite, history historia, settings asetukset, pairing request paripyyntö.
// Imperative buttons in the singular, as Finnish desktop software; a device name stands after
// "laite" in its case, so that the name itself is never inflected.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// Lives in an unnamed namespace, so code outside this file can reach it only through
// makeTextCatalogFi below. It is final and adds no members of its own. All of its work is done by
// the replace calls in the constructor, on fields it inherits from LanguageCatalog.
class TextCatalogFi final : public LanguageCatalog {
 public:
  // The base is built first with AppLocale::fi and the moved resolver, so the inherited groups
  // (general, actions, dialogs and the rest) exist before the body runs. The optional resolver is
  // passed on whether or not it holds a value, and the base decides what an empty one means. Each
  // replace call sets one entry. Any entry not named here keeps its English text, as the file
  // comment says.
  explicit TextCatalogFi(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::fi, std::move(cardinalResolver)) {
    // The groups, and the entries inside each group, come in the same sequence as in the French
    // catalog. This lets the two files be compared line by line when an entry is added or changed.
    replace(general.history, u"Historia"_s);
    replace(general.options, u"Valinnat"_s);
    replace(general.clipboard, u"Leikepöytä"_s);
    replace(general.all, u"Kaikki"_s);
    replace(general.settings, u"Asetukset"_s);
    replace(general.error, u"Virhe"_s);
    replace(general.empty, u"Tyhjä"_s);
    replace(general.devices, u"Laitteet"_s);
    replace(general.menu, u"Valikko"_s);

    replace(actions.delete_, u"Poista"_s);
    replace(actions.selectAll, u"Valitse kaikki"_s);
    replace(actions.share, u"Jaa"_s);
    replace(actions.add, u"Lisää"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Tyhjennä"_s);
    replace(actions.refresh, u"Päivitä"_s);
    replace(actions.filter, u"Suodata"_s);
    replace(actions.cancel, u"Peruuta"_s);
    replace(actions.submit, u"Lähetä"_s);
    replace(actions.close, u"Sulje"_s);
    replace(actions.done, u"Valmis"_s);
    replace(actions.paste, u"Liitä"_s);
    replace(actions.copy, u"Kopioi"_s);

    replace(dialogs.actionCannotBeUndone, u"Tätä toimintoa ei voi kumota."_s);
    // A passive question with the -ko ending. <name> stands alone in the nominative, so whatever
    // is put in its place needs no case ending.
    replace(dialogs.deleteQuestion, u"Poistetaanko <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Tyhjennä leikepöytä"_s);
    replace(clipboardTab.filesNotSupported, u"Tiedostojen kopiointia ja liittämistä ei vielä tueta"_s);
    // Only the one and other categories are filled, which are the two cardinal categories Finnish
    // has under CLDR. For example, 1 takes the one text, while 0, 2 or 25 take the other text with
    // the number in place of <n>. The one text writes the digit 1 itself instead of <n>. That
    // works because the Finnish one category covers only the plain integer 1.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 tiedosto (ei vielä tuettu)"_s, .other = u"<n> tiedostoa (ei vielä tuettu)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Leikepöytä on tyhjä"_s);
    replace(clipboardTab.image, u"Kuva"_s);
    replace(clipboardTab.text, u"Teksti"_s);
    replace(clipboardTab.showLess, u"Näytä vähemmän"_s);
    replace(clipboardTab.showMore, u"Näytä enemmän"_s);
    replace(clipboardTab.copiedNotice, u"Kopioitu leikepöydälle"_s);
    replace(clipboardTab.clipboardCleared, u"Leikepöytä tyhjennetty"_s);
    replace(clipboardTab.showSecret, u"Näytä"_s);
    replace(clipboardTab.hideSecret, u"Piilota"_s);

    replace(clipboardEdit.addUrl, u"Lisää URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Kirjoita kopioitava teksti tai URL"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Kirjoita/muokkaa tekstiä tai URL-osoitetta"_s);
    replace(clipboardEdit.clipboardOptions, u"Leikepöydän valinnat"_s);
    replace(clipboardEdit.copyToClipboard, u"Kopioi leikepöydälle"_s);

    replace(imagePick.selectImageFromGallery, u"Valitse kuva galleriasta"_s);
    replace(imagePick.photo, u"Valokuva"_s);
    replace(imagePick.takePhoto, u"Ota valokuva sisäisellä kameralla"_s);

    // <device> opens the sentence as its subject, so it stays in the nominative and needs no
    // ending. The pairing and transfer texts avoid inflecting the name differently: they put it
    // after a form of laite, or before a colon.
    replace(deviceList.deviceOffline, u"<device> ei ole yhteydessä"_s);
    replace(deviceList.needHelp, u"Tarvitsetko apua?"_s);
    replace(deviceList.startUsingApp, u"Aloita Quillbayn käyttö!"_s);
    // The \n breaks the hint at a fixed point into two lines. The plus sign is wrapped in ” on
    // both sides, which is the Finnish quotation style.
    replace(deviceList.runAppOnAnotherDevice,
            u"Käynnistä sovellus toisella laitteella\nja napsauta ”+”-painiketta"_s);
    // The adjacent literals are joined into one string at compile time. The space at the end of
    // the first piece is what separates "tai" from "Wi-Fi-verkkoon"; without it the two words
    // would run together.
    replace(deviceList.deviceNotListedHint,
            u"Jos laitettasi ei näy luettelossa, varmista, että se on yhdistetty samaan lähiverkkoon tai "
            u"Wi-Fi-verkkoon, sovellus on käynnissä ja palomuuri on määritetty oikein."_s);
    replace(deviceList.failedToConnect, u"Yhdistäminen epäonnistui"_s);

    replace(deviceEdit.deviceName, u"Laitteen nimi"_s);
    // The list is positional. It holds seven names in the same order as the French list: five
    // platform names left untranslated, then the unknown type, then this device. Reordering or
    // dropping an entry would shift every later name out of line with the other catalog.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Tuntematon"_s, u"Tämä laite"_s});
    replace(deviceEdit.editName, u"Muokkaa nimeä"_s);
    replace(deviceEdit.hideFromList, u"Piilota luettelosta"_s);

    // The IP[:portti] pattern keeps its bracket syntax and translates only the word for port. The
    // example address is left as it is.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:portti] (esim. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Portti on valinnainen, oletus on <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Hae IP-osoite"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Ei parittamattomia laitteita"_s);
    replace(addDeviceDialog.addDevice, u"Lisää laite"_s);

    // Following the glossary rule, the case ending goes on laite rather than on the name. Here it
    // is laitteen ... kanssa (with), then laitteelle (to) and laitteella (on) in the next two
    // entries, and laitteelta (from) among the transfer errors. The substituted name therefore
    // never needs inflecting.
    replace(pairing.pairedWith, u"Paritettu laitteen <device> kanssa"_s);
    replace(pairing.pairingRequestSent, u"Paripyyntö lähetetty laitteelle <device>"_s);
    replace(pairing.waitingForApproval, u"Odotetaan, että paripyyntösi hyväksytään laitteella <device>"_s);
    // A leading "<device>:" avoids any case ending. The status text after the colon starts with a
    // capital, as in every other prefixed message in this file.
    replace(pairing.pairingDeclined, u"<device>: Paripyyntö hylättiin"_s);
    replace(pairing.awaitingApproval, u"Odotetaan hyväksyntää…"_s);
    replace(pairing.approved, u"Paritus hyväksytty"_s);
    replace(pairing.declined, u"Paritus hylätty"_s);
    replace(pairing.noAnswer, u"Ei vastausta"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Paripyyntöön ei vastattu"_s);
    // The # is literal text placed before the <code> token, so the value that replaces it reads as
    // an error number.
    replace(pairing.pairingFailedWithError, u"<device>: Paritus epäonnistui, virhe #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Paritus epäonnistui (virheellinen vastaus)"_s);
    // The name comes last, after laitteen kanssa, so it again stays uninflected even though the
    // word order differs from the pairedWith entry.
    replace(pairing.pairWithQuestion, u"Parita laitteen kanssa <device>?"_s);
    replace(pairing.pairingRequestNote,
            u"Kun paripyyntösi on hyväksytty, voit kopioida ja liittää leikepöydän sisältöä laitteiden välillä."_s);
    replace(pairing.sendPairingRequest, u"Lähetä paripyyntö"_s);

    replace(pairingRequest.decline, u"Hylkää"_s);
    replace(pairingRequest.approve, u"Hyväksy"_s);
    replace(pairingRequest.pairWithThisDevice, u"Paritetaanko tämän laitteen kanssa?"_s);

    // The transfer results use the "<device>:" prefix, except pasteFailed and copyFailed. Those
    // two also carry <error>, so they give the direction with laitteelle or laitteelta before the
    // name and put the error after the colon.
    replace(transfer.pastedToClipboard, u"<device>: Liitetty leikepöydälle"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Kopioitu leikepöydältä"_s);
    replace(transfer.devicesNotPaired, u"<device>: Laitteita ei ole paritettu"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Käsittelee toista pyyntöä"_s);
    replace(transfer.noPastePermission, u"<device>: Ei liittämisoikeutta"_s);
    replace(transfer.noCopyPermission, u"<device>: Ei kopiointioikeutta"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Leikepöytä on tyhjä"_s);
    replace(transfer.pasteFailed, u"Liittäminen laitteelle <device>: <error>"_s);
    replace(transfer.copyFailed, u"Kopiointi laitteelta <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Kopiointi peruutettu"_s);
    replace(transferCancel.cancelCopyQuestion, u"Peruutetaanko kopiointi?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Peruutetaanko liittäminen?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Liittäminen peruutettu"_s);

    replace(history.historyPlaceholder, u"Leikepöydän historia näkyy tässä"_s);
    // Holds two tokens, the selected count and the total, separated by a slash. valittu stays
    // singular whatever the numbers are.
    replace(history.selectedCount, u"<selected>/<total> valittu"_s);
    // The one text shows no count at all, while the other text puts it in parentheses. Deleting a
    // single item reads without a number, and deleting 3 items reads "(3) poistettu pysyvästi".
    replace(history.deletedPermanently,
            PluralForms{.one = u"Poistettu pysyvästi"_s, .other = u"(<n>) poistettu pysyvästi"_s});
    // The colon before <name> keeps the name free of a case ending. This entry and
    // historyClearedFor use the same pattern.
    replace(history.clearHistoryForQuestion, u"Tyhjennetäänkö historia: <name>?"_s);
    replace(history.clearHistoryQuestion, u"Tyhjennetäänkö historia?"_s);
    replace(history.historyCleared, u"Historia tyhjennetty"_s);
    replace(history.historyClearedFor, u"Historia tyhjennetty: <name>"_s);
    replace(history.shareUnavailable, u"Kansiota tiedoston näyttämiseksi ei voitu avata"_s);
    replace(history.deleteSelectedQuestion, u"Poistetaanko valitut?"_s);

    replace(settings.application, u"Sovellus"_s);
    replace(settings.network, u"Verkko"_s);
    replace(settings.advanced, u"Lisäasetukset"_s);
    replace(settings.colorsAndUi, u"Värit ja käyttöliittymä"_s);
    replace(settings.language, u"Kieli"_s);
    replace(settings.theme, u"Teema"_s);
    replace(settings.primaryColor, u"Pääväri"_s);
    replace(settings.navigationBar, u"Navigointipalkki"_s);
    replace(settings.saveToHistory, u"Tallenna historiaan"_s);
    replace(settings.numberOfSavedItems, u"Tallennettujen kohteiden määrä"_s);
    replace(settings.clearNow, u"Tyhjennä nyt"_s);
    replace(settings.preserveTextFormatting, u"Säilytä tekstin muotoilu"_s);
    replace(settings.keepRunningInBackground, u"Pidä käynnissä taustalla"_s);
    replace(settings.autostartOnSystemStartup, u"Käynnistä automaattisesti järjestelmän käynnistyessä"_s);
    replace(settings.hideUnpairedDevices, u"Piilota parittamattomat laitteet"_s);
    replace(settings.blockPairingRequests, u"Estä paripyynnöt"_s);
    replace(settings.serverRestarted, u"Palvelin käynnistetty uudelleen"_s);
    replace(settings.updateFirewallRulesLabel, u"Päivitä palomuurisäännöt"_s);

    replace(settings.themes.themeDark, u"Tumma"_s);
    replace(settings.themes.themeLight, u"Vaalea"_s);
    replace(settings.themes.system, u"Järjestelmä"_s);
    replace(settings.themes.custom, u"Mukautettu"_s);
    replace(settings.themes.colorDynamic, u"Dynaaminen"_s);

    replace(settings.discovery.portAndDiscovery, u"Portti ja haku"_s);
    replace(settings.discovery.port, u"Portti"_s);
    // The sentences spread over adjacent literals form one paragraph, so each piece except the
    // last ends in a space. The same applies to the two help texts that follow.
    replace(settings.discovery.portHelp,
            u"Tätä porttia käytetään saapuvien TCP-pyyntöjen vastaanottamiseen. Sen on oltava sama kaikissa "
            u"lähiverkkosi Quillbay-asennuksissa. Liikenne on päästä päähän salattua."_s);
    replace(settings.discovery.portHint, u"#portti (esim. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Multicast-haku"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Tätä multicast-ryhmää käytetään laitteiden hakuun ja ilmoituksiin UDP:n kautta. Multicast-portin voi "
            u"antaa kaksoispisteen jälkeen. Muuten käytetään samaa arvoa kuin TCP:lle."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:portti] (esim. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Verkon haku"_s);
    replace(settings.discovery.invalidIpRange, u"Virheellinen IP-alue"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Virheellinen monilähetysryhmä"_s);
    replace(settings.discovery.ipRangeHelp,
            u"Jos laitteesi saavat IP-osoitteensa aina tietyltä alueelta, alueen määrittäminen voi lyhentää hakua "
            u"huomattavasti. Jos kenttä jätetään tyhjäksi, haku kattaa osoitteet X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"IP-alue (esim. 192.168.0.1-99)"_s);

    // The language's own name in Finnish, just as the French catalog gives its name in French.
    replace(settings.translation.languageName, u"Suomi"_s);
    replace(settings.translation.translatedByMachine, u"Kääntänyt GPT-4!"_s);
    replace(settings.translation.improveTranslationHint,
            u"Jos voit parantaa tätä käännöstä, avaa Asetukset ⇾ Kieli ja muokkaa kielitiedostoa."_s);
    replace(settings.translation.editTranslation, u"Muokkaa käännöstä"_s);
    replace(settings.translation.translationChecked, QString());

    // The line breaks and the "- " items are part of the text. The doubled \n puts a blank line
    // before the closing sentence, in the same layout as the French warning.
    replace(settings.reset.resetWarning,
            u"VAROITUS:\n- leikepöydän historia tyhjennetään\n- kaikki paritetut laitteet poistetaan\n- asetukset "
            u"palautetaan oletusarvoihin\n\nMUUTOS TULEE VOIMAAN, KUN SOVELLUS KÄYNNISTETÄÄN UUDELLEEN!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Palautetaanko asetukset?"_s);
    replace(settings.reset.damagedSettingsMoved, u"Asetuksia ei voitu lukea, ja ne siirrettiin kohteeseen <name>. Tämä laite aloittaa uusilla asetuksilla: parita laitteesi uudelleen."_s);
    replace(settings.reset.resetSettings, u"Palauta asetukset"_s);

    replace(networkLog.networkLogAndInfo, u"Verkkoloki ja tiedot"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Verkkoloki ja tiedot"_s);

    replace(infoPage.systemInfo, u"Järjestelmän tiedot"_s);
    replace(infoPage.displays, u"Näytöt"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Käyttöjärjestelmä"_s);
    replace(infoPage.commandLine, u"Komentorivi"_s);

    replace(helpPage.help, u"Ohje"_s);
    // One long string built from adjacent literals. Each piece ends in \n where a new line starts,
    // or in a space where the sentence goes on. The **…** markers around the numbered section
    // titles and the \t- item openers are the same as in the French text. The quoted setting name
    // and the tab names match the saveToHistory and general entries, so the help text names what
    // the user actually sees.
    replace(helpPage.helpText,
            u"1. **Asennus**:\n"
            u"\t- Aloita Quillbayn käyttö asentamalla se kahteen tai useampaan laitteeseen, jotka on yhdistetty "
            u"samaan lähiverkkoon tai Wi-Fi-verkkoon.\n"
            u"\t- Tuettuja laitteita on monenlaisia: Windows-tietokoneet, Macit, iPhonet, iPadit sekä "
            u"Android-puhelimet ja -tabletit.\n"
            u"2. **Laitteiden paritus**:\n"
            u"\t- Leikepöytä-välilehdellä parittamattomat laitteet on merkitty tähdellä (*). Lähetä paripyyntö "
            u"napauttamalla laitetta.\n"
            u"\t- Kun pyyntö on hyväksytty toisella laitteella, voit helposti kopioida ja liittää leikepöydän "
            u"sisältöä laitteiden välillä.\n"
            u"\t- Hallitse paritettuja laitteita Laitteet-välilehdellä – järjestä, muokkaa tai poista niitä "
            u"tarpeen mukaan.\n"
            u"\t- Parita vain omia laitteitasi, joihin luotat!\n"
            u"3. **Kopiointi ja liittäminen**:\n"
            u"\t- Laitteesi leikepöydän sisältö näkyy Leikepöytä-välilehden yläosassa.\n"
            u"\t- Voit muokata leikepöydällä olevaa tekstiä tai kuvia. Mobiililaitteilla voit myös liittää "
            u"valokuvia suoraan sisäisestä kamerasta tai valita kuvia galleriasta.\n"
            u"\t- Lähetä leikepöytäsi sisältö etälaitteelle napauttamalla kyseisen laitteen Liitä-painiketta.\n"
            u"\t- Kopioi etälaitteen leikepöydän sisältö Kopioi-painikkeella.\n"
            u"\t- Kun siirrät suurta tiedostoa, Kopioi- tai Liitä-painike näyttää edistymisen prosentteina. "
            u"Peruuta siirto napsauttamalla painiketta uudelleen.\n"
            u"\t- Jos ”Tallenna historiaan” -asetus on käytössä, kopioinnit ja liittämiset näkyvät "
            u"Historia-välilehdellä. Näin voit nopeasti palauttaa leikepöydän tiedot tarvittaessa.\n"
            u"4. **Yksityisyys ja tietoturva**:\n"
            u"\t- Tekstit, kuvat, tiedostot ja komennot siirretään laitteidesi välillä turvallisesti lähiverkon tai "
            u"Wi-Fi-verkon kautta alan standardien mukaisella salauksella.\n"
            u"\t- Tiedot tallennetaan vain omiin laitteisiisi – niitä ei koskaan ladata ulkoisille palvelimille tai "
            u"tietokantoihin."_s);

    replace(aboutPage.about, u"Tietoja"_s);
    // <version> is the only token here. In Finnish there is no blank before the colon, unlike the
    // French entry.
    replace(aboutPage.version, u"Versio: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbayn avulla voit helposti kopioida ja liittää tekstiä, kuvia ja tiedostoja useiden laitteiden "
            u"välillä."_s);
    replace(aboutPage.supportedPlatforms, u"Tuetut alustat: Android, iOS, Mac ja Windows."_s);
    replace(aboutPage.appStoreNote, u"Sovelluksen voi ladata App Storesta Maciin, iPhoneen ja iPadiin!"_s);
    replace(aboutPage.visitWebsite, u"Siirry verkkosivustolle"_s);

    replace(legal.privacyPolicy, u"Tietosuojakäytäntö"_s);
    replace(legal.termsOfUse, u"Käyttöehdot"_s);
    replace(legal.licenses, u"Lisenssit"_s);
    replace(legal.permissions, u"Käyttöoikeudet:"_s);

    replace(serverError.serverFailure, u"Palvelinvirhe"_s);
    // The quoted button name matches restartServerLabel word for word, so the hint points at the
    // label that is actually shown.
    replace(serverError.serverFailureHint,
            u"Muut laitteet eivät voi muodostaa yhteyttä. Korjaa tilanne napsauttamalla ”Käynnistä palvelin "
            u"uudelleen”."_s);
    replace(serverError.restartServerLabel, u"Käynnistä palvelin uudelleen"_s);
    // A single literal with <port> placed in the middle of the sentence.
    replace(serverError.portTaken,
            u"Toinen ohjelma käyttää porttia <port>, joten muut laitteet eivät voi muodostaa yhteyttä. Valitse toinen portti."_s);

    replace(crop.cropSquare, u"Neliö"_s);
    replace(crop.cropOriginal, u"Alkuperäinen"_s);
    replace(crop.cropFree, u"Vapaa"_s);
    replace(crop.reset, u"Palauta"_s);

    replace(imageTransform.flipVertically, u"Käännä pystysuunnassa"_s);
    replace(imageTransform.flipHorizontally, u"Käännä vaakasuunnassa"_s);

    replace(tray.showApp, u"Näytä Quillbay"_s);
    replace(tray.quit, u"Lopeta"_s);
  }
};

}  // namespace

// The only route to the Finnish catalog from outside this file. It moves the optional resolver
// into the constructor and returns the object as its TextCatalog base, and the caller owns it
// through the unique_ptr.
std::unique_ptr<TextCatalog> makeTextCatalogFi(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogFi>(std::move(cardinalResolver));
}

}  // namespace qb
