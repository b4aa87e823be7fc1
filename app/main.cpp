#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>

#include "core/AppContainer.h"
#include "core/IdentityMaking.h"
#include "core/Logger.h"
#include "core/Startup.h"
#include "desktop/Desktop.h"
#include "desktop/DesktopStart.h"
#include "locales/LocaleStartup.h"
#include "platform/AutostartList.h"
#include "platform/FontConfiguration.h"
#include "platform/LargeBuffer.h"
#include "texts/LanguageFiles.h"
#include "ui/AppRoot.h"
#include "ui/ShellServices.h"

namespace {

// What the program keeps while it runs; the container goes before the desktop that it refers to.
struct Program {
  QStringList arguments;
  std::unique_ptr<qb::Desktop> desktop;
  std::shared_ptr<qb::PersistenceService> persistence;
  std::unique_ptr<qb::AppContainer> container;
};

// Wires the steps that live above the core into the start-up.
qb::StartupSteps startupSteps(Program& program) {
  qb::StartupSteps steps;
  auto locales = std::make_shared<qb::LocaleSettings>();
  // A first start opens its window while its identity is made.
  steps.persistence.seedIdentity = qb::seedSecurityContextOnWorker;
  steps.persistence.applyLocale = [locales](qb::PersistenceService& persistence) {
    return qb::applyStoredOrDeviceLocale(*locales, persistence);
  };
  steps.installPluralRules = [locales] { return locales->installPluralResolvers(); };
  program.desktop->setTexts([locales]() -> const qb::TextCatalog& { return locales->currentTranslations(); });
  steps.desktopStart = [&program](std::shared_ptr<qb::PersistenceService> persistence, const QStringList& arguments) {
    program.persistence = persistence;
    return qb::desktopStart(*program.desktop, std::move(persistence), arguments);
  };
  steps.addOverrides = [locales, &program](qb::AppContainer& container) {
    container.overrideWith(qb::localeSettingsProvider, locales);
    container.overrideWith(qb::windowServiceProvider, std::make_shared<qb::WindowService>(program.persistence));
    // Not owned: the desktop outlives the container.
    container.overrideWith(qb::desktopProvider, std::shared_ptr<qb::Desktop>(std::shared_ptr<qb::Desktop>(), program.desktop.get()));
    // The shell listens to the network and the home page starts the services after its first frame.
    container.overrideWith(qb::shellServicesProvider, qb::programShellServices());
  };
  return steps;
}

// The interface inside the window, built inside the container.
void buildRoot(Program& program) {
  qb::AppContainer& container = *program.container;
  // Made inside the window: a tree moved under a styled parent is styled anew, every widget of it.
  auto* root = new qb::AppRoot(container, {}, program.desktop->window());
  program.desktop->window()->setContent(root);
  program.desktop->attach(container);
}

// A free coroutine: a lambda's captures would not outlive the timer that starts it.
QCoro::Task<> start(Program& program) {
  try {
    program.container = co_await qb::runStartup(program.arguments, startupSteps(program));
  } catch (const std::exception& e) {
    qb::Logger("Init").warning(QStringLiteral("Start-up failed"), QString::fromUtf8(e.what()));
    QApplication::exit(1);
    co_return;
  }
  // Another instance runs and has shown its window.
  if (!program.container) {
    QApplication::exit(0);
    co_return;
  }
  // Without them the language dialog has nothing to export.
  if (const QString languages = qb::languageFileRoot(); languages.isEmpty())
    qb::Logger("Init").warning(QStringLiteral("Language files not found beside the program"));
  else
    qb::Logger("Init").fine(QStringLiteral("Language files in ") + QDir::toNativeSeparators(languages + "/assets/i18n"));
  buildRoot(program);
}

}  // namespace

int main(int argc, char** argv) {
  qb::platform::fixHeapMappingThreshold();
  // The window's first text needs it; it is read while the toolkit connects to the display.
  qb::platform::readFontConfigurationAhead();
  Program program;
  // The arguments as the process received them, before the toolkit takes its own out.
  for (int i = 1; i < argc; ++i) program.arguments << QString::fromLocal8Bit(argv[i]);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillbay"));
  // The window belongs to the installed desktop entry (its icon, its place in the dock).
  QGuiApplication::setDesktopFileName(QString::fromLatin1(qb::platform::kDesktopEntryId));
  qb::decodeWindowIconAhead();
  // The first look at the clipboard asks Qt for every image format it reads, which loads every
  // image plugin and its libraries: they load on a worker while the window is made.
  (void)QtConcurrent::run([] { (void)QImageReader::supportedMimeTypes(); });
  // The program lives in the tray: a hidden window is no reason to end.
  QApplication::setQuitOnLastWindowClosed(false);
  program.desktop = std::make_unique<qb::Desktop>();

  QTimer::singleShot(0, [&program] { start(program); });
  const int code = app.exec();
  // The interface refers to the container: it goes first.
  if (program.desktop->window()) program.desktop->window()->setContent(nullptr);
  program.container.reset();
  program.desktop.reset();
  return code;
}
