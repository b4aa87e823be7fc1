// Traditional Chinese (Taiwan usage). Texts not replaced here stay English.
//
// Glossary: clipboard 剪貼簿; copy 複製; paste 貼上; pair 配對; device 裝置; history 歷史紀錄;
// settings 設定. Messages that begin with a device name continue with a colon and a blank; a Latin
// value or word inside Chinese text is set off by blanks.

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// A final LanguageCatalog subclass that fills in its texts entirely in the constructor. Because it
// lives in an unnamed namespace, code outside this file obtains it only through
// makeTextCatalogZhHant below, as a TextCatalog.
class TextCatalogZhHant final : public LanguageCatalog {
 public:
  // The base constructor runs first with AppLocale::zhHant and the moved resolver, so the fields
  // the replace calls touch are already in place. The body then overwrites them one call at a
  // time, and it never inspects the resolver, so an empty optional simply goes to the base.
  explicit TextCatalogZhHant(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::zhHant, std::move(cardinalResolver)) {
    replace(general.history, u"歷史紀錄"_s);
    replace(general.options, u"選項"_s);
    replace(general.clipboard, u"剪貼簿"_s);
    replace(general.all, u"全部"_s);
    replace(general.settings, u"設定"_s);
    replace(general.error, u"錯誤"_s);
    replace(general.empty, u"空白"_s);
    replace(general.devices, u"裝置"_s);
    replace(general.menu, u"選單"_s);

    replace(actions.delete_, u"刪除"_s);
    replace(actions.selectAll, u"全選"_s);
    replace(actions.share, u"分享"_s);
    replace(actions.add, u"新增"_s);
    replace(actions.ok, u"確定"_s);
    replace(actions.clear, u"清除"_s);
    replace(actions.refresh, u"重新整理"_s);
    replace(actions.filter, u"篩選"_s);
    replace(actions.cancel, u"取消"_s);
    replace(actions.submit, u"送出"_s);
    replace(actions.close, u"關閉"_s);
    replace(actions.done, u"完成"_s);
    replace(actions.paste, u"貼上"_s);
    replace(actions.copy, u"複製"_s);

    replace(dialogs.actionCannotBeUndone, u"此動作無法復原。"_s);
    // The question wraps <name> in the 要…嗎？ frame with a blank on each side. If it is filled with
    // abc, the text reads 要刪除 abc 嗎？.
    replace(dialogs.deleteQuestion, u"要刪除 <name> 嗎？"_s);

    replace(clipboardTab.emptyClipboard, u"剪貼簿是空的"_s);
    replace(clipboardTab.filesNotSupported, u"尚不支援複製/貼上檔案"_s);
    // The .one and .other texts differ only in the number. CLDR lists just the other category for
    // Chinese, so with a CLDR resolver a count of 1 goes through .other and still reads 1
    // 個檔案（尚不支援）.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 個檔案（尚不支援）"_s, .other = u"<n> 個檔案（尚不支援）"_s});
    replace(clipboardTab.clipboardIsEmpty, u"剪貼簿沒有內容"_s);
    replace(clipboardTab.image, u"圖片"_s);
    replace(clipboardTab.text, u"文字"_s);
    replace(clipboardTab.showLess, u"顯示較少"_s);
    replace(clipboardTab.showMore, u"顯示更多"_s);
    replace(clipboardTab.copiedNotice, u"已複製到剪貼簿"_s);
    replace(clipboardTab.clipboardCleared, u"已清除剪貼簿"_s);
    replace(clipboardTab.showSecret, u"顯示"_s);
    replace(clipboardTab.hideSecret, u"隱藏"_s);

    replace(clipboardEdit.addUrl, u"新增網址"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"輸入要複製的文字或網址"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"輸入/編輯文字或網址"_s);
    replace(clipboardEdit.clipboardOptions, u"剪貼簿選項"_s);
    replace(clipboardEdit.copyToClipboard, u"複製到剪貼簿"_s);

    replace(imagePick.selectImageFromGallery, u"從相簿選擇圖片"_s);
    replace(imagePick.photo, u"照片"_s);
    replace(imagePick.takePhoto, u"使用內建相機拍照"_s);

    // <device> opens a sentence here and is followed by a blank rather than by the colon that the
    // pairing and transfer status lines put after the name.
    replace(deviceList.deviceOffline, u"<device> 已離線"_s);
    replace(deviceList.needHelp, u"需要協助嗎？"_s);
    replace(deviceList.startUsingApp, u"開始使用 Quillbay！"_s);
    // The \n breaks the hint into two lines. The plus sign is quoted with corner brackets 「+」, the
    // same marks the help text below uses around tab and button names.
    replace(deviceList.runAppOnAnotherDevice, u"在另一部裝置上執行本 App\n然後按一下「+」按鈕"_s);
    replace(deviceList.deviceNotListedHint,
            u"如果清單中沒有您的裝置，請確認它已連上同一個區域網路或 Wi-Fi、App 正在執行，且防火牆設定正確。"_s);
    replace(deviceList.failedToConnect, u"無法連線"_s);

    replace(deviceEdit.deviceName, u"裝置名稱"_s);
    // The seven device types are replaced as one list, so their order is part of the value. Here
    // Android keeps its Latin spelling, like iOS, Mac, Windows and Linux, and only the last two
    // entries are Chinese.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"未知"_s, u"本機"_s});
    replace(deviceEdit.editName, u"編輯名稱"_s);
    replace(deviceEdit.hideFromList, u"從清單中隱藏"_s);

    // Only the port word inside [:連接埠] is translated, so the optional-port notation and the
    // example address stay as in the English hint.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:連接埠]（例如 192.168.0.1）"_s);
    replace(addDeviceDialog.portOptional, u"連接埠可不填，預設為 <port>。"_s);
    replace(addDeviceDialog.lookupIpAddress, u"查詢 IP 位址"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"沒有未配對的裝置"_s);
    replace(addDeviceDialog.addDevice, u"新增裝置"_s);

    replace(pairing.pairedWith, u"已與 <device> 配對"_s);
    replace(pairing.pairingRequestSent, u"已向 <device> 傳送配對要求"_s);
    replace(pairing.waitingForApproval, u"正在等候使用者在 <device> 上核准您的配對要求"_s);
    // The colon after <device> is the ASCII colon followed by a blank, unlike the full-width colon
    // that appears inside sentences such as the paste and copy failure texts.
    replace(pairing.pairingDeclined, u"<device>: 配對要求遭到拒絕"_s);
    replace(pairing.awaitingApproval, u"正在等候核准…"_s);
    replace(pairing.approved, u"配對已核准"_s);
    replace(pairing.declined, u"配對遭到拒絕"_s);
    replace(pairing.noAnswer, u"沒有回應"_s);
    replace(pairing.pairingNoAnswer, u"<device>: 配對要求沒有回應"_s);
    // <code> follows the # sign directly, so error 5 reads 錯誤 #5. The comma before it is
    // full-width, because it sits inside Chinese text.
    replace(pairing.pairingFailedWithError, u"<device>: 配對失敗，錯誤 #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: 配對失敗（無效的回應）"_s);
    replace(pairing.pairWithQuestion, u"與 <device> 配對？"_s);
    replace(pairing.pairingRequestNote, u"配對要求一經核准，您就能在裝置之間複製及貼上剪貼簿資料。"_s);
    replace(pairing.sendPairingRequest, u"傳送配對要求"_s);

    replace(pairingRequest.decline, u"拒絕"_s);
    replace(pairingRequest.approve, u"核准"_s);
    replace(pairingRequest.pairWithThisDevice, u"要與這部裝置配對嗎？"_s);

    replace(transfer.pastedToClipboard, u"<device>: 已貼上至剪貼簿"_s);
    replace(transfer.copiedFromClipboard, u"<device>: 已複製到剪貼簿"_s);
    replace(transfer.devicesNotPaired, u"<device>: 裝置未配對"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: 正在處理其他要求"_s);
    replace(transfer.noPastePermission, u"<device>: 沒有貼上權限"_s);
    replace(transfer.noCopyPermission, u"<device>: 沒有複製權限"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: 剪貼簿沒有內容"_s);
    // The device name is not first here, so it sits between 貼上至 and 失敗 with blanks around it. The
    // full-width colon that introduces <error> is part of the sentence.
    replace(transfer.pasteFailed, u"貼上至 <device> 失敗：<error>"_s);
    replace(transfer.copyFailed, u"從 <device> 複製失敗：<error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: 已取消複製"_s);
    replace(transferCancel.cancelCopyQuestion, u"要取消複製嗎？"_s);
    replace(transferCancel.cancelPasteQuestion, u"要取消貼上嗎？"_s);
    replace(transferCancel.pasteCanceled, u"<device>: 已取消貼上"_s);

    replace(history.historyPlaceholder, u"剪貼簿歷史紀錄會顯示在這裡"_s);
    // <selected> and <total> are filled separately. With 3 of 12, the text reads 已選擇 3 個，共 12 個.
    replace(history.selectedCount, u"已選擇 <selected> 個，共 <total> 個"_s);
    // .one has no count, while .other puts <n> in full-width brackets before the verb. With a CLDR
    // resolver even one item takes .other and reads （1）已永久刪除.
    replace(history.deletedPermanently, PluralForms{.one = u"已永久刪除"_s, .other = u"（<n>）已永久刪除"_s});
    replace(history.clearHistoryForQuestion, u"要清除 <name> 的歷史紀錄嗎？"_s);
    replace(history.clearHistoryQuestion, u"要清除歷史紀錄嗎？"_s);
    replace(history.historyCleared, u"已清除歷史紀錄"_s);
    replace(history.historyClearedFor, u"已清除 <name> 的歷史紀錄"_s);
    replace(history.shareUnavailable, u"無法開啟資料夾來顯示該檔案"_s);
    replace(history.deleteSelectedQuestion, u"要刪除所選項目嗎？"_s);

    replace(settings.application, u"應用程式"_s);
    replace(settings.network, u"網路"_s);
    replace(settings.advanced, u"進階"_s);
    replace(settings.colorsAndUi, u"色彩與介面"_s);
    replace(settings.language, u"語言"_s);
    replace(settings.theme, u"主題"_s);
    replace(settings.primaryColor, u"主要色彩"_s);
    replace(settings.navigationBar, u"導覽列"_s);
    replace(settings.saveToHistory, u"儲存至歷史紀錄"_s);
    replace(settings.numberOfSavedItems, u"儲存的項目數"_s);
    replace(settings.clearNow, u"立即清除"_s);
    replace(settings.preserveTextFormatting, u"保留文字格式"_s);
    replace(settings.keepRunningInBackground, u"在背景持續執行"_s);
    replace(settings.autostartOnSystemStartup, u"系統啟動時自動執行"_s);
    replace(settings.hideUnpairedDevices, u"隱藏未配對的裝置"_s);
    replace(settings.blockPairingRequests, u"封鎖配對要求"_s);
    replace(settings.serverRestarted, u"伺服器已重新啟動"_s);
    replace(settings.updateFirewallRulesLabel, u"更新防火牆規則"_s);

    replace(settings.themes.themeDark, u"深色"_s);
    replace(settings.themes.themeLight, u"淺色"_s);
    replace(settings.themes.systemDefault, u"系統預設"_s);
    replace(settings.themes.system, u"跟隨系統"_s);
    replace(settings.themes.custom, u"自訂"_s);
    replace(settings.themes.colorDynamic, u"動態"_s);

    replace(settings.discovery.portAndDiscovery, u"連接埠與探索"_s);
    replace(settings.discovery.port, u"連接埠"_s);
    // Adjacent literals join with nothing in between, so 採用 at the end of the first piece runs
    // straight into 端對端加密. No blank is wanted there because both sides are Chinese.
    replace(settings.discovery.portHelp,
            u"此連接埠用於透過 TCP 接收傳入的要求。區域網路中所有 Quillbay 執行個體的連接埠都必須相同。傳輸內容採用"
            u"端對端加密。"_s);
    replace(settings.discovery.portHint, u"#連接埠（例如 49282）"_s);
    replace(settings.discovery.multicastDiscovery, u"多點傳送探索"_s);
    // The first literal ends with a blank after TCP, and that blank is all that separates the
    // Latin word from 相同 once the pieces are joined.
    replace(settings.discovery.multicastGroupHelp,
            u"此多點傳送群組用於透過 UDP 探索裝置及發布公告。可在冒號後指定多點傳送連接埠；若未指定，則使用與 TCP "
            u"相同的值。"_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:連接埠]（例如 224.0.0.192）"_s);
    replace(settings.discovery.networkScan, u"網路掃描"_s);
    replace(settings.discovery.invalidIpRange, u"IP 範圍無效"_s);
    replace(settings.discovery.invalidMulticastGroup, u"多點傳送群組無效"_s);
    // The trailing blank after 掃描 keeps the Latin range X.X.X.0-255 in the next literal apart from
    // the Chinese word.
    replace(settings.discovery.ipRangeHelp,
            u"如果您的裝置總是取得特定範圍內的 IP 位址，指定這個範圍可大幅縮短掃描時間。若留白，則會掃描 "
            u"X.X.X.0-255 的位址。"_s);
    replace(settings.discovery.ipRangeHint, u"IP 範圍（例如 192.168.0.1-99）"_s);

    replace(settings.translation.languageName, u"繁體中文"_s);
    replace(settings.translation.translatedByMachine, u"由 GPT-4 翻譯！"_s);
    replace(settings.translation.improveTranslationHint, u"如果您能改善這份翻譯，請前往「設定 ⇾ 語言」修訂語言檔。"_s);
    replace(settings.translation.editTranslation, u"編輯翻譯"_s);
    replace(settings.translation.translationChecked, u""_s);

    // Built from two literals. A heading line, three lines beginning with "- " and an empty line
    // from \n\n come before the closing sentence about restarting.
    replace(settings.reset.resetWarning,
            u"警告：\n- 將清除剪貼簿歷史紀錄\n- 將移除所有已配對的裝置\n- 將把設定還原為預設值\n\n"
            u"重新啟動 App 後才會生效！"_s);
    replace(settings.reset.resetSettingsQuestion, u"要重設設定嗎？"_s);
    replace(settings.reset.damagedSettingsMoved, u"無法讀取設定，已將其移至 <name>。此裝置將以新設定啟動：請重新配對你的裝置。"_s);

    replace(networkLog.networkLogAndInfoTitle, u"網路記錄與資訊"_s);

    replace(infoPage.systemInfo, u"系統資訊"_s);
    replace(infoPage.displays, u"顯示器"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"作業系統"_s);
    replace(infoPage.commandLine, u"命令列"_s);

    replace(helpPage.help, u"說明"_s);
    // One string made of adjacent literals. Numbered headings are wrapped in ** and each item
    // starts with \t- and ends with \n. The splits at 選擇/圖片 and 快速/還原 carry no \n, so those pieces
    // form one sentence. UI names use 「」 and the asides use the ── dash.
    replace(helpPage.helpText,
            u"1. **安裝**：\n"
            u"\t- 若要開始使用 Quillbay，請將它安裝在連上同一個區域網路或 Wi-Fi 的兩部以上裝置。\n"
            u"\t- 支援各式裝置：Windows 電腦、Mac、iPhone、iPad、Android 手機和平板電腦。\n"
            u"2. **配對裝置**：\n"
            u"\t- 在「剪貼簿」分頁中，未配對的裝置會標上星號（*）。點一下裝置即可傳送配對要求。\n"
            u"\t- 另一部裝置核准要求後，您就能輕鬆地在裝置之間複製及貼上剪貼簿資料。\n"
            u"\t- 在「裝置」分頁管理已配對的裝置──可視需要重新排序、編輯或刪除。\n"
            u"\t- 請記得只與您擁有且信任的裝置配對！\n"
            u"3. **複製與貼上**：\n"
            u"\t- 您裝置剪貼簿中的內容會顯示在「剪貼簿」分頁頂端。\n"
            u"\t- 您可以編輯目前在剪貼簿中的文字或圖片。在行動裝置上，也可以直接貼上內建相機拍攝的照片，或從相簿選擇"
            u"圖片。\n"
            u"\t- 若要將剪貼簿內容傳送到遠端裝置，請點一下該裝置的「貼上」按鈕。\n"
            u"\t- 若要複製遠端裝置剪貼簿中的內容，請使用「複製」按鈕。\n"
            u"\t- 傳輸大型檔案時，「複製」或「貼上」按鈕上會顯示含完成百分比的進度指示器。再按一下按鈕即可取消傳輸。\n"
            u"\t- 若已啟用「儲存至歷史紀錄」選項，您的複製及貼上操作會顯示在「歷史紀錄」分頁中，方便您在需要時快速"
            u"還原剪貼簿資料。\n"
            u"4. **隱私權與安全性**：\n"
            u"\t- 文字、圖片、檔案和指令會透過區域網路或 Wi-Fi，以業界標準加密在您的裝置之間安全傳輸。\n"
            u"\t- 資料只會儲存在您的裝置上──絕不會上傳到外部伺服器或資料庫。"_s);

    replace(aboutPage.about, u"關於"_s);
    // A full-width colon precedes <version> with no blank, so version 2.1 would read 版本：2.1.
    replace(aboutPage.version, u"版本：<version>"_s);
    replace(aboutPage.appDescription, u"Quillbay 讓您輕鬆地在多部裝置之間複製及貼上文字、圖片和檔案。"_s);
    replace(aboutPage.supportedPlatforms, u"支援的平台：Android、iOS、Mac 和 Windows。"_s);
    replace(aboutPage.appStoreNote, u"您可以在 App Store 下載適用於 Mac、iPhone 和 iPad 的 App！"_s);
    replace(aboutPage.visitWebsite, u"造訪網站"_s);

    replace(legal.privacyPolicy, u"隱私權政策"_s);
    replace(legal.termsOfUse, u"使用條款"_s);
    replace(legal.licenses, u"授權"_s);
    replace(legal.permissions, u"權限："_s);

    replace(serverError.serverFailure, u"伺服器故障"_s);
    replace(serverError.serverFailureHint, u"其他裝置將無法連線。按一下「重新啟動伺服器」即可修正。"_s);
    replace(serverError.restartServerLabel, u"重新啟動伺服器"_s);
    // <port> is set off by blanks, so port 49282 gives 連接埠 49282 已被其他程式使用. The two sentences after
    // it end with full-width stops.
    replace(serverError.portTaken, u"連接埠 <port> 已被其他程式使用，其他裝置無法連線。請選擇其他連接埠。"_s);

    replace(crop.cropSquare, u"正方形"_s);
    replace(crop.cropOriginal, u"原始比例"_s);
    replace(crop.cropFree, u"自由"_s);
    replace(crop.reset, u"重設"_s);

    replace(imageTransform.flipVertically, u"垂直翻轉"_s);
    replace(imageTransform.flipHorizontally, u"水平翻轉"_s);

    replace(tray.showApp, u"顯示 Quillbay"_s);
    replace(tray.quit, u"結束"_s);
  }
};

}  // namespace

// Hands the new catalog back as a TextCatalog owned by the caller, moving the resolver straight
// into the constructor. Nothing else in this file creates a TextCatalogZhHant.
std::unique_ptr<TextCatalog> makeTextCatalogZhHant(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogZhHant>(std::move(cardinalResolver));
}

}  // namespace qb
