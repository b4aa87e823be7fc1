/*
 * Wires the program's real shell services and runs any one of them on request.
 * programShellServices fills each of the six ShellServices slots with a lambda; the three scan
 * lambdas read the scan service from the container each time they run, not when they are wired.
 * runService looks up a slot by member pointer in the container's ShellServices.
 */
#include "ui/ShellServices.h"

#include "network/discovery/DiscoveryProviders.h"

namespace qb {

std::shared_ptr<ShellServices> programShellServices() {
  auto services = std::make_shared<ShellServices>();
  services->listenToNetworkState = [](AppContainer& container, QObject* context) {
    listenToNetworkState(container, context);
  };
  services->onHomeFirstFrame = [](AppContainer& container, HomeFrameContext context) {
    return onHomeFirstFrame(container, std::move(context));
  };
  services->refreshDevices = [](AppContainer& c) { return c.read(networkScanServiceProvider).refreshDevices(); };
  services->refreshUnlessScanning = [](AppContainer& c) {
    return c.read(networkScanServiceProvider).refreshUnlessScanning();
  };
  services->refreshAndAnnounce = [](AppContainer& c) {
    return c.read(networkScanServiceProvider).refreshAndAnnounce();
  };
  services->desktopAppearance = [](QObject* owner) {
    return new platform::DesktopAppearance(QDBusConnection::sessionBus(), platform::kPortalTimeoutMs, owner);
  };
  return services;
}

QCoro::Task<void> runService(AppContainer& container,
                             std::function<QCoro::Task<void>(AppContainer&)> ShellServices::*service) {
  // An empty slot, as the default provider leaves it, ends the task at once.
  const auto run = container.read(shellServicesProvider).*service;
  if (!run) co_return;
  auto task = run(container);
  co_await std::move(task);
}

}  // namespace qb
