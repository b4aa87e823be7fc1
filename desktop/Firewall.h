#pragma once

// Inbound firewall rules for the HTTPS port and the multicast port, added by netsh in one elevated
// command window that PowerShell starts.

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qb {

inline constexpr const char* kFirewallRuleName = "Quillbay";

// The TCP port from the port field's text and the UDP port from the multicast field's
// ("group:port"); a text that is no port gives 49282, a missing or bad UDP port the TCP port.
struct FirewallPorts {
  int tcp = 0;
  int udp = 0;
  bool operator==(const FirewallPorts&) const = default;
};
FirewallPorts firewallPorts(const QString& portText, const QString& groupText);

// The four netsh commands: delete the rules of the name, add the TCP and the UDP rule for
// `programPath`, block inbound and allow outbound on every profile.
QStringList firewallCommands(FirewallPorts ports, const QString& programPath);

// The PowerShell command that runs `commands` one after another in an elevated cmd.exe, which then
// waits for a key.
QString elevatedCommandText(const QStringList& commands);

// Starts "powershell" with the arguments and waits for it to end; exit code and output are not
// looked at. Throws std::runtime_error when it cannot be started.
QCoro::Task<void> runPowershell(QStringList arguments);

// Runs the commands in one elevated command window; a failure is logged as WARNING "Could not run
// command as admin" on "CmdHelper".
QCoro::Task<void> runAsAdmin(QStringList commands);

// The rules for the ports in the port and discovery dialog's fields, for the running executable.
QCoro::Task<void> updateFirewallRules(QString portText, QString groupText);

}  // namespace qb
