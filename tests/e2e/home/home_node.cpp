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
//   clip <base64 text> <base64 html>   put a text with its HTML on the clipboard
//   preserve 0|1               the "Preserve text formatting" setting
//   tab clipboard|history|devices   select a tab of the home page
//   chips | chip <i>           print "CHIP <i> <label>" per history chip, then "END" | click chip i
//   history                    print "ENTRY <row> text|html|image <fingerprint or -> <image file or -> <base64 text>"
//                              per shown history entry, then "END"
//   history click|delete <row> click the entry, or Delete in its menu
//   devices                    print "DEVICE <row> <ip> copy|- paste|- <shown name>" per tile, then "END"
//   edit <row>                 click the tile: the device dialog opens
//   editor copy|paste|hide|ok|cancel   click that control of the device dialog
//   drag <row> <target>        drag the tile's handle with the mouse onto the target row (or below the last)
//   fab                        click the floating button (on the devices tab: the add-device dialog)
//   menu <destination>         click an entry of the home menu (3 settings, 4 about)
//   entry <name>               click an entry of the settings page on top ("networkLog", ...)
//   back                       click the back button of the page on top
//   adddialog                  print "ADDSTATE <scanning 0|1> <empty 0|1>", "ADDTILE <i> <name>" per listed
//                              device, then "END"
//   adddialog scan|lookup|cancel|pick <i>   click the scan button, the lookup entry, "Cancel" or a device
//   lookup type <text>         select the lookup field's text with Ctrl+A and type the text over it
//   lookup return|add|cancel   press Return in the field, or click "Add" or "Cancel"
//   lookup                     print "LOOKUP <busy 0|1> <failed 0|1> <failure row shown 0|1> <base64 of the field>"
//   log                        print "LOGSTATE <empty shown 0|1> <copy enabled 0|1> <clear enabled 0|1>", then
//                              "LOGLINE <base64>" per line of the network log page's log, then "END"
//   log copy|clear|tab <i>     click a button or a tab of the network log page
//   portdialog                 answers "NO DIALOG" while the port dialog is not on top
//   portdialog field port|multicast|range <text>   type into a field of the port dialog ("-": leave it empty)
//   portdialog multicast|scan|ok|cancel             click that switch or button of the port dialog
//   server                     print "SERVER <port>" of the running server, or "SERVER none"
//
// Every message the window shows is printed as "MESSAGE <text>" or "INFO <text>"; every command
// is answered with "DONE <command>". The log goes to standard output.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QMenu>
#include <QMimeData>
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
#include "network/NetworkProviders.h"
#include "network/transfer/SendSessions.h"
#include "ui/AppRoot.h"
#include "ui/ShellServices.h"
#include "ui/dialogs/EditDeviceDialog.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/MessageBar.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/PairingRequestPage.h"
#include "ui/pages/home/ClipboardCard.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/DeviceCard.h"
#include "ui/pages/home/DeviceListPanel.h"
#include "ui/pages/home/DeviceRow.h"
#include "ui/pages/home/DevicesPage.h"
#include "ui/pages/home/HistoryChipRow.h"
#include "ui/pages/home/HistoryDelegate.h"
#include "ui/pages/home/HistoryListView.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/home/ScanButton.h"
#include "ui/pages/adddevice/AddDeviceDialogs.h"
#include "ui/pages/networklog/LogView.h"
#include "ui/pages/networklog/NetworkLogPage.h"
#include "ui/pages/settings/PortDiscoveryDialog.h"
#include "ui/pages/settings/SettingsPage.h"
#include "ui/widgets/MarqueeLabel.h"
#include "ui/widgets/ProgressActionButton.h"
#include "ui/widgets/SwitchTile.h"

#include "tests/e2e/NodeIo.h"
#include "tests/e2e/ShellMessages.h"
#include "tests/support/Widgets.h"

using qb::testing::named;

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

qb::HistoryPage* historyPage(Node& node) {
  auto* home = qobject_cast<qb::HomePage*>(node.root->navigator().home());
  return home ? qobject_cast<qb::HistoryPage*>(home->tabPage(qb::HomeTab::history)) : nullptr;
}

qb::DevicesPage* devicesPage(Node& node) {
  auto* home = qobject_cast<qb::HomePage*>(node.root->navigator().home());
  return home ? qobject_cast<qb::DevicesPage*>(home->tabPage(qb::HomeTab::devices)) : nullptr;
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

QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

QString base64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// The dialogs and pages of the top route, or null (and "NO <what>" printed).
template <class T>
T* top(Node& node, const char* what) {
  auto* route = qobject_cast<T*>(node.root->navigator().topRoute());
  if (!route) say(QStringLiteral("NO ") + QLatin1String(what));
  return route;
}

void addDialogCommand(Node& node, const QStringList& words) {
  auto* dialog = top<qb::AddDeviceDialog>(node, "ADD DIALOG");
  if (!dialog) return;
  const QString what = words.value(1);
  if (what.isEmpty()) {
    say(QStringLiteral("ADDSTATE %1 %2").arg(flag(dialog->scanButton()->isScanning()), flag(dialog->emptyLabel()->isVisible())));
    const auto tiles = dialog->deviceTiles();
    for (int i = 0; i < tiles.size(); ++i) say(QStringLiteral("ADDTILE %1 %2").arg(i).arg(tiles[i]->text()));
    say(QStringLiteral("END"));
  } else if (what == QLatin1String("scan")) {
    click(dialog->scanButton());
  } else if (what == QLatin1String("lookup")) {
    click(named<QPushButton>(dialog, "LookupTile"));
  } else if (what == QLatin1String("cancel")) {
    click(named<QPushButton>(dialog, "CancelButton"));
  } else if (what == QLatin1String("pick")) {
    const int index = words.value(2).toInt();
    if (index >= 0 && index < dialog->deviceTiles().size()) click(dialog->deviceTiles()[index]);
    else say(QStringLiteral("NO TILE"));
  }
}

void lookupCommand(Node& node, const QStringList& words, const QString& line) {
  auto* dialog = top<qb::IpLookupDialog>(node, "LOOKUP DIALOG");
  if (!dialog) return;
  const QString what = words.value(1);
  if (what.isEmpty()) {
    say(QStringLiteral("LOOKUP %1 %2 %3 %4")
            .arg(flag(dialog->isBusy()), flag(dialog->hasFailed()),
                 flag(named<QWidget>(dialog, "FailureRow")->isVisible()), base64(dialog->field()->text())));
  } else if (what == QLatin1String("type")) {
    QTest::keyClick(dialog->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->field(), line.section(QLatin1Char(' '), 2));
  } else if (what == QLatin1String("return")) {
    QTest::keyClick(dialog->field(), Qt::Key_Return);
  } else if (what == QLatin1String("add")) {
    click(dialog->addButton());
  } else if (what == QLatin1String("cancel")) {
    click(named<QPushButton>(dialog, "CancelButton"));
  }
}

void logCommand(Node& node, const QStringList& words) {
  auto* page = top<qb::NetworkLogPage>(node, "LOG PAGE");
  if (!page) return;
  const QString what = words.value(1);
  if (what.isEmpty()) {
    say(QStringLiteral("LOGSTATE %1 %2 %3")
            .arg(flag(page->emptyLabel()->isVisible()), flag(page->copyLogButton()->isEnabled()),
                 flag(page->clearLogButton()->isEnabled())));
    if (page->logView()->isVisible()) {
      const QAbstractItemModel* lines = page->logView()->model();
      for (int row = 0; row < lines->rowCount(); ++row)
        say(QStringLiteral("LOGLINE ") + base64(lines->index(row, 0).data().toString()));
    }
    say(QStringLiteral("END"));
  } else if (what == QLatin1String("copy")) {
    click(page->copyLogButton());
  } else if (what == QLatin1String("clear")) {
    click(page->clearLogButton());
  } else if (what == QLatin1String("tab")) {
    if (QToolButton* tab = page->tabBar()->tab(words.value(2).toInt())) click(tab);
    else say(QStringLiteral("NO TAB"));
  }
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
      click(verb == QLatin1String("approve") ? named<QPushButton>(page, "ApproveButton")
                                             : named<QPushButton>(page, "DeclineButton"));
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
      click(words[1] == QLatin1String("yes") ? named<QPushButton>(dialog, "OkButton")
                                             : named<QPushButton>(dialog, "CancelButton"));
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
  } else if (verb == QLatin1String("clip") && words.size() == 3) {
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(QByteArray::fromBase64(words[1].toLatin1())));
    data->setHtml(QString::fromUtf8(QByteArray::fromBase64(words[2].toLatin1())));
    QGuiApplication::clipboard()->setMimeData(data);
  } else if (verb == QLatin1String("preserve") && words.size() == 2) {
    node.container->read(qb::settingsProvider).set(qb::settings::preserveFormatting, words[1] == QLatin1String("1"));
    QCoreApplication::processEvents();
  } else if (verb == QLatin1String("tab") && words.size() == 2) {
    const int index = words[1] == QLatin1String("history") ? 1 : words[1] == QLatin1String("devices") ? 2 : 0;
    if (auto* home = qobject_cast<qb::HomePage*>(nav.home())) home->selectHomeTab(index);
    QCoreApplication::processEvents();
  } else if (verb == QLatin1String("chips")) {
    if (qb::HistoryPage* page = historyPage(node))
      for (int i = 0; i < page->chipList().size(); ++i) say(QStringLiteral("CHIP %1 %2").arg(i).arg(page->chipList()[i].label));
    say(QStringLiteral("END"));
  } else if (verb == QLatin1String("chip") && words.size() == 2) {
    qb::HistoryPage* page = historyPage(node);
    const int index = words[1].toInt();
    if (page && index >= 0 && index < page->chipRow()->chips().size()) click(page->chipRow()->chips()[index]);
    else say(QStringLiteral("NO CHIP"));
  } else if (verb == QLatin1String("history") && words.size() == 1) {
    if (qb::HistoryPage* page = historyPage(node))
      for (int i = 0; i < page->shownEntries().size(); ++i) {
        const qb::ClipboardEntry& e = page->shownEntries()[i];
        const QString kind = e.imageFile ? QStringLiteral("image") : e.html ? QStringLiteral("html") : QStringLiteral("text");
        say(QStringLiteral("ENTRY %1 %2 %3 %4 %5")
                .arg(i)
                .arg(kind, e.fingerprint.value_or(QStringLiteral("-")), e.imageFile.value_or(QStringLiteral("-")),
                     QString::fromLatin1(e.text.value_or(QString()).toUtf8().toBase64())));
      }
    say(QStringLiteral("END"));
  } else if (verb == QLatin1String("history") && words.size() == 3) {
    // history click|delete <row>: a click on the entry, or Delete in its menu.
    qb::HistoryPage* page = historyPage(node);
    const int row = words[2].toInt();
    if (!page || row < 0 || row >= page->shownEntries().size()) {
      say(QStringLiteral("NO ENTRY"));
    } else {
      QListView* list = page->listView();
      const QModelIndex index = list->model()->index(row, 0);
      list->scrollTo(index);
      const QRect rect = list->visualRect(index);
      if (words[1] == QLatin1String("click")) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, page->delegate()->bodyRect(rect).center());
      } else {
        // The menu runs its own loop: Delete is clicked once it shows.
        QTimer::singleShot(300, [] {
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          if (!menu) return say(QStringLiteral("NO MENU"));
          for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Delete"))
              QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, page->delegate()->trailingRect(rect).center());
      }
    }
  } else if (verb == QLatin1String("devices")) {
    if (qb::DevicesPage* page = devicesPage(node))
      for (int i = 0; i < page->tiles().size(); ++i) {
        const qb::FavoriteDevice& d = page->tiles()[i]->device();
        say(QStringLiteral("DEVICE %1 %2 %3 %4 %5")
                .arg(i)
                .arg(d.ip, d.allowCopy ? QStringLiteral("copy") : QStringLiteral("-"),
                     d.allowPaste ? QStringLiteral("paste") : QStringLiteral("-"), d.editedAlias.value_or(d.alias)));
      }
    say(QStringLiteral("END"));
  } else if (verb == QLatin1String("edit") && words.size() == 2) {
    qb::DevicesPage* page = devicesPage(node);
    const int row = words[1].toInt();
    if (page && row >= 0 && row < page->tiles().size()) click(page->tiles()[row]);
    else say(QStringLiteral("NO DEVICE"));
  } else if (verb == QLatin1String("editor") && words.size() == 2) {
    auto* dialog = qobject_cast<qb::EditDeviceDialog*>(nav.topRoute());
    if (!dialog) {
      say(QStringLiteral("NO EDITOR"));
    } else {
      const QString& what = words[1];
      click(what == QLatin1String("copy")     ? named<QWidget>(dialog, "CopyTile")
            : what == QLatin1String("paste")  ? named<QWidget>(dialog, "PasteTile")
            : what == QLatin1String("hide")   ? named<QWidget>(dialog, "HideTile")
            : what == QLatin1String("cancel") ? named<QWidget>(dialog, "CancelButton")
                                              : named<QWidget>(dialog, "OkButton"));
    }
  } else if (verb == QLatin1String("drag") && words.size() == 3) {
    // drag <row> <target>: the row's handle pressed and moved with the mouse to the middle of
    // the target row, or below the last.
    qb::DevicesPage* page = devicesPage(node);
    const int row = words[1].toInt();
    const int target = words[2].toInt();
    if (!page || row < 0 || row >= page->tiles().size()) {
      say(QStringLiteral("NO DEVICE"));
    } else {
      QWindow* window = node.root->windowHandle();
      QWidget* handle = page->list()->handleOf(row);
      const QPoint start = handle->mapTo(node.root.get(), handle->rect().center());
      const auto tiles = page->tiles();
      const QWidget* over = tiles[std::clamp(target, 0, int(tiles.size()) - 1)];
      QPoint end = over->mapTo(node.root.get(), over->rect().center());
      if (target >= tiles.size()) end.ry() += over->height();
      end.setX(start.x());
      QTest::mousePress(window, Qt::LeftButton, {}, start);
      for (int step = 1; step <= 12; ++step) QTest::mouseMove(window, start + (end - start) * step / 12, 15);
      QTest::mouseRelease(window, Qt::LeftButton, {}, end, 15);
    }
  } else if (verb == QLatin1String("fab")) {
    auto* home = qobject_cast<qb::HomePage*>(nav.home());
    QToolButton* fab =
        home ? (home->isFabDocked() ? named<QToolButton>(home, "HomeAppBarFab") : named<QToolButton>(home, "HomeFab"))
             : nullptr;
    if (fab) click(fab);
    else say(QStringLiteral("NO FAB"));
  } else if (verb == QLatin1String("menu") && words.size() == 2) {
    auto* home = qobject_cast<qb::HomePage*>(nav.home());
    qb::NavMenuItem* item = home && home->sideMenu() ? home->sideMenu()->item(words[1].toInt()) : nullptr;
    if (item && item->isVisible()) click(item);
    else say(QStringLiteral("NO MENU"));
  } else if (verb == QLatin1String("entry") && words.size() == 2) {
    if (auto* page = top<qb::SettingsPage>(node, "SETTINGS")) {
      if (QWidget* entry = page->entry(words[1])) click(entry);
      else say(QStringLiteral("NO ENTRY"));
    }
  } else if (verb == QLatin1String("back")) {
    auto* page = qobject_cast<qb::PageScaffold*>(nav.topRoute());
    if (page && page->backButton()->isVisible()) click(page->backButton());
    else say(QStringLiteral("NO BACK"));
  } else if (verb == QLatin1String("adddialog")) {
    addDialogCommand(node, words);
  } else if (verb == QLatin1String("lookup")) {
    lookupCommand(node, words, line);
  } else if (verb == QLatin1String("log")) {
    logCommand(node, words);
  } else if (verb == QLatin1String("portdialog")) {
    auto* dialog = top<qb::PortDiscoveryDialog>(node, "DIALOG");
    const QString& what = words.value(2);
    if (!dialog || words.size() == 1) {
      // Only whether the dialog is open.
    } else if (words[1] == QLatin1String("field") && words.size() == 4) {
      QLineEdit* field = what == QLatin1String("port")        ? named<QLineEdit>(dialog, "PortField")
                         : what == QLatin1String("multicast") ? named<QLineEdit>(dialog, "MulticastField")
                                                              : named<QLineEdit>(dialog, "RangeField");
      field->setFocus(Qt::TabFocusReason);
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Backspace);
      if (words[3] != QLatin1String("-")) QTest::keyClicks(field, words[3]);
    } else {
      click(words[1] == QLatin1String("multicast") ? named<QWidget>(dialog, "MulticastSwitch")
            : words[1] == QLatin1String("scan")    ? named<QWidget>(dialog, "ScanSwitch")
            : words[1] == QLatin1String("cancel")  ? static_cast<QWidget*>(named<QPushButton>(dialog, "CancelButton"))
                                                   : static_cast<QWidget*>(named<QPushButton>(dialog, "OkButton")));
    }
  } else if (verb == QLatin1String("server")) {
    const auto& server = node.container->read(qb::serverProvider).state();
    say(QStringLiteral("SERVER ") + (server ? QString::number(server->port) : QStringLiteral("none")));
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
