/*
 * Turns power and termination notices into the three event texts and passes them through deliver
 * to a single handler. Nothing is watched until registerSleepHandler first receives a handler;
 * later calls only replace it. On Unix, logind's PrepareForSleep maps to sleep or woke_up.
 * SIGTERM, SIGINT and SIGHUP go from a signal handler through a socket pair to readSignal on the
 * event loop, which delivers terminate_app. On Windows a native event filter reads the power
 * broadcasts. The session manager's commit request also delivers terminate_app.
 */
#include "platform/SleepEvents.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#if !defined(Q_OS_WIN)
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

#if defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <windows.h>
#endif

namespace qb::platform {

namespace {

#if !defined(Q_OS_WIN)
// The write end of the pipe from the signal handler to the event loop; only the handler and
// watchSignals touch it.
int signalPipe[2] = {-1, -1};

// Only write runs here, because it may be called from a signal handler; the event loop does the
// rest. A failed write is ignored.
void onTerminationSignal(int) {
  const char byte = 1;
  const ssize_t written = ::write(signalPipe[1], &byte, 1);
  (void)written;
}
#endif

#if defined(Q_OS_WIN)
// WM_POWERBROADCAST and WM_ENDSESSION of the program's windows.
class PowerMessages : public QAbstractNativeEventFilter {
 public:
  explicit PowerMessages(SleepEvents& events) : events_(events) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_POWERBROADCAST) {
      // Suspend gives sleep and automatic resume gives woke_up; other power broadcasts are passed
      // over.
      if (msg->wParam == PBT_APMSUSPEND) events_.deliver(QString::fromLatin1(kSleepEvent));
      if (msg->wParam == PBT_APMRESUMEAUTOMATIC) events_.deliver(QString::fromLatin1(kWokeUpEvent));
    } else if (msg->message == WM_ENDSESSION && msg->wParam) {
      events_.deliver(QString::fromLatin1(kTerminateEvent));
    }
    // Returning false leaves every message to Qt's own handling.
    return false;
  }

 private:
  SleepEvents& events_;
};
#endif

}  // namespace

SleepEvents::SleepEvents(QObject* parent) : QObject(parent) {}

SleepEvents::~SleepEvents() {
#if !defined(Q_OS_WIN)
  if (signalNotifier_) {
    // The default actions are restored only when watchSignals installed the handler, because that
    // handler writes to the pipe this object reads.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
  }
#endif
}

void SleepEvents::registerSleepHandler(Handler handler) {
  const bool first = !handler_;
  handler_ = std::move(handler);
  if (!first) return;
#if defined(Q_OS_WIN)
  qApp->installNativeEventFilter(new PowerMessages(*this));
#else
  QDBusConnection bus = QDBusConnection::systemBus();
  // This records whether the subscription succeeded. Without a system bus, sleep and wake-up are
  // not reported on Linux.
  logind_ = bus.isConnected() &&
            bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                        SLOT(onPrepareForSleep(bool)));
  watchSignals();
#endif
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { deliver(QString::fromLatin1(kTerminateEvent)); });
  }
}

void SleepEvents::deliver(const QString& event) {
  if (handler_) handler_(event);
}

void SleepEvents::onPrepareForSleep(bool start) {
  deliver(QString::fromLatin1(start ? kSleepEvent : kWokeUpEvent));
}

void SleepEvents::watchSignals() {
#if !defined(Q_OS_WIN)
  // The socket pair is created once per process and kept afterwards. If it cannot be created, no
  // signal is watched and the defaults stay in place.
  if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  signalNotifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(signalNotifier_, &QSocketNotifier::activated, this, &SleepEvents::readSignal);
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
#endif
}

void SleepEvents::readSignal() {
#if !defined(Q_OS_WIN)
  char byte = 0;
  // Each signal writes one byte, and each byte read delivers terminate_app once.
  if (::read(signalPipe[0], &byte, 1) == 1) deliver(QString::fromLatin1(kTerminateEvent));
#endif
}

}  // namespace qb::platform
