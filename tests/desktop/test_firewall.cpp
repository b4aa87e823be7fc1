/*
 * Tests the firewall helpers. firewallPorts turns the port and group settings into a TCP and a UDP
 * port, and firewallCommands turns those ports and the program path into netsh lines.
 * elevatedCommandText wraps those lines into one PowerShell command for an elevated cmd.exe, and
 * updateFirewallRules hands that command to the powershell it finds on PATH.
 */
#include <QtTest>

#include "core/Logger.h"
#include "desktop/Firewall.h"
#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

class TestFirewall : public QObject {
  Q_OBJECT

 private slots:
  // The port text is trimmed and must be a whole number from 0 to 65535, else 49282. The UDP port
  // is the group's second colon-separated part, checked the same way, else the resulting TCP port.
  // So "80a" with no group port gives 49282 twice, while "-1" with "g:7" gives 49282 and 7.
  void ports_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("tcp");
    QTest::addColumn<int>("udp");
    QTest::newRow("both given") << "8080" << "224.0.0.192:5000" << 8080 << 5000;
    QTest::newRow("white space around") << " 8080 \t" << " 224.0.0.192:5000 " << 8080 << 5000;
    QTest::newRow("port not a number, group without port") << "80a" << "224.0.0.192" << 49282 << 49282;
    QTest::newRow("port out of range") << "65536" << "" << 49282 << 49282;
    QTest::newRow("negative port") << "-1" << "g:7" << 49282 << 7;
    QTest::newRow("limits") << "0" << "g:65535" << 0 << 65535;
    QTest::newRow("udp above range: the tcp port") << "8080" << "224.0.0.192:65536" << 8080 << 8080;
    QTest::newRow("udp not a number") << "8080" << "224.0.0.192:x; del" << 8080 << 8080;
    QTest::newRow("empty udp part") << "8080" << "224.0.0.192:" << 8080 << 8080;
    QTest::newRow("more parts: the second counts") << "8080" << "a:6000:7000" << 8080 << 6000;
  }
  void ports() {
    QFETCH(QString, port);
    QFETCH(QString, group);
    QFETCH(int, tcp);
    QFETCH(int, udp);
    QCOMPARE(firewallPorts(port, group), (FirewallPorts{tcp, udp}));
  }

  // The delete comes first, so rules left under that name by an earlier run go before the two are
  // added. The lines are then joined by " & " into one single-quoted PowerShell string ending in
  // "echo. & pause".
  void commands() {
    const QStringList commands = firewallCommands({8080, 5000}, "C:\\Program Files\\Quillbay\\quillbay.exe");
    QCOMPARE(commands, (QStringList{
                           "netsh advfirewall firewall delete rule name=\"Quillbay\"",
                           "netsh advfirewall firewall add rule name=\"Quillbay\" program=\"C:\\Program Files\\Quillbay\\quillbay.exe\" dir=IN action=ALLOW enable=YES protocol=TCP localport=8080",
                           "netsh advfirewall firewall add rule name=\"Quillbay\" program=\"C:\\Program Files\\Quillbay\\quillbay.exe\" dir=IN action=ALLOW enable=YES protocol=UDP localport=5000",
                           "netsh advfirewall set allprofiles firewallpolicy blockinbound,allowoutbound",
                       }));
    QCOMPARE(elevatedCommandText({"a", "b"}), "Start-Process -Verb RunAs cmd.exe -Args '/c', 'a & b & echo. & pause'");
    // A quote in the program's folder cannot end PowerShell's string.
    QCOMPARE(elevatedCommandText({"program=\"C:\\O'Brien\\q.exe\""}),
             "Start-Process -Verb RunAs cmd.exe -Args '/c', 'program=\"C:\\O''Brien\\q.exe\" & echo. & pause'");
  }

  // Without PowerShell the start fails and is logged; with one, it gets the command as one argument.
  void running() {
    // The empty temporary folder becomes the whole PATH, so the first call finds no powershell at
    // all.
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    QStringList warnings;
    setRootLogListener([&](const LogRecord& r) {
      if (r.level == LogLevel::Warning) warnings << r.loggerName + ": " + r.message;
    });
    await(updateFirewallRules("8080", "224.0.0.192:5000"));
    QCOMPARE(warnings, QStringList{"CmdHelper: Could not run command as admin"});

    QFile script(bin.path() + "/powershell");
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Nothing else is on the PATH: the script uses the shell's own printf only.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + bin.path().toUtf8() + "/args'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    warnings.clear();
    // "x" is no number and the group has no port, so both ports fall back to 49282, as the
    // expected arguments below use.
    await(updateFirewallRules("x", "224.0.0.192"));
    // The listener and PATH are put back before any check, since a failing QCOMPARE returns from
    // the test at once.
    setRootLogListener(printLogRecord);
    qputenv("PATH", path);
    QCOMPARE(warnings, QStringList());
    QFile args(bin.path() + "/args");
    QVERIFY(args.open(QIODevice::ReadOnly));
    const QStringList received = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    QCOMPARE(received, (QStringList{"-Command", elevatedCommandText(firewallCommands({49282, 49282}, program))}));
  }
};

QTEST_MAIN(TestFirewall)
#include "test_firewall.moc"
