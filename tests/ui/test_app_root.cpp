/*
 * Exercises the application root window through a test shell. It covers the colour scheme chosen
 * from a primary colour, system colours or the default seed, the font per locale and the type
 * scale as drawn. It also covers card colours, layout at the minimum size, theme and locale
 * switches, and right-to-left mirroring. Each slot builds its own Shell or HomeShell, which owns
 * the root, the navigator and the container, then acts through public calls, clicks or key
 * presses. It checks widget state, fonts or grabbed pixels, and waits with QTRY_ macros for
 * routes, fades and locale changes that finish after the call returns.
 */
#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "HomeTestSupport.h"
#include "UiTestSupport.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "core/StoreRecovery.h"
#include "locales/LocaleSettings.h"
#include "tests/support/AwaitTask.h"
#include "ui/nav/MessageBar.h"
#include "ui/dialogs/Frames.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/PageScaffold.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

// Registers AppLocale with the meta-type system so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(qb::AppLocale)

class AppRootTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test function; test mode sends QStandardPaths to test locations, so stores
  // written here stay apart from the user's own.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void schemeSource_data() {
    QTest::addColumn<bool>("hasPrimary");
    QTest::addColumn<bool>("hasSystem");
    QTest::addColumn<quint32>("expectedSeed");
    // Each row gives whether a primary colour and system colours exist, and the seed the light
    // scheme must come from: a primary colour wins over system colours, which win over the default
    // seed.
    QTest::newRow("neither: blue seed") << false << false << 0xFF2196F3u;
    QTest::newRow("system only: system colours") << false << true << 0xFF7B1FA2u;
    QTest::newRow("primary wins over system") << true << true << 0xFF4CAF50u;
    QTest::newRow("primary only") << true << false << 0xFF4CAF50u;
  }
  void schemeSource() {
    QFETCH(bool, hasPrimary);
    QFETCH(bool, hasSystem);
    QFETCH(quint32, expectedSeed);
    const std::optional<Argb> primary = hasPrimary ? std::optional<Argb>(0xFF4CAF50) : std::nullopt;
    std::optional<SystemColorSchemes> system;
    // The dark system colour differs from the light one: each brightness takes its own.
    if (hasSystem) system = SystemColorSchemes{QColor(0xFF7B1FA2), QColor(0xFF00796B)};
    // The whole scheme is compared against the tonal-spot scheme of the expected seed, so any role
    // built from another seed fails.
    QCOMPARE(appColorScheme(Brightness::light, primary, system), tonalSpotScheme(expectedSeed, Brightness::light));
    // Only when system colours decide does the dark scheme take the second, dark system colour; a
    // primary colour or the default seed serves both brightnesses. For example, the row "system
    // only" seeds light from the first colour and dark from the second.
    const quint32 darkSeed = (hasSystem && !hasPrimary) ? 0xFF00796Bu : expectedSeed;
    QCOMPARE(appColorScheme(Brightness::dark, primary, system), tonalSpotScheme(darkSeed, Brightness::dark));
  }

  void fontByLocale_data() {
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<QString>("family");
    QTest::newRow("zhHant") << AppLocale::zhHant << "Microsoft JhengHei UI";
    QTest::newRow("zhHans") << AppLocale::zhHans << "Microsoft YaHei UI";
    QTest::newRow("ja") << AppLocale::ja << "Yu Gothic UI";
    QTest::newRow("ko") << AppLocale::ko << "Malgun Gothic";
    QTest::newRow("de") << AppLocale::de << "Segoe UI Variable Display";
  }
  void fontByLocale() {
    QFETCH(AppLocale, locale);
    QFETCH(QString, family);
    // fontFamilyForLocale answers the same on every platform; the branch below checks where the
    // theme's font actually uses it.
    QCOMPARE(fontFamilyForLocale(locale), family);
    const AppTheme theme = buildAppTheme(Brightness::light, std::nullopt, std::nullopt, locale);
#ifdef Q_OS_WIN
    // families().value(0) is the first family of the fallback list; value() gives an empty string
    // rather than failing if the list is empty.
    QCOMPARE(theme.font.families().value(0), family);
#else
    // Elsewhere the toolkit's default family, whatever the locale: no Windows-only family.
    QCOMPARE(theme.font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
#endif
    // Whatever the family, the base size is 14 px on every platform and for every locale.
    QCOMPARE(theme.font.pixelSize(), 14);
  }

  // The sizes of the type scale reach the widgets as drawn (QFontInfo), through the style sheet.
  void typeScaleReachesWidgets() {
    // One screen holds a page with a body label and a field, a message bar and a confirm dialog at
    // once, so a single pass checks each text role the style sheet sizes.
    Shell shell;
    auto* page = new PageScaffold(QStringLiteral("Settings"));
    auto* body = new QLabel(QStringLiteral("Body text"));
    auto* field = new QLineEdit;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(body);
    layout->addWidget(field);
    page->setBody(column);
    // capture keeps the pushed route's task and records when it finishes; the page stays pushed
    // for the whole test.
    auto pageResult = capture(shell.nav().pushPage(page, PageTransition::none()));
    showInfoMessage(shell.nav(), QStringLiteral("Paired with Office PC"));
    auto dialogResult = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "Delete Office PC?",
                                                  QStringLiteral("This action cannot be undone.")));
    // The dialog is already the top route right after showConfirmDialog is called, before its
    // result is known.
    auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    QVERIFY(dialog);
    // Lets pending events run so the new widgets are polished by the style sheet before their
    // fonts are read.
    QCoreApplication::processEvents();
    struct Expect {
      const char* what;
      QWidget* widget;
      int pixelSize;
      QFont::Weight weight;
    };
    // Widget, expected drawn pixel size and weight: 14 px for body, field, dialog and message
    // text, medium weight for both dialog buttons, 22 px for the app bar title and 24 px for the
    // dialog title. A widget that findChild or named cannot find fails its row by name.
    const QList<Expect> table = {
        {"body text", body, 14, QFont::Normal},
        {"text field", field, 14, QFont::Normal},
        {"dialog content", dialog->findChild<QLabel*>(QStringLiteral("DialogContent")), 14, QFont::Normal},
        {"message text", shell.nav().messageBar()->findChild<QLabel*>(QStringLiteral("MessageText")), 14,
         QFont::Normal},
        {"filled button", named<QPushButton>(dialog, "OkButton"), 14, QFont::Medium},
        {"text button", named<QPushButton>(dialog, "CancelButton"), 14, QFont::Medium},
        {"app bar title", page->titleLabel(), 22, QFont::Normal},
        {"dialog title", dialog->findChild<QLabel*>(QStringLiteral("DialogTitle")), 24, QFont::Normal},
    };
    for (const Expect& e : table) {
      QVERIFY2(e.widget, e.what);
      // QFontInfo reports the font as the font system matched it, so a size the style sheet asked
      // for but did not reach the widget shows up here.
      const QFontInfo info(e.widget->font());
      QVERIFY2(info.pixelSize() == e.pixelSize,
               qPrintable(QStringLiteral("%1: %2 px").arg(QLatin1String(e.what)).arg(info.pixelSize())));
      QVERIFY2(e.widget->font().weight() == e.weight,
               qPrintable(QStringLiteral("%1: weight %2").arg(QLatin1String(e.what)).arg(int(e.widget->font().weight()))));
    }
    // Escape dismisses the dialog; waiting for its task ends the test with no dialog left pending.
    shell.pressEscape();
    QTRY_VERIFY(dialogResult->done);
  }

  void cardColours() {
    const ColorScheme light = tonalSpotScheme(kDefaultSeedColor, Brightness::light);
    const ColorScheme dark = tonalSpotScheme(kDefaultSeedColor, Brightness::dark);
    // Dark cards take the secondary-container pair for both fill and content; light cards keep the
    // surface-variant content colour.
    QCOMPARE(cardSurfaceColor(dark), dark.secondaryContainer);
    QCOMPARE(cardContentColor(dark), dark.onSecondaryContainer);
    QCOMPARE(cardContentColor(light), light.onSurfaceVariant);
    // Light: surface-container-low tinted by 8 % of the primary colour.
    const QColor card = cardSurfaceColor(light);
    QCOMPARE(card, blendOver(light.surfaceContainerLow, light.primary, 0.08));
    // Proves the 8 % tint is visible and not rounded back onto the untinted colour.
    QVERIFY(card != light.surfaceContainerLow);
  }

  void shellTitleAndHome() {
    Shell shell;
    QCOMPARE(shell.root->windowTitle(), QStringLiteral("Quillbay"));
    // A fresh shell holds exactly one route, the home page.
    QCOMPARE(shell.nav().routeCount(), 1);
    QVERIFY(shell.nav().home() != nullptr);
  }

  // At the minimum size the home page cuts nothing: every control outside a scrolling area lies
  // whole inside the window at no less than its own size, and what a scrolling area holds can be
  // scrolled into view.
  void minimumSizeCutsNothing() {
    // HomeShell opens at the app's minimum size; one nearby device gives the home page content to
    // lay out.
    HomeShell shell(QSize(AppRoot::kMinimumWidth, AppRoot::kMinimumHeight));
    shell.addNearby(nearbyDevice(QStringLiteral("Office PC"), QStringLiteral("10.77.0.2")));
    // Short wait for the added device to reach the page and for its layout to settle.
    QTest::qWait(50);
    QCOMPARE(shell.root->size(), QSize(AppRoot::kMinimumWidth, AppRoot::kMinimumHeight));
    QWidget* home = shell.nav().home();
    QVERIFY(home);
    const QRect window = shell.root->rect();
    // True if any ancestor between w and home is a scroll area; such widgets may lie outside the
    // window and are checked by scrolling instead.
    const auto insideScrolling = [home](const QWidget* w) {
      for (const QWidget* p = w->parentWidget(); p && p != home; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) && w != p) return true;
      return false;
    };
    int checked = 0;
    for (QWidget* w : home->findChildren<QWidget*>()) {
      // Skips widgets that would be hidden under the root and those inside scroll areas.
      if (!w->isVisibleTo(shell.root.get()) || insideScrolling(w)) continue;
      const QString what = QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
      // The widget's position in root coordinates with its full size, so a widget cut by the
      // window edge fails contains().
      const QRect drawn(w->mapTo(shell.root.get(), QPoint()), w->size());
      QVERIFY2(window.contains(drawn), qPrintable(what));
      if (qobject_cast<QAbstractButton*>(w)) {
        // The size a layout may not go below: the widget's own minimum where it set one, else its hint.
        const QSize hint = w->minimumSizeHint();
        // For example, a button with no minimum and a hint of 64x40 must be at least 64x40, while
        // one given setMinimumWidth(120) must be at least 120 wide.
        const QSize least(w->minimumWidth() > 0 ? w->minimumWidth() : hint.width(),
                          w->minimumHeight() > 0 ? w->minimumHeight() : hint.height());
        QVERIFY2(w->width() >= least.width() && w->height() >= least.height(), qPrintable(what));
      }
      ++checked;
    }
    // Guards against a pass that checked nothing because every widget was hidden or scrolled.
    QVERIFY(checked > 0);
    for (auto* area : home->findChildren<QAbstractScrollArea*>()) {
      if (!area->isVisibleTo(shell.root.get())) continue;
      auto* scroll = qobject_cast<QScrollArea*>(area);
      if (!scroll || !scroll->widget()) continue;
      const QWidget* content = scroll->widget();
      // Content taller than the view can be scrolled to its end; none wider than the view.
      QCOMPARE(scroll->verticalScrollBar()->maximum(), qMax(0, content->height() - scroll->viewport()->height()));
      QVERIFY2(content->width() <= scroll->viewport()->width(), qPrintable(scroll->objectName()));
    }
  }

  void themeModeSwitchRestylesWithoutClosingPages() {
    Shell shell;
    // Starts from light with no primary colour so that the switch to dark is a real change.
    shell.root->setThemeSelection({ThemeMode::light, std::nullopt});
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    // The pushed page must survive the theme switch; its route task stays pending while the page
    // is shown.
    auto result = capture(shell.nav().pushPage(page, PageTransition::none()));
    // The palette changes as soon as the selection is set; only the painted window fades.
    QCOMPARE(shell.root->palette().color(QPalette::Window), shell.root->lightTheme().scheme.surface);
    QElapsedTimer clock;
    clock.start();
    shell.root->setThemeSelection({ThemeMode::dark, std::nullopt});
    QCOMPARE(shell.root->palette().color(QPalette::Window), shell.root->darkTheme().scheme.surface);
    // The page takes the new palette through the root without being rebuilt or pushed again.
    QCOMPARE(page->palette().color(QPalette::Window), shell.root->darkTheme().scheme.surface);
    QVERIFY(shell.nav().isShown(page));
    // After the 200 ms fade the window shows the dark surface.
    QTRY_COMPARE_WITH_TIMEOUT(colorAt(shell.root.get(), QPoint(5, 5)), shell.root->darkTheme().scheme.surface, 2000);
    // The page's route has not finished, so the switch closed no page.
    QVERIFY(!result->done);
  }

  void systemModeFollowsSystemBrightness() {
    Shell shell;
    // In system mode the brightness follows setSystemDark, while the given primary colour still
    // seeds both schemes.
    shell.root->setThemeSelection({ThemeMode::system, QColor(0xFF9C27B0)});
    shell.root->setSystemDark(true);
    QCOMPARE(shell.root->theme().scheme, tonalSpotScheme(0xFF9C27B0, Brightness::dark));
    shell.root->setSystemDark(false);
    QCOMPARE(shell.root->theme().scheme, tonalSpotScheme(0xFF9C27B0, Brightness::light));
    // An explicit dark mode ignores the system brightness, even when the system reports light.
    shell.root->setThemeSelection({ThemeMode::dark, QColor(0xFF9C27B0)});
    shell.root->setSystemDark(false);
    QVERIFY(shell.root->theme().isDark());
  }

  void focusedFieldKeepsItsOutline() {
    Shell shell;
    auto* field = new QLineEdit(shell.root.get());
    auto* other = new QLineEdit(shell.root.get());
    field->setGeometry(20, 20, 200, 40);
    other->setGeometry(20, 80, 200, 40);
    field->show();
    other->show();
    const QColor fill = shell.root->theme().scheme.secondaryContainer;
    // Focus goes to the other field first, so the first grab shows this field without focus.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    const QImage unfocused = field->grab().toImage();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    const QImage focused = field->grab().toImage();
    // Pixel (100, 0) lies on the field's top edge and (100, 20) at the middle of its 40 px height;
    // the secondary-container colour is expected at both, focused or not.
    QCOMPARE(unfocused.pixelColor(100, 0), fill);
    QCOMPARE(focused.pixelColor(100, 0), fill);
    QCOMPARE(focused.pixelColor(100, 20), fill);
  }

  // A disabled button of every role reads as out of use: the faint on-surface fill (none for a
  // text button) and no trace of its enabled colours, in both themes.
  void disabledButtonsLookDisabled_data() {
    // Rows cover every role in both themes; the empty role is the default button, tagged "raised".
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("role");
    for (bool dark : {false, true})
      for (const char* role : {"", "filled", "filledError", "text"})
        QTest::addRow("%s %s", dark ? "dark" : "light", *role ? role : "raised") << dark << QString::fromLatin1(role);
  }
  void disabledButtonsLookDisabled() {
    QFETCH(bool, dark);
    QFETCH(QString, role);
    Shell shell;
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    const ColorScheme& s = shell.root->theme().scheme;
    auto* button = new QPushButton(QStringLiteral("Add"), shell.root.get());
    // The role travels as a dynamic property; with no property set the button keeps the default
    // look.
    if (!role.isEmpty()) button->setProperty("buttonRole", role);
    button->move(20, 20);
    button->show();
    button->setEnabled(false);
    // As drawn over the page once the theme's fade is over: the disabled fill is translucent.
    const QColor expected = role == QStringLiteral("text") ? s.surface : blendOver(s.surface, s.onSurface, 0.12);
    // Colours count as near when their red, green and blue differences add up to at most 9, which
    // absorbs rounding in the blend and antialiasing.
    auto near = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 9;
    };
    QImage image;
    QColor fill;
    auto drawn = [&] {
      image = shell.root->grab(button->geometry()).toImage();
      // Samples 3 px below the top at the horizontal middle, inside the fill but clear of the
      // label.
      fill = image.pixelColor(button->width() / 2, 3);
      return near(fill, expected);
    };
    // Waits out the theme fade started by setThemeSelection before the first sample.
    QTest::qWait(AppRoot::kThemeAnimationMs);
    // A loaded machine may run the fade's last frame late.
    QTRY_VERIFY2_WITH_TIMEOUT(drawn(), qPrintable(fill.name() + QStringLiteral(" for ") + expected.name()), 5000);
    // The enabled colour of each role that must leave no trace: primary for filled and text
    // buttons, error for filledError, and for the default button white in dark and primary in
    // light.
    const QColor enabled = role == QStringLiteral("filled")        ? s.primary
                           : role == QStringLiteral("filledError") ? s.error
                           : role == QStringLiteral("text")        ? s.primary
                                                                   : (dark ? QColor(Qt::white) : s.primary);
    // Every pixel of the grab is checked, label included, so enabled-coloured text fails as surely
    // as an enabled fill.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        QVERIFY2(!near(image.pixelColor(x, y), enabled), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
  }

  // A menu opened at the window's right edge (as a history entry's menu) stays inside the window,
  // raised off the page by its own surface and an outline.
  void menusStayInsideTheWindowAndStandOff_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void menusStayInsideTheWindowAndStandOff() {
    QFETCH(bool, dark);
    // A 400x500 window with the anchor near its bottom-right corner, so a menu placed at the
    // anchor without adjustment would overflow both the right and bottom edges.
    Shell shell(QSize(400, 500));
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    const ColorScheme& s = shell.root->theme().scheme;
    auto* anchor = new QWidget(shell.root.get());
    anchor->setGeometry(360, 440, 30, 30);
    anchor->show();
    QMenu menu(anchor);
    menu.addAction(QStringLiteral("Open the entry in a longer menu item"));
    menu.addAction(QStringLiteral("Delete"));
    // Pops up at the anchor's bottom-left corner in global coordinates, as a context menu would
    // be.
    menu.popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // The window in global coordinates, so it can be compared with the menu's top-level geometry.
    const QRect window(shell.root->mapToGlobal(QPoint(0, 0)), shell.root->size());
    QVERIFY2(window.contains(menu.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(menu.x()).arg(menu.y())
                                                              .arg(menu.width()).arg(menu.height())));
    const QImage image = menu.grab().toImage();
    // Row 3 lies inside the menu's surface and row 0 on its outline; comparing by name() ignores
    // alpha.
    QCOMPARE(image.pixelColor(menu.width() / 2, 3).name(), s.surfaceContainer.name());
    QCOMPARE(image.pixelColor(menu.width() / 2, 0).name(), s.outlineVariant.name());
    menu.close();
  }

  // The notice of a settings file that could not be read speaks the current language.
  void damagedSettingsNoticeIsTranslated() {
    // A fresh persistence store in a temporary folder, opened before the shell so the shell starts
    // from it.
    QTemporaryDir folder;
    auto persistence = testing::await(PersistenceService::open(folder.path()));
    const QString copy = folder.filePath(QStringLiteral("settings.damaged.json"));
    // A path stored under kDamagedStoreCopyKey is what makes the shell announce a damaged settings
    // file when it starts.
    testing::await(persistence->setString(QString::fromLatin1(kDamagedStoreCopyKey), copy));
    auto container = createAppContainer({.persistence = persistence});
    // German is set before the shell exists, so the notice is built in German from the start.
    testing::await(container->read(localeSettingsProvider).setLocale(AppLocale::de));
    Shell shell(QSize(800, 600), {}, std::move(container));
    MessageBar* bar = shell.nav().messageBar();
    QTRY_VERIFY(bar->isShowing());
    // The copy's path appears with the platform's own separators.
    QCOMPARE(bar->text(), QStringLiteral("Die Einstellungen konnten nicht gelesen werden und wurden nach %1 verschoben. "
                                         "Dieses Gerät startet mit neuen Einstellungen: Koppeln Sie Ihre Geräte erneut.")
                              .arg(QDir::toNativeSeparators(copy)));
  }

  void localeChangeRestylesShell() {
    Shell shell;
    // Counts restyled emissions from the root from this point on.
    QSignalSpy restyled(shell.root.get(), &AppRoot::restyled);
    LocaleSettings& locale = shell.container->read(localeSettingsProvider);
    auto applied = capture(locale.applyLocale(AppLocale::ja, false));
    QTRY_VERIFY(applied->done);
    // At least one restyle follows the locale change; more than one is allowed.
    QTRY_VERIFY(restyled.count() >= 1);
#ifdef Q_OS_WIN
    QCOMPARE(shell.root->font().families().value(0), QStringLiteral("Yu Gothic UI"));
#else
    // Off Windows the application font stays the system font for Japanese too.
    QCOMPARE(QApplication::font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
#endif
    // The 14 px base size holds through the locale change.
    QCOMPARE(QFontInfo(shell.root->font()).pixelSize(), 14);
  }

  // Right to left, the back arrow points right and a one-line name (a Latin one too) starts at
  // the right edge.
  void rightToLeftTurnsTheBackArrowAndNamesToTheStart() {
    Shell shell;
    auto* page = new PageScaffold(QStringLiteral("Page"));
    auto* name = new ElidedLabel;
    name->setFullText(QStringLiteral("Office PC"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addWidget(name);
    column->addStretch();
    page->setBody(body);
    shell.nav().pushPage(page, PageTransition::none());
    // Returns the leftmost column holding any pixel unlike the top-left one, or the full width
    // when the grab is a single colour.
    auto inkStart = [](QWidget* w) {
      const QImage image = w->grab().toImage();
      const QColor background = image.pixelColor(0, 0);
      int first = image.width();
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (image.pixelColor(x, y) != background) first = std::min(first, x);
      return first;
    };
    // The left-to-right back icon, kept to compare with its mirror after the switch.
    const QImage ltr = page->backButton()->icon().pixmap(24).toImage();
    // Left to right, the name's ink starts in the left half of the label.
    QTRY_VERIFY(inkStart(name) < name->width() / 2);
    LocaleSettings& locale = shell.container->read(localeSettingsProvider);
    auto arabic = capture(locale.applyLocale(AppLocale::ar, false));
    QTRY_VERIFY(arabic->done);
    QTRY_COMPARE(page->layoutDirection(), Qt::RightToLeft);
    // The right-to-left icon must equal the earlier one flipped horizontally, pixel for pixel.
    QCOMPARE(page->backButton()->icon().pixmap(24).toImage(), ltr.mirrored(true, false));
    // Right to left, even the Latin name starts in the right half.
    QTRY_VERIFY(inkStart(name) > name->width() / 2);
  }

  // Arabic mirrors the window, pages included; another language turns it back.
  void arabicMirrorsLayout() {
    Shell shell;
    LocaleSettings& locale = shell.container->read(localeSettingsProvider);
    // A new shell starts left to right.
    QCOMPARE(shell.root->layoutDirection(), Qt::LeftToRight);
    auto arabic = capture(locale.applyLocale(AppLocale::ar, false));
    QTRY_VERIFY(arabic->done);
    QTRY_COMPARE(shell.root->layoutDirection(), Qt::RightToLeft);
    // Every widget under the root, pages included, must report right to left, not only the root.
    for (const QWidget* child : shell.root->findChildren<QWidget*>())
      QVERIFY2(child->isRightToLeft(), child->metaObject()->className());
    // Switching to German must undo the mirroring.
    auto german = capture(locale.applyLocale(AppLocale::de, false));
    QTRY_VERIFY(german->done);
    QTRY_COMPARE(shell.root->layoutDirection(), Qt::LeftToRight);
  }
};

// QTEST_MAIN creates the application and runs each private slot, once per data row where a _data
// slot exists.
QTEST_MAIN(AppRootTest)
#include "test_app_root.moc"
