#pragma once

// The system's power and termination events, each as one text: "sleep", "woke_up",
// "terminate_app". On Linux: logind's PrepareForSleep signal on the system bus, SIGTERM, SIGINT and
// SIGHUP, and the session manager's end of session. On Windows: the power broadcasts and the end of
// the session.

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace qb::platform {

inline constexpr const char* kSleepEvent = "sleep";
inline constexpr const char* kWokeUpEvent = "woke_up";
inline constexpr const char* kTerminateEvent = "terminate_app";

class SleepEvents : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(const QString& event)>;

  explicit SleepEvents(QObject* parent = nullptr);
  ~SleepEvents() override;

  // Starts delivering events to `handler`; until then none is watched (a termination signal keeps
  // its default action and ends the process). One handler per process: the signals are the
  // process's.
  void registerSleepHandler(Handler handler);
  bool isRegistered() const { return static_cast<bool>(handler_); }
  // Whether logind's signal could be subscribed to (there is a system bus).
  bool watchesLogind() const { return logind_; }

  // Delivers an event as the system would (also used by the platform's own watchers).
  void deliver(const QString& event);

 private slots:
  void onPrepareForSleep(bool start);

 private:
  void watchSignals();
  void readSignal();

  Handler handler_;
  bool logind_ = false;
  QSocketNotifier* signalNotifier_ = nullptr;
};

}  // namespace qb::platform
