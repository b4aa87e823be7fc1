/*
 * Builds and runs the firewall update. The ports come from the dialog's texts, and
 * firewallCommands turns them into four netsh commands for one program path. elevatedCommandText
 * wraps those commands in a single PowerShell Start-Process that opens an elevated cmd.exe, and
 * runPowershell starts PowerShell and awaits its end. runAsAdmin turns any failure into a warning
 * log, so updateFirewallRules never throws.
 */
#include "desktop/Firewall.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

#include "core/Logger.h"
#include "core/PortNumber.h"
#include "core/Persistence.h"

namespace qb {

namespace {

// A text inside a single-quoted PowerShell string: a quote is written twice.
QString powershellQuoted(QString text) { return text.replace(u'\'', QStringLiteral("''")); }

}  // namespace

FirewallPorts firewallPorts(const QString& portText, const QString& groupText) {
  FirewallPorts ports;
  // Example: " 8080 " trims to 8080; a text that parsePortNumber gives no value for falls back to
  // the port setting's fallback.
  ports.tcp = parsePortNumber(portText.trimmed()).value_or(settings::port.fallback);
  const QStringList parts = groupText.trimmed().split(u':');
  // Only the part after the first colon counts: "x:5000" gives UDP 5000, while "x" or "x:abc"
  // reuse the TCP port.
  ports.udp = parts.size() >= 2 ? parsePortNumber(parts[1]).value_or(ports.tcp) : ports.tcp;
  return ports;
}

QStringList firewallCommands(FirewallPorts ports, const QString& programPath) {
  const QString name = QString::fromLatin1(kFirewallRuleName);
  const QString rule = QStringLiteral("netsh advfirewall firewall add rule name=\"%1\" program=\"%2\"").arg(name, programPath);
  // The delete comes first so that running this again replaces the rules of this name instead of
  // adding a second copy of each.
  return {
      QStringLiteral("netsh advfirewall firewall delete rule name=\"%1\"").arg(name),
      rule + QStringLiteral(" dir=IN action=ALLOW enable=YES protocol=TCP localport=%1").arg(ports.tcp),
      rule + QStringLiteral(" dir=IN action=ALLOW enable=YES protocol=UDP localport=%1").arg(ports.udp),
      QStringLiteral("netsh advfirewall set allprofiles firewallpolicy blockinbound,allowoutbound"),
  };
}

QString elevatedCommandText(const QStringList& commands) {
  // " & " makes cmd.exe run each command in turn whatever the previous one returned; the whole
  // list sits inside a single-quoted PowerShell string, hence the doubled quotes.
  return QStringLiteral("Start-Process -Verb RunAs cmd.exe -Args '/c', '") +
         powershellQuoted(commands.join(QStringLiteral(" & "))) + QStringLiteral(" & echo. & pause'");
}

QCoro::Task<void> runPowershell(QStringList arguments) {
  auto process = std::make_unique<QProcess>();
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->setStandardOutputFile(QProcess::nullDevice());
  process->start(QStringLiteral("powershell"), arguments);
  // A missing program fails at once; a found one is running within milliseconds.
  if (!process->waitForStarted(5'000)) throw std::runtime_error(process->errorString().toStdString());
  // A process that has already ended would never emit finished again, so the wait is skipped; the
  // unique_ptr keeps the process alive in the coroutine frame until it ends.
  if (process->state() != QProcess::NotRunning) co_await qCoro(process.get(), &QProcess::finished);
}

QCoro::Task<void> runAsAdmin(QStringList commands) {
  try {
    auto run = runPowershell({QStringLiteral("-Command"), elevatedCommandText(commands)});
    co_await std::move(run);
  } catch (const std::exception& e) {
    Logger(QStringLiteral("CmdHelper")).warning(QStringLiteral("Could not run command as admin"), QString::fromUtf8(e.what()));
  }
}

QCoro::Task<void> updateFirewallRules(QString portText, QString groupText) {
  const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
  auto run = runAsAdmin(firewallCommands(firewallPorts(portText, groupText), program));
  co_await std::move(run);
}

}  // namespace qb
