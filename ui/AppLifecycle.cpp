/*
 * Turns application state changes into foreground or background reports. Repeats of the last
 * reported state are dropped, and so is any change that arrives while the picker counter is above
 * zero.
 */
#include "ui/AppLifecycle.h"

#include <QGuiApplication>

namespace qb {

AppLifecycleWrapper::AppLifecycleWrapper(Callback callback, QObject* parent)
    : QObject(parent), callback_(std::move(callback)) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      onStateChanged(state == Qt::ApplicationActive ? AppLifecycleState::foreground : AppLifecycleState::background);
    });
}

void AppLifecycleWrapper::onStateChanged(AppLifecycleState state) {
  // A change dropped while a picker is open is not stored in last_, so the next change is compared
  // with the state reported before the picker opened.
  if (pickerOpen() || state == last_) return;
  last_ = state;
  if (callback_) callback_(state);
}

// This is a counter, so nested scopes keep the picker open until the last one closes. It is
// clamped at 0, so an extra close cannot make it negative.
void AppLifecycleWrapper::setPickerOpen(bool open) { pickerOpen_ = std::max(0, pickerOpen_ + (open ? 1 : -1)); }

}  // namespace qb
