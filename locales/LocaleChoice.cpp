/*
 * Stores the choice through the settings state first and only then applies it through the locale
 * settings, following the device when the choice is empty.
 */
#include "locales/LocaleChoice.h"

#include "core/SettingsState.h"
#include "locales/LocaleSettings.h"

namespace qb {

QCoro::Task<AppLocale> chooseLocale(AppContainer& container, std::optional<AppLocale> choice) {
  co_await container.read(settingsProvider).storeLocaleChoice(choice);
  LocaleSettings& locales = container.read(localeSettingsProvider);
  if (!choice) co_return co_await locales.useDeviceLocale();
  co_return co_await locales.setLocale(*choice);
}

}  // namespace qb
