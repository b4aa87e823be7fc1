#pragma once

// The user's preferences in memory, and the notifier that is the only way to change them: every
// setter writes the store first and then replaces the state, so the state never shows a value
// that is not stored.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "core/AppContainer.h"
#include "core/Persistence.h"
#include "core/Settings.h"
#include "core/Providers.h"
#include "core/State.h"
#include "core/model/Enums.h"
#include "texts/AppLocale.h"

namespace qb {

// The settings, in store order, each with the fallback of its description (core/Settings.h).
struct SettingsState {
#define QB_SETTING_MEMBER(Type, field, key, initial) Type field = settings::field.fallback;
  QB_SETTINGS(QB_SETTING_MEMBER)
#undef QB_SETTING_MEMBER

  bool operator==(const SettingsState&) const = default;
  QString toString() const;
};

// A field of the settings state and the description it is read and written through.
template <class T>
struct SettingField {
  using Value = T;
  const char* name;
  const Setting<T>& setting;
  T SettingsState::*member;
};

#define QB_SETTING_FIELD(Type, field, key, initial) SettingField<Type>{#field, settings::field, &SettingsState::field},
inline const auto settingFields = std::tuple{QB_SETTINGS(QB_SETTING_FIELD)};
#undef QB_SETTING_FIELD

// Calls `f` with each SettingField, in field order.
template <class F>
void forEachSettingField(F&& f) {
  std::apply([&](const auto&... field) { (f(field), ...); }, settingFields);
}

// The member of the settings state that `setting` describes; every description has one.
template <class T>
T SettingsState::*settingMember(const Setting<T>& setting) {
  T SettingsState::*member = nullptr;
  forEachSettingField([&](const auto& field) {
    if constexpr (std::is_same_v<typename std::decay_t<decltype(field)>::Value, T>) {
      if (&field.setting == &setting) member = field.member;
    }
  });
  if (!member) throw std::logic_error("A setting without a field of the settings state");
  return member;
}

// The settings as stored (each read through its description, in field order).
SettingsState loadSettingsState(const PersistenceService& persistence);

// The bit set of hidden device types for a list of types (bit = 1 << index in declaration order).
int deviceTypeBits(const QList<DeviceType>& types);

// The notifier of settingsProvider. Setters validate nothing; a failed store write ends the setter
// with its error before the state changes.
class SettingsNotifier : public Notifier<SettingsState> {
 public:
  explicit SettingsNotifier(PersistenceService& persistence) : persistence_(persistence) {}

  // Stores the value (none removes the key), then replaces only the setting's field in the state
  // current at that moment: two quick setters keep each other's change.
  template <class T>
  QCoro::Task<void> set(const Setting<T>& setting, std::type_identity_t<T> value) {
    T SettingsState::*member = settingMember(setting);
    QPointer<SettingsNotifier> alive(this);
    co_await persistence_.setValue(setting, value);
    if (!alive) co_return;
    SettingsState next = state();
    next.*member = std::move(value);
    setState(std::move(next));
  }

  // The language dialog's choice; none follows the device locale.
  QCoro::Task<void> storeLocaleChoice(std::optional<AppLocale> locale) { return set(settings::locale, locale); }
  // The list replaces the whole set: types not in it are shown again.
  QCoro::Task<void> setHiddenDeviceTypes(QList<DeviceType> types) {
    return set(settings::hideDeviceTypes, deviceTypeBits(types));
  }

 protected:
  SettingsState init() override { return loadSettingsState(persistence_); }

 private:
  PersistenceService& persistence_;
};

inline const Provider<SettingsNotifier> settingsProvider{
    "settingsProvider",
    [](AppContainer& container) { return std::make_shared<SettingsNotifier>(container.read(persistenceProvider)); }};

// The part of the settings that the application's theme depends on.
struct SettingsSelection {
  ThemeMode themeMode = settings::themeMode.fallback;
  std::optional<QColor> primaryColor;

  bool operator==(const SettingsSelection&) const = default;
};

// Selector for watchSelect: (themeMode, primaryColor).
inline SettingsSelection settingsSelection(const SettingsState& settings) {
  return {settings.themeMode, settings.primaryColor};
}

}  // namespace qb
