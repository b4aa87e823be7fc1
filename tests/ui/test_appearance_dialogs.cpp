// The language and colour dialogs through the real shell: the 23 choices named in their own
// languages, a choice that re-translates the window and is stored, the language-file export, the
// swatches with their live changes, "Cancel", "OK" and a dismissal.

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "desktop/Desktop.h"
#include "locales/LanguageFileExport.h"
#include "locales/LocaleSettings.h"
#include "tests/ui/SettingsTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "texts/CatalogEntries.h"
#include "texts/TextCatalog.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/settings/AppearanceDialogs.h"
#include "ui/pages/settings/SettingsDialogs.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

// Registers the optional types so they can serve as QTest data columns.
Q_DECLARE_METATYPE(std::optional<qb::AppLocale>)
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

// The build supplies this root; shipped language files lie under its assets/i18n folder.
const QString kAssetRoot = QStringLiteral(QB_TEST_ASSET_ROOT);

// For example, the tag de gives <root>/assets/i18n/de.json; a file that cannot be opened gives an
// empty array, which fails any compare with a non-empty written file.
QByteArray shippedFile(const QString& tag) {
  QFile file(kAssetRoot + QStringLiteral("/assets/i18n/") + tag + QStringLiteral(".json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A picker that answers with a fixed path and remembers the name it was offered.
struct FakePicker {
  // Shared so every copy of the picker writes to the string the test reads after the await.
  std::shared_ptr<QString> offered = std::make_shared<QString>();
  // An empty answer stands for a cancelled save dialog.
  std::optional<QString> answer;
  SaveLocationPicker picker() const {
    // The lambda holds its own copies of the pointer and the answer, so it stays usable after the
    // FakePicker that made it is gone.
    return [offered = offered, answer = answer](QString name) -> QCoro::Task<std::optional<QString>> {
      *offered = name;
      co_return answer;
    };
  }
};

// Every text that a widget under `root` shows while `root` is shown: labels, button texts,
// tooltips, accessible names and field hints.
QSet<QString> shownTexts(QWidget* root) {
  QSet<QString> texts;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    // isVisibleTo(root) counts widgets that would show while root shows, even when root itself is
    // not on screen.
    if (!w->isVisibleTo(root)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* field = qobject_cast<QLineEdit*>(w)) texts << field->placeholderText();
    texts << w->toolTip() << w->accessibleName();
  }
  // Drops the empty strings left by widgets with no tooltip, accessible name or hint.
  texts.remove(QString());
  return texts;
}

// For each plain text of one catalog, the texts that another gives its keys (several keys may
// share a text).
QHash<QString, QSet<QString>> translationsOf(const TextCatalog& catalog, const TextCatalog& other) {
  // Entries of the two catalogs line up by index, key for key; the loop stops at the shorter list.
  const auto from = catalogEntries(catalog);
  const auto to = catalogEntries(other);
  QHash<QString, QSet<QString>> map;
  for (size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (from[i].kind == CatalogEntry::Kind::text && !from[i].text.isEmpty()) map[from[i].text] << to[i].text;
  return map;
}

}  // namespace

class AppearanceDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once for the whole class, so every store opened here uses test locations.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void darkColors_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("dark");
    QTest::newRow("red: 144") << QColor(0xF44336) << false;
    QTest::newRow("purple: 108") << QColor(0x9C27B0) << true;
    QTest::newRow("blue") << QColor(0x2196F3) << false;
    QTest::newRow("yellow") << QColor(0xFFEB3B) << false;
    QTest::newRow("indigo") << QColor(0x3F51B5) << true;
    QTest::newRow("black") << QColor(0, 0, 0) << true;
    QTest::newRow("white") << QColor(0xFFFFFF) << false;
    // The two grey rows pin the threshold: 129 counts as dark, 130 as light.
    QTest::newRow("grey 130 is light") << QColor(130, 130, 130) << false;
    QTest::newRow("grey 129 is dark") << QColor(129, 129, 129) << true;
  }
  void darkColors() {
    QFETCH(QColor, color);
    QFETCH(bool, dark);
    QCOMPARE(isDarkColor(color), dark);
  }

  void exportCopiesTheShippedBytes_data() {
    QTest::addColumn<std::optional<AppLocale>>("choice");
    QTest::addColumn<QString>("tag");
    // No choice means System, which exports English.
    QTest::newRow("System is English") << std::optional<AppLocale>() << "en";
    QTest::newRow("German") << std::optional<AppLocale>(AppLocale::de) << "de";
    QTest::newRow("Traditional Chinese") << std::optional<AppLocale>(AppLocale::zhHant) << "zh-Hant";
    QTest::newRow("Arabic") << std::optional<AppLocale>(AppLocale::ar) << "ar";
  }
  void exportCopiesTheShippedBytes() {
    QFETCH(std::optional<AppLocale>, choice);
    QFETCH(QString, tag);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.json"));
    // Saving over a file replaces its content.
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // 100000 bytes, so an export that fails to truncate the old content leaves a tail and fails
    // the byte compare.
    old.write(QByteArray(100000, 'x'));
    old.close();
    FakePicker pick;
    pick.answer = target;
    testing::await(exportLanguageFile(choice, QStringLiteral("Quillbay"), pick.picker(), kAssetRoot));
    // The picker is offered the app name followed by the language tag in parentheses.
    QCOMPARE(*pick.offered, QStringLiteral("Quillbay (%1).json").arg(tag));
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(!bytes.isEmpty());
    // The export copies the shipped file byte for byte, and the result must still parse as a JSON
    // object.
    QCOMPARE(bytes, shippedFile(tag));
    QJsonParseError error;
    QVERIFY(QJsonDocument::fromJson(bytes, &error).isObject());
    QCOMPARE(error.error, QJsonParseError::NoError);
  }

  void exportFailures() {
    QTemporaryDir dir;
    // Cancelled: nothing written, nothing thrown.
    FakePicker cancel;
    testing::await(exportLanguageFile(AppLocale::de, QStringLiteral("Quillbay"), cancel.picker(), kAssetRoot));
    // The picker answered nothing, so nothing is written to the folder.
    QVERIFY(QDir(dir.path()).isEmpty());
    // No built-in file: ends before the picker is asked.
    FakePicker unasked;
    unasked.answer = dir.filePath(QStringLiteral("x.json"));
    // The temporary folder holds no assets/i18n, so there is nothing to export and the picker is
    // never called, which leaves offered empty.
    testing::await(exportLanguageFile(AppLocale::de, QStringLiteral("Quillbay"), unasked.picker(), dir.path()));
    QVERIFY(unasked.offered->isEmpty());
    // A place that cannot be written: the error names it.
    FakePicker blocked;
    // A folder standing at the target path makes the file write fail.
    QDir().mkpath(dir.filePath(QStringLiteral("folder.json")));
    blocked.answer = dir.filePath(QStringLiteral("folder.json"));
    try {
      testing::await(exportLanguageFile(AppLocale::de, QStringLiteral("Quillbay"), blocked.picker(), kAssetRoot));
      // Reached only if the await returned without throwing.
      QFAIL("the write into a folder's place succeeded");
    } catch (const std::runtime_error& error) {
      QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("folder.json")), error.what());
    }
  }

  void languageDialogListsEveryLanguage() {
    SettingsShell shell;
    // Japanese is stored first, so its choice starts checked.
    testing::await(shell.settings().set(settings::locale, AppLocale::ja));
    auto shown = captureVoid(showLanguageDialog(shell.nav(), shell.container()));
    auto* dialog = shell.top<LanguageDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->choices().size(), 23);
    QVERIFY(dialog->choice(AppLocale::ja)->isChecked());
    QCOMPARE(named<QToolButton>(dialog, "EditTranslation")->toolTip(), QStringLiteral("Edit Translation"));
    // Each language's own name loads after the dialog opens; the long timeout allows for slow
    // machines.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->labelsLoaded(), 20000);
    const QStringList expected = {"System", "English", "العربية", "Čeština", "Deutsch", "Ελληνικά", "Español",
                                  "Suomi", "Français", "Indonesian", "Italiano", "日本語", "한국어", "Nederlands",
                                  "Polski", "Português", "Română", "Русский", "Svenska", "Türkçe", "Українська",
                                  "简体中文", "繁體中文"};
    QStringList labels;
    for (const auto& choice : dialog->choices()) labels << dialog->choice(choice)->text();
    QCOMPARE(labels, expected);
    // Cancel must leave the stored locale as it was.
    QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(shown->done);
    QCOMPARE(shell.settings().state().locale, std::optional<AppLocale>(AppLocale::ja));
  }

  void choosingALanguageRetranslates_data() {
    QTest::addColumn<std::optional<AppLocale>>("choice");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("German") << std::optional<AppLocale>(AppLocale::de) << "de" << "Einstellungen" << false;
    QTest::newRow("Japanese") << std::optional<AppLocale>(AppLocale::ja) << "ja" << "設定" << false;
    QTest::newRow("Arabic") << std::optional<AppLocale>(AppLocale::ar) << "ar" << "الإعدادات" << true;
    QTest::newRow("System") << std::optional<AppLocale>() << "" << "Settings" << false;
  }
  // A choice is stored and re-translates at once the page, the shell, every text that the home
  // page below shows and the tray menu; Arabic mirrors the window and the tray menu.
  void choosingALanguageRetranslates() {
    QFETCH(std::optional<AppLocale>, choice);
    QFETCH(QString, stored);
    QFETCH(QString, title);
    QFETCH(bool, rtl);
    Desktop desktop;
    SettingsShell shell;
    // An aliasing shared_ptr with no owner points at the stack Desktop, so the container never
    // deletes it.
    shell.container().overrideWith(desktopProvider, std::shared_ptr<Desktop>(std::shared_ptr<Desktop>(), &desktop));
    // The tray reads its texts through the root, so it follows the current language.
    desktop.setTexts([&shell]() -> const TextCatalog& { return shell.root->texts(); });
    // French is both stored and applied, so every row, System included, is a real change.
    testing::await(shell.settings().set(settings::locale, AppLocale::fr));
    testing::await(shell.container().read(localeSettingsProvider).setLocale(AppLocale::fr));
    desktop.initTray();
    const TextCatalog& french = shell.root->texts();
    QWidget* home = shell.nav().home();
    QVERIFY(qobject_cast<HomePage*>(home));
    // French texts the home page shows before the switch.
    const QSet<QString> before = shownTexts(home);

    SettingsPage* page = shell.open();
    QTest::mouseClick(page->entry(QStringLiteral("language")), Qt::LeftButton);
    auto* dialog = shell.top<LanguageDialog>();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->choice(choice), Qt::LeftButton);
    QTRY_VERIFY(!shell.top<LanguageDialog>());
    // System removes the locale key rather than storing an empty value.
    if (stored.isEmpty()) QVERIFY(!shell.store().contains(QStringLiteral("locale")));
    else QCOMPARE(shell.store().getString(QStringLiteral("locale")), std::optional<QString>(stored));
    // The page and the shell are in the new language at once.
    QCOMPARE(page->title(), title);
    const TextCatalog& t = shell.root->texts();
    QCOMPARE(t.general.settings, title);
    // The entry names the language chosen.
    const auto* entry = qobject_cast<SettingsEntry*>(page->entry(QStringLiteral("language")));
    // With a choice the entry shows the chosen language's own name; with System it shows the
    // catalog's text for System.
    QCOMPARE(entry->subtitle(), choice ? t.settings.translation.languageName : t.settings.themes.system);

    // Each French text the home page showed is gone, replaced by one of its translations.
    home = shell.nav().home();  // built anew in the language
    const QSet<QString> after = shownTexts(home);
    const auto translations = translationsOf(french, t);
    QStringList stale, missing;
    int checked = 0;
    for (const QString& text : before) {
      const auto it = translations.find(text);
      // Skips texts with no catalog key and texts that some key keeps unchanged in the new
      // language.
      if (it == translations.end() || it->contains(text)) continue;
      ++checked;
      // stale: the French text is still shown; missing: none of its translations is shown.
      if (after.contains(text)) stale << text;
      if (!std::any_of(it->begin(), it->end(), [&](const QString& own) { return after.contains(own); }))
        missing << text;
    }
    // At least 5 translatable texts must have been compared, so the check cannot pass on a nearly
    // empty page.
    QVERIFY2(checked >= 5, qPrintable(QStringLiteral("only %1 catalog texts on the home page: ").arg(checked) +
                                      QStringList(before.begin(), before.end()).join(QStringLiteral(" | "))));
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("not changed: ") + stale.join(QStringLiteral(" | "))));
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not translated: ") + missing.join(QStringLiteral(" | "))));

    const Qt::LayoutDirection direction = rtl ? Qt::RightToLeft : Qt::LeftToRight;
    QCOMPARE(shell.root->layoutDirection(), direction);
    QCOMPARE(home->layoutDirection(), direction);
    // The tray: a new menu in the language, mirrored for Arabic.
    QVERIFY(desktop.trayMenu());
    QStringList labels;
    for (QAction* action : desktop.trayMenu()->actions()) labels << action->text();
    // The tray menu is rebuilt with both actions in the new language, in this order.
    QCOMPARE(labels, (QStringList{t.tray.showApp, t.tray.quit}));
    QCOMPARE(desktop.trayMenu()->layoutDirection(), direction);
  }

  void editTranslationFromTheDialog_data() {
    QTest::addColumn<std::optional<AppLocale>>("choice");
    QTest::addColumn<QString>("tag");
    QTest::newRow("System with a German device: English") << std::optional<AppLocale>() << "en";
    QTest::newRow("Traditional Chinese") << std::optional<AppLocale>(AppLocale::zhHant) << "zh-Hant";
  }
  void editTranslationFromTheDialog() {
    QFETCH(std::optional<AppLocale>, choice);
    QFETCH(QString, tag);
    SettingsShell shell;
    // The stored choice decides which file is exported, while the interface language is set on its
    // own below.
    testing::await(shell.settings().set(settings::locale, choice));
    // The interface is in German whatever the choice.
    testing::await(shell.container().read(localeSettingsProvider).setLocale(AppLocale::de));
    QTemporaryDir dir;
    FakePicker pick;
    pick.answer = dir.filePath(QStringLiteral("saved.json"));
    // The dialog gets the fake picker and the asset root as its export options.
    auto shown = captureVoid(showLanguageDialog(shell.nav(), shell.container(), {pick.picker(), kAssetRoot}));
    auto* dialog = shell.top<LanguageDialog>();
    QTest::mouseClick(named<QToolButton>(dialog, "EditTranslation"), Qt::LeftButton);
    // The export runs asynchronously, so the test waits for the file to appear.
    QTRY_VERIFY(QFile::exists(*pick.answer));
    // The name and content follow the stored choice, not the German interface: System gives
    // English.
    QCOMPARE(*pick.offered, QStringLiteral("Quillbay (%1).json").arg(tag));
    QFile saved(*pick.answer);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), shippedFile(tag));
    // The dialog stays open.
    QVERIFY(shell.top<LanguageDialog>());

    // A place that cannot be written: the error is shown, the dialog stays.
    QDir().mkpath(dir.filePath(QStringLiteral("blocked.json")));
    FakePicker blocked;
    blocked.answer = dir.filePath(QStringLiteral("blocked.json"));
    // Closes the first dialog and waits for it before opening a second one with the blocked
    // picker.
    shell.nav().pop(dialog);
    QTRY_VERIFY(shown->done);
    captureVoid(showLanguageDialog(shell.nav(), shell.container(), {blocked.picker(), kAssetRoot}));
    QTest::mouseClick(named<QToolButton>(shell.top<LanguageDialog>(), "EditTranslation"), Qt::LeftButton);
    // The error message names the place that could not be written.
    QTRY_VERIFY(shell.message().contains(QStringLiteral("blocked.json")));
    QVERIFY(shell.top<LanguageDialog>());
  }

  void colorDialog_data() {
    QTest::addColumn<std::optional<QColor>>("initial");
    QTest::addColumn<QString>("steps");  // d: Dynamic switch, s<i>: swatch i
    QTest::addColumn<QString>("close");  // ok, cancel, outside
    QTest::addColumn<std::optional<QColor>>("stored");
    const std::optional<QColor> none;
    const std::optional<QColor> red(QColor(0xFFF44336));
    const std::optional<QColor> blue(QColor(0xFF2196F3));
    const std::optional<QColor> teal(QColor(0xFF009688));
    // Cancel restores the initial value even after a swatch was stored live, while a dismissal
    // from outside keeps the last swatch.
    QTest::newRow("Dynamic, swatch, Cancel: removed again") << none << "s8" << "cancel" << none;
    // Turning Dynamic on and off drops red and stores blue rather than returning to red.
    QTest::newRow("red, Dynamic on and off: blue") << red << "d d" << "ok" << blue;
    QTest::newRow("swatch then outside: kept") << none << "s8" << "outside" << teal;
    QTest::newRow("red, swatch, Cancel: red") << red << "s8" << "cancel" << red;
    QTest::newRow("red, Dynamic on, OK: removed") << red << "d" << "ok" << none;
  }
  void colorDialog() {
    QFETCH(std::optional<QColor>, initial);
    QFETCH(QString, steps);
    QFETCH(QString, close);
    QFETCH(std::optional<QColor>, stored);
    SettingsShell shell;
    testing::await(shell.settings().set(settings::primaryColor, initial));
    SettingsPage* page = shell.open();
    QTest::mouseClick(page->entry(QStringLiteral("primaryColor")), Qt::LeftButton);
    auto* dialog = shell.top<PrimaryColorDialog>();
    QVERIFY(dialog);
    // The Dynamic switch is on exactly when no primary colour is stored.
    QCOMPARE(named<SwitchTile>(dialog, "DynamicColor")->isChecked(), !initial);
    QCOMPARE(dialog->gridColumns(), 5);  // the window is wider than high
    for (const QString& step : steps.split(QLatin1Char(' '))) {
      if (step == "d") {
        QTest::mouseClick(named<SwitchTile>(dialog, "DynamicColor"), Qt::LeftButton);
      } else {
        // "s8" picks the swatch at index 8.
        ColorSwatch* swatch = dialog->swatches().at(step.mid(1).toInt());
        QTest::mouseClick(swatch, Qt::LeftButton);
        QVERIFY(swatch->isSelected());
        // Applied at once: stored, and the theme follows while the dialog is open.
        QTRY_COMPARE(shell.settings().state().primaryColor, std::optional<QColor>(swatch->color()));
        QTRY_COMPARE(shell.root->themeSelection().primaryColor, std::optional<QColor>(swatch->color()));
      }
    }
    if (close == "ok") QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    else if (close == "cancel") QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    else shell.nav().maybePopTop();
    QTRY_VERIFY(!shell.top<PrimaryColorDialog>());
    QTRY_COMPARE(shell.settings().state().primaryColor, stored);
    // The store holds primary_color only while a colour is kept.
    QTRY_COMPARE(shell.store().contains(QStringLiteral("primary_color")), stored.has_value());
    const auto* entry = qobject_cast<SettingsEntry*>(page->entry(QStringLiteral("primaryColor")));
    QCOMPARE(entry->subtitle(), stored ? QStringLiteral("Custom") : QStringLiteral("Dynamic"));
    QCOMPARE(entry->trailingColor(), stored);
  }

  void colorGridFollowsTheWindowShape() {
    // A window taller than wide.
    SettingsShell shell({500, 800});
    auto shown = captureVoid(showPrimaryColorDialog(shell.nav(), shell.container()));
    auto* dialog = shell.top<PrimaryColorDialog>();
    QVERIFY(dialog);
    QTest::mouseClick(named<SwitchTile>(dialog, "DynamicColor"), Qt::LeftButton);
    QTRY_COMPARE(dialog->gridColumns(), 4);
    // Both sizes work out at 70 px per column and row plus 2 px: 4 columns give 280 wide, and 18
    // swatches need 5 rows, 5 × 70 + 2 = 352 high. With 5 columns, 350 wide and 4 rows give 4 × 70
    // + 2 = 282.
    QCOMPARE(named<QWidget>(dialog, "SwatchGrid")->size(), QSize(280, 352));
    // A landscape window switches the grid to 5 columns.
    shell.root->resize(1000, 700);
    QTRY_COMPARE(dialog->gridColumns(), 5);
    QCOMPARE(named<QWidget>(dialog, "SwatchGrid")->size(), QSize(350, 282));
    QCOMPARE(dialog->swatches().size(), 18);
    QCOMPARE(dialog->swatches().first()->color(), QColor(0xFFF44336));
    QCOMPARE(dialog->swatches().at(7)->color(), QColor(0xFF00BCD4));
  }
};

QTEST_MAIN(AppearanceDialogsTest)
#include "test_appearance_dialogs.moc"
