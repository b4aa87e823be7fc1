#pragma once

// The services that the shell and the home page start: the network-state listener of the shell,
// the desktop appearance it follows and the home page's first-frame work. The program wires the real ones (programShellServices);
// a container without them (widget tests) starts nothing, so no test touches the network.

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "core/AppContainer.h"
#include "desktop/DesktopStart.h"
#include "platform/DesktopAppearance.h"

namespace qb {

struct ShellServices {
  // Listens to the local network state for as long as `context` lives.
  std::function<void(AppContainer&, QObject* context)> listenToNetworkState;
  // The work after the home page's first frame, on behalf of the page that `context` describes.
  std::function<QCoro::Task<void>(AppContainer&, HomeFrameContext context)> onHomeFirstFrame;
  // The scans of the pages: clear the list and scan everything; refresh and announce unless a
  // scan runs; refresh and announce.
  std::function<QCoro::Task<void>(AppContainer&)> refreshDevices;
  std::function<QCoro::Task<void>(AppContainer&)> refreshUnlessScanning;
  std::function<QCoro::Task<void>(AppContainer&)> refreshAndAnnounce;
  // The desktop's light or dark preference and accent colour, followed by the shell for as long
  // as `owner` lives; without it the shell follows the toolkit's palette.
  std::function<platform::DesktopAppearance*(QObject* owner)> desktopAppearance;
};

// Runs one of the services when the program wired it; nothing otherwise.
QCoro::Task<void> runService(AppContainer& container,
                             std::function<QCoro::Task<void>(AppContainer&)> ShellServices::*service);

inline const Provider<ShellServices> shellServicesProvider{
    "shellServicesProvider", [](AppContainer&) { return std::make_shared<ShellServices>(); }};

// What the program runs: the network-state hook, the desktop portal's appearance on the session
// bus, and after the first frame the desktop's first-frame work (home tab, network refresh,
// server, first scan, sleep handler).
std::shared_ptr<ShellServices> programShellServices();

}  // namespace qb
