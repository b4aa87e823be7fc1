// Japanese. Texts not replaced here stay English.
//
// Glossary: clipboard クリップボード, copy コピー, paste ペースト, pair ペアリング,
// device デバイス, history 履歴, settings 設定, pairing request ペアリング要求.
// Polite style (です・ます) in sentences, nouns on buttons; full-width "？" and "！" in sentences.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// Holds the Japanese texts as a final LanguageCatalog subclass that does all of its work in the
// constructor. It sits in an unnamed namespace, so code outside this translation unit reaches it
// only through makeTextCatalogJa below.
class TextCatalogJa final : public LanguageCatalog {
 public:
  // Tags the base with AppLocale::ja and hands it the optional cardinal resolver by move, even
  // when the optional is empty. Each replace call below then overwrites a different field, so the
  // order of the calls does not change the result.
  explicit TextCatalogJa(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ja, std::move(cardinalResolver)) {
    // The u"..."_s literals come from Qt::StringLiterals and build QString values directly from
    // UTF-16 text, so the kana and kanji need no runtime conversion from another encoding.
    replace(general.history, u"履歴"_s);
    replace(general.options, u"オプション"_s);
    replace(general.clipboard, u"クリップボード"_s);
    replace(general.all, u"すべて"_s);
    replace(general.settings, u"設定"_s);
    replace(general.error, u"エラー"_s);
    replace(general.empty, u"空"_s);
    replace(general.devices, u"デバイス"_s);
    replace(general.menu, u"メニュー"_s);

    replace(actions.delete_, u"削除"_s);
    replace(actions.selectAll, u"すべて選択"_s);
    replace(actions.share, u"共有"_s);
    replace(actions.add, u"追加"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"クリア"_s);
    replace(actions.refresh, u"更新"_s);
    replace(actions.filter, u"フィルター"_s);
    replace(actions.cancel, u"キャンセル"_s);
    replace(actions.submit, u"送信"_s);
    replace(actions.close, u"閉じる"_s);
    replace(actions.done, u"完了"_s);
    replace(actions.paste, u"ペースト"_s);
    replace(actions.copy, u"コピー"_s);

    replace(dialogs.actionCannotBeUndone, u"この操作は元に戻せません。"_s);
    // Angle-bracket tokens such as <name> keep their ASCII form inside the Japanese text and sit
    // wherever Japanese word order needs them. Here the name comes before the object particle を,
    // not after the verb as in an English sentence.
    replace(dialogs.deleteQuestion, u"<name>を削除しますか？"_s);

    replace(clipboardTab.emptyClipboard, u"クリップボードを空にする"_s);
    replace(clipboardTab.filesNotSupported, u"ファイルのコピー/ペーストにはまだ対応していません"_s);
    // PluralForms fills only the one and other slots through designated initializers; the one text
    // spells out 1 while other carries the <n> token. CLDR cardinal rules give Japanese only the
    // other category, so which slot a given count reaches depends on the resolver handed to the
    // base class.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 個のファイル (未対応)"_s, .other = u"<n> 個のファイル (未対応)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"クリップボードは空です"_s);
    replace(clipboardTab.image, u"画像"_s);
    replace(clipboardTab.text, u"テキスト"_s);
    replace(clipboardTab.showLess, u"表示を減らす"_s);
    replace(clipboardTab.showMore, u"さらに表示"_s);
    replace(clipboardTab.copiedNotice, u"クリップボードにコピーしました"_s);
    replace(clipboardTab.clipboardCleared, u"クリップボードをクリアしました"_s);
    replace(clipboardTab.showSecret, u"表示"_s);
    replace(clipboardTab.hideSecret, u"非表示"_s);

    replace(clipboardEdit.addUrl, u"URL を追加"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"コピーするテキストまたは URL を入力"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"テキストまたは URL を入力/編集"_s);
    replace(clipboardEdit.clipboardOptions, u"クリップボードのオプション"_s);
    replace(clipboardEdit.copyToClipboard, u"クリップボードにコピー"_s);

    replace(imagePick.selectImageFromGallery, u"ギャラリーから画像を選択"_s);
    replace(imagePick.photo, u"写真"_s);
    replace(imagePick.takePhoto, u"内蔵カメラで写真を撮影"_s);

    // Device messages put <device> first and attach the particle directly with no space, as with は
    // here and に or と in the pairing texts further down.
    replace(deviceList.deviceOffline, u"<device>はオフラインです"_s);
    replace(deviceList.needHelp, u"お困りですか？"_s);
    replace(deviceList.startUsingApp, u"Quillbay を使い始めましょう！"_s);
    // The embedded \n forces a line break inside the message. It splits the instruction to start
    // the app on another device from the instruction to click the + button.
    replace(deviceList.runAppOnAnotherDevice, u"別のデバイスでアプリを起動し、\n「+」ボタンをクリックしてください"_s);
    // The compiler joins adjacent u"..."_s pieces into one string. The break falls mid-sentence
    // after a Japanese comma, and no space is added at the join because Japanese text runs on
    // without one.
    replace(deviceList.deviceNotListedHint,
            u"デバイスが一覧に表示されない場合は、同じローカル ネットワークまたは Wi-Fi に接続されていること、"
            u"アプリが起動していること、ファイアウォールが正しく設定されていることを確認してください。"_s);
    replace(deviceList.failedToConnect, u"接続できませんでした"_s);

    replace(deviceEdit.deviceName, u"デバイス名"_s);
    // The whole QStringList is replaced in one call. It holds seven entries: the five platform
    // names stay in Latin script, and only the unknown and this-device entries are translated.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"不明"_s, u"このデバイス"_s});
    replace(deviceEdit.editName, u"名前を編集"_s);
    replace(deviceEdit.hideFromList, u"一覧から隠す"_s);

    // The IP[:port] syntax and the numeric example stay as written, because they show what the
    // user actually types. Only the word for port is translated.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:ポート] (例: 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"ポートは省略できます。既定値は <port> です。"_s);
    replace(addDeviceDialog.lookupIpAddress, u"IP アドレスを検索"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"未ペアリングのデバイスはありません"_s);
    replace(addDeviceDialog.addDevice, u"デバイスを追加"_s);

    // The pairing messages put <device> at the front and end with the verb, so the same token can
    // open sentences of quite different length.
    replace(pairing.pairedWith, u"<device>とペアリングしました"_s);
    replace(pairing.pairingRequestSent, u"<device>にペアリング要求を送信しました"_s);
    replace(pairing.waitingForApproval, u"<device>でペアリング要求が承認されるのを待っています"_s);
    replace(pairing.pairingDeclined, u"<device>: ペアリング要求が拒否されました"_s);
    replace(pairing.awaitingApproval, u"承認を待っています…"_s);
    replace(pairing.approved, u"ペアリングが承認されました"_s);
    replace(pairing.declined, u"ペアリングが拒否されました"_s);
    replace(pairing.noAnswer, u"応答なし"_s);
    replace(pairing.pairingNoAnswer, u"<device>: ペアリング要求に応答がありません"_s);
    // Carries two tokens, <device> and <code>. The # before <code> stays in the text, so the error
    // code reads as a numbered label.
    replace(pairing.pairingFailedWithError, u"<device>: ペアリングに失敗しました (エラー #<code>)"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: ペアリングに失敗しました (無効な応答)"_s);
    replace(pairing.pairWithQuestion, u"<device>とペアリングしますか？"_s);
    replace(pairing.pairingRequestNote,
            u"ペアリング要求が承認されると、デバイス間でクリップボードのデータをコピー/ペーストできるようになります。"_s);
    replace(pairing.sendPairingRequest, u"ペアリング要求を送信"_s);

    replace(pairingRequest.decline, u"拒否"_s);
    replace(pairingRequest.approve, u"承認"_s);
    replace(pairingRequest.pairWithThisDevice, u"このデバイスとペアリングしますか？"_s);

    replace(transfer.pastedToClipboard, u"<device>: クリップボードにペーストしました"_s);
    replace(transfer.copiedFromClipboard, u"<device>: クリップボードからコピーしました"_s);
    replace(transfer.devicesNotPaired, u"<device>: ペアリングされていないデバイスです"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: 別の要求を処理中です"_s);
    replace(transfer.noPastePermission, u"<device>: ペーストの権限がありません"_s);
    replace(transfer.noCopyPermission, u"<device>: コピーの権限がありません"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: クリップボードは空です"_s);
    replace(transfer.pasteFailed, u"<device>へのペーストに失敗しました: <error>"_s);
    replace(transfer.copyFailed, u"<device>からのコピーに失敗しました: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: コピーをキャンセルしました"_s);
    replace(transferCancel.cancelCopyQuestion, u"コピーをキャンセルしますか？"_s);
    replace(transferCancel.cancelPasteQuestion, u"ペーストをキャンセルしますか？"_s);
    replace(transferCancel.pasteCanceled, u"<device>: ペーストをキャンセルしました"_s);

    replace(history.historyPlaceholder, u"クリップボードの履歴がここに表示されます"_s);
    // Two counters share this string, <selected> first and <total> second, separated by a slash
    // and followed by the counter word 件.
    replace(history.selectedCount, u"<selected> / <total> 件を選択中"_s);
    // The one form has no <n> token, so a count that selects it shows no number. The other form
    // puts the count before 件.
    replace(history.deletedPermanently,
            PluralForms{.one = u"完全に削除しました"_s, .other = u"<n> 件を完全に削除しました"_s});
    replace(history.clearHistoryForQuestion, u"<name>の履歴をクリアしますか？"_s);
    replace(history.clearHistoryQuestion, u"履歴をクリアしますか？"_s);
    replace(history.historyCleared, u"履歴をクリアしました"_s);
    replace(history.historyClearedFor, u"<name>の履歴をクリアしました"_s);
    replace(history.shareUnavailable, u"ファイルを表示するフォルダーを開けませんでした"_s);
    replace(history.deleteSelectedQuestion, u"選択した項目を削除しますか？"_s);

    replace(settings.application, u"アプリケーション"_s);
    replace(settings.network, u"ネットワーク"_s);
    replace(settings.advanced, u"詳細設定"_s);
    replace(settings.colorsAndUi, u"色と UI"_s);
    replace(settings.language, u"言語"_s);
    replace(settings.theme, u"テーマ"_s);
    replace(settings.primaryColor, u"メイン カラー"_s);
    replace(settings.navigationBar, u"ナビゲーション バー"_s);
    replace(settings.saveToHistory, u"履歴に保存"_s);
    replace(settings.numberOfSavedItems, u"保存する項目数"_s);
    replace(settings.clearNow, u"今すぐクリア"_s);
    replace(settings.preserveTextFormatting, u"テキストの書式を保持"_s);
    replace(settings.keepRunningInBackground, u"バックグラウンドで実行を続ける"_s);
    replace(settings.autostartOnSystemStartup, u"システムの起動時に自動的に開始"_s);
    replace(settings.hideUnpairedDevices, u"未ペアリングのデバイスを隠す"_s);
    replace(settings.blockPairingRequests, u"ペアリング要求をブロック"_s);
    replace(settings.serverRestarted, u"サーバーを再起動しました"_s);
    replace(settings.updateFirewallRulesLabel, u"ファイアウォール規則を更新"_s);

    replace(settings.themes.themeDark, u"ダーク"_s);
    replace(settings.themes.themeLight, u"ライト"_s);
    replace(settings.themes.systemDefault, u"システムの既定"_s);
    replace(settings.themes.system, u"システム"_s);
    replace(settings.themes.custom, u"カスタム"_s);
    replace(settings.themes.colorDynamic, u"ダイナミック"_s);

    replace(settings.discovery.portAndDiscovery, u"ポートと検出"_s);
    replace(settings.discovery.port, u"ポート"_s);
    replace(settings.discovery.portHelp,
            u"このポートは TCP で受信する要求に使われます。ローカル ネットワーク上のすべての Quillbay "
            u"で同じ値にする必要があります。通信はエンドツーエンドで暗号化されます。"_s);
    // The leading # and the example number are kept literally as part of the hint text.
    replace(settings.discovery.portHint, u"#ポート (例: 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"マルチキャスト検出"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"このマルチキャスト グループは、UDP によるデバイスの検出と通知に使われます。マルチキャストのポートは"
            u"コロンの後に指定できます。指定しない場合は TCP と同じ値が使われます。"_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:ポート] (例: 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"ネットワーク スキャン"_s);
    replace(settings.discovery.invalidIpRange, u"IP 範囲が無効です"_s);
    replace(settings.discovery.invalidMulticastGroup, u"無効なマルチキャストグループです"_s);
    // The X.X.X.0-255 range in this help text is written out literally; it is not a token, so it
    // is never filled in.
    replace(settings.discovery.ipRangeHelp,
            u"デバイスの IP アドレスが常に特定の範囲で割り当てられる場合は、その範囲を指定するとスキャン時間を"
            u"大幅に短縮できます。空欄の場合は X.X.X.0-255 のアドレスがスキャンされます。"_s);
    replace(settings.discovery.ipRangeHint, u"IP 範囲 (例: 192.168.0.1-99)"_s);

    // Names the language in its own script rather than in English.
    replace(settings.translation.languageName, u"日本語"_s);
    replace(settings.translation.translatedByMachine, u"GPT-4 による翻訳です！"_s);
    // The bracketed [設定] ⇾ [言語] path repeats the labels given to general.settings and
    // settings.language. If either label changes, this path should be changed with it.
    replace(settings.translation.improveTranslationHint,
            u"この翻訳を改善できる場合は、[設定] ⇾ [言語] から言語ファイルを修正してください。"_s);
    replace(settings.translation.editTranslation, u"翻訳を編集"_s);
    // QString() sets this field to an empty string, so the English text is replaced by nothing
    // rather than staying in place.
    replace(settings.translation.translationChecked, QString());

    // \n splits the warning into lines. Each of the three items starts with "- ", and a blank line
    // (\n\n) separates them from the restart instruction.
    replace(settings.reset.resetWarning,
            u"警告:\n- クリップボードの履歴が消去されます\n- ペアリングしたすべてのデバイスが削除されます\n"
            u"- 設定が既定値に戻ります\n\n変更を反映するにはアプリを再起動してください！"_s);
    replace(settings.reset.resetSettingsQuestion, u"設定をリセットしますか？"_s);
    // One long literal on a single line. <name> is followed directly by the particle に, so the
    // inserted name needs no further inflection.
    replace(settings.reset.damagedSettingsMoved, u"設定を読み込めなかったため、<name> に移動しました。このデバイスは新しい設定で起動します。デバイスをもう一度ペアリングしてください。"_s);

    replace(networkLog.networkLogAndInfoTitle, u"ネットワーク ログと情報"_s);

    replace(infoPage.systemInfo, u"システム情報"_s);
    replace(infoPage.displays, u"ディスプレイ"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"OS"_s);
    replace(infoPage.commandLine, u"コマンド ライン"_s);

    replace(helpPage.help, u"ヘルプ"_s);
    // The help body is one string built from many adjacent literals. Section titles are wrapped in
    // ** and each item starts with a tab and "- ". The bracketed tab and button names ([クリップボード],
    // [デバイス], [履歴], [コピー], [ペースト]) and the quoted 「履歴に保存」 repeat labels set earlier in this
    // constructor, so a change to those labels should also be made here.
    replace(helpPage.helpText,
            u"1. **インストール**:\n"
            u"\t- Quillbay を使い始めるには、同じローカル ネットワークまたは Wi-Fi に接続された 2 台以上のデバイスに"
            u"インストールします。\n"
            u"\t- Windows PC、Mac、iPhone、iPad、Android のスマートフォンやタブレットなど、さまざまなデバイスに"
            u"対応しています。\n"
            u"2. **デバイスのペアリング**:\n"
            u"\t- [クリップボード] タブでは、ペアリングされていないデバイスにアスタリスク (*) が付きます。デバイスを"
            u"タップするとペアリング要求が送信されます。\n"
            u"\t- 相手のデバイスで要求が承認されると、デバイス間でクリップボードのデータを簡単にコピー/ペーストできます。\n"
            u"\t- ペアリングしたデバイスは [デバイス] タブで管理でき、必要に応じて並べ替え、編集、削除ができます。\n"
            u"\t- ペアリングするのは、自分が所有し信頼できるデバイスだけにしてください！\n"
            u"3. **コピーとペースト**:\n"
            u"\t- デバイスのクリップボードの内容は、[クリップボード] タブの上部に表示されます。\n"
            u"\t- クリップボード内のテキストや画像は編集できます。モバイル デバイスでは、内蔵カメラから写真を直接"
            u"ペーストしたり、ギャラリーから画像を選択したりすることもできます。\n"
            u"\t- クリップボードの内容をリモート デバイスに送るには、そのデバイスの [ペースト] ボタンをタップします。\n"
            u"\t- リモート デバイスのクリップボードの内容をコピーするには、[コピー] ボタンを使います。\n"
            u"\t- 大きなファイルを転送している間は、[コピー] または [ペースト] ボタンに進行状況がパーセントで表示"
            u"されます。転送をキャンセルするには、もう一度ボタンをクリックします。\n"
            u"\t- 「履歴に保存」オプションがオンの場合、コピーとペーストの操作が [履歴] タブに表示されます。"
            u"必要なときにクリップボードのデータをすばやく復元できます。\n"
            u"4. **プライバシーとセキュリティ**:\n"
            u"\t- テキスト、画像、ファイル、コマンドは、業界標準の暗号化によってローカル ネットワークまたは Wi-Fi "
            u"経由でデバイス間を安全に転送されます。\n"
            u"\t- データは自分のデバイスにのみ保存され、外部のサーバーやデータベースにアップロードされることは"
            u"ありません。"_s);

    replace(aboutPage.about, u"バージョン情報"_s);
    // <version> is the only token; only the label and the colon before it are translated.
    replace(aboutPage.version, u"バージョン: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay を使うと、テキスト、画像、ファイルを複数のデバイス間で簡単にコピー/ペーストできます。"_s);
    replace(aboutPage.supportedPlatforms, u"対応プラットフォーム: Android、iOS、Mac、Windows"_s);
    replace(aboutPage.appStoreNote, u"Mac、iPhone、iPad 用のアプリを App Store からダウンロードできます！"_s);
    replace(aboutPage.visitWebsite, u"Web サイトを開く"_s);

    replace(legal.privacyPolicy, u"プライバシー ポリシー"_s);
    replace(legal.termsOfUse, u"利用規約"_s);
    replace(legal.licenses, u"ライセンス"_s);
    replace(legal.permissions, u"権限:"_s);

    replace(serverError.serverFailure, u"サーバー障害"_s);
    // The quoted 「サーバーを再起動」 repeats the restartServerLabel text set on the next line, so the hint
    // names the button the user actually sees.
    replace(serverError.serverFailureHint,
            u"他のデバイスから接続できません。「サーバーを再起動」をクリックして修復してください。"_s);
    replace(serverError.restartServerLabel, u"サーバーを再起動"_s);
    // <port> sits mid-sentence, followed by は. A number needs no particle change, so the sentence
    // reads correctly for any port value.
    replace(serverError.portTaken, u"ポート <port> は別のプログラムが使用しているため、他のデバイスから接続できません。別のポートを選んでください。"_s);

    replace(crop.cropSquare, u"正方形"_s);
    replace(crop.cropOriginal, u"オリジナル"_s);
    replace(crop.cropFree, u"自由"_s);
    replace(crop.reset, u"リセット"_s);

    replace(imageTransform.flipVertically, u"上下反転"_s);
    replace(imageTransform.flipHorizontally, u"左右反転"_s);

    replace(tray.showApp, u"Quillbay を表示"_s);
    replace(tray.quit, u"終了"_s);
  }
};

}  // namespace

// Builds a TextCatalogJa on the heap, moving the resolver into it, and returns it as a
// std::unique_ptr<TextCatalog>. The caller owns the catalog and reaches it only through the
// TextCatalog interface.
std::unique_ptr<TextCatalog> makeTextCatalogJa(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogJa>(std::move(cardinalResolver));
}

}  // namespace qb
