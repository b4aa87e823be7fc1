// Russian. Texts not replaced here stay English.
//
// Glossary: clipboard буфер обмена; copy копировать; paste вставить; pair выполнить сопряжение
// (pairing сопряжение, paired сопряжённый); device устройство; history история; settings
// настройки. Commands are infinitives, messages address the user with «вы».

#include "texts/languages/Languages.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// Russian catalog for AppLocale::ru. It sits in the unnamed namespace, so makeTextCatalogRu below
// is the only way to get one, and final stops any further subclass. All of its work is done in the
// constructor. It starts from the base LanguageCatalog and overwrites entries with one replace
// call each, so once construction returns the object holds every Russian text it will ever carry.
class TextCatalogRu final : public LanguageCatalog {
 public:
  // The optional plural resolver is moved straight into the base and not kept here. The
  // PluralForms entries below supply only the wording for each category; which category a given
  // count falls into is decided by the base and the resolver it received. Each u"…"_s literal
  // builds a QString from UTF-16 text, so Cyrillic text needs no encoding step at run time.
  explicit TextCatalogRu(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ru, std::move(cardinalResolver)) {
    // helpText further down names tabs with the exact strings set in this group: «Буфер обмена»,
    // «Устройства» and «История». Changing one of these labels means changing the matching quote
    // there as well, or the help will point at a tab name the user never sees.
    replace(general.history, u"История"_s);
    replace(general.options, u"Параметры"_s);
    replace(general.clipboard, u"Буфер обмена"_s);
    replace(general.all, u"Все"_s);
    replace(general.settings, u"Настройки"_s);
    replace(general.error, u"Ошибка"_s);
    replace(general.empty, u"Пусто"_s);
    replace(general.devices, u"Устройства"_s);
    replace(general.menu, u"Меню"_s);

    // The field is named delete_ because delete is a C++ keyword. The paste and copy labels set at
    // the end of this group are quoted word for word in helpText as «Вставить» and «Копировать»,
    // so those four places must stay in step.
    replace(actions.delete_, u"Удалить"_s);
    replace(actions.selectAll, u"Выбрать все"_s);
    replace(actions.share, u"Поделиться"_s);
    replace(actions.add, u"Добавить"_s);
    replace(actions.ok, u"ОК"_s);
    replace(actions.clear, u"Очистить"_s);
    replace(actions.refresh, u"Обновить"_s);
    replace(actions.filter, u"Фильтр"_s);
    replace(actions.cancel, u"Отмена"_s);
    replace(actions.submit, u"Отправить"_s);
    replace(actions.close, u"Закрыть"_s);
    replace(actions.done, u"Готово"_s);
    replace(actions.paste, u"Вставить"_s);
    replace(actions.copy, u"Копировать"_s);

    replace(dialogs.actionCannotBeUndone, u"Это действие нельзя отменить."_s);
    // Angle-bracket tokens such as <name> are spelled exactly as in the Swedish catalog's strings
    // and are never translated. Only their position changes, following Russian word order; here
    // the token comes after the verb.
    replace(dialogs.deleteQuestion, u"Удалить <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Пустой буфер обмена"_s);
    // This is the message without a count. The counted variant that follows fills all four Russian
    // categories. With a resolver that follows Russian cardinal rules, 3 selects few («3 файла»),
    // 5 and 11 select many («5 файлов», «11 файлов»), and 21 selects one («21 файл»). The other
    // form, which is reserved for non-integer counts, repeats the many wording.
    replace(clipboardTab.filesNotSupported, u"Копирование и вставка файлов пока не поддерживаются"_s);
    // The one category also holds 21, 31, ...: the count stands in every form.
    replace(clipboardTab.filesNotSupportedCount, PluralForms{.one = u"<n> файл (пока не поддерживается)"_s,
                                                             .few = u"<n> файла (пока не поддерживается)"_s,
                                                             .many = u"<n> файлов (пока не поддерживается)"_s,
                                                             .other = u"<n> файлов (пока не поддерживается)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Буфер обмена пуст"_s);
    replace(clipboardTab.image, u"Изображение"_s);
    replace(clipboardTab.text, u"Текст"_s);
    replace(clipboardTab.showLess, u"Свернуть"_s);
    replace(clipboardTab.showMore, u"Показать больше"_s);
    replace(clipboardTab.copiedNotice, u"Скопировано в буфер обмена"_s);
    replace(clipboardTab.clipboardCleared, u"Буфер обмена очищен"_s);
    // The show/hide pair is two separate entries, so each label can be changed without touching
    // the other.
    replace(clipboardTab.showSecret, u"Показать"_s);
    replace(clipboardTab.hideSecret, u"Скрыть"_s);

    replace(clipboardEdit.addUrl, u"Добавить URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Введите текст или URL для копирования"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Введите или измените текст или URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Параметры буфера обмена"_s);
    replace(clipboardEdit.copyToClipboard, u"Копировать в буфер обмена"_s);

    replace(imagePick.selectImageFromGallery, u"Выбрать изображение из галереи"_s);
    replace(imagePick.photo, u"Фото"_s);
    replace(imagePick.takePhoto, u"Сделать фото встроенной камерой"_s);

    // The <device> token opens the sentence here. The rest of the Russian wording is built around
    // it and does not change with the device name, because Russian has no articles to agree with.
    replace(deviceList.deviceOffline, u"<device> не в сети"_s);
    replace(deviceList.needHelp, u"Нужна помощь?"_s);
    replace(deviceList.startUsingApp, u"Начните пользоваться Quillbay!"_s);
    // The embedded \n splits the hint into two lines, so where the break falls is part of the
    // translation. The plus sign sits inside «» quotes in the same way that button names are
    // quoted elsewhere in this catalog.
    replace(deviceList.runAppOnAnotherDevice, u"Запустите приложение на другом устройстве\nи нажмите кнопку «+»"_s);
    // Adjacent u-prefixed literals are joined by the compiler before _s applies, so a long message
    // can be split across source lines at no cost at run time. The trailing space before each
    // closing quote is the only thing separating the words at the join.
    replace(deviceList.deviceNotListedHint,
            u"Если вашего устройства нет в списке, убедитесь, что оно подключено к той же локальной сети или Wi-Fi, "
            u"приложение запущено, а брандмауэр настроен правильно."_s);
    replace(deviceList.failedToConnect, u"Не удалось подключиться"_s);

    replace(deviceEdit.deviceName, u"Имя устройства"_s);
    // deviceTypes takes a whole list instead of one string. Platform names stay as written, and
    // only the last two entries are translated. The Swedish catalog gives the same seven entries
    // in the same order, so keep that order identical in both files.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Неизвестно"_s, u"Это устройство"_s});
    replace(deviceEdit.editName, u"Изменить имя"_s);
    replace(deviceEdit.hideFromList, u"Скрыть из списка"_s);

    // Only the word for port is translated inside IP[:порт]; the square brackets mark the port
    // part as optional. That matches the portOptional text on the next line, which names the
    // default through its <port> token.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:порт] (напр. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Порт указывать необязательно, по умолчанию <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Найти по IP-адресу"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Нет несопряжённых устройств"_s);
    replace(addDeviceDialog.addDevice, u"Добавить устройство"_s);

    // Pairing messages either weave <device> into the sentence or start with "<device>: " followed
    // by a capitalised clause. The Swedish file uses the same split between the two styles for the
    // same keys.
    replace(pairing.pairedWith, u"Сопряжено с <device>"_s);
    replace(pairing.pairingRequestSent, u"Запрос на сопряжение отправлен на <device>"_s);
    replace(pairing.waitingForApproval, u"Ожидание подтверждения запроса на сопряжение на <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Запрос на сопряжение отклонён"_s);
    replace(pairing.awaitingApproval, u"Ожидание подтверждения…"_s);
    replace(pairing.approved, u"Сопряжение подтверждено"_s);
    replace(pairing.declined, u"Сопряжение отклонено"_s);
    replace(pairing.noAnswer, u"Нет ответа"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Нет ответа на запрос на сопряжение"_s);
    // The # is kept directly in front of <code> so that whatever replaces the token reads as an
    // error number.
    replace(pairing.pairingFailedWithError, u"<device>: Ошибка сопряжения #<code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: Ошибка сопряжения (недопустимый ответ)"_s);
    replace(pairing.pairWithQuestion, u"Сопряжение с <device>?"_s);
    // The two literals join into one sentence. The space before the closing quote of the first
    // literal keeps «буфера обмена» from running together.
    replace(pairing.pairingRequestNote,
            u"Как только ваш запрос на сопряжение будет подтверждён, вы сможете копировать и вставлять данные буфера "
            u"обмена между устройствами."_s);
    replace(pairing.sendPairingRequest, u"Отправить запрос на сопряжение"_s);

    replace(pairingRequest.decline, u"Отклонить"_s);
    replace(pairingRequest.approve, u"Подтвердить"_s);
    replace(pairingRequest.pairWithThisDevice, u"Выполнить сопряжение с этим устройством?"_s);

    // pasteFailed and copyFailed near the end of this group each carry two tokens, <device> and
    // <error>. Both have to survive any rewording, and they may come in either order.
    replace(transfer.pastedToClipboard, u"<device>: Вставлено в буфер обмена"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Скопировано в буфер обмена"_s);
    replace(transfer.devicesNotPaired, u"<device>: Устройства не сопряжены"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Занято другим запросом"_s);
    replace(transfer.noPastePermission, u"<device>: Нет разрешения на вставку"_s);
    replace(transfer.noCopyPermission, u"<device>: Нет разрешения на копирование"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: Буфер обмена пуст"_s);
    replace(transfer.pasteFailed, u"Вставка на <device>: <error>"_s);
    replace(transfer.copyFailed, u"Копирование с <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Копирование отменено"_s);
    replace(transferCancel.cancelCopyQuestion, u"Отменить копирование?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Отменить вставку?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Вставка отменена"_s);

    replace(history.historyPlaceholder, u"Здесь появится история буфера обмена"_s);
    // This is a plain string, not a PluralForms entry, so one wording serves every pair of counts.
    // The neuter form «Выбрано» reads correctly whatever numbers fill <selected> and <total>.
    replace(history.selectedCount, u"Выбрано <selected> из <total>"_s);
    // The one category also holds 21, 31, ...: the count stands in it too.
    replace(history.deletedPermanently, PluralForms{.one = u"Удалено безвозвратно (<n>)"_s,
                                                    .few = u"(<n>) удалено безвозвратно"_s,
                                                    .many = u"(<n>) удалено безвозвратно"_s,
                                                    .other = u"(<n>) удалено безвозвратно"_s});
    replace(history.clearHistoryForQuestion, u"Очистить историю для <name>?"_s);
    replace(history.clearHistoryQuestion, u"Очистить историю?"_s);
    replace(history.historyCleared, u"История очищена"_s);
    replace(history.historyClearedFor, u"История для <name> очищена"_s);
    replace(history.shareUnavailable, u"Не удалось открыть папку, чтобы показать файл"_s);
    replace(history.deleteSelectedQuestion, u"Удалить выбранное?"_s);

    replace(settings.application, u"Приложение"_s);
    replace(settings.network, u"Сеть"_s);
    replace(settings.advanced, u"Дополнительно"_s);
    replace(settings.colorsAndUi, u"Цвета и интерфейс"_s);
    replace(settings.language, u"Язык"_s);
    replace(settings.theme, u"Тема"_s);
    replace(settings.primaryColor, u"Основной цвет"_s);
    replace(settings.navigationBar, u"Панель навигации"_s);
    replace(settings.saveToHistory, u"Сохранять в историю"_s);
    replace(settings.numberOfSavedItems, u"Количество сохраняемых записей"_s);
    replace(settings.clearNow, u"Очистить сейчас"_s);
    replace(settings.preserveTextFormatting, u"Сохранять форматирование текста"_s);
    replace(settings.keepRunningInBackground, u"Работать в фоновом режиме"_s);
    replace(settings.autostartOnSystemStartup, u"Запускать при старте системы"_s);
    replace(settings.hideUnpairedDevices, u"Скрывать несопряжённые устройства"_s);
    replace(settings.blockPairingRequests, u"Блокировать запросы на сопряжение"_s);
    replace(settings.serverRestarted, u"Сервер перезапущен"_s);
    replace(settings.updateFirewallRulesLabel, u"Обновить правила брандмауэра"_s);

    // systemDefault and system get different wording, «Системный» and «Как в системе», so that the
    // two entries can be told apart when they are shown together.
    replace(settings.themes.themeDark, u"Тёмная"_s);
    replace(settings.themes.themeLight, u"Светлая"_s);
    replace(settings.themes.systemDefault, u"Системный"_s);
    replace(settings.themes.system, u"Как в системе"_s);
    replace(settings.themes.custom, u"Свой"_s);
    replace(settings.themes.colorDynamic, u"Динамический"_s);

    replace(settings.discovery.portAndDiscovery, u"Порт и обнаружение"_s);
    replace(settings.discovery.port, u"Порт"_s);
    replace(settings.discovery.portHelp,
            u"Этот порт используется для приёма входящих запросов по TCP. Он должен быть одинаковым для всех "
            u"экземпляров Quillbay в вашей локальной сети. Трафик защищён сквозным шифрованием."_s);
    replace(settings.discovery.portHint, u"#порт (напр. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Многоадресное обнаружение"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Эта многоадресная группа используется для обнаружения устройств и объявлений по UDP. Многоадресный "
            u"порт можно указать после двоеточия. Если он не указан, используется то же значение, что и для TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:порт] (напр. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Сканирование сети"_s);
    replace(settings.discovery.invalidIpRange, u"Недопустимый диапазон IP-адресов"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Недопустимая группа многоадресной рассылки"_s);
    // This text spans three joined literals. The address pattern X.X.X.0-255 is kept in Latin
    // letters, as the Swedish text also does, because it describes an address form and not a word.
    replace(settings.discovery.ipRangeHelp,
            u"Если ваши устройства всегда получают IP-адреса из определённого диапазона, укажите его, чтобы "
            u"значительно сократить время сканирования. Если поле оставить пустым, будут просканированы адреса "
            u"X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Диапазон IP (напр. 192.168.0.1-99)"_s);

    // The language's name is written in the language itself, just as the Swedish catalog sets
    // «Svenska».
    replace(settings.translation.languageName, u"Русский"_s);
    replace(settings.translation.translatedByMachine, u"Переведено GPT-4!"_s);
    // «Настройки ⇾ Язык» repeats the labels set for general.settings and settings.language, so
    // this path stays correct only while those two labels stay unchanged.
    replace(settings.translation.improveTranslationHint,
            u"Если вы можете улучшить этот перевод, откройте Настройки ⇾ Язык и отредактируйте языковой файл."_s);
    replace(settings.translation.editTranslation, u"Редактировать перевод"_s);
    replace(settings.translation.translationChecked, u"Да"_s);

    // The \n breaks lay the warning out as a header, three "- " lines, a blank line and a closing
    // line in capitals. Keep that line structure when rewording.
    replace(settings.reset.resetWarning,
            u"ВНИМАНИЕ:\n- история буфера обмена будет очищена\n- все сопряжённые устройства будут удалены\n"
            u"- настройки будут сброшены по умолчанию\n\nПЕРЕЗАПУСТИТЕ ПРИЛОЖЕНИЕ, ЧТОБЫ ИЗМЕНЕНИЯ ВСТУПИЛИ В СИЛУ!"_s);
    replace(settings.reset.resetSettingsQuestion, u"Сбросить настройки?"_s);
    // <name> stands where the moved settings file is named. The sentence then uses the glossary
    // verb «выполните сопряжение» for pairing again.
    replace(settings.reset.damagedSettingsMoved, u"Не удалось прочитать настройки, они перемещены в <name>. Это устройство запускается с новыми настройками: снова выполните сопряжение устройств."_s);
    replace(settings.reset.resetSettings, u"Сбросить настройки"_s);

    replace(networkLog.networkLogAndInfoTitle, u"Сетевой журнал и сведения"_s);

    replace(infoPage.systemInfo, u"Сведения о системе"_s);
    replace(infoPage.displays, u"Дисплеи"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"ОС"_s);
    replace(infoPage.commandLine, u"Командная строка"_s);

    replace(helpPage.help, u"Справка"_s);
    // The help is a single string: numbered sections with **…** titles, and bullet lines that
    // start with \t- and are separated by \n. Tab and button names appear in «» exactly as set
    // above: «Буфер обмена», «Устройства», «Вставить», «Копировать», «Сохранять в историю» and
    // «История». Keep those quotes identical to the labels they name.
    replace(helpPage.helpText,
            u"1. **Установка**:\n"
            u"\t- Чтобы начать пользоваться Quillbay, установите его на два или более устройства, подключённых к "
            u"одной локальной сети или Wi-Fi.\n"
            u"\t- Поддерживаются самые разные устройства: ПК с Windows, Mac, iPhone, iPad, телефоны и планшеты "
            u"Android.\n"
            u"2. **Сопряжение устройств**:\n"
            u"\t- На вкладке «Буфер обмена» несопряжённые устройства отмечены звёздочкой (*). Нажмите на устройство, "
            u"чтобы отправить запрос на сопряжение.\n"
            u"\t- Как только запрос будет подтверждён на другом устройстве, вы сможете легко копировать и вставлять "
            u"данные буфера обмена между устройствами.\n"
            u"\t- Управляйте сопряжёнными устройствами на вкладке «Устройства»: меняйте их порядок, изменяйте или "
            u"удаляйте их.\n"
            u"\t- Выполняйте сопряжение только с теми устройствами, которыми вы владеете и которым доверяете!\n"
            u"3. **Копирование и вставка**:\n"
            u"\t- Содержимое буфера обмена вашего устройства показано в верхней части вкладки «Буфер обмена».\n"
            u"\t- Вы можете изменить текст или изображение, которые сейчас находятся в буфере обмена. На мобильных "
            u"устройствах можно также вставлять фото прямо со встроенной камеры или выбирать изображения из "
            u"галереи.\n"
            u"\t- Чтобы отправить содержимое буфера обмена на удалённое устройство, нажмите кнопку «Вставить» этого "
            u"устройства.\n"
            u"\t- Чтобы скопировать содержимое буфера обмена удалённого устройства, используйте кнопку "
            u"«Копировать».\n"
            u"\t- При передаче большого файла на кнопке «Копировать» или «Вставить» отображается ход выполнения в "
            u"процентах. Нажмите кнопку ещё раз, чтобы отменить передачу.\n"
            u"\t- Если включён параметр «Сохранять в историю», ваши операции копирования и вставки появляются на "
            u"вкладке «История». Так вы сможете быстро восстановить данные буфера обмена, когда они понадобятся.\n"
            u"4. **Конфиденциальность и безопасность**:\n"
            u"\t- Текст, изображения, файлы и команды надёжно передаются между вашими устройствами по локальной "
            u"сети или Wi-Fi с шифрованием по отраслевым стандартам.\n"
            u"\t- Данные хранятся только на ваших устройствах и никогда не загружаются на внешние серверы или в "
            u"базы данных."_s);

    replace(aboutPage.about, u"О программе"_s);
    // <version> is the only variable part. The label «Версия:» and the colon before the token stay
    // fixed.
    replace(aboutPage.version, u"Версия: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay позволяет легко копировать и вставлять текст, изображения и файлы между несколькими "
            u"устройствами."_s);
    replace(aboutPage.supportedPlatforms, u"Поддерживаемые платформы: Android, iOS, Mac и Windows."_s);
    replace(aboutPage.appStoreNote, u"Приложение можно загрузить в App Store для Mac, iPhone и iPad!"_s);
    replace(aboutPage.visitWebsite, u"Перейти на сайт"_s);

    replace(legal.privacyPolicy, u"Политика конфиденциальности"_s);
    replace(legal.termsOfUse, u"Условия использования"_s);
    replace(legal.licenses, u"Лицензии"_s);
    replace(legal.permissions, u"Разрешения:"_s);

    replace(serverError.serverFailure, u"Сбой сервера"_s);
    // «Перезапустить сервер» quotes the restartServerLabel set two statements below, so the hint
    // points at the button only while the two strings match.
    replace(serverError.serverFailureHint,
            u"Другие устройства не смогут подключиться. Нажмите «Перезапустить сервер», чтобы это исправить."_s);
    replace(serverError.restartServerLabel, u"Перезапустить сервер"_s);
    // <port> appears once, inside the sentence. A caller filling in the token does not depend on
    // where Russian word order puts it.
    replace(serverError.portTaken,
            u"Порт <port> занят другой программой, поэтому другие устройства не могут подключиться. Выберите другой порт."_s);

    replace(crop.cropSquare, u"Квадрат"_s);
    replace(crop.cropOriginal, u"Исходный"_s);
    replace(crop.cropFree, u"Свободно"_s);
    replace(crop.reset, u"Сбросить"_s);

    replace(imageTransform.flipVertically, u"Отразить по вертикали"_s);
    replace(imageTransform.flipHorizontally, u"Отразить по горизонтали"_s);

    replace(tray.showApp, u"Показать Quillbay"_s);
    replace(tray.quit, u"Выход"_s);
  }
};

}  // namespace

// Builds the Russian catalog and returns it as an owning pointer to the base TextCatalog, passing
// the optional resolver through by move. This is the only place outside the unnamed namespace that
// names TextCatalogRu.
std::unique_ptr<TextCatalog> makeTextCatalogRu(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogRu>(std::move(cardinalResolver));
}

}  // namespace qb
