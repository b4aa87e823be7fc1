#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <exception>
#include <memory>

#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/Startup.h"
#include "network/discovery/DiscoveryProviders.h"
#include "texts/locales/LocaleStartup.h"
#include "ui/AppRoot.h"

namespace {

// The window the program shows: the interface's shell, built inside the container.
std::unique_ptr<QWidget> buildRoot(qb::AppContainer& container) {
  auto root = std::make_unique<qb::AppRoot>(container);
  root->resize(900, 640);
  return root;
}

// Wires the steps that live above the core into the start-up.
qb::StartupSteps startupSteps() {
  qb::StartupSteps steps;
  auto locales = std::make_shared<qb::LocaleSettings>();
  steps.persistence.applyLocale = [locales](qb::PersistenceService& persistence) {
    return qb::applyStoredOrDeviceLocale(*locales, persistence);
  };
  steps.installPluralRules = [locales] { return locales->installPluralResolvers(); };
  steps.addOverrides = [locales](qb::AppContainer& container) {
    container.overrideWith(qb::localeSettingsProvider, locales);
  };
  return steps;
}

// What the program keeps while it runs.
struct Program {
  QStringList arguments;
  std::unique_ptr<qb::AppContainer> container;
  std::unique_ptr<QWidget> root;
};

// A free coroutine: a lambda's captures would not outlive the timer that starts it.
QCoro::Task<> start(Program& program) {
  try {
    program.container = co_await qb::runStartup(program.arguments, startupSteps());
  } catch (const std::exception& e) {
    qb::Logger("Init").warning(QStringLiteral("Start-up failed"), QString::fromUtf8(e.what()));
    QApplication::exit(1);
    co_return;
  }
  program.root = buildRoot(*program.container);
  if (!qb::startHidden(program.arguments)) program.root->show();

  // --- Network services after the first frame (discovery; until the home page starts them) ---
  qb::listenToNetworkState(*program.container, program.root.get());
  QTimer::singleShot(0, program.root.get(), [&program] { qb::startNetworkServices(*program.container); });
  // --- end of network services ---
}

}  // namespace

int main(int argc, char** argv) {
  Program program;
  // The arguments as the process received them, before the toolkit takes its own out.
  for (int i = 1; i < argc; ++i) program.arguments << QString::fromLocal8Bit(argv[i]);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillbay"));

  QTimer::singleShot(0, [&program] { start(program); });
  const int code = app.exec();
  program.root.reset();
  program.container.reset();
  return code;
}
