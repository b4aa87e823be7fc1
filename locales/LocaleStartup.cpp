/*
 * Chooses the locale at start-up, a stored tag first and the device locale only when none is
 * stored, and writes the user's later choice under the same setting.
 */
#include "locales/LocaleStartup.h"

#include "core/Persistence.h"

namespace qb {

QCoro::Task<void> applyStoredOrDeviceLocale(LocaleSettings& locales, PersistenceService& persistence) {
  if (const auto tag = persistence.getString(QString::fromLatin1(settings::locale.key))) {
    co_await locales.setLocaleFromTag(*tag);
  } else {
    co_await locales.useDeviceLocale();
  }
}

QCoro::Task<void> saveLocaleSetting(PersistenceService& persistence, std::optional<AppLocale> choice) {
  co_await persistence.setValue(settings::locale, choice);
}

}  // namespace qb
