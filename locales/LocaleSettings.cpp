/*
 * Holds the loaded text catalogs per interface locale and the current locale. applyLocale loads a
 * catalog, switches the current locale and Qt's default locale, then emits translationsApplied.
 * setLocale, setLocaleFromTag and useDeviceLocale all go through applyLocale, which records
 * whether the device locale is followed. An application-wide event filter reacts to system locale
 * changes only while the device is followed.
 */
#include "locales/LocaleSettings.h"

#include "texts/PluralRules.h"
#include "texts/languages/Languages.h"

#include <QCoreApplication>
#include <QEvent>

namespace qb {

DeviceLocaleSource systemDeviceLocale() {
  return {[] { return localeRequestOf(QLocale::system()); }, [] { return QLocale::system().uiLanguages(); }};
}

LocaleSettings::LocaleSettings(DeviceLocaleSource device) : device_(std::move(device)) {
  // English is built eagerly so currentTranslations always has a fallback and its at() finds an
  // entry.
  translations_[AppLocale::en] = buildTextCatalog(AppLocale::en);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

LocaleSettings::~LocaleSettings() = default;

const TextCatalog& LocaleSettings::currentTranslations() const {
  if (const auto& locale = currentLocale_.state())
    if (const TextCatalog* catalog = loadedCatalog(*locale)) return *catalog;
  // Falls back to English while no locale is set or its catalog is not loaded yet.
  return *translations_.at(AppLocale::en);
}

const TextCatalog* LocaleSettings::loadedCatalog(AppLocale locale) const {
  const auto it = translations_.find(locale);
  return it == translations_.end() ? nullptr : it->second.get();
}

QCoro::Task<AppLocale> LocaleSettings::applyLocale(AppLocale locale, bool followsDevice) {
  // The catalog is loaded before the state changes, so readers of the new locale find its texts.
  co_await loadLocale(locale);
  if (currentLocale_.state() != locale) currentLocale_.setState(locale);
  // Process-wide by Qt's design: number and date formats of the widgets follow the interface.
  QLocale::setDefault(toolkitLocale(locale));
  co_await loadLocale(locale);
  emit translationsApplied(locale);
  followsDevice_ = followsDevice;
  co_return locale;
}

QCoro::Task<> LocaleSettings::loadLocale(AppLocale locale) {
  // A load that is already under way is not waited for; the caller returns at once.
  if (translations_.count(locale) || loading_.count(locale)) co_return;
  loading_.insert(locale);
  auto catalog = co_await loadTranslations(locale, std::nullopt);
  translations_[locale] = std::move(catalog);
  loading_.erase(locale);
}

QCoro::Task<std::shared_ptr<const TextCatalog>> LocaleSettings::loadTranslations(
    AppLocale locale, std::optional<PluralResolver> resolver) {
  co_return std::shared_ptr<const TextCatalog>(buildTextCatalog(locale, std::move(resolver)));
}

QCoro::Task<AppLocale> LocaleSettings::setLocale(AppLocale locale) { co_return co_await applyLocale(locale, false); }

QCoro::Task<AppLocale> LocaleSettings::setLocaleFromTag(QString tag) {
  co_return co_await applyLocale(parseLocaleTag(tag), false);
}

AppLocale LocaleSettings::deviceAppLocale() const {
  return appLocaleMatcher().match(withCurrentCodes(device_.current()));
}

QCoro::Task<AppLocale> LocaleSettings::useDeviceLocale() { co_return co_await applyLocale(deviceAppLocale(), true); }

QCoro::Task<> LocaleSettings::setPluralResolver(AppLocale locale, PluralResolver resolver) {
  co_await loadLocale(locale);
  auto catalog = co_await loadTranslations(locale, std::move(resolver));
  auto& slot = translations_[locale];
  // The replaced catalog is kept alive, so a reference handed out earlier by currentTranslations
  // still points at a live catalog.
  if (slot) replaced_.push_back(std::move(slot));
  slot = std::move(catalog);
}

QCoro::Task<> LocaleSettings::preloadAllLocales() {
  for (AppLocale locale : kAppLocales) co_await loadLocale(locale);
}

QCoro::Task<> LocaleSettings::installPluralResolvers() {
  for (AppLocale locale : kAppLocales) {
    // English and German keep the catalogs built without a resolver.
    if (locale == AppLocale::en || locale == AppLocale::de) continue;
    co_await setPluralResolver(locale, cldrPluralResolver(locale));
  }
}

void LocaleSettings::handleDeviceLocaleChange() {
  if (!followsDevice_) return;
  const QStringList preferred = device_.preferred();
  // Takes the first preferred UI language rather than the current locale that useDeviceLocale
  // matches; an empty list gives English.
  const AppLocale locale = preferred.isEmpty() ? AppLocale::en : parseLocaleTag(preferred.first());
  applyLocale(locale, true);
}

bool LocaleSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) handleDeviceLocaleChange();
  // Never consumes the event; it continues to its receiver.
  return QObject::eventFilter(watched, event);
}

const TextCatalog& currentTranslations(AppContainer& container) {
  return container.read(localeSettingsProvider).currentTranslations();
}

}  // namespace qb
