// Turkish. Texts not replaced here stay English.
//
// Glossary: clipboard pano; copy kopyalamak (button Kopyala); paste yapıştırmak (button Yapıştır);
// pair eşleştirmek (pairing eşleştirme, paired eşleştirilmiş); device cihaz; history geçmiş;
// settings ayarlar. Buttons are imperatives, the user is addressed formally ("siz"). A device name
// is followed by "cihazı" and the case ending, so that no suffix is attached to the name itself.

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// Lives in an anonymous namespace, so other translation units cannot name this class and reach it
// only through makeTextCatalogTr below. Being final, no further catalog can derive from these
// Turkish texts.
class TextCatalogTr final : public LanguageCatalog {
 public:
  // Every replacement runs inside the constructor, after the LanguageCatalog base has been built
  // with AppLocale::tr and the resolver, so the catalog is complete as soon as it exists and needs
  // no second setup call. The resolver is taken by value and moved on into the base, so no extra
  // copy is made here.
  explicit TextCatalogTr(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::tr, std::move(cardinalResolver)) {
    // In this file replace receives three kinds of value: a plain QString as here, PluralForms for
    // counted texts, and a QStringList for the device types.
    replace(general.history, u"Geçmiş"_s);
    replace(general.options, u"Seçenekler"_s);
    replace(general.clipboard, u"Pano"_s);
    replace(general.all, u"Tümü"_s);
    replace(general.settings, u"Ayarlar"_s);
    replace(general.error, u"Hata"_s);
    replace(general.empty, u"Boş"_s);
    replace(general.devices, u"Cihazlar"_s);
    replace(general.menu, u"Menü"_s);

    // delete_ has a trailing underscore because delete is a C++ keyword and cannot name a member.
    replace(actions.delete_, u"Sil"_s);
    replace(actions.selectAll, u"Tümünü seç"_s);
    replace(actions.share, u"Paylaş"_s);
    replace(actions.add, u"Ekle"_s);
    replace(actions.ok, u"Tamam"_s);
    replace(actions.clear, u"Temizle"_s);
    replace(actions.refresh, u"Yenile"_s);
    replace(actions.filter, u"Filtrele"_s);
    replace(actions.cancel, u"İptal"_s);
    replace(actions.submit, u"Gönder"_s);
    replace(actions.close, u"Kapat"_s);
    replace(actions.done, u"Bitti"_s);
    // These two labels are the glossary button words, and the help text below refers to the
    // buttons as "Yapıştır düğmesine" and "Kopyala düğmesini". Renaming either label means
    // changing the help text as well.
    replace(actions.paste, u"Yapıştır"_s);
    replace(actions.copy, u"Kopyala"_s);

    replace(dialogs.actionCannotBeUndone, u"Bu işlem geri alınamaz."_s);
    // <name> is kept verbatim in front of the passive question "silinsin mi?", so the name itself
    // never takes a Turkish suffix.
    replace(dialogs.deleteQuestion, u"<name> silinsin mi?"_s);

    replace(clipboardTab.emptyClipboard, u"Boş pano"_s);
    replace(clipboardTab.filesNotSupported, u"Dosyaları kopyalama/yapıştırma henüz desteklenmiyor"_s);
    // Only the one and other forms are given. The one text writes the digit 1 instead of <n>, so
    // it reads correctly only while the resolver puts just the count 1 into that category. With
    // <n> as 5, the other form gives "5 dosya (henüz desteklenmiyor)", and the noun stays singular
    // after a number, as Turkish grammar requires.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 dosya (henüz desteklenmiyor)"_s, .other = u"<n> dosya (henüz desteklenmiyor)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Pano boş"_s);
    replace(clipboardTab.image, u"Görüntü"_s);
    replace(clipboardTab.text, u"Metin"_s);
    replace(clipboardTab.showLess, u"Daha az göster"_s);
    replace(clipboardTab.showMore, u"Daha fazla göster"_s);
    replace(clipboardTab.copiedNotice, u"Panoya kopyalandı"_s);
    replace(clipboardTab.clipboardCleared, u"Pano temizlendi"_s);
    replace(clipboardTab.showSecret, u"Göster"_s);
    replace(clipboardTab.hideSecret, u"Gizle"_s);

    replace(clipboardEdit.addUrl, u"URL ekle"_s);
    // The apostrophe in "URL'yi" separates the case suffix from the abbreviation, following
    // Turkish spelling rules.
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Kopyalanacak metni veya URL'yi girin"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Metin veya URL girin/düzenleyin"_s);
    replace(clipboardEdit.clipboardOptions, u"Pano seçenekleri"_s);
    replace(clipboardEdit.copyToClipboard, u"Panoya kopyala"_s);

    replace(imagePick.selectImageFromGallery, u"Galeriden görüntü seç"_s);
    replace(imagePick.photo, u"Fotoğraf"_s);
    replace(imagePick.takePhoto, u"Yerleşik kamerayla fotoğraf çek"_s);

    // <device> opens the sentence and "çevrimdışı" follows with no case ending, so any device name
    // fits unchanged.
    replace(deviceList.deviceOffline, u"<device> çevrimdışı"_s);
    replace(deviceList.needHelp, u"Yardım mı gerekiyor?"_s);
    replace(deviceList.startUsingApp, u"Quillbay'i kullanmaya başlayın!"_s);
    // The embedded \n splits the hint over two lines, and the double quotes around + are escaped
    // so that they stay inside the literal.
    replace(deviceList.runAppOnAnotherDevice,
            u"Uygulamayı başka bir cihazda çalıştırın\nve \"+\" düğmesine tıklayın"_s);
    // The compiler joins adjacent literals into one before _s applies, so the long hint becomes a
    // single QString. The space at the end of the first piece is the only thing separating "ve"
    // from "güvenlik".
    replace(deviceList.deviceNotListedHint,
            u"Cihazınız listede yoksa aynı yerel ağa veya Wi-Fi'a bağlı olduğundan, uygulamanın çalıştığından ve "
            u"güvenlik duvarının doğru yapılandırıldığından emin olun."_s);
    replace(deviceList.failedToConnect, u"Bağlanılamadı"_s);

    replace(deviceEdit.deviceName, u"Cihaz adı"_s);
    // The list is passed as a whole, so all seven entries must be given, even though the five
    // platform names stay unchanged. Only the last two, for an unknown type and for the current
    // device, are translated.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"Bilinmeyen"_s, u"Bu cihaz"_s});
    replace(deviceEdit.editName, u"Adı düzenle"_s);
    replace(deviceEdit.hideFromList, u"Listede gizle"_s);

    // The square brackets mark the port as optional, and the example address is the same in every
    // language.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:bağlantı noktası] (ör. 192.168.0.1)"_s);
    // <port> closes the sentence after "varsayılan", so the number is inserted with no suffix.
    replace(addDeviceDialog.portOptional, u"Bağlantı noktası isteğe bağlıdır, varsayılan <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"IP adresi ara"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Eşleştirilmemiş cihaz yok"_s);
    replace(addDeviceDialog.addDevice, u"Cihaz ekle"_s);

    // Here "cihazıyla" (with), then "cihazına" (to) and "cihazında" (on) carry the case after
    // <device>. For a device named Laptop, this line reads "Laptop cihazıyla eşleştirildi".
    replace(pairing.pairedWith, u"<device> cihazıyla eşleştirildi"_s);
    replace(pairing.pairingRequestSent, u"Eşleştirme isteği <device> cihazına gönderildi"_s);
    replace(pairing.waitingForApproval,
            u"Kullanıcının eşleştirme isteğinizi <device> cihazında onaylaması bekleniyor"_s);
    // Messages of the form "<device>: ..." put the name before a colon, which avoids case endings
    // altogether. The same pattern runs through the transfer and cancel messages.
    replace(pairing.pairingDeclined, u"<device>: Eşleştirme isteği reddedildi"_s);
    replace(pairing.awaitingApproval, u"Onay bekleniyor…"_s);
    replace(pairing.approved, u"Eşleştirme onaylandı"_s);
    replace(pairing.declined, u"Eşleştirme reddedildi"_s);
    replace(pairing.noAnswer, u"Yanıt yok"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Eşleştirme isteğine yanıt yok"_s);
    // The # is literal text, so a <code> of 7 is shown as "#7", followed by "hatasıyla" (with the
    // error).
    replace(pairing.pairingFailedWithError, u"<device>: Eşleştirme #<code> hatasıyla başarısız oldu"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Eşleştirme başarısız oldu (geçersiz yanıt)"_s);
    // "ile" is written as a separate word after the name, so this question needs no cihazı form.
    replace(pairing.pairWithQuestion, u"<device> ile eşleştirmek ister misiniz?"_s);
    replace(pairing.pairingRequestNote,
            u"Eşleştirme isteğiniz onaylanır onaylanmaz cihazlar arasında pano verilerini kopyalayıp "
            u"yapıştırabileceksiniz."_s);
    replace(pairing.sendPairingRequest, u"Eşleştirme isteği gönder"_s);

    replace(pairingRequest.decline, u"Reddet"_s);
    replace(pairingRequest.approve, u"Onayla"_s);
    replace(pairingRequest.pairWithThisDevice, u"Bu cihazla eşleştirilsin mi?"_s);

    replace(transfer.pastedToClipboard, u"<device>: Panoya yapıştırıldı"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Panoya kopyalandı"_s);
    replace(transfer.devicesNotPaired, u"<device>: Cihazlar eşleştirilmemiş"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Başka bir istekle meşgul"_s);
    replace(transfer.noPastePermission, u"<device>: Yapıştırma izni yok"_s);
    replace(transfer.noCopyPermission, u"<device>: Kopyalama izni yok"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Pano boş"_s);
    // <error> stays last, after a colon, whatever it contains. The device takes "cihazına" (to)
    // for paste here and "cihazından" (from) for copy on the next line.
    replace(transfer.pasteFailed, u"<device> cihazına yapıştırma başarısız: <error>"_s);
    replace(transfer.copyFailed, u"<device> cihazından kopyalama başarısız: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Kopyalama iptal edildi"_s);
    replace(transferCancel.cancelCopyQuestion, u"Kopyalama iptal edilsin mi?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Yapıştırma iptal edilsin mi?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Yapıştırma iptal edildi"_s);

    replace(history.historyPlaceholder, u"Pano geçmişi burada görünecek"_s);
    // Both counts sit in a fraction-like form, so 2 of 5 selected reads "2/5 seçildi", with no
    // counted noun to inflect.
    replace(history.selectedCount, u"<selected>/<total> seçildi"_s);
    // The one form carries no count at all, while the other form puts the count in parentheses.
    // With 3 deleted items it reads "(3) Kalıcı olarak silindi".
    replace(history.deletedPermanently,
            PluralForms{.one = u"Kalıcı olarak silindi"_s, .other = u"(<n>) Kalıcı olarak silindi"_s});
    // In the compound "<name> geçmişi", only "geçmiş" takes the suffix, so the name stays bare.
    replace(history.clearHistoryForQuestion, u"<name> geçmişi temizlensin mi?"_s);
    replace(history.clearHistoryQuestion, u"Geçmiş temizlensin mi?"_s);
    replace(history.historyCleared, u"Geçmiş temizlendi"_s);
    replace(history.historyClearedFor, u"<name> geçmişi temizlendi"_s);
    replace(history.shareUnavailable, u"Dosyayı göstermek için bir klasör açılamadı"_s);
    replace(history.deleteSelectedQuestion, u"Seçilenler silinsin mi?"_s);

    replace(settings.application, u"Uygulama"_s);
    replace(settings.network, u"Ağ"_s);
    replace(settings.advanced, u"Gelişmiş"_s);
    replace(settings.colorsAndUi, u"Renkler ve arayüz"_s);
    replace(settings.language, u"Dil"_s);
    replace(settings.theme, u"Tema"_s);
    replace(settings.primaryColor, u"Ana renk"_s);
    replace(settings.navigationBar, u"Gezinme çubuğu"_s);
    replace(settings.saveToHistory, u"Geçmişe kaydet"_s);
    replace(settings.numberOfSavedItems, u"Kaydedilen öğe sayısı"_s);
    replace(settings.clearNow, u"Şimdi temizle"_s);
    replace(settings.preserveTextFormatting, u"Metin biçimlendirmesini koru"_s);
    replace(settings.keepRunningInBackground, u"Arka planda çalışmaya devam et"_s);
    replace(settings.autostartOnSystemStartup, u"Sistem açılışında otomatik başlat"_s);
    replace(settings.hideUnpairedDevices, u"Eşleştirilmemiş cihazları gizle"_s);
    replace(settings.blockPairingRequests, u"Eşleştirme isteklerini engelle"_s);
    replace(settings.serverRestarted, u"Sunucu yeniden başlatıldı"_s);
    replace(settings.updateFirewallRulesLabel, u"Güvenlik duvarı kurallarını güncelle"_s);

    replace(settings.themes.themeDark, u"Koyu"_s);
    // "Açık" here means light as a theme, in contrast to "Koyu" (dark).
    replace(settings.themes.themeLight, u"Açık"_s);
    replace(settings.themes.system, u"Sistem"_s);
    replace(settings.themes.custom, u"Özel"_s);
    replace(settings.themes.colorDynamic, u"Dinamik"_s);

    replace(settings.discovery.portAndDiscovery, u"Bağlantı noktası ve keşif"_s);
    replace(settings.discovery.port, u"Bağlantı noktası"_s);
    // The trailing space inside the first piece keeps the two words at the seam apart once the
    // literals are joined.
    replace(settings.discovery.portHelp,
            u"Bu bağlantı noktası, TCP üzerinden gelen istekleri almak için kullanılır. Yerel ağınızdaki tüm Quillbay "
            u"örnekleri için aynı olmalıdır. Trafik uçtan uca şifrelenir."_s);
    replace(settings.discovery.portHint, u"#bağlantı noktası (ör. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Çok noktaya yayın keşfi"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Bu çok noktaya yayın grubu, UDP üzerinden cihaz keşfi ve duyurular için kullanılır. Çok noktaya yayın "
            u"bağlantı noktası iki nokta üst üsteden sonra belirtilebilir. Belirtilmezse TCP için kullanılan değer "
            u"geçerli olur."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:bağlantı noktası] (ör. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Ağ taraması"_s);
    replace(settings.discovery.invalidIpRange, u"Geçersiz IP aralığı"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Geçersiz çok noktaya yayın grubu"_s);
    // The X.X.X.0-255 pattern is shown to the user literally and keeps the same form as in the
    // other catalog.
    replace(settings.discovery.ipRangeHelp,
            u"Cihazlarınızın IP adreslerini her zaman belirli bir aralıktan aldığını biliyorsanız bu aralığı belirtmek "
            u"tarama süresini önemli ölçüde kısaltabilir. Boş bırakılırsa tarama X.X.X.0-255 adreslerini kapsar."_s);
    replace(settings.discovery.ipRangeHint, u"IP aralığı (ör. 192.168.0.1-99)"_s);

    replace(settings.translation.languageName, u"Türkçe"_s);
    replace(settings.translation.translatedByMachine, u"GPT-4 tarafından çevrildi!"_s);
    replace(settings.translation.improveTranslationHint,
            u"Bu çeviriyi iyileştirebilirseniz dil dosyasını düzenlemek için Ayarlar ⇾ Dil bölümüne gidin."_s);
    replace(settings.translation.editTranslation, u"Çeviriyi düzenle"_s);
    replace(settings.translation.translationChecked, u""_s);

    // The \n breaks produce a heading, three lines led by dashes, a blank line and a closing
    // instruction in capitals. The split after "YENİDEN " is only a literal boundary and does not
    // appear in the text.
    replace(settings.reset.resetWarning,
            u"UYARI:\n- pano geçmişi temizlenecek\n- eşleştirilmiş tüm cihazlar kaldırılacak\n"
            u"- ayarlar varsayılanlara sıfırlanacak\n\nDEĞİŞİKLİĞİN GEÇERLİ OLMASI İÇİN UYGULAMAYI YENİDEN "
            u"BAŞLATIN!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Ayarlar sıfırlansın mı?"_s);
    // The case ending goes on "konum" in "<name> konumuna", so the inserted name is left
    // unchanged.
    replace(settings.reset.damagedSettingsMoved, u"Ayarlar okunamadı ve <name> konumuna taşındı. Bu cihaz yeni ayarlarla başlıyor: cihazlarınızı yeniden eşleştirin."_s);

    replace(networkLog.networkLogAndInfo, u"Ağ günlüğü ve bilgiler"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Ağ Günlüğü ve Bilgiler"_s);

    replace(infoPage.systemInfo, u"Sistem bilgileri"_s);
    replace(infoPage.displays, u"Ekranlar"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"İşletim sistemi"_s);
    replace(infoPage.commandLine, u"Komut satırı"_s);

    replace(helpPage.help, u"Yardım"_s);
    // The text uses **...** for headings, \t to indent bullets and \n between lines, and only the
    // last piece carries _s for the whole joined literal. The quoted tab names (Pano, Cihazlar,
    // Geçmiş) and “Geçmişe kaydet” repeat the general and settings.saveToHistory texts, so they
    // must change together.
    replace(helpPage.helpText,
            u"1. **Kurulum**:\n"
            u"\t- Quillbay'i kullanmaya başlamak için aynı yerel ağa veya Wi-Fi'a bağlı iki ya da daha fazla cihaza "
            u"kurun.\n"
            u"\t- Çok çeşitli cihazlar desteklenir: Windows bilgisayarlar, Mac'ler, iPhone'lar, iPad'ler, Android "
            u"telefonlar ve tabletler.\n"
            u"2. **Cihazları eşleştirme**:\n"
            u"\t- Pano sekmesinde eşleştirilmemiş cihazlar yıldız işaretiyle (*) gösterilir. Eşleştirme isteği "
            u"göndermek için bir cihaza dokunun.\n"
            u"\t- İstek diğer cihazda onaylandıktan sonra cihazlar arasında pano verilerini kolayca kopyalayıp "
            u"yapıştırabilirsiniz.\n"
            u"\t- Eşleştirilmiş cihazları Cihazlar sekmesinde yönetin; gerektiğinde yeniden sıralayın, düzenleyin veya "
            u"silin.\n"
            u"\t- Yalnızca size ait olan ve güvendiğiniz cihazları eşleştirmeyi unutmayın!\n"
            u"3. **Kopyalama ve yapıştırma**:\n"
            u"\t- Cihazınızın panosundaki içerik Pano sekmesinin üst kısmında gösterilir.\n"
            u"\t- Panoda bulunan metni veya görüntüleri düzenleyebilirsiniz. Mobil cihazlarda fotoğrafları doğrudan "
            u"yerleşik kameradan yapıştırabilir veya galeriden görüntü seçebilirsiniz.\n"
            u"\t- Pano içeriğinizi uzak bir cihaza göndermek için o cihazın Yapıştır düğmesine dokunun.\n"
            u"\t- Uzak bir cihazın panosundaki içeriği kopyalamak için Kopyala düğmesini kullanın.\n"
            u"\t- Büyük bir dosya aktarılırken Kopyala veya Yapıştır düğmesinde tamamlanma yüzdesini gösteren bir "
            u"ilerleme göstergesi görürsünüz. Aktarımı iptal etmek için düğmeye yeniden tıklayın.\n"
            u"\t- “Geçmişe kaydet” seçeneği etkinse kopyalama ve yapıştırma işlemleriniz Geçmiş sekmesinde görünür. "
            u"Böylece gerektiğinde pano verilerini hızla geri yükleyebilirsiniz.\n"
            u"4. **Gizlilik ve güvenlik**:\n"
            u"\t- Metin, görüntü, dosya ve komutlar, sektör standardı şifrelemeyle yerel ağ veya Wi-Fi üzerinden "
            u"cihazlarınız arasında güvenle aktarılır.\n"
            u"\t- Veriler yalnızca cihazlarınızda saklanır; hiçbir zaman harici sunuculara veya veritabanlarına "
            u"yüklenmez."_s);

    replace(aboutPage.about, u"Hakkında"_s);
    replace(aboutPage.version, u"Sürüm: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay, metin, görüntü ve dosyaları birden çok cihaz arasında kolayca kopyalayıp yapıştırmanızı "
            u"sağlar."_s);
    replace(aboutPage.supportedPlatforms, u"Desteklenen platformlar: Android, iOS, Mac ve Windows."_s);
    replace(aboutPage.appStoreNote, u"Uygulama Mac, iPhone ve iPad için App Store'dan indirilebilir!"_s);
    replace(aboutPage.visitWebsite, u"Web sitesini ziyaret et"_s);

    replace(legal.privacyPolicy, u"Gizlilik Politikası"_s);
    replace(legal.termsOfUse, u"Kullanım Koşulları"_s);
    replace(legal.licenses, u"Lisanslar"_s);
    replace(legal.permissions, u"İzinler:"_s);

    replace(serverError.serverFailure, u"Sunucu hatası"_s);
    // The quoted button name must match serverError.restartServerLabel, "Sunucuyu yeniden başlat",
    // two calls below. Its quotes are escaped inside the literal.
    replace(serverError.serverFailureHint,
            u"Diğer cihazlar bağlanamayacak. Düzeltmek için \"Sunucuyu yeniden başlat\" düğmesine tıklayın."_s);
    replace(serverError.restartServerLabel, u"Sunucuyu yeniden başlat"_s);
    // "<port> numaralı" (numbered) lets the port number stand without a suffix.
    replace(serverError.portTaken,
            u"<port> numaralı bağlantı noktası başka bir program tarafından kullanılıyor, bu yüzden diğer cihazlar bağlanamaz. Başka bir bağlantı noktası seçin."_s);

    replace(crop.cropSquare, u"Kare"_s);
    replace(crop.cropOriginal, u"Orijinal"_s);
    replace(crop.cropFree, u"Serbest"_s);
    replace(crop.reset, u"Sıfırla"_s);

    replace(imageTransform.flipVertically, u"Dikey çevir"_s);
    replace(imageTransform.flipHorizontally, u"Yatay çevir"_s);

    replace(tray.showApp, u"Quillbay'i göster"_s);
    replace(tray.quit, u"Çıkış"_s);
  }
};

}  // namespace

// Hands the catalog out through the TextCatalog base pointer, passing ownership to the caller, and
// moves the resolver straight through to the constructor.
std::unique_ptr<TextCatalog> makeTextCatalogTr(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogTr>(std::move(cardinalResolver));
}

}  // namespace qb
