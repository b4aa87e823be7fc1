#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "UiTestSupport.h"
#include "texts/locales/LocaleSettings.h"
#include "ui/theme/AppTheme.h"

using namespace qb;
using namespace qb::test;

Q_DECLARE_METATYPE(qb::AppLocale)

class AppRootTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void schemeSource_data() {
    QTest::addColumn<bool>("hasPrimary");
    QTest::addColumn<bool>("hasSystem");
    QTest::addColumn<quint32>("expectedSeed");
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
    QCOMPARE(appColorScheme(Brightness::light, primary, system), tonalSpotScheme(expectedSeed, Brightness::light));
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
    const AppTheme theme = buildAppTheme(Brightness::light, std::nullopt, std::nullopt, locale);
    QCOMPARE(theme.font.families().value(0), family);
  }

  void cardColours() {
    const ColorScheme light = tonalSpotScheme(kDefaultSeedColor, Brightness::light);
    const ColorScheme dark = tonalSpotScheme(kDefaultSeedColor, Brightness::dark);
    QCOMPARE(cardSurfaceColor(dark), dark.secondaryContainer);
    QCOMPARE(cardContentColor(dark), dark.onSecondaryContainer);
    QCOMPARE(cardContentColor(light), light.onSurfaceVariant);
    // Light: surface-container-low tinted by 8 % of the primary colour.
    const QColor card = cardSurfaceColor(light);
    QCOMPARE(card, blendOver(light.surfaceContainerLow, light.primary, 0.08));
    QVERIFY(card != light.surfaceContainerLow);
  }

  void shellTitleAndHome() {
    Shell shell;
    QCOMPARE(shell.root->windowTitle(), QStringLiteral("Quillbay"));
    QCOMPARE(shell.nav().routeCount(), 1);
    QVERIFY(shell.nav().home() != nullptr);
  }

  void themeModeSwitchRestylesWithoutClosingPages() {
    Shell shell;
    shell.root->setThemeSelection({ThemeMode::light, std::nullopt});
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto result = capture(shell.nav().pushPage(page, PageTransition::none()));
    QCOMPARE(shell.root->palette().color(QPalette::Window), shell.root->lightTheme().scheme.surface);
    QElapsedTimer clock;
    clock.start();
    shell.root->setThemeSelection({ThemeMode::dark, std::nullopt});
    QCOMPARE(shell.root->palette().color(QPalette::Window), shell.root->darkTheme().scheme.surface);
    QCOMPARE(page->palette().color(QPalette::Window), shell.root->darkTheme().scheme.surface);
    QVERIFY(shell.nav().isShown(page));
    // After the 200 ms fade the window shows the dark surface.
    QTRY_COMPARE_WITH_TIMEOUT(colorAt(shell.root.get(), QPoint(5, 5)), shell.root->darkTheme().scheme.surface, 2000);
    QVERIFY(!result->done);
  }

  void systemModeFollowsSystemBrightness() {
    Shell shell;
    shell.root->setThemeSelection({ThemeMode::system, QColor(0xFF9C27B0)});
    shell.root->setSystemDark(true);
    QCOMPARE(shell.root->theme().scheme, tonalSpotScheme(0xFF9C27B0, Brightness::dark));
    shell.root->setSystemDark(false);
    QCOMPARE(shell.root->theme().scheme, tonalSpotScheme(0xFF9C27B0, Brightness::light));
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
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    const QImage unfocused = field->grab().toImage();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    const QImage focused = field->grab().toImage();
    QCOMPARE(unfocused.pixelColor(100, 0), fill);
    QCOMPARE(focused.pixelColor(100, 0), fill);
    QCOMPARE(focused.pixelColor(100, 20), fill);
  }

  void localeChangeRestylesShell() {
    Shell shell;
    QSignalSpy restyled(shell.root.get(), &AppRoot::restyled);
    LocaleSettings& locale = shell.container->read(localeSettingsProvider);
    auto applied = capture(locale.applyLocale(AppLocale::ja, false));
    QTRY_VERIFY(applied->done);
    QTRY_VERIFY(restyled.count() >= 1);
    QCOMPARE(shell.root->font().families().value(0), QStringLiteral("Yu Gothic UI"));
  }

  // Arabic mirrors the window, pages included; another language turns it back.
  void arabicMirrorsLayout() {
    Shell shell;
    LocaleSettings& locale = shell.container->read(localeSettingsProvider);
    QCOMPARE(shell.root->layoutDirection(), Qt::LeftToRight);
    auto arabic = capture(locale.applyLocale(AppLocale::ar, false));
    QTRY_VERIFY(arabic->done);
    QTRY_COMPARE(shell.root->layoutDirection(), Qt::RightToLeft);
    for (const QWidget* child : shell.root->findChildren<QWidget*>())
      QVERIFY2(child->isRightToLeft(), child->metaObject()->className());
    auto german = capture(locale.applyLocale(AppLocale::de, false));
    QTRY_VERIFY(german->done);
    QTRY_COMPARE(shell.root->layoutDirection(), Qt::LeftToRight);
  }
};

QTEST_MAIN(AppRootTest)
#include "test_app_root.moc"
