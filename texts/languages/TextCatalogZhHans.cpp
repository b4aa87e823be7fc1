// Simplified Chinese. Texts not replaced here stay English.
//
// Glossary: clipboard 剪贴板; copy 复制; paste 粘贴; pair 配对; device 设备; history 历史记录;
// settings 设置. Messages that begin with a device name continue with a full-width colon; a Latin
// value or word inside Chinese text is set off by blanks.

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// A final LanguageCatalog subclass whose constructor does all of its work. Because it sits in an
// unnamed namespace, other files can reach it only through makeTextCatalogZhHans at the end of
// this file, which hands it out as a TextCatalog.
class TextCatalogZhHans final : public LanguageCatalog {
 public:
  // The base LanguageCatalog is built before this body runs, with AppLocale::zhHans and the
  // moved-in resolver, so every field already exists when the replace calls start. Each call below
  // then overwrites one field. An empty optional is passed through as it is, because this
  // constructor never looks inside it.
  explicit TextCatalogZhHans(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::zhHans, std::move(cardinalResolver)) {
    replace(general.history, u"历史记录"_s);
    replace(general.options, u"选项"_s);
    replace(general.clipboard, u"剪贴板"_s);
    replace(general.all, u"全部"_s);
    replace(general.settings, u"设置"_s);
    replace(general.error, u"错误"_s);
    replace(general.empty, u"空"_s);
    replace(general.devices, u"设备"_s);
    replace(general.menu, u"菜单"_s);

    replace(actions.delete_, u"删除"_s);
    replace(actions.selectAll, u"全选"_s);
    replace(actions.share, u"分享"_s);
    replace(actions.add, u"添加"_s);
    replace(actions.ok, u"确定"_s);
    replace(actions.clear, u"清除"_s);
    replace(actions.refresh, u"刷新"_s);
    replace(actions.filter, u"筛选"_s);
    replace(actions.cancel, u"取消"_s);
    replace(actions.submit, u"提交"_s);
    replace(actions.close, u"关闭"_s);
    replace(actions.done, u"完成"_s);
    replace(actions.paste, u"粘贴"_s);
    replace(actions.copy, u"复制"_s);

    replace(dialogs.actionCannotBeUndone, u"此操作无法撤销。"_s);
    // The <name> token keeps its Latin spelling and angle brackets, and the Chinese word order
    // puts it after the verb. If it is filled with abc, the text reads 删除 abc？, with a blank
    // before the name and none before the full-width question mark.
    replace(dialogs.deleteQuestion, u"删除 <name>？"_s);

    replace(clipboardTab.emptyClipboard, u"剪贴板为空"_s);
    replace(clipboardTab.filesNotSupported, u"暂不支持复制/粘贴文件"_s);
    // A PluralForms value holds one text per plural category. CLDR gives Chinese only the other
    // category, so a resolver that follows CLDR picks .other even for a count of 1. With n = 1
    // that yields 1 个文件（暂不支持）, the same text as .one, so both paths read alike.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 个文件（暂不支持）"_s, .other = u"<n> 个文件（暂不支持）"_s});
    replace(clipboardTab.clipboardIsEmpty, u"剪贴板是空的"_s);
    replace(clipboardTab.image, u"图片"_s);
    replace(clipboardTab.text, u"文本"_s);
    replace(clipboardTab.showLess, u"收起"_s);
    replace(clipboardTab.showMore, u"展开"_s);
    replace(clipboardTab.copiedNotice, u"已复制到剪贴板"_s);
    replace(clipboardTab.clipboardCleared, u"剪贴板已清除"_s);
    replace(clipboardTab.showSecret, u"显示"_s);
    replace(clipboardTab.hideSecret, u"隐藏"_s);

    replace(clipboardEdit.addUrl, u"添加网址"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"输入要复制的文本或网址"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"输入/编辑文本或网址"_s);
    replace(clipboardEdit.clipboardOptions, u"剪贴板选项"_s);
    replace(clipboardEdit.copyToClipboard, u"复制到剪贴板"_s);

    replace(imagePick.selectImageFromGallery, u"从图库选择图片"_s);
    replace(imagePick.photo, u"照片"_s);
    replace(imagePick.takePhoto, u"使用内置相机拍照"_s);

    // Here <device> is the subject of a short sentence and is followed by a blank. In the status
    // lines further down, the device name is followed by a full-width colon instead.
    replace(deviceList.deviceOffline, u"<device> 已离线"_s);
    replace(deviceList.needHelp, u"需要帮助？"_s);
    replace(deviceList.startUsingApp, u"开始使用 Quillbay！"_s);
    // The \n splits the hint over two lines. The plus sign is quoted with Chinese double quotes,
    // “+”, the same quoting the help text uses for tab and button names.
    replace(deviceList.runAppOnAnotherDevice, u"在另一台设备上运行本应用\n然后点击“+”按钮"_s);
    replace(deviceList.deviceNotListedHint,
            u"如果列表中没有您的设备，请确认它已连接到同一局域网或 Wi-Fi、应用正在运行，并且防火墙配置正确。"_s);
    replace(deviceList.failedToConnect, u"连接失败"_s);

    replace(deviceEdit.deviceName, u"设备名称"_s);
    // The device types are replaced as one list of seven strings, so the entries and their order
    // travel together, and reordering them changes which label stands at each position. Android is
    // written as 安卓, while the other platform names stay Latin.
    replace(deviceEdit.deviceTypes,
            QStringList{u"安卓"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"未知"_s, u"本机"_s});
    replace(deviceEdit.editName, u"编辑名称"_s);
    replace(deviceEdit.hideFromList, u"从列表中隐藏"_s);

    // The bracketed [:端口] marks the port part as optional. Only the word for port is translated,
    // and the example address stays as Latin digits.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:端口]（例如 192.168.0.1）"_s);
    replace(addDeviceDialog.portOptional, u"端口可选，默认为 <port>。"_s);
    replace(addDeviceDialog.lookupIpAddress, u"查找 IP 地址"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"没有未配对的设备"_s);
    replace(addDeviceDialog.addDevice, u"添加设备"_s);

    replace(pairing.pairedWith, u"已与 <device> 配对"_s);
    replace(pairing.pairingRequestSent, u"已向 <device> 发送配对请求"_s);
    replace(pairing.waitingForApproval, u"正在等待用户在 <device> 上批准您的配对请求"_s);
    replace(pairing.pairingDeclined, u"<device>：配对请求被拒绝"_s);
    replace(pairing.awaitingApproval, u"正在等待批准…"_s);
    replace(pairing.approved, u"配对已批准"_s);
    replace(pairing.declined, u"配对被拒绝"_s);
    replace(pairing.noAnswer, u"无应答"_s);
    replace(pairing.pairingNoAnswer, u"<device>：配对请求无应答"_s);
    // Two tokens appear here. <device> comes before the full-width colon, and <code> follows the #
    // sign with no blank, so a code of 5 would read 错误 #5.
    replace(pairing.pairingFailedWithError, u"<device>：配对失败，错误 #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>：配对失败（无效响应）"_s);
    replace(pairing.pairWithQuestion, u"与 <device> 配对？"_s);
    replace(pairing.pairingRequestNote, u"配对请求获批后，您就可以在设备之间复制和粘贴剪贴板数据。"_s);
    replace(pairing.sendPairingRequest, u"发送配对请求"_s);

    replace(pairingRequest.decline, u"拒绝"_s);
    replace(pairingRequest.approve, u"批准"_s);
    replace(pairingRequest.pairWithThisDevice, u"与此设备配对？"_s);

    replace(transfer.pastedToClipboard, u"<device>：已粘贴到剪贴板"_s);
    replace(transfer.copiedFromClipboard, u"<device>：已复制到剪贴板"_s);
    replace(transfer.devicesNotPaired, u"<device>：设备未配对"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>：正在处理其他请求"_s);
    replace(transfer.noPastePermission, u"<device>：没有粘贴权限"_s);
    replace(transfer.noCopyPermission, u"<device>：没有复制权限"_s);
    replace(transfer.peerClipboardEmpty, u"<device>：剪贴板是空的"_s);
    // This message does not start with the device name, so <device> sits between 粘贴到 and 失败 with a
    // blank on each side, and the full-width colon then introduces <error>.
    replace(transfer.pasteFailed, u"粘贴到 <device> 失败：<error>"_s);
    replace(transfer.copyFailed, u"从 <device> 复制失败：<error>"_s);

    replace(transferCancel.copyCanceled, u"<device>：复制已取消"_s);
    replace(transferCancel.cancelCopyQuestion, u"取消复制？"_s);
    replace(transferCancel.cancelPasteQuestion, u"取消粘贴？"_s);
    replace(transferCancel.pasteCanceled, u"<device>：粘贴已取消"_s);

    replace(history.historyPlaceholder, u"剪贴板历史记录将显示在这里"_s);
    // The two counts stay separate tokens. With 2 selected out of 10, the text reads 已选择 2 个，共 10
    // 个.
    replace(history.selectedCount, u"已选择 <selected> 个，共 <total> 个"_s);
    // The .other form puts the count in full-width brackets before the verb, while .one carries no
    // number at all. Under a CLDR resolver a single deletion also takes .other and reads （1）已永久删除.
    replace(history.deletedPermanently, PluralForms{.one = u"已永久删除"_s, .other = u"（<n>）已永久删除"_s});
    replace(history.clearHistoryForQuestion, u"清除 <name> 的历史记录？"_s);
    replace(history.clearHistoryQuestion, u"清除历史记录？"_s);
    replace(history.historyCleared, u"历史记录已清除"_s);
    replace(history.historyClearedFor, u"已清除 <name> 的历史记录"_s);
    replace(history.shareUnavailable, u"无法打开文件夹来显示该文件"_s);
    replace(history.deleteSelectedQuestion, u"删除所选项目？"_s);

    replace(settings.application, u"应用"_s);
    replace(settings.network, u"网络"_s);
    replace(settings.advanced, u"高级"_s);
    replace(settings.colorsAndUi, u"颜色和界面"_s);
    replace(settings.language, u"语言"_s);
    replace(settings.theme, u"主题"_s);
    replace(settings.primaryColor, u"主色调"_s);
    replace(settings.navigationBar, u"导航栏"_s);
    replace(settings.saveToHistory, u"保存到历史记录"_s);
    replace(settings.numberOfSavedItems, u"保存的条目数"_s);
    replace(settings.clearNow, u"立即清除"_s);
    replace(settings.preserveTextFormatting, u"保持文本格式"_s);
    replace(settings.keepRunningInBackground, u"在后台保持运行"_s);
    replace(settings.autostartOnSystemStartup, u"开机时自动启动"_s);
    replace(settings.hideUnpairedDevices, u"隐藏未配对的设备"_s);
    replace(settings.blockPairingRequests, u"阻止配对请求"_s);
    replace(settings.serverRestarted, u"服务器已重启"_s);
    replace(settings.updateFirewallRulesLabel, u"更新防火墙规则"_s);

    replace(settings.themes.themeDark, u"深色"_s);
    replace(settings.themes.themeLight, u"浅色"_s);
    replace(settings.themes.system, u"跟随系统"_s);
    replace(settings.themes.custom, u"自定义"_s);
    replace(settings.themes.colorDynamic, u"动态"_s);

    replace(settings.discovery.portAndDiscovery, u"端口和发现"_s);
    replace(settings.discovery.port, u"端口"_s);
    replace(settings.discovery.portHelp,
            u"此端口用于通过 TCP 接收传入的请求。局域网中所有 Quillbay 实例的端口必须相同。通信采用端到端加密。"_s);
    replace(settings.discovery.portHint, u"#端口（例如 49282）"_s);
    replace(settings.discovery.multicastDiscovery, u"组播发现"_s);
    // The two literals are joined with nothing between them, so the blank at the end of the first
    // piece is the only thing separating TCP from 相同. Dropping that blank would glue the Latin
    // word to the Chinese text that follows.
    replace(settings.discovery.multicastGroupHelp,
            u"此组播组用于通过 UDP 发现设备和发布通告。可以在冒号后指定组播端口；如未指定，则使用与 TCP "
            u"相同的端口。"_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:端口]（例如 224.0.0.192）"_s);
    replace(settings.discovery.networkScan, u"网络扫描"_s);
    replace(settings.discovery.invalidIpRange, u"IP 范围无效"_s);
    replace(settings.discovery.invalidMulticastGroup, u"组播组无效"_s);
    // As in the multicast help, the trailing blank after 扫描 in the first literal is the separator
    // before the Latin range X.X.X.0-255 in the second literal.
    replace(settings.discovery.ipRangeHelp,
            u"如果您的设备总是获得某一特定范围内的 IP 地址，指定该范围可以大大缩短扫描时间。如果留空，将扫描 "
            u"X.X.X.0-255 的地址。"_s);
    replace(settings.discovery.ipRangeHint, u"IP 范围（例如 192.168.0.1-99）"_s);

    replace(settings.translation.languageName, u"简体中文"_s);
    replace(settings.translation.translatedByMachine, u"由 GPT-4 翻译！"_s);
    replace(settings.translation.improveTranslationHint, u"如果您能改进此翻译，请前往“设置 ⇾ 语言”修订语言文件。"_s);
    replace(settings.translation.editTranslation, u"编辑翻译"_s);
    replace(settings.translation.translationChecked, u""_s);

    // The warning is laid out with \n: a heading line, three lines that each start with "- ", and
    // then an empty line from \n\n before the closing sentence in the second literal.
    replace(settings.reset.resetWarning,
            u"警告：\n- 剪贴板历史记录将被清除\n- 所有已配对的设备将被移除\n- 设置将恢复为默认值\n\n"
            u"重启应用后生效！"_s);
    replace(settings.reset.resetSettingsQuestion, u"重置设置？"_s);
    replace(settings.reset.damagedSettingsMoved, u"无法读取设置，已将其移至 <name>。此设备将使用新设置启动：请重新配对你的设备。"_s);

    replace(networkLog.networkLogAndInfoTitle, u"网络日志和信息"_s);
    replace(networkLog.copyLog, u"复制日志"_s);
    replace(networkLog.clearLog, u"清除日志"_s);

    replace(infoPage.systemInfo, u"系统信息"_s);
    replace(infoPage.displays, u"显示器"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"操作系统"_s);
    replace(infoPage.commandLine, u"命令行"_s);
    replace(infoPage.copyInfo, u"复制信息"_s);

    replace(helpPage.help, u"帮助"_s);
    // The help text is one string built from adjacent literals. Each numbered heading is wrapped
    // in ** and ends with \n, and each item starts with \t- and ends with \n. Where one item is
    // split over two literals, as at 选择/图片 and 快速/恢复, there is no \n at the split, so the pieces
    // join straight into one sentence.
    replace(helpPage.helpText,
            u"1. **安装**：\n"
            u"\t- 要开始使用 Quillbay，请将其安装在连接到同一局域网或 Wi-Fi 的两台或更多设备上。\n"
            u"\t- 支持多种设备：Windows 电脑、Mac、iPhone、iPad、安卓手机和平板电脑。\n"
            u"2. **配对设备**：\n"
            u"\t- 在“剪贴板”标签页中，未配对的设备标有星号（*）。点按设备即可发送配对请求。\n"
            u"\t- 在另一台设备上批准请求后，您就可以轻松地在设备之间复制和粘贴剪贴板数据。\n"
            u"\t- 在“设备”标签页中管理已配对的设备——根据需要调整顺序、编辑或删除。\n"
            u"\t- 请务必只与您拥有并信任的设备配对！\n"
            u"3. **复制和粘贴**：\n"
            u"\t- 您设备剪贴板中的内容显示在“剪贴板”标签页的顶部。\n"
            u"\t- 您可以编辑剪贴板中当前的文本或图片。在移动设备上，还可以直接粘贴内置相机拍摄的照片，或从图库中选择"
            u"图片。\n"
            u"\t- 要将剪贴板内容发送到远程设备，请点按该设备的“粘贴”按钮。\n"
            u"\t- 要复制远程设备剪贴板中的内容，请使用“复制”按钮。\n"
            u"\t- 传输大文件时，“复制”或“粘贴”按钮上会显示带有完成百分比的进度指示器。再次点击该按钮即可取消传输。\n"
            u"\t- 如果启用了“保存到历史记录”选项，您的复制和粘贴操作将显示在“历史记录”标签页中，方便您在需要时快速"
            u"恢复剪贴板数据。\n"
            u"4. **隐私和安全**：\n"
            u"\t- 文本、图片、文件和命令通过局域网或 Wi-Fi 在您的设备之间安全传输，并使用行业标准加密。\n"
            u"\t- 数据只存储在您的设备上——绝不会上传到外部服务器或数据库。"_s);

    replace(aboutPage.about, u"关于"_s);
    // <version> follows a full-width colon with no blank, so version 2.1 would read 版本：2.1.
    replace(aboutPage.version, u"版本：<version>"_s);
    replace(aboutPage.appDescription, u"Quillbay 让您轻松地在多台设备之间复制和粘贴文本、图片和文件。"_s);
    replace(aboutPage.supportedPlatforms, u"支持的平台：安卓、iOS、Mac 和 Windows。"_s);
    replace(aboutPage.appStoreNote, u"您可以在 App Store 下载适用于 Mac、iPhone 和 iPad 的应用！"_s);
    replace(aboutPage.visitWebsite, u"访问网站"_s);

    replace(legal.privacyPolicy, u"隐私政策"_s);
    replace(legal.termsOfUse, u"使用条款"_s);
    replace(legal.licenses, u"许可证"_s);
    replace(legal.permissions, u"权限："_s);

    replace(serverError.serverFailure, u"服务器故障"_s);
    replace(serverError.serverFailureHint, u"其他设备将无法连接。点击“重启服务器”即可修复。"_s);
    replace(serverError.restartServerLabel, u"重启服务器"_s);
    // <port> has a blank on each side, so with port 49282 the message starts 端口 49282 已被. The
    // closing advice is a second sentence ended by a full-width full stop.
    replace(serverError.portTaken, u"端口 <port> 已被其他程序占用，其他设备无法连接。请选择其他端口。"_s);

    replace(crop.cropSquare, u"正方形"_s);
    replace(crop.cropOriginal, u"原始比例"_s);
    replace(crop.cropFree, u"自由"_s);
    replace(crop.reset, u"重置"_s);

    replace(imageTransform.flipVertically, u"垂直翻转"_s);
    replace(imageTransform.flipHorizontally, u"水平翻转"_s);

    replace(tray.showApp, u"显示 Quillbay"_s);
    replace(tray.quit, u"退出"_s);
  }
};

}  // namespace

// Returns the catalog through a TextCatalog pointer, so the caller owns it and sees only the base
// interface. The resolver is moved straight into the constructor, and this is the only place in
// the file where a TextCatalogZhHans is created.
std::unique_ptr<TextCatalog> makeTextCatalogZhHans(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogZhHans>(std::move(cardinalResolver));
}

}  // namespace qb
