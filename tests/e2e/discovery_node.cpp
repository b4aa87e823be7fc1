// A headless instance for the end-to-end tests: the program's start-up and network services
// (settings store, identity, server, discovery) without the window, driven by commands on
// standard input so that a test can start the scans that the window's buttons start:
//
//   scan       the full scan (favourites, IP range or the /24 networks)
//   refresh    empty the nearby list, then the full scan
//   list       print "NEARBY <ip> <port> <fingerprint> <alias>" per listed device, then "END"
//   exit       send the exit announcement and end
//
// Every command is answered with "DONE <command>" once it has finished. The log goes to standard
// output like the program's.

#include <QGuiApplication>
#include <QTimer>

#include <exception>
#include <iostream>
#include <memory>


#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/Startup.h"
#include "network/NetworkProviders.h"
#include "network/discovery/DiscoveryProviders.h"

#include "tests/e2e/NodeIo.h"

namespace {

using qb::e2e::say;

struct Node {
  QStringList arguments;
  std::unique_ptr<qb::AppContainer> container;
  std::unique_ptr<qb::e2e::CommandInput> input;
};

QCoro::Task<> command(Node& node, QString line) {
  qb::AppContainer& c = *node.container;
  if (line == QLatin1String("scan")) {
    co_await c.read(qb::networkScanServiceProvider).scanNetwork(false);
  } else if (line == QLatin1String("refresh")) {
    co_await c.read(qb::networkScanServiceProvider).refreshDevices();
  } else if (line == QLatin1String("list")) {
    for (const auto& [ip, device] : c.read(qb::nearbyDevicesProvider).state().devices)
      say(QStringLiteral("NEARBY %1 %2 %3 %4").arg(ip).arg(device.port).arg(device.fingerprint, device.alias));
    say(QStringLiteral("END"));
  } else if (line == QLatin1String("exit")) {
    co_await c.read(qb::nearbyDevicesProvider).announceExit();
    say(QStringLiteral("DONE exit"));
    QCoreApplication::exit(0);
    co_return;
  } else {
    say(QStringLiteral("UNKNOWN ") + line);
    co_return;
  }
  say(QStringLiteral("DONE ") + line);
}

QCoro::Task<> start(Node& node) {
  try {
    auto starting = qb::runStartup(node.arguments, qb::StartupSteps{});
    node.container = co_await std::move(starting);
  } catch (const std::exception& e) {
    qb::Logger("Init").warning(QStringLiteral("Start-up failed"), QString::fromUtf8(e.what()));
    QCoreApplication::exit(1);
    co_return;
  }
  qb::AppContainer& c = *node.container;
  // What the home page's first frame starts in the program.
  qb::listenToNetworkState(c, &c);
  auto services = qb::startNetworkServices(c, [](const QString& error) { say(QStringLiteral("SERVER FAILED ") + error); });
  co_await services;
  say(QStringLiteral("READY"));
  node.input = std::make_unique<qb::e2e::CommandInput>([&node](const QString& line) { command(node, line); });
}

}  // namespace

int main(int argc, char** argv) {
  Node node;
  for (int i = 1; i < argc; ++i) node.arguments << QString::fromLocal8Bit(argv[i]);
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Quillbay"));
  QTimer::singleShot(0, [&node] { start(node); });
  const int code = app.exec();
  node.input.reset();
  node.container.reset();
  return code;
}
