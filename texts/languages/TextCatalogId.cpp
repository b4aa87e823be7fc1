// Indonesian. Texts not replaced here stay English.
//
// Glossary: clipboard papan klip, copy salin, paste tempel, pair memasangkan (pemasangan),
// device perangkat, history riwayat, settings pengaturan, pairing request permintaan pemasangan.
// Neutral address (Anda); sentence case.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// All of its work happens in the constructor, where each translated member gets one replace call.
// The class is final and lives in an unnamed namespace, so other files can only reach it through
// makeTextCatalogId below.
class TextCatalogId final : public LanguageCatalog {
 public:
  // Passes AppLocale::id and the moved optional cardinal resolver to the base before any replace
  // call runs. Because the constructor is explicit, a bare optional<PluralResolver> never converts
  // to a catalog by itself.
  explicit TextCatalogId(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::id, std::move(cardinalResolver)) {
    // The general group holds single-word labels. menu and actions.ok are replaced with the same
    // words the Italian catalog uses, but each still gets its own replace call.
    replace(general.history, u"Riwayat"_s);
    replace(general.options, u"Opsi"_s);
    replace(general.clipboard, u"Papan klip"_s);
    replace(general.all, u"Semua"_s);
    replace(general.settings, u"Pengaturan"_s);
    replace(general.error, u"Kesalahan"_s);
    replace(general.empty, u"Kosong"_s);
    replace(general.devices, u"Perangkat"_s);
    replace(general.menu, u"Menu"_s);

    // The trailing underscore in delete_ is there because delete is a C++ keyword. Button verbs
    // use the bare root form, such as "Hapus" and "Salin", with no prefix.
    replace(actions.delete_, u"Hapus"_s);
    replace(actions.selectAll, u"Pilih semua"_s);
    replace(actions.share, u"Bagikan"_s);
    replace(actions.add, u"Tambah"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Bersihkan"_s);
    replace(actions.refresh, u"Muat ulang"_s);
    replace(actions.filter, u"Filter"_s);
    replace(actions.cancel, u"Batal"_s);
    replace(actions.submit, u"Kirim"_s);
    replace(actions.close, u"Tutup"_s);
    replace(actions.done, u"Selesai"_s);
    replace(actions.paste, u"Tempel"_s);
    replace(actions.copy, u"Salin"_s);

    // deleteQuestion keeps the <name> token unchanged in angle brackets. Every templated text in
    // both catalogs does the same with its tokens, such as <device>, <n>, <port>, <error>, <code>,
    // <version>, <selected> and <total>.
    replace(dialogs.actionCannotBeUndone, u"Tindakan ini tidak dapat dibatalkan."_s);
    replace(dialogs.deleteQuestion, u"Hapus <name>?"_s);

    // emptyClipboard is the command "empty the clipboard". clipboardIsEmpty below is the statement
    // that it is empty, and clipboardCleared is the notice after emptying.
    replace(clipboardTab.emptyClipboard, u"Kosongkan papan klip"_s);
    replace(clipboardTab.filesNotSupported, u"Salin/tempel file belum didukung"_s);
    // Only .one and .other are given here. The .one text holds a literal "1" instead of a token,
    // while .other carries <n>, as in "<n> file (belum didukung)".
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 file (belum didukung)"_s, .other = u"<n> file (belum didukung)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Papan klip kosong"_s);
    replace(clipboardTab.image, u"Gambar"_s);
    replace(clipboardTab.text, u"Teks"_s);
    replace(clipboardTab.showLess, u"Tampilkan lebih sedikit"_s);
    replace(clipboardTab.showMore, u"Tampilkan lebih banyak"_s);
    replace(clipboardTab.copiedNotice, u"Disalin ke papan klip"_s);
    replace(clipboardTab.clipboardCleared, u"Papan klip dikosongkan"_s);
    // showSecret and hideSecret are a pair of opposite labels, "show" and "hide", with no object
    // named.
    replace(clipboardTab.showSecret, u"Tampilkan"_s);
    replace(clipboardTab.hideSecret, u"Sembunyikan"_s);

    replace(clipboardEdit.addUrl, u"Tambah URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Masukkan teks atau URL untuk disalin"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Masukkan/edit teks atau URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Opsi papan klip"_s);
    replace(clipboardEdit.copyToClipboard, u"Salin ke papan klip"_s);

    replace(imagePick.selectImageFromGallery, u"Pilih gambar dari galeri"_s);
    replace(imagePick.photo, u"Foto"_s);
    replace(imagePick.takePhoto, u"Ambil foto dengan kamera bawaan"_s);

    // Here <device> opens the sentence, followed by "sedang offline", where "sedang" marks a
    // current state.
    replace(deviceList.deviceOffline, u"<device> sedang offline"_s);
    replace(deviceList.needHelp, u"Perlu bantuan?"_s);
    replace(deviceList.startUsingApp, u"Mulai gunakan Quillbay!"_s);
    // The \n splits this hint over two lines. The escaped quotes keep the "+" button sign quoted
    // inside the literal.
    replace(deviceList.runAppOnAnotherDevice, u"Jalankan aplikasi di perangkat lain\nlalu klik tombol \"+\""_s);
    // The adjacent u"..."_s pieces join into one literal, and the shared suffix applies to the
    // whole result. So the space at the end of the first piece, "yang ", is what keeps "yang sama"
    // from running together.
    replace(deviceList.deviceNotListedHint,
            u"Jika perangkat Anda tidak tercantum, pastikan perangkat terhubung ke jaringan lokal atau Wi-Fi yang "
            u"sama, aplikasi sedang berjalan, dan firewall dikonfigurasi dengan benar."_s);
    replace(deviceList.failedToConnect, u"Gagal terhubung"_s);

    replace(deviceEdit.deviceName, u"Nama perangkat"_s);
    // Seven entries, in the same order as the Italian list. The five platform names stay as they
    // are, and only the last two ("unknown" and "this device") are in Indonesian.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Tidak diketahui"_s, u"Perangkat ini"_s});
    replace(deviceEdit.editName, u"Edit nama"_s);
    replace(deviceEdit.hideFromList, u"Sembunyikan dari daftar"_s);

    // The hint keeps the English word "port" inside IP[:port], where the Italian catalog writes
    // "porta". The example address is kept as well.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:port] (mis. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Port bersifat opsional, bawaannya <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Cari alamat IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Tidak ada perangkat yang belum dipasangkan"_s);
    replace(addDeviceDialog.addDevice, u"Tambah perangkat"_s);

    // pairedWith, pairingRequestSent and waitingForApproval place <device> inside the sentence.
    // The status texts from pairingDeclined onward instead start with "<device>: ".
    replace(pairing.pairedWith, u"Dipasangkan dengan <device>"_s);
    replace(pairing.pairingRequestSent, u"Permintaan pemasangan dikirim ke <device>"_s);
    replace(pairing.waitingForApproval, u"Menunggu permintaan pemasangan Anda disetujui di <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Permintaan pemasangan ditolak"_s);
    // awaitingApproval ends with a single ellipsis character, not three separate dots.
    replace(pairing.awaitingApproval, u"Menunggu persetujuan…"_s);
    replace(pairing.approved, u"Pemasangan disetujui"_s);
    replace(pairing.declined, u"Pemasangan ditolak"_s);
    replace(pairing.noAnswer, u"Tidak ada jawaban"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Tidak ada jawaban atas permintaan pemasangan"_s);
    // "#<code>" puts a literal hash mark directly before the <code> token.
    replace(pairing.pairingFailedWithError, u"<device>: Pemasangan gagal dengan kesalahan #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Pemasangan gagal (respons tidak valid)"_s);
    replace(pairing.pairWithQuestion, u"Pasangkan dengan <device>?"_s);
    // The two pieces meet at "papan klip " and "antarperangkat", so the trailing space in the
    // first piece keeps the words apart.
    replace(pairing.pairingRequestNote,
            u"Setelah permintaan pemasangan Anda disetujui, Anda dapat menyalin dan menempelkan data papan klip "
            u"antarperangkat."_s);
    replace(pairing.sendPairingRequest, u"Kirim permintaan pemasangan"_s);

    replace(pairingRequest.decline, u"Tolak"_s);
    replace(pairingRequest.approve, u"Setujui"_s);
    replace(pairingRequest.pairWithThisDevice, u"Pasangkan dengan perangkat ini?"_s);

    // Every transfer status starts with "<device>: " except pasteFailed and copyFailed. Those two
    // fold the device into a lead phrase, "Tempel ke <device>: <error>" and "Salin dari <device>:
    // <error>".
    replace(transfer.pastedToClipboard, u"<device>: Ditempel ke papan klip"_s);
    replace(transfer.copiedToClipboard, u"<device>: Disalin ke papan klip"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Disalin dari papan klip"_s);
    replace(transfer.devicesNotPaired, u"<device>: Perangkat belum dipasangkan"_s);
    // In this group only busyWithAnotherRequest is replaced. transfer.peerBusy gets no call here,
    // so it keeps its English text. The Italian catalog sets both to the same words.
    replace(transfer.busyWithAnotherRequest, u"<device>: Sedang memproses permintaan lain"_s);
    replace(transfer.noPastePermission, u"<device>: Tidak ada izin menempel"_s);
    replace(transfer.noCopyPermission, u"<device>: Tidak ada izin menyalin"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Papan klip kosong"_s);
    replace(transfer.pasteFailed, u"Tempel ke <device>: <error>"_s);
    replace(transfer.copyFailed, u"Salin dari <device>: <error>"_s);

    // copyCanceled and pasteCanceled report a finished cancel with the device prefix. The two
    // questions between them ask before cancelling and name no device.
    replace(transferCancel.copyCanceled, u"<device>: Penyalinan dibatalkan"_s);
    replace(transferCancel.cancelCopyQuestion, u"Batalkan penyalinan?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Batalkan penempelan?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Penempelan dibatalkan"_s);

    replace(history.historyPlaceholder, u"Riwayat papan klip akan muncul di sini"_s);
    // If <selected> is 3 and <total> is 10, this reads "3 dari 10 dipilih".
    replace(history.selectedCount, u"<selected> dari <total> dipilih"_s);
    // The .one text shows no number at all. .other puts the count in parentheses, so a count of 4
    // would read "(4) dihapus permanen".
    replace(history.deletedPermanently,
            PluralForms{.one = u"Dihapus permanen"_s, .other = u"(<n>) dihapus permanen"_s});
    replace(history.clearHistoryForQuestion, u"Bersihkan riwayat untuk <name>?"_s);
    replace(history.clearHistoryQuestion, u"Bersihkan riwayat?"_s);
    replace(history.historyCleared, u"Riwayat dibersihkan"_s);
    replace(history.historyClearedFor, u"Riwayat untuk <name> dibersihkan"_s);
    replace(history.shareUnavailable, u"Tidak dapat membuka folder untuk menampilkan berkas"_s);
    replace(history.deleteSelectedQuestion, u"Hapus yang dipilih?"_s);

    // The settings group also holds the nested themes, discovery, translation and reset groups,
    // which are replaced further down through settings.
    replace(settings.application, u"Aplikasi"_s);
    replace(settings.network, u"Jaringan"_s);
    replace(settings.advanced, u"Lanjutan"_s);
    replace(settings.colorsAndUi, u"Warna & tampilan"_s);
    replace(settings.language, u"Bahasa"_s);
    replace(settings.theme, u"Tema"_s);
    replace(settings.primaryColor, u"Warna utama"_s);
    replace(settings.navigationBar, u"Bilah navigasi"_s);
    replace(settings.saveToHistory, u"Simpan ke riwayat"_s);
    replace(settings.numberOfSavedItems, u"Jumlah item tersimpan"_s);
    replace(settings.clearNow, u"Bersihkan sekarang"_s);
    replace(settings.preserveTextFormatting, u"Pertahankan format teks"_s);
    replace(settings.keepRunningInBackground, u"Tetap berjalan di latar belakang"_s);
    replace(settings.autostartOnSystemStartup, u"Mulai otomatis saat sistem dinyalakan"_s);
    replace(settings.hideUnpairedDevices, u"Sembunyikan perangkat yang belum dipasangkan"_s);
    replace(settings.blockPairingRequests, u"Blokir permintaan pemasangan"_s);
    replace(settings.serverRestarted, u"Server dimulai ulang"_s);
    replace(settings.updateFirewallRulesLabel, u"Perbarui aturan firewall"_s);

    // Theme names are single adjectives; colorDynamic sits with them in the themes group.
    replace(settings.themes.themeDark, u"Gelap"_s);
    replace(settings.themes.themeLight, u"Terang"_s);
    replace(settings.themes.system, u"Sistem"_s);
    replace(settings.themes.custom, u"Kustom"_s);
    replace(settings.themes.colorDynamic, u"Dinamis"_s);

    replace(settings.discovery.portAndDiscovery, u"Port & penemuan"_s);
    replace(settings.discovery.port, u"Port"_s);
    // Three pieces form one literal. Each piece except the last ends in a space, so the words
    // "instans Quillbay" and the sentence break after "Anda." stay separated when joined.
    replace(settings.discovery.portHelp,
            u"Port ini digunakan untuk menerima permintaan masuk melalui TCP. Port harus sama untuk semua instans "
            u"Quillbay di jaringan lokal Anda. Lalu lintas dienkripsi secara end-to-end."_s);
    // "#port" has no angle brackets, so unlike <port> in portOptional it is plain text inside the
    // hint, followed by an example number.
    replace(settings.discovery.portHint, u"#port (mis. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Penemuan multicast"_s);
    // The help describes an optional port written after a colon, which matches the IP[:port] form
    // shown in multicastGroupHint.
    replace(settings.discovery.multicastGroupHelp,
            u"Grup multicast ini digunakan untuk penemuan perangkat dan pengumuman melalui UDP. Port multicast dapat "
            u"ditulis setelah titik dua. Jika tidak, nilainya sama dengan yang digunakan untuk TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:port] (mis. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Pemindaian jaringan"_s);
    replace(settings.discovery.invalidIpRange, u"Rentang IP tidak valid"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Grup multicast tidak valid"_s);
    // The range X.X.X.0-255 at the end is kept exactly as the address notation, untranslated.
    replace(settings.discovery.ipRangeHelp,
            u"Jika Anda tahu perangkat Anda selalu menerima alamat IP dalam rentang tertentu, menentukan rentang ini "
            u"dapat mempersingkat waktu pemindaian secara signifikan. Jika dikosongkan, pemindaian akan mencakup "
            u"alamat X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Rentang IP (mis. 192.168.0.1-99)"_s);

    // Indonesian gives its own name in English.
    replace(settings.translation.languageName, u"Indonesian"_s);
    replace(settings.translation.translatedByMachine, u"Diterjemahkan oleh GPT-4!"_s);
    replace(settings.translation.improveTranslationHint,
            u"Jika Anda dapat memperbaiki terjemahan ini, buka Pengaturan ⇾ Bahasa untuk merevisi file bahasa."_s);
    replace(settings.translation.editTranslation, u"Edit terjemahan"_s);
    // translationChecked is set to an empty QString(), while the Italian catalog sets it to "Yes".
    replace(settings.translation.translationChecked, QString());

    // Each "\n- " starts one dash line per consequence. The "\n\n" leaves a blank line before the
    // closing all-caps instruction.
    replace(settings.reset.resetWarning,
            u"PERINGATAN:\n- riwayat papan klip akan dibersihkan\n- semua perangkat yang dipasangkan akan dihapus\n"
            u"- pengaturan akan dikembalikan ke bawaan\n\nMULAI ULANG APLIKASI AGAR PERUBAHAN BERLAKU!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Atur ulang pengaturan?"_s);
    // This long text sits on one line as a single literal. <name> appears mid-sentence, after
    // "dipindahkan ke".
    replace(settings.reset.damagedSettingsMoved, u"Pengaturan tidak dapat dibaca dan dipindahkan ke <name>. Perangkat ini dimulai dengan pengaturan baru: pasangkan kembali perangkat Anda."_s);

    // The two keys differ only in capital letters: "Log jaringan & info" for the label and "Log
    // Jaringan & Info" for the title.
    replace(networkLog.networkLogAndInfo, u"Log jaringan & info"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Log Jaringan & Info"_s);

    replace(infoPage.systemInfo, u"Info sistem"_s);
    replace(infoPage.displays, u"Layar"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Sistem operasi"_s);
    replace(infoPage.commandLine, u"Baris perintah"_s);

    replace(helpPage.help, u"Bantuan"_s);
    // One literal built from many pieces. It has four numbered sections, each title wrapped in **,
    // and bullets written as \t-. Every bullet ends in \n except the last. Where a piece splits a
    // sentence, the first piece ends with a space, as in "jaringan " and "lokal".
    replace(helpPage.helpText,
            u"1. **Instalasi**:\n"
            u"\t- Untuk mulai menggunakan Quillbay, instal di dua perangkat atau lebih yang terhubung ke jaringan "
            u"lokal atau Wi-Fi yang sama.\n"
            u"\t- Beragam perangkat didukung: PC Windows, Mac, iPhone, iPad, serta ponsel dan tablet Android.\n"
            u"2. **Memasangkan perangkat**:\n"
            u"\t- Di tab Papan klip, perangkat yang belum dipasangkan ditandai dengan tanda bintang (*). Ketuk "
            u"perangkat untuk mengirim permintaan pemasangan.\n"
            u"\t- Setelah permintaan disetujui di perangkat lain, Anda dapat dengan mudah menyalin dan menempelkan "
            u"data papan klip antarperangkat.\n"
            u"\t- Kelola perangkat yang dipasangkan di tab Perangkat—ubah urutan, edit, atau hapus sesuai "
            u"kebutuhan.\n"
            u"\t- Ingat, pasangkan hanya perangkat milik Anda yang Anda percayai!\n"
            u"3. **Menyalin & menempel**:\n"
            u"\t- Isi papan klip perangkat Anda ditampilkan di bagian atas tab Papan klip.\n"
            u"\t- Anda dapat mengedit teks atau gambar yang ada di papan klip. Di perangkat seluler, Anda juga dapat "
            u"menempelkan foto langsung dari kamera bawaan atau memilih gambar dari galeri.\n"
            u"\t- Untuk mengirim isi papan klip Anda ke perangkat jarak jauh, ketuk tombol Tempel pada perangkat "
            u"tersebut.\n"
            u"\t- Untuk menyalin isi papan klip perangkat jarak jauh, gunakan tombol Salin.\n"
            u"\t- Saat file besar ditransfer, tombol Salin atau Tempel menampilkan indikator kemajuan dalam persen. "
            u"Klik tombol itu lagi untuk membatalkan transfer.\n"
            u"\t- Jika opsi “Simpan ke riwayat” aktif, operasi salin dan tempel Anda akan muncul di tab Riwayat. "
            u"Dengan begitu, Anda dapat memulihkan data papan klip dengan cepat saat diperlukan.\n"
            u"4. **Privasi & keamanan**:\n"
            u"\t- Teks, gambar, file, dan perintah ditransfer dengan aman antarperangkat Anda melalui jaringan lokal "
            u"atau Wi-Fi menggunakan enkripsi standar industri.\n"
            u"\t- Data hanya disimpan di perangkat Anda—tidak pernah diunggah ke server atau basis data "
            u"eksternal."_s);

    replace(aboutPage.about, u"Tentang"_s);
    // <version> follows a translated label and colon, so only the word before the token changes.
    replace(aboutPage.version, u"Versi: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay memudahkan Anda menyalin dan menempelkan teks, gambar, dan file di berbagai perangkat."_s);
    replace(aboutPage.supportedPlatforms, u"Platform yang didukung: Android, iOS, Mac, dan Windows."_s);
    replace(aboutPage.appStoreNote, u"Aplikasi ini dapat diunduh di App Store untuk Mac, iPhone, dan iPad Anda!"_s);
    replace(aboutPage.visitWebsite, u"Kunjungi situs web"_s);

    replace(legal.privacyPolicy, u"Kebijakan privasi"_s);
    replace(legal.termsOfUse, u"Ketentuan penggunaan"_s);
    replace(legal.licenses, u"Lisensi"_s);
    replace(legal.permissions, u"Izin:"_s);

    replace(serverError.serverFailure, u"Server gagal"_s);
    // The escaped quotes name the button whose own label is restartServerLabel, so both texts read
    // "Mulai ulang server".
    replace(serverError.serverFailureHint,
            u"Perangkat lain tidak akan dapat terhubung. Klik \"Mulai ulang server\" untuk memperbaikinya."_s);
    replace(serverError.restartServerLabel, u"Mulai ulang server"_s);
    replace(serverError.portTaken,
            u"Port <port> digunakan oleh program lain, sehingga perangkat lain tidak dapat terhubung. Pilih port lain."_s);

    replace(crop.cropSquare, u"Persegi"_s);
    replace(crop.cropOriginal, u"Asli"_s);
    replace(crop.cropFree, u"Bebas"_s);
    // crop.reset uses "Atur ulang", the same verb found in resetSettingsQuestion.
    replace(crop.reset, u"Atur ulang"_s);

    replace(imageTransform.flipVertically, u"Balik vertikal"_s);
    replace(imageTransform.flipHorizontally, u"Balik horizontal"_s);

    // showApp puts the app name after the verb "Tampilkan"; quit is the single word "Keluar".
    replace(tray.showApp, u"Tampilkan Quillbay"_s);
    replace(tray.quit, u"Keluar"_s);
  }
};

}  // namespace

// Each call builds a new catalog, running every replace in the constructor again. The unique_ptr
// to the concrete class converts to unique_ptr<TextCatalog>, the caller owns the result, and the
// resolver is moved through without being copied.
std::unique_ptr<TextCatalog> makeTextCatalogId(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogId>(std::move(cardinalResolver));
}

}  // namespace qb
