#pragma once

// Which catalog is current: the translation map, loading locales on demand, the current locale
// that the interface listens to, following the device locale, and the plural rules.

#include "core/AppContainer.h"
#include "core/State.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleMatching.h"

#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qb {

// The device's locale as the platform reports it.
struct DeviceLocaleSource {
  // The current locale with language, script and country (useDeviceLocale).
  std::function<LocaleRequest()> current;
  // The preferred locales as tags, most preferred first (read on a locale-change event).
  std::function<QStringList()> preferred;
};

// The system's locale through QLocale::system().
DeviceLocaleSource systemDeviceLocale();

class LocaleSettings : public QObject {
  Q_OBJECT
 public:
  explicit LocaleSettings(DeviceLocaleSource device = systemDeviceLocale());
  ~LocaleSettings() override;

  // The catalog of the current locale; English while the locale is undetermined or not loaded.
  // A reference stays valid for the object's life, also after the locale changes.
  const TextCatalog& currentTranslations() const;
  // The built catalog of a locale, or null while it is not loaded.
  const TextCatalog* loadedCatalog(AppLocale locale) const;

  // The applied locale; none until the first locale is applied. Tells its watchers only when
  // the value changes.
  Store<std::optional<AppLocale>>& currentLocale() { return currentLocale_; }
  const Store<std::optional<AppLocale>>& currentLocale() const { return currentLocale_; }
  bool followsDeviceLocale() const { return followsDevice_; }
  // The toolkit locale (language and script) of the current catalog, for the interface.
  QLocale currentToolkitLocale() const { return toolkitLocale(currentTranslations().locale()); }

  // Loads the locale, makes it current, tells the interface to rebuild, sets the follow flag.
  QCoro::Task<AppLocale> applyLocale(AppLocale locale, bool followsDevice);
  // Builds the locale's catalog once; returns at once while it is being built.
  QCoro::Task<> loadLocale(AppLocale locale);
  // A new catalog of the locale with the given resolver.
  QCoro::Task<std::shared_ptr<const TextCatalog>> loadTranslations(AppLocale locale,
                                                                  std::optional<PluralResolver> resolver);

  QCoro::Task<AppLocale> setLocale(AppLocale locale);
  QCoro::Task<AppLocale> setLocaleFromTag(QString tag);
  QCoro::Task<AppLocale> useDeviceLocale();
  // The device's locale matched to an interface locale (outdated codes replaced first).
  AppLocale deviceAppLocale() const;

  // Replaces the locale's catalog by one built with the resolver.
  QCoro::Task<> setPluralResolver(AppLocale locale, PluralResolver resolver);
  // Loads the 22 locales in order, one after another.
  QCoro::Task<> preloadAllLocales();
  // Start-up: the CLDR rule for every locale but en and de, in order.
  QCoro::Task<> installPluralResolvers();

  // The device reported a new list of preferred locales: followed only while the flag is set.
  void handleDeviceLocaleChange();

 signals:
  // After every apply, also of the locale that is already current: the interface rebuilds.
  void translationsApplied(qb::AppLocale locale);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DeviceLocaleSource device_;
  std::map<AppLocale, std::shared_ptr<const TextCatalog>> translations_;
  std::vector<std::shared_ptr<const TextCatalog>> replaced_;  // kept: readers may hold references
  std::set<AppLocale> loading_;
  bool followsDevice_ = false;
  Store<std::optional<AppLocale>> currentLocale_;
};

// The program's locale settings. Start-up builds them before the container exists and puts them in
// with overrideWith.
inline const Provider<LocaleSettings> localeSettingsProvider{
    "localeSettingsProvider", [](AppContainer&) { return std::make_shared<LocaleSettings>(); }};

// The catalog of the current locale of the container's locale settings.
const TextCatalog& currentTranslations(AppContainer& container);

}  // namespace qb
