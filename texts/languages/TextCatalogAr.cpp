// Arabic. Texts not replaced here stay English.
//
// Glossary: clipboard الحافظة, copy نسخ, paste لصق, pair اقتران, device جهاز, history السجل,
// settings الإعدادات, pairing request طلب الاقتران. Modern Standard Arabic, imperative in the
// singular as in desktop software; "؟" is the question mark. The help text indents its bullets with
// three blanks.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// Holds the Arabic texts of one catalog. Deriving from LanguageCatalog puts the locale ar and the
// given resolver into this catalog's own metadata. Any text the constructor leaves alone keeps its
// English value.
class TextCatalogAr final : public LanguageCatalog {
 public:
  // Every text is set once, while the catalog is built. An empty resolver means plural texts
  // holding language forms fall back to the built-in rule for ar, because PluralText::operator()
  // checks for a resolver before it uses the locale's rule.
  explicit TextCatalogAr(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ar, std::move(cardinalResolver)) {
    // emptyLabel and empty carry different word forms, so each entry keeps its own string rather
    // than sharing one.
    replace(general.emptyLabel, u"فارغ"_s);
    replace(general.history, u"السجل"_s);
    replace(general.options, u"الخيارات"_s);
    replace(general.clipboard, u"الحافظة"_s);
    replace(general.all, u"الكل"_s);
    replace(general.settings, u"الإعدادات"_s);
    replace(general.error, u"خطأ"_s);
    replace(general.empty, u"فارغة"_s);
    replace(general.devices, u"الأجهزة"_s);
    replace(general.menu, u"القائمة"_s);

    // The words for copy and paste match the glossary terms. Later texts about transfers reuse
    // them, so changing one here means changing them there too.
    replace(actions.delete_, u"حذف"_s);
    replace(actions.selectAll, u"تحديد الكل"_s);
    replace(actions.share, u"مشاركة"_s);
    replace(actions.add, u"إضافة"_s);
    replace(actions.ok, u"موافق"_s);
    replace(actions.clear, u"مسح"_s);
    replace(actions.refresh, u"تحديث"_s);
    replace(actions.filter, u"تصفية"_s);
    replace(actions.cancel, u"إلغاء"_s);
    replace(actions.submit, u"إرسال"_s);
    replace(actions.close, u"إغلاق"_s);
    replace(actions.done, u"تم"_s);
    replace(actions.paste, u"لصق"_s);
    replace(actions.copy, u"نسخ"_s);

    replace(dialogs.actionCannotBeUndone, u"لا يمكن التراجع عن هذا الإجراء."_s);
    // The place "<name>" must be spelled exactly as in the English pattern. fill substitutes only
    // the listed names, so a renamed place would appear literally in the output.
    replace(dialogs.deleteQuestion, u"حذف <name>؟"_s);

    replace(clipboardTab.emptyClipboard, u"إفراغ الحافظة"_s);
    replace(clipboardTab.filesNotSupported, u"نسخ الملفات ولصقها غير مدعوم بعد"_s);
    // All six categories are given, so pluralFormText never needs its fallback to other here. The
    // zero, one and two forms contain no "<n>", so for those categories the number is not shown.
    // If the rule picks few for a count of 7, the result begins with "7" followed by the word for
    // files.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.zero = u"لا ملفات (غير مدعومة بعد)"_s,
                        .one = u"ملف واحد (غير مدعوم بعد)"_s,
                        .two = u"ملفان (غير مدعومين بعد)"_s,
                        .few = u"<n> ملفات (غير مدعومة بعد)"_s,
                        .many = u"<n> ملفًا (غير مدعوم بعد)"_s,
                        .other = u"<n> ملف (غير مدعوم بعد)"_s});
    // clipboardIsEmpty and emptyClipboard use different words: one describes a state, the other
    // names the action of emptying.
    replace(clipboardTab.clipboardIsEmpty, u"الحافظة فارغة"_s);
    replace(clipboardTab.image, u"صورة"_s);
    replace(clipboardTab.text, u"نص"_s);
    replace(clipboardTab.showLess, u"عرض أقل"_s);
    replace(clipboardTab.showMore, u"عرض المزيد"_s);
    replace(clipboardTab.copiedNotice, u"تم النسخ إلى الحافظة"_s);
    replace(clipboardTab.clipboardCleared, u"تم مسح الحافظة"_s);
    // showSecret and hideSecret form a pair and should stay the same length and tone when edited.
    replace(clipboardTab.showSecret, u"إظهار"_s);
    replace(clipboardTab.hideSecret, u"إخفاء"_s);

    replace(clipboardEdit.addUrl, u"إضافة رابط"_s);
    // The verb takes a pronoun suffix that refers back to the text or link being entered.
    replace(clipboardEdit.enterTextOrUrlToCopy, u"أدخل نصًا أو رابطًا لنسخه"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"أدخل نصًا أو رابطًا أو عدّله"_s);
    replace(clipboardEdit.clipboardOptions, u"خيارات الحافظة"_s);
    replace(clipboardEdit.copyToClipboard, u"نسخ إلى الحافظة"_s);

    replace(imagePick.selectImageFromGallery, u"اختيار صورة من المعرض"_s);
    replace(imagePick.takePhoto, u"التقاط صورة بالكاميرا المدمجة"_s);

    // The pattern may put its places anywhere, because fill walks the pattern and not the value
    // order. Here "<device>" opens the sentence.
    replace(deviceList.deviceOffline, u"<device> غير متصل"_s);
    replace(deviceList.needHelp, u"هل تحتاج إلى مساعدة؟"_s);
    // The product name stays in Latin script inside the Arabic sentence.
    replace(deviceList.startUsingApp, u"ابدأ باستخدام Quillbay!"_s);
    // "\n" splits the hint into two lines. The escaped quotes keep the "+" sign exactly as it
    // appears on the button.
    replace(deviceList.runAppOnAnotherDevice, u"شغّل التطبيق على جهاز آخر\nوانقر على الزر \"+\""_s);
    // The two literals join into one before _s applies, so the blank at the end of the first piece
    // is the only space between those words.
    replace(deviceList.deviceNotListedHint,
            u"إذا لم يظهر جهازك في القائمة، فتأكد من أنه متصل بالشبكة المحلية نفسها أو بشبكة Wi-Fi نفسها، وأن "
            u"التطبيق قيد التشغيل، وأن جدار الحماية مضبوط بشكل صحيح."_s);
    replace(deviceList.failedToConnect, u"تعذّر الاتصال"_s);

    replace(deviceEdit.deviceName, u"اسم الجهاز"_s);
    // The list is replaced as a whole. iOS stays in Latin script, while the other platform names
    // are written in Arabic.
    replace(deviceEdit.deviceTypes, QStringList{u"أندرويد"_s, u"iOS"_s, u"ماك"_s, u"ويندوز"_s, u"لينكس"_s,
                                                u"غير معروف"_s, u"هذا الجهاز"_s});
    replace(deviceEdit.editName, u"تعديل الاسم"_s);
    replace(deviceEdit.hideFromList, u"إخفاء من القائمة"_s);

    // Only the port word inside the square brackets is translated. fill reacts only to angle
    // brackets, so "[" and ":" pass through unchanged.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:المنفذ] (مثل 192.168.0.1)"_s);
    // "<port>" keeps its English name so the default port can be filled in.
    replace(addDeviceDialog.portOptional, u"المنفذ اختياري، والافتراضي هو <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"البحث عن عنوان IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"لا توجد أجهزة غير مقترنة"_s);
    replace(addDeviceDialog.addDevice, u"إضافة جهاز"_s);

    replace(pairing.pairedWith, u"تم الاقتران مع <device>"_s);
    replace(pairing.pairingRequestSent, u"تم إرسال طلب الاقتران إلى <device>"_s);
    replace(pairing.waitingForApproval, u"في انتظار موافقة المستخدم على طلب الاقتران على <device>"_s);
    // Several status texts here start with "<device>" and a colon, so messages about one peer look
    // alike.
    replace(pairing.pairingDeclined, u"<device>: تم رفض طلب الاقتران"_s);
    replace(pairing.awaitingApproval, u"في انتظار الموافقة…"_s);
    replace(pairing.approved, u"تمت الموافقة على الاقتران"_s);
    replace(pairing.declined, u"تم رفض الاقتران"_s);
    replace(pairing.noAnswer, u"لا يوجد رد"_s);
    replace(pairing.pairingNoAnswer, u"<device>: لا يوجد رد على طلب الاقتران"_s);
    // Two places are filled in one pass. A device name that itself contains "<code>" stays as
    // written, because inserted values are never searched again.
    replace(pairing.pairingFailedWithError, u"<device>: فشل الاقتران بالخطأ رقم <code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: فشل الاقتران (استجابة غير صالحة)"_s);
    replace(pairing.pairWithQuestion, u"اقتران مع <device>؟"_s);
    // The pieces join into one sentence, and the first ends where the second continues without an
    // added space.
    replace(pairing.pairingRequestNote,
            u"بمجرد الموافقة على طلب الاقتران، ستتمكن من نسخ بيانات الحافظة ولصقها بين الأجهزة."_s);
    replace(pairing.sendPairingRequest, u"إرسال طلب الاقتران"_s);

    replace(pairingRequest.decline, u"رفض"_s);
    replace(pairingRequest.approve, u"موافقة"_s);
    replace(pairingRequest.pairWithThisDevice, u"الاقتران مع هذا الجهاز؟"_s);

    replace(transfer.pastedToClipboard, u"<device>: تم اللصق في الحافظة"_s);
    replace(transfer.copiedFromClipboard, u"<device>: تم النسخ من الحافظة"_s);
    replace(transfer.devicesNotPaired, u"<device>: الجهازان غير مقترنين"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: مشغول بطلب آخر"_s);
    replace(transfer.noPastePermission, u"<device>: لا يوجد إذن باللصق"_s);
    replace(transfer.noCopyPermission, u"<device>: لا يوجد إذن بالنسخ"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: الحافظة فارغة"_s);
    // pasteFailed and copyFailed put a preposition before "<device>". The "<error>" text follows
    // the colon as given.
    replace(transfer.pasteFailed, u"اللصق على <device>: <error>"_s);
    replace(transfer.copyFailed, u"النسخ من <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: تم إلغاء النسخ"_s);
    replace(transferCancel.cancelCopyQuestion, u"إلغاء النسخ؟"_s);
    replace(transferCancel.cancelPasteQuestion, u"إلغاء اللصق؟"_s);
    replace(transferCancel.pasteCanceled, u"<device>: تم إلغاء اللصق"_s);

    replace(history.historyPlaceholder, u"سيظهر سجل الحافظة هنا"_s);
    // "<selected>" and "<total>" keep their English names. Their order in the sentence is free.
    replace(history.selectedCount, u"تم تحديد <selected> من <total>"_s);
    // The one form has neither a count nor the word for item. The zero form states that nothing
    // was deleted. If the rule picks many for 11, the result reads with "11" before the singular
    // noun, as Arabic requires for that range.
    replace(history.deletedPermanently,
            PluralForms{.zero = u"لم يُحذف أي عنصر"_s,
                        .one = u"حُذف نهائيًا"_s,
                        .two = u"حُذف عنصران نهائيًا"_s,
                        .few = u"حُذفت <n> عناصر نهائيًا"_s,
                        .many = u"حُذف <n> عنصرًا نهائيًا"_s,
                        .other = u"حُذف <n> عنصر نهائيًا"_s});
    // clearHistoryForQuestion and historyClearedFor both take "<name>", which must keep that exact
    // spelling.
    replace(history.clearHistoryForQuestion, u"مسح سجل <name>؟"_s);
    replace(history.clearHistoryQuestion, u"مسح السجل؟"_s);
    replace(history.historyCleared, u"تم مسح السجل"_s);
    replace(history.historyClearedFor, u"تم مسح سجل <name>"_s);
    // The sentence speaks of opening a folder to show the file, not of sharing as such.
    replace(history.shareUnavailable, u"تعذّر فتح مجلد لعرض الملف"_s);
    replace(history.deleteSelectedQuestion, u"حذف العناصر المحددة؟"_s);

    replace(settings.application, u"التطبيق"_s);
    replace(settings.network, u"الشبكة"_s);
    replace(settings.advanced, u"متقدم"_s);
    replace(settings.colorsAndUi, u"الألوان والواجهة"_s);
    replace(settings.language, u"اللغة"_s);
    replace(settings.theme, u"المظهر"_s);
    replace(settings.primaryColor, u"اللون الأساسي"_s);
    replace(settings.navigationBar, u"شريط التنقل"_s);
    replace(settings.saveToHistory, u"الحفظ في السجل"_s);
    replace(settings.numberOfSavedItems, u"عدد العناصر المحفوظة"_s);
    replace(settings.clearNow, u"مسح الآن"_s);
    replace(settings.preserveTextFormatting, u"الحفاظ على تنسيق النص"_s);
    replace(settings.keepRunningInBackground, u"الاستمرار في العمل في الخلفية"_s);
    replace(settings.autostartOnSystemStartup, u"التشغيل التلقائي عند بدء تشغيل النظام"_s);
    replace(settings.hideUnpairedDevices, u"إخفاء الأجهزة غير المقترنة"_s);
    replace(settings.blockPairingRequests, u"حظر طلبات الاقتران"_s);
    replace(settings.serverRestarted, u"تمت إعادة تشغيل الخادم"_s);
    replace(settings.updateFirewallRulesLabel, u"تحديث قواعد جدار الحماية"_s);

    // The theme names are short adjectives so they fit in a selector.
    replace(settings.themes.themeDark, u"داكن"_s);
    replace(settings.themes.themeLight, u"فاتح"_s);
    replace(settings.themes.system, u"النظام"_s);
    replace(settings.themes.custom, u"مخصص"_s);
    replace(settings.themes.colorDynamic, u"ديناميكي"_s);

    replace(settings.discovery.portAndDiscovery, u"المنفذ والاكتشاف"_s);
    replace(settings.discovery.port, u"المنفذ"_s);
    // The two pieces join into one text. TCP and the product name stay in Latin script.
    replace(settings.discovery.portHelp,
            u"يُستخدم هذا المنفذ لاستقبال الطلبات الواردة عبر TCP. ويجب أن يكون هو نفسه في جميع نسخ Quillbay على "
            u"شبكتك المحلية. حركة البيانات مشفرة من طرف إلى طرف."_s);
    // The hint keeps the leading "#" and Latin digits for the example port.
    replace(settings.discovery.portHint, u"#المنفذ (مثل 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"الاكتشاف عبر البث المتعدد"_s);
    // The colon mentioned in the text is the separator between the group address and the port.
    replace(settings.discovery.multicastGroupHelp,
            u"تُستخدم مجموعة البث المتعدد هذه لاكتشاف الأجهزة والإعلان عنها عبر UDP. يمكن تحديد منفذ البث المتعدد "
            u"بعد نقطتين رأسيتين، وإلا فإنه يأخذ القيمة نفسها المستخدمة لـ TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:المنفذ] (مثل 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"فحص الشبكة"_s);
    replace(settings.discovery.invalidIpRange, u"نطاق IP غير صالح"_s);
    replace(settings.discovery.invalidMulticastGroup, u"مجموعة بث متعدد غير صالحة"_s);
    // "X.X.X.0-255" is copied literally; it describes which addresses get scanned when the field
    // is left empty.
    replace(settings.discovery.ipRangeHelp,
            u"إذا كنت تعلم أن أجهزتك تحصل دائمًا على عناوين IP ضمن نطاق معين، فإن تحديد هذا النطاق يقلل وقت الفحص "
            u"كثيرًا. وإذا تُرك فارغًا، فسيشمل الفحص العناوين X.X.X.0-255."_s);
    // The example range stays in Latin digits so that it matches what the field accepts.
    replace(settings.discovery.ipRangeHint, u"نطاق IP (مثل 192.168.0.1-99)"_s);

    // languageName is the language's own name, written in Arabic.
    replace(settings.translation.languageName, u"العربية"_s);
    replace(settings.translation.translatedByMachine, u"تُرجم بواسطة GPT-4!"_s);
    replace(settings.translation.improveTranslationHint,
            u"إذا كان بإمكانك تحسين هذه الترجمة، فانتقل إلى الإعدادات ⇾ اللغة لمراجعة ملف اللغة."_s);
    replace(settings.translation.editTranslation, u"تعديل الترجمة"_s);
    replace(settings.translation.translationChecked, QString());

    // Each "\n" starts a new line. The dash lines list the effects, and a blank line sets off the
    // final instruction.
    replace(settings.reset.resetWarning,
            u"تحذير:\n- سيتم مسح سجل الحافظة\n- ستتم إزالة جميع الأجهزة المقترنة\n- ستتم إعادة الإعدادات إلى "
            u"القيم الافتراضية\n\nأعد تشغيل التطبيق ليسري التغيير!"_s);
    replace(settings.reset.resetSettingsQuestion, u"إعادة تعيين الإعدادات؟"_s);
    // "<name>" sits mid-sentence and is filled with the name the damaged settings were moved to.
    replace(settings.reset.damagedSettingsMoved, u"تعذّرت قراءة الإعدادات فنُقلت إلى <name>. يبدأ هذا الجهاز بإعدادات جديدة: أقرن أجهزتك مرة أخرى."_s);

    replace(networkLog.networkLogAndInfoTitle, u"سجل الشبكة والمعلومات"_s);

    replace(infoPage.systemInfo, u"معلومات النظام"_s);
    replace(infoPage.displays, u"الشاشات"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"نظام التشغيل"_s);
    replace(infoPage.commandLine, u"سطر الأوامر"_s);

    replace(helpPage.help, u"المساعدة"_s);
    // The section headings keep the "**" markers, and each bullet line starts with three blanks
    // and "- ", as the glossary asks. Every piece except the last ends in "\n". The curly quotes
    // around the setting name are part of the text.
    replace(helpPage.helpText,
            u"1. **التثبيت**:\n"
            u"   - لبدء استخدام Quillbay، ثبّته على جهازين أو أكثر متصلين بالشبكة المحلية نفسها أو بشبكة Wi-Fi "
            u"نفسها.\n"
            u"   - يدعم التطبيق أجهزة متنوعة: أجهزة الكمبيوتر بنظام Windows وأجهزة Mac وiPhone وiPad والهواتف "
            u"والأجهزة اللوحية بنظام Android.\n"
            u"2. **اقتران الأجهزة**:\n"
            u"   - في علامة تبويب الحافظة، تُميَّز الأجهزة غير المقترنة بعلامة النجمة (*). اضغط على جهاز لإرسال "
            u"طلب اقتران إليه.\n"
            u"   - بعد الموافقة على الطلب على الجهاز الآخر، يمكنك بسهولة نسخ بيانات الحافظة ولصقها بين الأجهزة.\n"
            u"   - أدِر الأجهزة المقترنة في علامة تبويب الأجهزة، فأعد ترتيبها أو عدّلها أو احذفها حسب الحاجة.\n"
            u"   - تذكّر أن تقترن فقط بالأجهزة التي تملكها وتثق بها!\n"
            u"3. **النسخ واللصق**:\n"
            u"   - يُعرض محتوى حافظة جهازك في أعلى علامة تبويب الحافظة.\n"
            u"   - يمكنك تعديل النص أو الصور الموجودة حاليًا في الحافظة. وعلى الأجهزة المحمولة، يمكنك أيضًا لصق "
            u"الصور مباشرة من الكاميرا المدمجة أو اختيار صور من المعرض.\n"
            u"   - لإرسال محتوى حافظتك إلى جهاز بعيد، اضغط على زر اللصق الخاص بذلك الجهاز.\n"
            u"   - لنسخ محتوى حافظة جهاز بعيد، استخدم زر النسخ.\n"
            u"   - عند نقل ملف كبير، يعرض زر النسخ أو اللصق مؤشر تقدم بالنسبة المئوية. انقر على الزر مرة أخرى "
            u"لإلغاء النقل.\n"
            u"   - إذا كان خيار “الحفظ في السجل” مفعّلًا، فستظهر عمليات النسخ واللصق في علامة تبويب السجل، مما "
            u"يتيح لك استعادة بيانات الحافظة بسرعة عند الحاجة.\n"
            u"4. **الخصوصية والأمان**:\n"
            u"   - تُنقل النصوص والصور والملفات والأوامر بأمان بين أجهزتك عبر الشبكة المحلية أو Wi-Fi باستخدام "
            u"تشفير وفق معايير الصناعة.\n"
            u"   - تُخزَّن البيانات على أجهزتك فقط، ولا تُرفع أبدًا إلى خوادم أو قواعد بيانات خارجية."_s);

    replace(aboutPage.about, u"حول"_s);
    // "<version>" is the only place; the text before the colon is fixed.
    replace(aboutPage.version, u"الإصدار: <version>"_s);
    replace(aboutPage.appDescription,
            u"يتيح لك Quillbay نسخ النصوص والصور والملفات ولصقها بسهولة بين أجهزة متعددة."_s);
    // Platform names stay in Latin script inside the Arabic list.
    replace(aboutPage.supportedPlatforms, u"الأنظمة المدعومة: Android وiOS وMac وWindows."_s);
    replace(aboutPage.appStoreNote, u"التطبيق متاح للتنزيل من App Store لأجهزة Mac وiPhone وiPad!"_s);
    replace(aboutPage.visitWebsite, u"زيارة الموقع"_s);

    replace(legal.privacyPolicy, u"سياسة الخصوصية"_s);
    replace(legal.termsOfUse, u"شروط الاستخدام"_s);
    replace(legal.licenses, u"التراخيص"_s);
    replace(legal.permissions, u"الأذونات:"_s);

    replace(serverError.serverFailure, u"عطل في الخادم"_s);
    replace(serverError.serverFailureHint,
            u"لن تتمكن الأجهزة الأخرى من الاتصال. انقر على \"إعادة تشغيل الخادم\" لإصلاح ذلك."_s);
    replace(serverError.restartServerLabel, u"إعادة تشغيل الخادم"_s);
    // "<port>" opens the sentence so the port number stands first.
    replace(serverError.portTaken,
            u"المنفذ <port> يستخدمه برنامج آخر، لذا لا تستطيع الأجهزة الأخرى الاتصال. اختر منفذًا آخر."_s);

    replace(crop.cropSquare, u"مربع"_s);
    replace(crop.cropOriginal, u"الأصلي"_s);
    replace(crop.cropFree, u"حر"_s);
    replace(crop.reset, u"إعادة تعيين"_s);

    replace(imageTransform.flipVertically, u"قلب رأسي"_s);
    replace(imageTransform.flipHorizontally, u"قلب أفقي"_s);

    // The product name stays in Latin script after the verb.
    replace(tray.showApp, u"إظهار Quillbay"_s);
    replace(tray.quit, u"إنهاء"_s);
  }
};

}  // namespace

// Returns the catalog as a TextCatalog and gives ownership to the caller. The class lives in an
// unnamed namespace, so other files can create it only through this function.
std::unique_ptr<TextCatalog> makeTextCatalogAr(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogAr>(std::move(cardinalResolver));
}

}  // namespace qb
