#pragma once

// The application's lifecycle (foreground, background) as the shell hears it.
//
//   AppLifecycleWrapper& lifecycle = root.lifecycle();
//   {
//     PickerOpenScope picking(lifecycle);   // while an image picker is open
//     co_await pickImage(...);              // focus moves to the picker: nothing is reported
//   }
//
// The callback runs only when the state differs from the one reported last, and never while a
// picker is open.

#include <QObject>

#include <functional>

namespace qb {

enum class AppLifecycleState { foreground, background };

class AppLifecycleWrapper : public QObject {
  Q_OBJECT
 public:
  using Callback = std::function<void(AppLifecycleState)>;

  // Listens to the application's state; `callback` may be empty.
  explicit AppLifecycleWrapper(Callback callback, QObject* parent = nullptr);

  // Reports `state` unless it was reported last or a picker is open. The application's state
  // changes arrive here; tests call it directly.
  void onStateChanged(AppLifecycleState state);

  bool pickerOpen() const { return pickerOpen_ > 0; }
  void setPickerOpen(bool open);

 private:
  Callback callback_;
  AppLifecycleState last_ = AppLifecycleState::foreground;
  int pickerOpen_ = 0;
};

// Marks a picker as open for the scope's lifetime.
class PickerOpenScope {
 public:
  explicit PickerOpenScope(AppLifecycleWrapper& lifecycle) : lifecycle_(lifecycle) { lifecycle_.setPickerOpen(true); }
  ~PickerOpenScope() { lifecycle_.setPickerOpen(false); }
  PickerOpenScope(const PickerOpenScope&) = delete;
  PickerOpenScope& operator=(const PickerOpenScope&) = delete;

 private:
  AppLifecycleWrapper& lifecycle_;
};

}  // namespace qb
