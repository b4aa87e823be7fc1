#pragma once

// A D-Bus daemon of the test's own ("system" or "session"), listening on a socket in a temporary
// folder: no system bus runs here, and a test must not reach the user's session bus.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace qb::testing {

class PrivateBus {
 public:
  // Starts the daemon and waits for its socket; the address is empty when it could not start.
  explicit PrivateBus(const QString& type) {
    const QString daemon = QStringLiteral("/usr/bin/dbus-daemon");
    if (!QFileInfo(daemon).isExecutable()) qFatal("%s is missing (Debian package dbus)", qPrintable(daemon));
    const QString socket = dir_.path() + "/" + type + "_bus_socket";
    QFile config(dir_.path() + "/" + type + ".conf");
    if (!config.open(QIODevice::WriteOnly)) return;
    config.write(QString("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                         "<busconfig>\n"
                         "  <type>%2</type>\n"
                         "  <listen>unix:path=%1</listen>\n"
                         "  <auth>EXTERNAL</auth>\n"
                         "  <policy context=\"default\">\n"
                         "    <allow user=\"*\"/>\n"
                         "    <allow own=\"*\"/>\n"
                         "    <allow send_destination=\"*\"/>\n"
                         "    <allow receive_sender=\"*\"/>\n"
                         "  </policy>\n"
                         "</busconfig>\n")
                     .arg(socket, type)
                     .toUtf8());
    config.close();
    process_.start(daemon, {"--config-file=" + config.fileName(), "--nofork", "--nopidfile"});
    if (!process_.waitForStarted()) return;
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 5000)) return;
    address_ = "unix:path=" + socket;
  }
  ~PrivateBus() {
    process_.terminate();
    process_.waitForFinished(3000);
  }
  QString address() const { return address_; }

 private:
  QTemporaryDir dir_;
  QProcess process_;
  QString address_;
};

}  // namespace qb::testing
