// The program as a user sees it, for the home page's end-to-end test: start-up with the
// program's services, the shell with its home page on the X display it is given (the real
// clipboard), and commands on standard input that press the real widgets with Qt Test:
//
//   rows                       print "ROW <ip> <progress copy> <progress paste> <name>" per card, then "END"
//                              (a progress is "-" without a transfer, else the value from 0 to 1)
//   press paste|copy <ip>      click that card's button
//   approve | decline          click the button of the pairing page on top
//   confirm                    click the button of the sheet on top
//   dialog yes|no              click a button of the confirmation dialog on top
//   card                       print "CARD <kind> <base64 of the text shown>"
//   watch <ip>                 from now on print "PROGRESS copy|paste <ip> <value>" on every change
//   theme light|dark           the theme setting
//   size <width> <height>      resize the window
//   shot <path>                save a picture of the window
//
// Every message the window shows is printed as "MESSAGE <text>" or "INFO <text>"; every command
// is answered with "DONE <command>". The log goes to standard output.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <memory>

#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/SettingsState.h"
#include "core/Startup.h"
#include "network/send/SendSessions.h"
#include "ui/AppRoot.h"
#include "ui/ShellServices.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/MessageBar.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/PairingRequestPage.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/DeviceCards.h"
#include "ui/pages/home/HomePage.h"

#include "tests/e2e/NodeIo.h"
#include "tests/e2e/ShellMessages.h"

namespace {

using qb::e2e::MessagePrinter;
using qb::e2e::say;


struct Node {
  QStringList arguments;
  std::unique_ptr<MessagePrinter> messages;
  std::unique_ptr<qb::AppContainer> container;
  std::unique_ptr<qb::AppRoot> root;
  std::unique_ptr<qb::e2e::CommandInput> input;
  QTimer watcher;
  QStringList watched;
  QHash<QString, QString> lastProgress;
};

qb::ClipboardPage* clipboardPage(Node& node) {
  auto* home = qobject_cast<qb::HomePage*>(node.root->navigator().home());
  return home ? qobject_cast<qb::ClipboardPage*>(home->tabPage(qb::HomeTab::clipboard)) : nullptr;
}

QList<qb::DeviceRow*> rows(Node& node) {
  qb::ClipboardPage* page = clipboardPage(node);
  if (!page) return {};
  return page->deviceList()->visibleRows() + page->deviceList()->otherRows();
}

qb::DeviceRow* rowOf(Node& node, const QString& ip) {
  for (qb::DeviceRow* row : rows(node))
    if (row->device().ip == ip) return row;
  return nullptr;
}

QString progressText(const qb::ProgressActionButton* button) {
  return button->progress() ? QString::number(*button->progress(), 'f', 4) : QStringLiteral("-");
}

void click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void watchProgress(Node& node) {
  for (const QString& ip : node.watched) {
    qb::DeviceRow* row = rowOf(node, ip);
    if (!row) continue;
    for (auto* button : {row->card()->copyButton(), row->card()->pasteButton()}) {
      const QString which = button == row->card()->copyButton() ? QStringLiteral("copy") : QStringLiteral("paste");
      const QString value = progressText(button);
      const QString key = which + ip;
      if (node.lastProgress.value(key) == value) continue;
      node.lastProgress.insert(key, value);
      say(QStringLiteral("PROGRESS %1 %2 %3").arg(which, ip, value));
    }
  }
}

void command(Node& node, const QString& line) {
  const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString verb = words.value(0);
  qb::Navigator& nav = node.root->navigator();
  if (verb == QLatin1String("rows")) {
    for (qb::DeviceRow* row : rows(node))
      say(QStringLiteral("ROW %1 %2 %3 %4")
              .arg(row->device().ip, progressText(row->card()->copyButton()), progressText(row->card()->pasteButton()),
                   row->card()->nameLabel()->text()));
    say(QStringLiteral("END"));
  } else if (verb == QLatin1String("press") && words.size() == 3) {
    qb::DeviceRow* row = rowOf(node, words[2]);
    if (!row) {
      say(QStringLiteral("NO ROW"));
    } else {
      click(words[1] == QLatin1String("paste") ? row->card()->pasteButton() : row->card()->copyButton());
    }
  } else if (verb == QLatin1String("approve") || verb == QLatin1String("decline")) {
    auto* page = qobject_cast<qb::PairingRequestPage*>(nav.topRoute());
    if (page)
      click(verb == QLatin1String("approve") ? page->approveButton() : page->declineButton());
    else
      say(QStringLiteral("NO PAGE"));
  } else if (verb == QLatin1String("confirm")) {
    QWidget* top = nav.topRoute();
    auto* sheet = qobject_cast<qb::MessageSheet*>(top);
    if (!sheet && top) sheet = top->findChild<qb::MessageSheet*>();
    if (sheet)
      click(sheet->button());
    else
      say(QStringLiteral("NO SHEET"));
  } else if (verb == QLatin1String("dialog") && words.size() == 2) {
    auto* dialog = qobject_cast<qb::ConfirmDialog*>(nav.topRoute());
    if (dialog)
      click(words[1] == QLatin1String("yes") ? dialog->okButton() : dialog->cancelButton());
    else
      say(QStringLiteral("NO DIALOG"));
  } else if (verb == QLatin1String("card")) {
    qb::ClipboardPage* page = clipboardPage(node);
    const QString text = page ? page->card()->textView()->toPlainText() : QString();
    say(QStringLiteral("CARD %1 %2").arg(page ? page->card()->shownKind() : QStringLiteral("none"),
                                         QString::fromLatin1(text.toUtf8().toBase64())));
  } else if (verb == QLatin1String("watch") && words.size() == 2) {
    node.watched << words[1];
    watchProgress(node);
  } else if (verb == QLatin1String("theme") && words.size() == 2) {
    node.container->read(qb::settingsProvider).set(qb::settings::themeMode, words[1] == QLatin1String("dark") ? qb::ThemeMode::dark : qb::ThemeMode::light);
    QCoreApplication::processEvents();
  } else if (verb == QLatin1String("size") && words.size() == 3) {
    node.root->resize(words[1].toInt(), words[2].toInt());
    QCoreApplication::processEvents();
  } else if (verb == QLatin1String("shot") && words.size() == 2) {
    node.root->grab().save(words[1]);
  } else {
    say(QStringLiteral("UNKNOWN ") + line);
    return;
  }
  say(QStringLiteral("DONE ") + line);
}

QCoro::Task<> start(Node& node) {
  try {
    qb::StartupSteps steps;
    steps.addOverrides = [](qb::AppContainer& c) {
      c.overrideWith(qb::shellServicesProvider, qb::programShellServices());
    };
    node.container = co_await qb::runStartup(node.arguments, steps);
  } catch (const std::exception& e) {
    qb::Logger("Init").warning(QStringLiteral("Start-up failed"), QString::fromUtf8(e.what()));
    QCoreApplication::exit(1);
    co_return;
  }
  node.messages = std::make_unique<MessagePrinter>();
  qApp->installEventFilter(node.messages.get());
  node.root = std::make_unique<qb::AppRoot>(*node.container);
  node.root->resize(900, 700);
  node.root->show();
  // The first-frame work starts the services; the page is initialised once they ran.
  auto* home = qobject_cast<qb::HomePage*>(node.root->navigator().home());
  while (!home->isInitialised()) co_await QCoro::sleepFor(std::chrono::milliseconds(50));
  say(QStringLiteral("READY"));
  node.watcher.setInterval(5);
  QObject::connect(&node.watcher, &QTimer::timeout, [&node] { watchProgress(node); });
  node.watcher.start();
  // Every progress step, also the last one before the session goes.
  // (Computed as the card computes it: a card made later hears of the change after this.)
  QObject::connect(&node.container->read(qb::transferProgressProvider), &qb::TransferProgressNotifier::changed,
                   node.root.get(), [&node] {
                     qb::AppContainer& c = *node.container;
                     const auto& progress = c.read(qb::transferProgressProvider).progress();
                     for (const QString& ip : node.watched) {
                       const auto send = qb::sendProgressFor(c.read(qb::sendSessionsProvider).state(), ip, progress);
                       const QString value = send ? QString::number(*send, 'f', 4) : QStringLiteral("-");
                       if (node.lastProgress.value(QStringLiteral("paste") + ip) == value) continue;
                       node.lastProgress.insert(QStringLiteral("paste") + ip, value);
                       say(QStringLiteral("PROGRESS paste %1 %2").arg(ip, value));
                     }
                   });
  node.input = std::make_unique<qb::e2e::CommandInput>([&node](const QString& line) { command(node, line); });
}

}  // namespace

int main(int argc, char** argv) {
  Node node;
  for (int i = 1; i < argc; ++i) node.arguments << QString::fromLocal8Bit(argv[i]);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillbay"));
  QTimer::singleShot(0, [&node] { start(node); });
  const int code = app.exec();
  node.input.reset();
  if (node.messages) qApp->removeEventFilter(node.messages.get());
  node.root.reset();
  node.container.reset();
  return code;
}
