#include <QtTest>

#include "platform/SleepEvents.h"

using namespace qb::platform;

// logind's PrepareForSleep on a private system bus of this test's own (no system bus runs here),
// sent by a stand-in service that owns logind's name.
class TestLogind : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QProcess bus_;
  QProcess logind_;

  static QString tool(const QString& path, const char* package) {
    if (!QFileInfo(path).isExecutable()) qFatal("%s is missing (Debian package %s)", qPrintable(path), package);
    return path;
  }

 private slots:
  void initTestCase() {
    const QString socket = dir_.path() + "/system_bus_socket";
    QFile config(dir_.path() + "/system.conf");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QString(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>system</type>\n"
        "  <listen>unix:path=%1</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow user=\"*\"/>\n"
        "    <allow own=\"*\"/>\n"
        "    <allow send_destination=\"*\"/>\n"
        "    <allow receive_sender=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n")
                     .arg(socket)
                     .toUtf8());
    config.close();
    bus_.start(tool("/usr/bin/dbus-daemon", "dbus"), {"--config-file=" + config.fileName(), "--nofork", "--nopidfile"});
    QVERIFY(bus_.waitForStarted());
    QTRY_VERIFY(QFileInfo::exists(socket));
    const QString address = "unix:path=" + socket;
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
    bus_.terminate();
    bus_.waitForFinished(3000);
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
