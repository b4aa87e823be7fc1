#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QtTest>

#include "UiTestSupport.h"
#include "core/Providers.h"
#include "core/Startup.h"
#include "platform/DesktopAppearance.h"
#include "tests/support/PrivateBus.h"
#include "ui/ShellServices.h"
#include "ui/theme/AppTheme.h"

using namespace qb;
using namespace qb::platform;
using namespace qb::test;

Q_DECLARE_METATYPE(qb::platform::ColorSchemePreference)

// The desktop's appearance through a stand-in desktop portal that owns the portal's name on a
// private session bus of this test's own (the program's session bus for the whole test).
class DesktopAppearanceTest : public QObject {
  Q_OBJECT

  std::unique_ptr<qb::testing::PrivateBus> bus_;
  QProcess portal_;
  QByteArray output_;

  // One command to the stand-in portal, done when it answers.
  void portal(const QByteArray& command) {
    const qsizetype answered = output_.count("OK\n");
    portal_.write(command + "\n");
    QTRY_VERIFY_WITH_TIMEOUT((output_ += portal_.readAllStandardOutput()).count("OK\n") > answered, 10000);
  }

  static QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
  }

 private slots:
  void initTestCase() {
    bus_ = std::make_unique<qb::testing::PrivateBus>("session");
    QVERIFY2(!bus_->address().isEmpty(), "the private session bus did not start");
    // Read by the toolkit when it first connects to the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());

    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess check;
    check.start(python, {"-c", "import dbus, gi"});
    QVERIFY2(check.waitForFinished(10000) && check.exitCode() == 0,
             "the stand-in portal needs python3-dbus and python3-gi");
    portal_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    portal_.start(python, {QStringLiteral(QB_FAKE_PORTAL), bus_->address()});
    QTRY_VERIFY_WITH_TIMEOUT((output_ += portal_.readAllStandardOutput()).contains("READY"), 10000);
  }
  void cleanupTestCase() {
    portal_.closeWriteChannel();
    portal_.waitForFinished(3000);
    bus_.reset();
  }
  void init() {
    QStandardPaths::setTestModeEnabled(true);
    portal("unset color-scheme");
    portal("unset accent-color");
  }

  // What the portal answers when asked, as the program reads it; anything not of the portal's
  // types or ranges counts as no preference and no accent colour.
  void read_data() {
    QTest::addColumn<QByteArray>("scheme");  // "" for a key the portal does not know
    QTest::addColumn<QByteArray>("accent");
    QTest::addColumn<ColorSchemePreference>("preference");
    QTest::addColumn<QColor>("color");  // invalid: none
    QTest::newRow("dark with an accent") << QByteArray("u 1") << QByteArray("ddd 0.2 0.4 0.6")
                                         << ColorSchemePreference::dark << rgb(0.2, 0.4, 0.6);
    QTest::newRow("light, accent unset") << QByteArray("u 2") << QByteArray("ddd -1 -1 -1")
                                         << ColorSchemePreference::light << QColor();
    QTest::newRow("no preference, edges of the range")
        << QByteArray("u 0") << QByteArray("ddd 0 1 0") << ColorSchemePreference::none << rgb(0, 1, 0);
    QTest::newRow("unknown preference") << QByteArray("u 7") << QByteArray() << ColorSchemePreference::none
                                        << QColor();
    QTest::newRow("mistyped values") << QByteArray("s dark") << QByteArray("dd 0.1 0.2")
                                     << ColorSchemePreference::none << QColor();
    QTest::newRow("a channel beyond 1") << QByteArray("u 1") << QByteArray("ddd 0.5 1.5 0.5")
                                        << ColorSchemePreference::dark << QColor();
    QTest::newRow("neither key known") << QByteArray() << QByteArray() << ColorSchemePreference::none << QColor();
  }
  void read() {
    QFETCH(QByteArray, scheme);
    QFETCH(QByteArray, accent);
    QFETCH(ColorSchemePreference, preference);
    QFETCH(QColor, color);
    if (!scheme.isEmpty()) portal("set color-scheme " + scheme);
    if (!accent.isEmpty()) portal("set accent-color " + accent);
    const std::optional<QColor> expected = color.isValid() ? std::optional(color) : std::nullopt;

    DesktopAppearance appearance(QDBusConnection::sessionBus());
    QCOMPARE(appearance.colorScheme(), preference);
    QCOMPARE(appearance.accentColor(), expected);
    QCOMPARE(readPortalAccentColor(QDBusConnection::sessionBus()), expected);
    // Start-up's system colours are the accent colour, for both brightnesses.
    QCOMPARE(loadSystemColorSchemes(),
             expected ? std::optional(SystemColorSchemes{*expected, *expected}) : std::nullopt);
  }

  // Without a portal on the bus, or without a bus, there is nothing, and nothing is waited for.
  void noPortal() {
    qb::testing::PrivateBus empty("session");
    QVERIFY(!empty.address().isEmpty());
    const QDBusConnection bare = QDBusConnection::connectToBus(empty.address(), QStringLiteral("bare"));
    QVERIFY(bare.isConnected());
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    QVERIFY(!none.isConnected());
    for (const QDBusConnection& bus : {bare, none}) {
      DesktopAppearance appearance(bus);
      QCOMPARE(appearance.colorScheme(), ColorSchemePreference::none);
      QCOMPARE(appearance.accentColor(), std::nullopt);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("bare"));
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
  }

  // SettingChanged is followed, each real change told once; the same signal from another client
  // of the bus than the portal changes nothing.
  void followsChanges() {
    DesktopAppearance appearance(QDBusConnection::sessionBus());
    QSignalSpy schemes(&appearance, &DesktopAppearance::colorSchemeChanged);
    QSignalSpy accents(&appearance, &DesktopAppearance::accentColorChanged);

    portal("change color-scheme u 1");
    QTRY_COMPARE(appearance.colorScheme(), ColorSchemePreference::dark);
    portal("change accent-color ddd 0.1 0.2 0.3");
    QTRY_COMPARE(appearance.accentColor(), std::optional(rgb(0.1, 0.2, 0.3)));
    portal("change color-scheme u 1");
    portal("change accent-color ddd 2 2 2");
    QTRY_COMPARE(appearance.accentColor(), std::nullopt);
    QCOMPARE(schemes.count(), 1);
    QCOMPARE(accents.count(), 2);
    QCOMPARE(accents.last().at(0).value<std::optional<QColor>>(), std::nullopt);

    QDBusConnection other = QDBusConnection::connectToBus(bus_->address(), QStringLiteral("other"));
    QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    forged << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(uint(2)));
    QVERIFY(other.send(forged));
    // A round trip on that connection: the bus has passed the signal on before it answers.
    QVERIFY(other.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetId"))
                .type() == QDBusMessage::ReplyMessage);
    portal("change accent-color ddd 0 0 1");
    QTRY_COMPARE(appearance.accentColor(), std::optional(rgb(0, 0, 1)));
    QCOMPARE(appearance.colorScheme(), ColorSchemePreference::dark);
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
  }

  // The window in the "system" theme mode with the "Dynamic" colour: dark and in the accent's
  // colours when the desktop prefers dark, and following both while it runs; no preference falls
  // back to the toolkit's palette, no accent to the blue seed.
  void shellFollowsTheDesktop() {
    portal("set color-scheme u 1");
    portal("set accent-color ddd 0.2 0.4 0.6");
    auto container = std::make_unique<AppContainer>();
    container->overrideWith(systemColorSchemesProvider,
                            std::make_shared<std::optional<SystemColorSchemes>>(loadSystemColorSchemes()));
    auto services = std::make_shared<ShellServices>();
    services->desktopAppearance = programShellServices()->desktopAppearance;
    container->overrideWith(shellServicesProvider, services);
    Shell shell({800, 600}, {}, std::move(container));
    AppRoot& root = *shell.root;
    QCOMPARE(root.themeSelection(), ThemeSelection{});
    const auto schemeOf = [](Brightness brightness, QColor accent) {
      return appColorScheme(brightness, std::nullopt, SystemColorSchemes{accent, accent});
    };

    QVERIFY(root.systemDark());
    QCOMPARE(root.theme().scheme, schemeOf(Brightness::dark, rgb(0.2, 0.4, 0.6)));
    portal("change color-scheme u 2");
    QTRY_VERIFY(!root.systemDark());
    QCOMPARE(root.theme().scheme, schemeOf(Brightness::light, rgb(0.2, 0.4, 0.6)));
    portal("change accent-color ddd 0.9 0.1 0.1");
    QTRY_COMPARE(root.theme().scheme, schemeOf(Brightness::light, rgb(0.9, 0.1, 0.1)));
    portal("change accent-color ddd -1 -1 -1");
    QTRY_COMPARE(root.theme().scheme, tonalSpotScheme(0xFF2196F3, Brightness::light));
    portal("change color-scheme u 1");
    QTRY_COMPARE(root.theme().scheme, tonalSpotScheme(0xFF2196F3, Brightness::dark));
    portal("change color-scheme u 0");
    QTRY_COMPARE(root.systemDark(), systemPrefersDark());
  }
};

QTEST_MAIN(DesktopAppearanceTest)
#include "test_desktop_appearance.moc"
