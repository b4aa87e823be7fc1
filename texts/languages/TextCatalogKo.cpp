// Korean. Texts not replaced here stay English.
//
// Glossary: clipboard 클립보드; copy 복사; paste 붙여넣기; pair 페어링; device 장치; history 기록;
// settings 설정. Labels and buttons are nouns, messages and questions use the formal 합니다 style.

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// Holds the Korean texts as a final LanguageCatalog subclass whose constructor does all the work.
// Its unnamed namespace hides it from other translation units, so makeTextCatalogKo below is the
// only way to create one.
class TextCatalogKo final : public LanguageCatalog {
 public:
  // Passes AppLocale::ko and the moved, possibly empty resolver to the base, then overwrites one
  // field per replace call. Since each call targets its own field, reordering the calls leaves the
  // catalog unchanged.
  explicit TextCatalogKo(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ko, std::move(cardinalResolver)) {
    replace(general.history, u"기록"_s);
    replace(general.options, u"옵션"_s);
    replace(general.clipboard, u"클립보드"_s);
    replace(general.all, u"전체"_s);
    replace(general.settings, u"설정"_s);
    replace(general.error, u"오류"_s);
    replace(general.empty, u"비어 있음"_s);
    replace(general.devices, u"장치"_s);
    replace(general.menu, u"메뉴"_s);

    replace(actions.delete_, u"삭제"_s);
    replace(actions.selectAll, u"모두 선택"_s);
    replace(actions.share, u"공유"_s);
    replace(actions.add, u"추가"_s);
    replace(actions.ok, u"확인"_s);
    replace(actions.clear, u"지우기"_s);
    replace(actions.refresh, u"새로 고침"_s);
    replace(actions.filter, u"필터"_s);
    replace(actions.cancel, u"취소"_s);
    replace(actions.submit, u"제출"_s);
    replace(actions.close, u"닫기"_s);
    replace(actions.done, u"완료"_s);
    replace(actions.paste, u"붙여넣기"_s);
    replace(actions.copy, u"복사"_s);

    replace(dialogs.actionCannotBeUndone, u"이 작업은 되돌릴 수 없습니다."_s);
    // 을(를) gives both forms of the object particle, because which one fits depends on the final
    // sound of the name, and that is unknown until the name is filled in.
    replace(dialogs.deleteQuestion, u"<name>을(를) 삭제하시겠습니까?"_s);

    replace(clipboardTab.emptyClipboard, u"빈 클립보드"_s);
    replace(clipboardTab.filesNotSupported, u"파일 복사/붙여넣기는 아직 지원되지 않습니다"_s);
    // Only the one and other slots are filled; the one text spells out 1 and other uses <n>. CLDR
    // gives Korean cardinals just the other category, so the resolver passed to the base decides
    // which of the two a count reaches.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"파일 1개(아직 지원되지 않음)"_s, .other = u"파일 <n>개(아직 지원되지 않음)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"클립보드가 비어 있습니다"_s);
    replace(clipboardTab.image, u"이미지"_s);
    replace(clipboardTab.text, u"텍스트"_s);
    replace(clipboardTab.showLess, u"간단히 보기"_s);
    replace(clipboardTab.showMore, u"더 보기"_s);
    replace(clipboardTab.copiedNotice, u"클립보드에 복사됨"_s);
    replace(clipboardTab.clipboardCleared, u"클립보드를 지웠습니다"_s);
    replace(clipboardTab.showSecret, u"표시"_s);
    replace(clipboardTab.hideSecret, u"숨기기"_s);

    replace(clipboardEdit.addUrl, u"URL 추가"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"복사할 텍스트 또는 URL 입력"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"텍스트 또는 URL 입력/편집"_s);
    replace(clipboardEdit.clipboardOptions, u"클립보드 옵션"_s);
    replace(clipboardEdit.copyToClipboard, u"클립보드에 복사"_s);

    replace(imagePick.selectImageFromGallery, u"갤러리에서 이미지 선택"_s);
    replace(imagePick.photo, u"사진"_s);
    replace(imagePick.takePhoto, u"내장 카메라로 사진 촬영"_s);

    // Korean messages lead with <device> and attach particles such as 에, 와 or 에서 right after the
    // token, so the name always comes first whatever the sentence length.
    replace(deviceList.deviceOffline, u"<device> 오프라인"_s);
    replace(deviceList.needHelp, u"도움이 필요하십니까?"_s);
    replace(deviceList.startUsingApp, u"Quillbay를 시작하세요!"_s);
    // \n breaks the message into two lines, and the + is wrapped in escaped \" quotes so the quote
    // marks stay inside the C++ literal.
    replace(deviceList.runAppOnAnotherDevice, u"다른 장치에서 앱을 실행하고\n\"+\" 버튼을 클릭하세요"_s);
    // Adjacent literals are joined at compile time. The first piece ends with a space because the
    // break falls between two Korean words, and without it the joined text would run them
    // together.
    replace(deviceList.deviceNotListedHint,
            u"장치가 목록에 없으면 같은 로컬 네트워크 또는 Wi-Fi에 연결되어 있는지, 앱이 실행 중인지, 방화벽이 "
            u"올바르게 구성되어 있는지 확인하세요."_s);
    replace(deviceList.failedToConnect, u"연결하지 못했습니다"_s);

    replace(deviceEdit.deviceName, u"장치 이름"_s);
    // Replaces the whole seven-entry list at once. Only the last, this-device entry is in Korean;
    // the other six stay in Latin script.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"Unknown"_s, u"이 장치"_s});
    replace(deviceEdit.editName, u"이름 편집"_s);
    replace(deviceEdit.hideFromList, u"목록에서 숨기기"_s);

    replace(addDeviceDialog.deviceAddressHint, u"IP[:포트] (예: 192.168.0.1)"_s);
    // <port> is followed by 입니다 with no particle that depends on the number's sound, so any port
    // value reads correctly.
    replace(addDeviceDialog.portOptional, u"포트는 선택 사항이며 기본값은 <port>입니다."_s);
    replace(addDeviceDialog.lookupIpAddress, u"IP 주소 조회"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"페어링되지 않은 장치가 없습니다"_s);
    replace(addDeviceDialog.addDevice, u"장치 추가"_s);

    replace(pairing.pairedWith, u"<device>와 페어링됨"_s);
    replace(pairing.pairingRequestSent, u"<device>에 페어링 요청을 보냈습니다"_s);
    replace(pairing.waitingForApproval, u"<device>에서 사용자가 페어링 요청을 승인하기를 기다리는 중"_s);
    replace(pairing.pairingDeclined, u"<device>: 페어링 요청이 거부되었습니다"_s);
    replace(pairing.awaitingApproval, u"승인 대기 중…"_s);
    replace(pairing.approved, u"페어링 승인됨"_s);
    replace(pairing.declined, u"페어링 거부됨"_s);
    replace(pairing.noAnswer, u"응답 없음"_s);
    replace(pairing.pairingNoAnswer, u"<device>: 페어링 요청에 응답이 없습니다"_s);
    // Holds both <device> and <code>, with # kept before the code. Word order moves the failure
    // verb after the error number.
    replace(pairing.pairingFailedWithError, u"<device>: 오류 #<code>로 페어링 실패"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: 페어링 실패(잘못된 응답)"_s);
    replace(pairing.pairWithQuestion, u"<device>와 페어링하시겠습니까?"_s);
    replace(pairing.pairingRequestNote,
            u"페어링 요청이 승인되면 장치 간에 클립보드 데이터를 복사하고 붙여넣을 수 있습니다."_s);
    replace(pairing.sendPairingRequest, u"페어링 요청 보내기"_s);

    replace(pairingRequest.decline, u"거부"_s);
    replace(pairingRequest.approve, u"승인"_s);
    replace(pairingRequest.pairWithThisDevice, u"이 장치와 페어링하시겠습니까?"_s);

    replace(transfer.pastedToClipboard, u"<device>: 클립보드에 붙여넣음"_s);
    replace(transfer.copiedFromClipboard, u"<device>: 클립보드에 복사됨"_s);
    replace(transfer.devicesNotPaired, u"<device>: 페어링되지 않은 장치"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: 다른 요청을 처리하는 중"_s);
    replace(transfer.noPastePermission, u"<device>: 붙여넣기 권한 없음"_s);
    replace(transfer.noCopyPermission, u"<device>: 복사 권한 없음"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: 클립보드가 비어 있음"_s);
    replace(transfer.pasteFailed, u"<device>에 붙여넣기 실패: <error>"_s);
    replace(transfer.copyFailed, u"<device>에서 복사 실패: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: 복사 취소됨"_s);
    replace(transferCancel.cancelCopyQuestion, u"복사를 취소하시겠습니까?"_s);
    replace(transferCancel.cancelPasteQuestion, u"붙여넣기를 취소하시겠습니까?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: 붙여넣기 취소됨"_s);

    replace(history.historyPlaceholder, u"클립보드 기록이 여기에 표시됩니다"_s);
    // The tokens appear in the reverse of their English-style order: <total> first, then
    // <selected> with the counter 개. For example, 3 selected out of 10 would read 10 중 3개 선택됨 once
    // the tokens are filled.
    replace(history.selectedCount, u"<total> 중 <selected>개 선택됨"_s);
    replace(history.deletedPermanently,
            PluralForms{.one = u"영구적으로 삭제됨"_s, .other = u"(<n>) 영구적으로 삭제됨"_s});
    replace(history.clearHistoryForQuestion, u"<name>의 기록을 지우시겠습니까?"_s);
    replace(history.clearHistoryQuestion, u"기록을 지우시겠습니까?"_s);
    replace(history.historyCleared, u"기록을 지웠습니다"_s);
    replace(history.historyClearedFor, u"<name>의 기록을 지웠습니다"_s);
    replace(history.shareUnavailable, u"파일을 표시할 폴더를 열 수 없습니다"_s);
    replace(history.deleteSelectedQuestion, u"선택한 항목을 삭제하시겠습니까?"_s);

    replace(settings.application, u"애플리케이션"_s);
    replace(settings.network, u"네트워크"_s);
    replace(settings.advanced, u"고급"_s);
    replace(settings.colorsAndUi, u"색상 및 UI"_s);
    replace(settings.language, u"언어"_s);
    replace(settings.theme, u"테마"_s);
    replace(settings.primaryColor, u"기본 색상"_s);
    replace(settings.navigationBar, u"탐색 모음"_s);
    replace(settings.saveToHistory, u"기록에 저장"_s);
    replace(settings.numberOfSavedItems, u"저장할 항목 수"_s);
    replace(settings.clearNow, u"지금 지우기"_s);
    replace(settings.preserveTextFormatting, u"텍스트 형식 보존"_s);
    replace(settings.keepRunningInBackground, u"백그라운드에서 계속 실행"_s);
    replace(settings.autostartOnSystemStartup, u"시스템 시작 시 자동 실행"_s);
    replace(settings.hideUnpairedDevices, u"페어링되지 않은 장치 숨기기"_s);
    replace(settings.blockPairingRequests, u"페어링 요청 차단"_s);
    replace(settings.serverRestarted, u"서버를 다시 시작했습니다"_s);
    replace(settings.updateFirewallRulesLabel, u"방화벽 규칙 업데이트"_s);

    replace(settings.themes.themeDark, u"어둡게"_s);
    replace(settings.themes.themeLight, u"밝게"_s);
    replace(settings.themes.system, u"시스템"_s);
    replace(settings.themes.custom, u"사용자 지정"_s);
    replace(settings.themes.colorDynamic, u"동적"_s);

    replace(settings.discovery.portAndDiscovery, u"포트 및 검색"_s);
    replace(settings.discovery.port, u"포트"_s);
    // Each continuation piece ends with a trailing space at a word boundary, so the joined help
    // text keeps normal Korean spacing.
    replace(settings.discovery.portHelp,
            u"이 포트는 TCP를 통해 들어오는 요청을 받는 데 사용됩니다. 로컬 네트워크의 모든 Quillbay 인스턴스에서 "
            u"같아야 합니다. 트래픽은 종단 간 암호화됩니다."_s);
    replace(settings.discovery.portHint, u"#포트 (예: 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"멀티캐스트 검색"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"이 멀티캐스트 그룹은 UDP를 통한 장치 검색과 알림에 사용됩니다. 멀티캐스트 포트는 콜론 뒤에 지정할 수 "
            u"있습니다. 지정하지 않으면 TCP와 같은 값이 사용됩니다."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:포트] (예: 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"네트워크 검색"_s);
    replace(settings.discovery.invalidIpRange, u"잘못된 IP 범위"_s);
    replace(settings.discovery.invalidMulticastGroup, u"잘못된 멀티캐스트 그룹"_s);
    replace(settings.discovery.ipRangeHelp,
            u"장치가 항상 특정 범위의 IP 주소를 받는다면 이 범위를 지정하여 검색 시간을 크게 줄일 수 있습니다. 비워 "
            u"두면 X.X.X.0-255 주소를 검색합니다."_s);
    replace(settings.discovery.ipRangeHint, u"IP 범위 (예: 192.168.0.1-99)"_s);

    // Names the language in Korean script rather than in English.
    replace(settings.translation.languageName, u"한국어"_s);
    replace(settings.translation.translatedByMachine, u"GPT-4로 번역되었습니다!"_s);
    // 설정 ⇾ 언어 repeats the general.settings and settings.language labels set in this constructor,
    // so the menu path matches what the user sees.
    replace(settings.translation.improveTranslationHint,
            u"이 번역을 개선할 수 있다면 설정 ⇾ 언어로 이동하여 언어 파일을 수정해 주세요."_s);
    replace(settings.translation.editTranslation, u"번역 편집"_s);
    // u""_s stores an empty string, so no English text remains in this field.
    replace(settings.translation.translationChecked, u""_s);

    // \n lines list the three effects, each starting with "- ", and \n\n leaves a blank line
    // before the restart instruction.
    replace(settings.reset.resetWarning,
            u"경고:\n- 클립보드 기록이 지워집니다\n- 페어링된 모든 장치가 제거됩니다\n- 설정이 기본값으로 "
            u"초기화됩니다\n\n적용하려면 앱을 다시 시작하세요!"_s);
    replace(settings.reset.resetSettingsQuestion, u"설정을 초기화하시겠습니까?"_s);
    // (으)로 covers both particle forms for the inserted file name, for the same reason as 을(를)
    // above.
    replace(settings.reset.damagedSettingsMoved, u"설정을 읽을 수 없어 <name>(으)로 옮겼습니다. 이 기기는 새 설정으로 시작합니다. 기기를 다시 페어링하세요."_s);
    replace(settings.reset.resetSettings, u"설정 초기화"_s);

    replace(networkLog.networkLogAndInfoTitle, u"네트워크 로그 및 정보"_s);

    replace(infoPage.systemInfo, u"시스템 정보"_s);
    replace(infoPage.displays, u"디스플레이"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"OS"_s);
    replace(infoPage.commandLine, u"명령줄"_s);
    replace(infoPage.copyInfo, u"정보 복사"_s);

    replace(helpPage.help, u"도움말"_s);
    // The help body is built from adjacent literals. Pieces that break mid-sentence end with a
    // space, and those that end an item end with \n. Section titles use ** and each item starts
    // with a tab and "- ". The tab names 클립보드, 장치 and 기록, the 복사 and 붙여넣기 buttons, and the quoted
    // “기록에 저장” repeat labels set above in this constructor.
    replace(helpPage.helpText,
            u"1. **설치**:\n"
            u"\t- Quillbay를 사용하려면 같은 로컬 네트워크 또는 Wi-Fi에 연결된 두 대 이상의 장치에 설치하세요.\n"
            u"\t- Windows PC, Mac, iPhone, iPad, Android 휴대폰 및 태블릿 등 다양한 장치를 지원합니다.\n"
            u"2. **장치 페어링**:\n"
            u"\t- 클립보드 탭에서 페어링되지 않은 장치는 별표(*)로 표시됩니다. 장치를 탭하면 페어링 요청을 "
            u"보냅니다.\n"
            u"\t- 다른 장치에서 요청이 승인되면 장치 간에 클립보드 데이터를 쉽게 복사하고 붙여넣을 수 있습니다.\n"
            u"\t- 장치 탭에서 페어링된 장치를 관리하세요. 필요에 따라 순서를 바꾸거나 편집하거나 삭제할 수 "
            u"있습니다.\n"
            u"\t- 본인이 소유하고 신뢰하는 장치만 페어링하세요!\n"
            u"3. **복사 및 붙여넣기**:\n"
            u"\t- 장치의 클립보드 내용은 클립보드 탭 상단에 표시됩니다.\n"
            u"\t- 현재 클립보드에 있는 텍스트나 이미지를 편집할 수 있습니다. 모바일 장치에서는 내장 카메라로 찍은 "
            u"사진을 바로 붙여넣거나 갤러리에서 이미지를 선택할 수도 있습니다.\n"
            u"\t- 클립보드 내용을 원격 장치로 보내려면 해당 장치의 붙여넣기 버튼을 탭하세요.\n"
            u"\t- 원격 장치의 클립보드 내용을 복사하려면 복사 버튼을 사용하세요.\n"
            u"\t- 큰 파일을 전송하면 복사 또는 붙여넣기 버튼에 완료율이 표시된 진행률 표시기가 나타납니다. 전송을 "
            u"취소하려면 버튼을 다시 클릭하세요.\n"
            u"\t- “기록에 저장” 옵션을 켜면 복사 및 붙여넣기 작업이 기록 탭에 표시됩니다. 필요할 때 클립보드 "
            u"데이터를 빠르게 복원할 수 있습니다.\n"
            u"4. **개인정보 보호 및 보안**:\n"
            u"\t- 텍스트, 이미지, 파일 및 명령은 업계 표준 암호화를 사용해 로컬 네트워크 또는 Wi-Fi를 통해 장치 "
            u"간에 안전하게 전송됩니다.\n"
            u"\t- 데이터는 사용자의 장치에만 저장되며 외부 서버나 데이터베이스에 업로드되지 않습니다."_s);

    replace(aboutPage.about, u"정보"_s);
    replace(aboutPage.version, u"버전: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay를 사용하면 여러 장치 간에 텍스트, 이미지, 파일을 쉽게 복사하고 붙여넣을 수 있습니다."_s);
    replace(aboutPage.supportedPlatforms, u"지원 플랫폼: Android, iOS, Mac 및 Windows."_s);
    replace(aboutPage.appStoreNote, u"Mac, iPhone 및 iPad용 앱을 App Store에서 다운로드할 수 있습니다!"_s);
    replace(aboutPage.visitWebsite, u"웹사이트 방문"_s);

    replace(legal.privacyPolicy, u"개인정보 처리방침"_s);
    replace(legal.termsOfUse, u"이용 약관"_s);
    replace(legal.licenses, u"라이선스"_s);
    replace(legal.permissions, u"권한:"_s);

    replace(serverError.serverFailure, u"서버 오류"_s);
    replace(serverError.serverFailureHint,
            u"다른 장치에서 연결할 수 없습니다. 문제를 해결하려면 \"서버 다시 시작\"을 클릭하세요."_s);
    replace(serverError.restartServerLabel, u"서버 다시 시작"_s);
    // 을(를) after <port> again covers both particle forms, because the final sound of the number
    // read aloud depends on the value.
    replace(serverError.portTaken, u"포트 <port>을(를) 다른 프로그램에서 사용 중이므로 다른 장치에서 연결할 수 없습니다. 다른 포트를 선택하세요."_s);

    replace(crop.cropSquare, u"정사각형"_s);
    replace(crop.cropOriginal, u"원본"_s);
    replace(crop.cropFree, u"자유"_s);
    replace(crop.reset, u"초기화"_s);

    replace(imageTransform.flipVertically, u"세로로 뒤집기"_s);
    replace(imageTransform.flipHorizontally, u"가로로 뒤집기"_s);

    replace(tray.showApp, u"Quillbay 표시"_s);
    replace(tray.quit, u"종료"_s);
  }
};

}  // namespace

// Creates a TextCatalogKo on the heap with the moved resolver and returns it as
// std::unique_ptr<TextCatalog>. The caller takes ownership and reaches the catalog only through
// that interface.
std::unique_ptr<TextCatalog> makeTextCatalogKo(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogKo>(std::move(cardinalResolver));
}

}  // namespace qb
