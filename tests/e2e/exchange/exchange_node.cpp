// An instance for the exchange end-to-end tests: the program's start-up, network services and
// main window (on the X display it is given, with the real clipboard), driven by commands on
// standard input that stand for the buttons a user presses:
//
//   pair <ip> <port> <fingerprint> <alias>   send a pairing request (no confirmation sheet)
//   approve | decline                        press the button of the pairing page on top
//   paste <fingerprint>                      the paste button of that favourite
//   copy <fingerprint>                       the copy button of that favourite
//   dialog yes|no                            answer the confirmation dialog on top ("Cancel paste?")
//   confirm                                  press the button of the sheet on top (pairing confirmation)
//   clip <base64 text> <base64 html>         put text with HTML on the clipboard, as a browser does
//   preserve 0|1                             the "Preserve text formatting" switch
//   allow <fingerprint> paste|copy 0|1       the permission switches of a favourite
//   forget <fingerprint>                     delete a favourite
//   favorites                                print "FAV <fingerprint> <paired 0/1>" lines, then "END"
//   sessions                                 print "RECEIVING none|<status>" and "SENDING <count>"
//   sendfile <fingerprint> <path>            paste one file part (no clipboard) to that favourite
//   post <url> <fingerprint> <path>          POST the file with the client that carries uploads;
//                                            prints "TIME post <ms> <status>"
//   stall                                    print "STALL <ms>": the longest time the event loop
//                                            was busy since the last "stall"
//   stall pause|resume                       stop or restart the 5 ms timer that measures it
//
// A paste prints "TIME paste <ms> <shown ms>" before its DONE: from the button to the end of the
// exchange, and to the first message the window showed (-1 for none).
// Every message the window shows is printed as "MESSAGE <text>" or "INFO <text>".
// Commands are answered with "DONE <command>" once they have finished; pair, paste and copy run
// on and answer when their exchange is over. The log goes to standard output.

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>


#include "clipboard/ClipboardNotifier.h"
#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/SettingsState.h"
#include "core/Startup.h"
#include "network/ExchangeWiring.h"
#include "network/NetworkProviders.h"
#include "network/client/PeerRequests.h"
#include "network/exchange/ExchangeIds.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/pairing/Pairing.h"
#include "network/exchange/SendSideAccess.h"
#include "network/copypaste/SendClipboard.h"
#include "network/transfer/SendSessions.h"
#include "platform/LargeBuffer.h"
#include "network/state/FavoriteDevices.h"
#include "ui/AppRoot.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/MessageBar.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/PairingRequestPage.h"

#include "tests/e2e/NodeIo.h"
#include "tests/e2e/ShellMessages.h"
#include "tests/support/Widgets.h"

using qb::testing::named;

namespace {

using qb::e2e::MessagePrinter;
using qb::e2e::say;


// The longest gap between ticks of a 5 ms timer, less the 5 ms: how long the loop was busy.
class StallWatch : public QObject {
 public:
  StallWatch() {
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_ - 5'000'000);
      last_ = now;
    });
    timer_.start(5);
  }
  double takeLongestMs() { return double(std::exchange(longest_, 0)) / 1e6; }
  // Its ticks cost more CPU than an inline paste: paused while pastes are counted.
  void setPaused(bool paused) {
    if (paused) {
      timer_.stop();
    } else if (!timer_.isActive()) {
      last_ = clock_.nsecsElapsed();
      timer_.start(5);
    }
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

// The time from a start to the first message the window shows after it: for a paste without
// uploads, what its user waits for.
class FirstMessageClock : public QObject {
 public:
  void start() {
    clock_.start();
    shownMs_ = -1;
  }
  double shownMs() const { return shownMs_; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && shownMs_ < 0 && clock_.isValid() && qobject_cast<qb::MessageBar*>(watched))
      shownMs_ = double(clock_.nsecsElapsed()) / 1e6;
    return false;
  }

 private:
  QElapsedTimer clock_;
  double shownMs_ = -1;
};

// A paste of one file part that is no clipboard content, the way a paste of files would travel.
QCoro::Task<> sendFile(qb::AppContainer& c, qb::FavoriteDevice favorite, qb::Device target, QString path) {
  qb::FileDto part;
  part.id = qb::newRandomId();
  part.fileName = QFileInfo(path).fileName();
  part.size = QFileInfo(path).size();
  part.fileType = qb::FileType::other;
  part.timestamp = QDateTime::currentMSecsSinceEpoch();
  qb::PasteRequestDto paste;
  paste.pairId = favorite.pairId.value_or(QString());
  paste.files.insert(part.id, part);
  auto client = c.read(qb::httpClientsProvider).state().longClient;
  const QString sessionId = qb::newRandomId();
  qb::SendSessionState session;
  session.sessionId = sessionId;
  session.status = qb::SessionStatus::sending;
  session.target = target;
  c.read(qb::sendSessionsProvider).put(session);
  try {
    auto asking = client->postJson(qb::peerUrl(qb::ApiRoute::paste, target.ip, target.port), target.fingerprint,
                                   paste.toJson());
    const qb::PasteResponseDto answer = qb::PasteResponseDto::fromJson(*(co_await std::move(asking)).json);
    qb::SendingFile sending;
    sending.file = part;
    sending.path = path;
    sending.token = answer.files.value(part.id);
    qb::OrderedMap<QString, qb::SendingFile> files;
    files.insert(part.id, sending);
    c.read(qb::sendSessionsProvider).update(sessionId, [&](qb::SendSessionState& s) {
      s.remoteSessionId = answer.sessionId;
      s.files = files;
    });
    auto uploading = qb::uploadFiles(c, sessionId, client, target, files, false);
    co_await std::move(uploading);
  } catch (const std::exception& e) {
    say(QStringLiteral("SENDFILE FAILED ") + qb::peerErrorText(e));
    c.read(qb::sendSessionsProvider).removeSendSession(sessionId);
  }
}

QCoro::Task<> postFile(qb::AppContainer& c, QString url, QString fingerprint, QString path) {
  auto file = std::make_shared<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) {
    say(QStringLiteral("TIME post 0 cannot-open"));
    co_return;
  }
  qb::PeerRequest request;
  request.method = "POST";
  request.url = url;
  request.expectedFingerprint = fingerprint;
  request.contentType = "application/octet-stream";
  request.bodyDevice = file;
  QElapsedTimer clock;
  clock.start();
  QString outcome;
  try {
    auto sending = c.read(qb::httpClientsProvider).state().longClient->send(std::move(request));
    outcome = QString::number((co_await std::move(sending)).status);
  } catch (const std::exception& e) {
    outcome = qb::peerErrorText(e).replace(QLatin1Char(' '), QLatin1Char('_'));
  }
  say(QStringLiteral("TIME post %1 %2").arg(double(clock.nsecsElapsed()) / 1e6, 0, 'f', 2).arg(outcome));
}

struct Node {
  QStringList arguments;
  std::unique_ptr<StallWatch> stalls;  // made once the application is: its timer needs the event loop
  FirstMessageClock firstMessage;
  std::unique_ptr<MessagePrinter> messages;
  std::unique_ptr<qb::AppContainer> container;
  std::unique_ptr<qb::AppRoot> root;
  std::unique_ptr<qb::e2e::CommandInput> input;
};

std::optional<qb::FavoriteDevice> favoriteOf(qb::AppContainer& c, const QString& fingerprint) {
  for (const auto& f : c.read(qb::favoriteDevicesProvider).state())
    if (f.fingerprint == fingerprint) return f;
  return std::nullopt;
}

qb::Device deviceOf(const qb::FavoriteDevice& f) {
  qb::Device d;
  d.ip = f.ip;
  d.port = f.port;
  d.fingerprint = f.fingerprint;
  d.alias = f.alias;
  d.deviceType = f.deviceType;
  d.deviceModel = f.deviceModel;
  return d;
}

QCoro::Task<> command(Node& node, QString line) {
  qb::AppContainer& c = *node.container;
  const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString verb = words.value(0);
  if (verb == QLatin1String("pair") && words.size() >= 5) {
    qb::Device d;
    d.ip = words[1];
    d.port = words[2].toInt();
    d.fingerprint = words[3];
    d.alias = words.mid(4).join(QLatin1Char(' '));
    auto pairing = qb::sendPairRequest(c, d, false);
    co_await std::move(pairing);
  } else if (verb == QLatin1String("approve") || verb == QLatin1String("decline")) {
    auto* page = qobject_cast<qb::PairingRequestPage*>(node.root->navigator().topRoute());
    if (!page) {
      say(QStringLiteral("NO PAGE"));
    } else {
      (verb == QLatin1String("approve") ? named<QPushButton>(page, "ApproveButton")
                                        : named<QPushButton>(page, "DeclineButton"))
          ->click();
    }
  } else if ((verb == QLatin1String("paste") || verb == QLatin1String("copy")) && words.size() == 2) {
    const auto favorite = favoriteOf(c, words[1]);
    if (!favorite) {
      say(QStringLiteral("NO FAVORITE"));
    } else if (verb == QLatin1String("paste")) {
      // What the clipboard card shows by the time the button is pressed.
      auto refresh = c.read(qb::clipboardProvider).dispatch(qb::RefreshClipboardAction{});
      const qb::ClipboardState clipboard = co_await std::move(refresh);
      QElapsedTimer clock;
      clock.start();
      node.firstMessage.start();
      auto sending = qb::sendClipboard(c, clipboard, favorite, deviceOf(*favorite), std::nullopt);
      co_await std::move(sending);
      say(QStringLiteral("TIME paste %1 %2")
              .arg(double(clock.nsecsElapsed()) / 1e6, 0, 'f', 2)
              .arg(node.firstMessage.shownMs(), 0, 'f', 2));
    } else {
      auto copying = qb::sendCopyRequest(c, favorite, deviceOf(*favorite));
      co_await std::move(copying);
    }
  } else if (verb == QLatin1String("dialog") && words.size() == 2) {
    auto* dialog = qobject_cast<qb::ConfirmDialog*>(node.root->navigator().topRoute());
    if (dialog) {
      (words[1] == QLatin1String("yes") ? named<QPushButton>(dialog, "OkButton")
                                        : named<QPushButton>(dialog, "CancelButton"))
          ->click();
    } else {
      say(QStringLiteral("NO DIALOG"));
    }
  } else if (verb == QLatin1String("confirm")) {
    QWidget* top = node.root->navigator().topRoute();
    auto* sheet = qobject_cast<qb::MessageSheet*>(top);
    if (!sheet && top) sheet = top->findChild<qb::MessageSheet*>();
    if (sheet) {
      sheet->button()->click();
    } else {
      say(QStringLiteral("NO SHEET"));
    }
  } else if (verb == QLatin1String("clip") && words.size() == 3) {
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(QByteArray::fromBase64(words[1].toLatin1())));
    data->setHtml(QString::fromUtf8(QByteArray::fromBase64(words[2].toLatin1())));
    QGuiApplication::clipboard()->setMimeData(data);
  } else if (verb == QLatin1String("preserve") && words.size() == 2) {
    co_await c.read(qb::settingsProvider).set(qb::settings::preserveFormatting, words[1] == QLatin1String("1"));
  } else if (verb == QLatin1String("allow") && words.size() == 4) {
    auto favorite = favoriteOf(c, words[1]);
    if (!favorite) {
      say(QStringLiteral("NO FAVORITE"));
    } else {
      (words[2] == QLatin1String("paste") ? favorite->allowPaste : favorite->allowCopy) = words[3] == QLatin1String("1");
      auto saving = c.read(qb::favoriteDevicesProvider).dispatch(qb::SaveFavoriteAction{*favorite});
      co_await std::move(saving);
    }
  } else if (verb == QLatin1String("forget") && words.size() == 2) {
    auto deleting = c.read(qb::favoriteDevicesProvider).dispatch(qb::DeleteFavoriteAction{words[1]});
    co_await std::move(deleting);
  } else if (verb == QLatin1String("favorites")) {
    for (const auto& f : c.read(qb::favoriteDevicesProvider).state())
      say(QStringLiteral("FAV %1 %2").arg(f.fingerprint).arg(f.pairId ? 1 : 0));
    say(QStringLiteral("END"));
  } else if (verb == QLatin1String("sendfile") && words.size() == 3) {
    const auto favorite = favoriteOf(c, words[1]);
    if (!favorite) {
      say(QStringLiteral("NO FAVORITE"));
    } else {
      auto sending = sendFile(c, *favorite, deviceOf(*favorite), words[2]);
      co_await std::move(sending);
    }
  } else if (verb == QLatin1String("post") && words.size() == 4) {
    auto posting = postFile(c, words[1], words[2], words[3]);
    co_await std::move(posting);
  } else if (verb == QLatin1String("stall") && words.size() == 2) {
    node.stalls->setPaused(words[1] == QLatin1String("pause"));
  } else if (verb == QLatin1String("stall")) {
    say(QStringLiteral("STALL %1").arg(node.stalls->takeLongestMs(), 0, 'f', 1));
  } else if (verb == QLatin1String("sessions")) {
    const auto& server = c.read(qb::serverProvider).state();
    const bool receiving = server && server->session;
    say(QStringLiteral("RECEIVING ") + (receiving ? QString(qb::enumName(server->session->status)) : QStringLiteral("none")));
    say(QStringLiteral("SENDING %1").arg(c.read(qb::sendSessionsProvider).state().size()));
  } else {
    say(QStringLiteral("UNKNOWN ") + line);
    co_return;
  }
  say(QStringLiteral("DONE ") + line);
}

QCoro::Task<> start(Node& node) {
  try {
    qb::StartupSteps steps;
    node.container = co_await qb::runStartup(node.arguments, steps);
  } catch (const std::exception& e) {
    qb::Logger("Init").warning(QStringLiteral("Start-up failed"), QString::fromUtf8(e.what()));
    QCoreApplication::exit(1);
    co_return;
  }
  qb::AppContainer& c = *node.container;
  // The exchange is driven from here: the window holds no home page of its own.
  node.root = std::make_unique<qb::AppRoot>(c, [](qb::AppRoot&) { return new QWidget; });
  node.root->resize(900, 700);
  node.root->show();
  node.messages = std::make_unique<MessagePrinter>();
  qApp->installEventFilter(node.messages.get());
  qApp->installEventFilter(&node.firstMessage);
  qb::startClipboardWatching(c);
  qb::listenToNetworkState(c, &c);
  auto services = qb::startNetworkServices(c, [](const QString& error) { say(QStringLiteral("SERVER FAILED ") + error); });
  co_await services;
  say(QStringLiteral("READY"));
  node.input = std::make_unique<qb::e2e::CommandInput>([&node](const QString& line) { command(node, line); });
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own heap policy, so that the node's memory and speed are the program's.
  qb::platform::fixHeapMappingThreshold();
  Node node;
  for (int i = 1; i < argc; ++i) node.arguments << QString::fromLocal8Bit(argv[i]);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillbay"));
  node.stalls = std::make_unique<StallWatch>();
  QTimer::singleShot(0, [&node] { start(node); });
  const int code = app.exec();
  node.input.reset();
  qApp->removeEventFilter(node.messages.get());
  qApp->removeEventFilter(&node.firstMessage);
  node.root.reset();
  node.container.reset();
  return code;
}
