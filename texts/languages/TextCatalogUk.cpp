// Ukrainian. Texts not replaced here stay English.
//
// Glossary: clipboard буфер обміну; copy копіювати; paste вставити; pair створити пару
// (pairing парування, paired спарений); device пристрій; history історія; settings налаштування.
// Commands are infinitives, messages address the user with «ви».

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// Kept in an anonymous namespace, so code outside this translation unit obtains it only through
// makeTextCatalogUk. Being final, no further catalog can derive from it.
class TextCatalogUk final : public LanguageCatalog {
 public:
  // The base is built first with AppLocale::uk and the moved resolver. All Ukrainian texts are
  // then written in this one constructor body, so a constructed catalog is already complete.
  explicit TextCatalogUk(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::uk, std::move(cardinalResolver)) {
    // Plain QString values go to single texts. The counted texts below use PluralForms, and the
    // device types use a QStringList.
    replace(general.history, u"Історія"_s);
    replace(general.options, u"Параметри"_s);
    replace(general.clipboard, u"Буфер обміну"_s);
    replace(general.all, u"Усі"_s);
    replace(general.settings, u"Налаштування"_s);
    replace(general.error, u"Помилка"_s);
    replace(general.empty, u"Порожньо"_s);
    replace(general.devices, u"Пристрої"_s);
    replace(general.menu, u"Меню"_s);

    // The trailing underscore in delete_ exists because delete is a reserved C++ keyword.
    replace(actions.delete_, u"Видалити"_s);
    replace(actions.selectAll, u"Вибрати все"_s);
    replace(actions.share, u"Поділитися"_s);
    replace(actions.add, u"Додати"_s);
    // "OK" is kept in Latin letters rather than being given a Cyrillic word.
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Очистити"_s);
    replace(actions.refresh, u"Оновити"_s);
    replace(actions.filter, u"Фільтр"_s);
    replace(actions.cancel, u"Скасувати"_s);
    replace(actions.submit, u"Надіслати"_s);
    replace(actions.close, u"Закрити"_s);
    replace(actions.done, u"Готово"_s);
    // The help text refers to these buttons as «Вставити» and «Копіювати», so changing a label
    // means changing the help text to match.
    replace(actions.paste, u"Вставити"_s);
    replace(actions.copy, u"Копіювати"_s);

    replace(dialogs.actionCannotBeUndone, u"Цю дію неможливо скасувати."_s);
    replace(dialogs.deleteQuestion, u"Видалити <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Порожній буфер обміну"_s);
    // The counted variant that follows fills all four categories. Under the CLDR cardinal rules
    // for Ukrainian, 1 gives "1 файл", 22 falls in few and gives "22 файли", 5 or 11 fall in many
    // and give "5 файлів", and other serves fractional counts.
    replace(clipboardTab.filesNotSupported, u"Копіювання та вставлення файлів поки що не підтримується"_s);
    // The one category also holds 21, 31, ...: the count stands in every form.
    replace(clipboardTab.filesNotSupportedCount, PluralForms{.one = u"<n> файл (поки що не підтримується)"_s,
                                                             .few = u"<n> файли (поки що не підтримуються)"_s,
                                                             .many = u"<n> файлів (поки що не підтримуються)"_s,
                                                             .other = u"<n> файлу (поки що не підтримується)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Буфер обміну порожній"_s);
    replace(clipboardTab.image, u"Зображення"_s);
    replace(clipboardTab.text, u"Текст"_s);
    // "Згорнути" (collapse) takes the place of a literal "show less".
    replace(clipboardTab.showLess, u"Згорнути"_s);
    replace(clipboardTab.showMore, u"Показати більше"_s);
    replace(clipboardTab.copiedNotice, u"Скопійовано в буфер обміну"_s);
    replace(clipboardTab.clipboardCleared, u"Буфер обміну очищено"_s);
    replace(clipboardTab.showSecret, u"Показати"_s);
    replace(clipboardTab.hideSecret, u"Приховати"_s);

    replace(clipboardEdit.addUrl, u"Додати URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Введіть текст або URL для копіювання"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Введіть або змініть текст чи URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Параметри буфера обміну"_s);
    replace(clipboardEdit.copyToClipboard, u"Копіювати в буфер обміну"_s);

    replace(imagePick.selectImageFromGallery, u"Вибрати зображення з галереї"_s);
    replace(imagePick.photo, u"Фото"_s);
    replace(imagePick.takePhoto, u"Зробити фото вбудованою камерою"_s);

    // <device> opens the sentence and "не в мережі" needs no agreement with the name, so any name
    // fits as given.
    replace(deviceList.deviceOffline, u"<device> не в мережі"_s);
    replace(deviceList.needHelp, u"Потрібна допомога?"_s);
    replace(deviceList.startUsingApp, u"Почніть користуватися Quillbay!"_s);
    // Guillemets need no escaping, unlike straight double quotes, and the \n splits the hint over
    // two lines.
    replace(deviceList.runAppOnAnotherDevice, u"Запустіть застосунок на іншому пристрої\nі натисніть кнопку «+»"_s);
    // The adjacent literals join into one before _s applies. The space at the end of the first
    // piece separates "або" from "Wi-Fi".
    replace(deviceList.deviceNotListedHint,
            u"Якщо вашого пристрою немає у списку, переконайтеся, що він підключений до тієї ж локальної мережі або "
            u"Wi-Fi, застосунок запущено, а брандмауер налаштовано правильно."_s);
    replace(deviceList.failedToConnect, u"Не вдалося підключитися"_s);

    replace(deviceEdit.deviceName, u"Назва пристрою"_s);
    // The list is replaced as a whole, so all seven entries are given. The platform names stay as
    // they are, and only the unknown type and the current device are translated.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"Невідомо"_s, u"Цей пристрій"_s});
    replace(deviceEdit.editName, u"Змінити назву"_s);
    replace(deviceEdit.hideFromList, u"Приховати зі списку"_s);

    replace(addDeviceDialog.deviceAddressHint, u"IP[:порт] (напр. 192.168.0.1)"_s);
    // The typographic apostrophe in "необов’язково" is an ordinary character in the UTF-16 literal
    // and needs no escape. <port> stands last, after "типово", uninflected.
    replace(addDeviceDialog.portOptional, u"Порт указувати необов’язково, типово <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Знайти за IP-адресою"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Немає неспарених пристроїв"_s);
    replace(addDeviceDialog.addDevice, u"Додати пристрій"_s);

    // The name follows a preposition and is inserted as given, with no case ending. For a device
    // named Laptop this reads "Створено пару з Laptop", and the next two lines use the same
    // pattern with "на".
    replace(pairing.pairedWith, u"Створено пару з <device>"_s);
    replace(pairing.pairingRequestSent, u"Запит на парування надіслано на <device>"_s);
    replace(pairing.waitingForApproval, u"Очікування підтвердження запиту на парування на <device>"_s);
    // The "<device>: ..." prefix form keeps the name out of the sentence grammar. It recurs
    // through the transfer and cancel messages.
    replace(pairing.pairingDeclined, u"<device>: Запит на парування відхилено"_s);
    replace(pairing.awaitingApproval, u"Очікування підтвердження…"_s);
    replace(pairing.approved, u"Парування підтверджено"_s);
    replace(pairing.declined, u"Парування відхилено"_s);
    replace(pairing.noAnswer, u"Немає відповіді"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Немає відповіді на запит на парування"_s);
    // The # is literal text, so a <code> of 7 appears as "Помилка парування #7".
    replace(pairing.pairingFailedWithError, u"<device>: Помилка парування #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Помилка парування (недійсна відповідь)"_s);
    replace(pairing.pairWithQuestion, u"Парування з <device>?"_s);
    replace(pairing.pairingRequestNote,
            u"Щойно ваш запит на парування буде підтверджено, ви зможете копіювати та вставляти дані буфера обміну "
            u"між пристроями."_s);
    replace(pairing.sendPairingRequest, u"Надіслати запит на парування"_s);

    replace(pairingRequest.decline, u"Відхилити"_s);
    replace(pairingRequest.approve, u"Підтвердити"_s);
    replace(pairingRequest.pairWithThisDevice, u"Створити пару з цим пристроєм?"_s);

    replace(transfer.pastedToClipboard, u"<device>: Вставлено в буфер обміну"_s);
    // "в буфер обміну" (into) here contrasts with "з буфера обміну" (from) in copiedFromClipboard
    // on the next line. The two texts must keep that difference in direction.
    replace(transfer.copiedToClipboard, u"<device>: Скопійовано в буфер обміну"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Скопійовано з буфера обміну"_s);
    replace(transfer.devicesNotPaired, u"<device>: Пристрої не спарені"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Зайнято іншим запитом"_s);
    replace(transfer.noPastePermission, u"<device>: Немає дозволу на вставлення"_s);
    replace(transfer.noCopyPermission, u"<device>: Немає дозволу на копіювання"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Буфер обміну порожній"_s);
    // The operation is named as a noun before the colon, and <error> follows unchanged, whatever
    // text it carries.
    replace(transfer.pasteFailed, u"Вставлення на <device>: <error>"_s);
    replace(transfer.copyFailed, u"Копіювання з <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Копіювання скасовано"_s);
    replace(transferCancel.cancelCopyQuestion, u"Скасувати копіювання?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Скасувати вставлення?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Вставлення скасовано"_s);

    replace(history.historyPlaceholder, u"Тут з’явиться історія буфера обміну"_s);
    // For 2 of 5 this reads "Вибрано 2 з 5", with no counted noun. The deletedPermanently entry
    // after it repeats one text in all four forms, so the category chosen never changes the
    // wording: 2 gives "(2) Видалено назавжди", and 5 gives the same text with 5.
    replace(history.selectedCount, u"Вибрано <selected> з <total>"_s);
    // The one category also holds 21, 31, ...: the count stands in it too.
    replace(history.deletedPermanently, PluralForms{.one = u"(<n>) Видалено назавжди"_s,
                                                    .few = u"(<n>) Видалено назавжди"_s,
                                                    .many = u"(<n>) Видалено назавжди"_s,
                                                    .other = u"(<n>) Видалено назавжди"_s});
    replace(history.clearHistoryForQuestion, u"Очистити історію для <name>?"_s);
    replace(history.clearHistoryQuestion, u"Очистити історію?"_s);
    replace(history.historyCleared, u"Історію очищено"_s);
    replace(history.historyClearedFor, u"Історію для <name> очищено"_s);
    replace(history.shareUnavailable, u"Не вдалося відкрити теку, щоб показати файл"_s);
    replace(history.deleteSelectedQuestion, u"Видалити вибране?"_s);

    replace(settings.application, u"Застосунок"_s);
    replace(settings.network, u"Мережа"_s);
    replace(settings.advanced, u"Додатково"_s);
    replace(settings.colorsAndUi, u"Кольори та інтерфейс"_s);
    replace(settings.language, u"Мова"_s);
    // "Тема" is feminine, and the theme names below agree with it: Темна and Світла are feminine
    // forms, while Власний and Динамічний are masculine.
    replace(settings.theme, u"Тема"_s);
    replace(settings.primaryColor, u"Основний колір"_s);
    replace(settings.navigationBar, u"Панель навігації"_s);
    replace(settings.saveToHistory, u"Зберігати в історії"_s);
    replace(settings.numberOfSavedItems, u"Кількість збережених записів"_s);
    replace(settings.clearNow, u"Очистити зараз"_s);
    replace(settings.preserveTextFormatting, u"Зберігати форматування тексту"_s);
    replace(settings.keepRunningInBackground, u"Працювати у фоновому режимі"_s);
    replace(settings.autostartOnSystemStartup, u"Запускати під час старту системи"_s);
    replace(settings.hideUnpairedDevices, u"Приховувати неспарені пристрої"_s);
    replace(settings.blockPairingRequests, u"Блокувати запити на парування"_s);
    replace(settings.serverRestarted, u"Сервер перезапущено"_s);
    replace(settings.updateFirewallRulesLabel, u"Оновити правила брандмауера"_s);

    replace(settings.themes.themeDark, u"Темна"_s);
    replace(settings.themes.themeLight, u"Світла"_s);
    replace(settings.themes.system, u"Як у системі"_s);
    replace(settings.themes.custom, u"Власний"_s);
    replace(settings.themes.colorDynamic, u"Динамічний"_s);

    replace(settings.discovery.portAndDiscovery, u"Порт і виявлення"_s);
    replace(settings.discovery.port, u"Порт"_s);
    // The trailing space in the first piece keeps the words at the join apart.
    replace(settings.discovery.portHelp,
            u"Цей порт використовується для отримання вхідних запитів через TCP. Він має бути однаковим для всіх "
            u"екземплярів Quillbay у вашій локальній мережі. Трафік захищено наскрізним шифруванням."_s);
    replace(settings.discovery.portHint, u"#порт (напр. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Багатоадресне виявлення"_s);
    // Three literals make up one QString. Each piece except the last ends in a space, so the
    // sentences stay separated after joining.
    replace(settings.discovery.multicastGroupHelp,
            u"Ця багатоадресна група використовується для виявлення пристроїв і оголошень через UDP. Багатоадресний "
            u"порт можна вказати після двокрапки. Якщо його не вказано, використовується те саме значення, що й для "
            u"TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:порт] (напр. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Сканування мережі"_s);
    replace(settings.discovery.invalidIpRange, u"Недійсний діапазон IP-адрес"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Недійсна група багатоадресної розсилки"_s);
    // The X.X.X.0-255 pattern is shown to the user literally, and its form matches the other
    // catalog.
    replace(settings.discovery.ipRangeHelp,
            u"Якщо ваші пристрої завжди отримують IP-адреси з певного діапазону, вкажіть його, щоб значно скоротити "
            u"час сканування. Якщо поле залишити порожнім, буде проскановано адреси X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Діапазон IP (напр. 192.168.0.1-99)"_s);

    replace(settings.translation.languageName, u"Українська"_s);
    replace(settings.translation.translatedByMachine, u"Перекладено GPT-4!"_s);
    replace(settings.translation.improveTranslationHint,
            u"Якщо ви можете покращити цей переклад, відкрийте Налаштування ⇾ Мова та відредагуйте мовний файл."_s);
    replace(settings.translation.editTranslation, u"Редагувати переклад"_s);
    replace(settings.translation.translationChecked, u""_s);

    // The \n breaks give a heading, three dash-led lines, a blank line and a closing instruction
    // in capitals.
    replace(settings.reset.resetWarning,
            u"УВАГА:\n- історію буфера обміну буде очищено\n- усі спарені пристрої буде видалено\n"
            u"- налаштування буде скинуто до типових\n\nПЕРЕЗАПУСТІТЬ ЗАСТОСУНОК, ЩОБ ЗМІНИ НАБУЛИ ЧИННОСТІ!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Скинути налаштування?"_s);
    // <name> follows "до" and is inserted uninflected, whatever it contains.
    replace(settings.reset.damagedSettingsMoved, u"Не вдалося прочитати налаштування, їх переміщено до <name>. Цей пристрій запускається з новими налаштуваннями: знову створіть пару з вашими пристроями."_s);

    replace(networkLog.networkLogAndInfoTitle, u"Мережевий журнал і відомості"_s);

    replace(infoPage.systemInfo, u"Відомості про систему"_s);
    replace(infoPage.displays, u"Дисплеї"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"ОС"_s);
    replace(infoPage.commandLine, u"Командний рядок"_s);

    replace(helpPage.help, u"Довідка"_s);
    // Headings are marked with **...**, bullets are indented with \t, and lines end with \n, with
    // _s on the last piece applying to the whole joined literal. The quoted tab names «Буфер
    // обміну», «Пристрої» and «Історія», and «Зберігати в історії», repeat the general and
    // settings.saveToHistory texts, so they must change together.
    replace(helpPage.helpText,
            u"1. **Встановлення**:\n"
            u"\t- Щоб почати користуватися Quillbay, встановіть його на два або більше пристроїв, підключених до "
            u"однієї локальної мережі або Wi-Fi.\n"
            u"\t- Підтримуються найрізноманітніші пристрої: ПК з Windows, Mac, iPhone, iPad, телефони й планшети "
            u"Android.\n"
            u"2. **Парування пристроїв**:\n"
            u"\t- На вкладці «Буфер обміну» неспарені пристрої позначено зірочкою (*). Торкніться пристрою, щоб "
            u"надіслати запит на парування.\n"
            u"\t- Щойно запит буде підтверджено на іншому пристрої, ви зможете легко копіювати та вставляти дані "
            u"буфера обміну між пристроями.\n"
            u"\t- Керуйте спареними пристроями на вкладці «Пристрої»: змінюйте їх порядок, редагуйте або видаляйте "
            u"за потреби.\n"
            u"\t- Створюйте пару лише з пристроями, якими ви володієте й яким довіряєте!\n"
            u"3. **Копіювання та вставлення**:\n"
            u"\t- Вміст буфера обміну вашого пристрою показано вгорі вкладки «Буфер обміну».\n"
            u"\t- Ви можете редагувати текст або зображення, які зараз є в буфері обміну. На мобільних пристроях "
            u"можна також вставляти фото безпосередньо з вбудованої камери або вибирати зображення з галереї.\n"
            u"\t- Щоб надіслати вміст буфера обміну на віддалений пристрій, натисніть кнопку «Вставити» цього "
            u"пристрою.\n"
            u"\t- Щоб скопіювати вміст буфера обміну віддаленого пристрою, скористайтеся кнопкою «Копіювати».\n"
            u"\t- Під час передавання великого файлу на кнопці «Копіювати» або «Вставити» показано хід виконання у "
            u"відсотках. Натисніть кнопку ще раз, щоб скасувати передавання.\n"
            u"\t- Якщо ввімкнено параметр «Зберігати в історії», ваші операції копіювання та вставлення з’являться "
            u"на вкладці «Історія». Так ви зможете швидко відновити дані буфера обміну, коли це потрібно.\n"
            u"4. **Конфіденційність і безпека**:\n"
            u"\t- Текст, зображення, файли й команди надійно передаються між вашими пристроями через локальну мережу "
            u"або Wi-Fi із шифруванням за галузевими стандартами.\n"
            u"\t- Дані зберігаються лише на ваших пристроях і ніколи не завантажуються на зовнішні сервери чи в "
            u"бази даних."_s);

    replace(aboutPage.about, u"Про програму"_s);
    replace(aboutPage.version, u"Версія: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay дає змогу легко копіювати та вставляти текст, зображення й файли між кількома пристроями."_s);
    replace(aboutPage.supportedPlatforms, u"Підтримувані платформи: Android, iOS, Mac і Windows."_s);
    replace(aboutPage.appStoreNote, u"Застосунок можна завантажити з App Store для Mac, iPhone та iPad!"_s);
    replace(aboutPage.visitWebsite, u"Відвідати вебсайт"_s);

    replace(legal.privacyPolicy, u"Політика конфіденційності"_s);
    replace(legal.termsOfUse, u"Умови використання"_s);
    replace(legal.licenses, u"Ліцензії"_s);
    replace(legal.permissions, u"Дозволи:"_s);

    replace(serverError.serverFailure, u"Збій сервера"_s);
    // The quoted button name must stay equal to serverError.restartServerLabel, "Перезапустити
    // сервер", two calls below.
    replace(serverError.serverFailureHint,
            u"Інші пристрої не зможуть підключитися. Натисніть «Перезапустити сервер», щоб це виправити."_s);
    replace(serverError.restartServerLabel, u"Перезапустити сервер"_s);
    // The port number follows "Порт" as an apposition, so it needs no case ending.
    replace(serverError.portTaken,
            u"Порт <port> зайнятий іншою програмою, тому інші пристрої не можуть підключитися. Виберіть інший порт."_s);

    replace(crop.cropSquare, u"Квадрат"_s);
    replace(crop.cropOriginal, u"Оригінал"_s);
    replace(crop.cropFree, u"Довільно"_s);
    replace(crop.reset, u"Скинути"_s);

    replace(imageTransform.flipVertically, u"Віддзеркалити по вертикалі"_s);
    replace(imageTransform.flipHorizontally, u"Віддзеркалити по горизонталі"_s);

    replace(tray.showApp, u"Показати Quillbay"_s);
    replace(tray.quit, u"Вийти"_s);
  }
};

}  // namespace

// Moves the resolver into a new TextCatalogUk and returns it as a TextCatalog owned by the caller.
std::unique_ptr<TextCatalog> makeTextCatalogUk(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogUk>(std::move(cardinalResolver));
}

}  // namespace qb
