#pragma once

// xclip as the other program on the X11 clipboard, for the tests under Xvfb.

#include <QByteArray>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>

namespace qb::test {

struct XclipResult {
  bool ok = false;
  QByteArray output;
};

// Runs xclip on the clipboard selection while the event loop keeps turning: this process may own
// the selection it asks for.
inline XclipResult xclip(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard"} + arguments);
  if (!process.waitForStarted(5000)) return {};
  if (!input.isNull()) {
    process.write(input);
    process.closeWriteChannel();
  }
  QSignalSpy finished(&process, &QProcess::finished);
  if (!finished.wait(15000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, process.readAllStandardOutput()};
}

inline XclipResult xclipOut(const char* target) { return xclip({"-o", "-t", target}); }

inline bool xclipIn(const char* target, const QByteArray& input) { return xclip({"-i", "-t", target}, input).ok; }

}  // namespace qb::test
