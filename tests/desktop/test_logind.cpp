#include <QtTest>

#include "platform/SleepEvents.h"
#include "tests/support/PrivateBus.h"

using namespace qb::platform;

// logind's PrepareForSleep on a private system bus of this test's own (no system bus runs here),
// sent by a stand-in service that owns logind's name.
class TestLogind : public QObject {
  Q_OBJECT

  std::unique_ptr<qb::testing::PrivateBus> bus_;
  QProcess logind_;

  static QString tool(const QString& path, const char* package) {
    if (!QFileInfo(path).isExecutable()) qFatal("%s is missing (Debian package %s)", qPrintable(path), package);
    return path;
  }

 private slots:
  void initTestCase() {
    bus_ = std::make_unique<qb::testing::PrivateBus>("system");
    const QString address = bus_->address();
    QVERIFY2(!address.isEmpty(), "the private system bus did not start");
    // Read by the toolkit when it first connects to the system bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());

    const QString python = tool("/usr/bin/python3", "python3");
    QProcess check;
    check.start(python, {"-c", "import dbus, gi"});
    QVERIFY2(check.waitForFinished(10000) && check.exitCode() == 0,
             "the stand-in logind needs python3-dbus and python3-gi");
    logind_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    logind_.start(python, {QStringLiteral(QB_FAKE_LOGIND), address});
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += logind_.readAllStandardOutput()).contains("READY"), 10000);
  }
  void cleanupTestCase() {
    logind_.closeWriteChannel();
    logind_.waitForFinished(3000);
    bus_.reset();
  }

  void prepareForSleep() {
    SleepEvents events;
    QStringList seen;
    events.registerSleepHandler([&](const QString& e) { seen << e; });
    QVERIFY(events.watchesLogind());
    logind_.write("sleep\n");
    QTRY_COMPARE(seen, QStringList{"sleep"});
    logind_.write("wake\n");
    QTRY_COMPARE(seen, (QStringList{"sleep", "woke_up"}));
  }
};

QTEST_MAIN(TestLogind)
#include "test_logind.moc"
