/*
 * Turns locale tags and toolkit locales into LocaleRequest values and matches them against the
 * program's supported list. parseLocaleTag splits a tag and hands it to the shared matcher; device
 * locales go through localeRequestOf and withCurrentCodes first. toolkitLocale goes the other way,
 * giving Qt a locale for an interface locale.
 */
#include "locales/LocaleMatching.h"

#include <QRegularExpression>

namespace qb {

AppLocale LocaleMatcher::match(const LocaleRequest& request) const {
  // Script matching is tried only without a country; std::optional equality makes two absent
  // scripts equal.
  if (!request.country) {
    for (AppLocale locale : supported_)
      if (languageCode(locale) == request.language && scriptCode(locale) == request.script) return locale;
  }
  std::vector<AppLocale> sameLanguage;
  for (AppLocale locale : supported_)
    if (languageCode(locale) == request.language) sameLanguage.push_back(locale);
  if (sameLanguage.empty()) return base_;
  // Example: "zh-Hant-TW" has a country, skips the script step and gets the first Chinese locale
  // in the list.
  return sameLanguage.front();
}

const LocaleMatcher& appLocaleMatcher() {
  // Built on the first call and shared after that; the initialisation of a function-local static
  // is thread-safe.
  static const LocaleMatcher matcher(AppLocale::en, std::vector<AppLocale>(kAppLocales.begin(), kAppLocales.end()));
  return matcher;
}

std::optional<LocaleRequest> splitLocaleTag(const QString& tag) {
  static const QRegularExpression pattern(
      QStringLiteral("^([a-z]{2,3})(?:[_-]([A-Za-z]{4}))?(?:[_-]([A-Z]{2}|[0-9]{3}))?$"));
  const QRegularExpressionMatch m = pattern.match(tag);
  // Example: "pt_BR" splits into pt, no script and BR; "en-us" fails because a country must be
  // upper case, and parseLocaleTag then gives en.
  if (!m.hasMatch()) return std::nullopt;
  LocaleRequest request{m.captured(1), std::nullopt, std::nullopt};
  if (m.hasCaptured(2)) request.script = m.captured(2);
  if (m.hasCaptured(3)) request.country = m.captured(3);
  return request;
}

AppLocale parseLocaleTag(const QString& tag) {
  const auto request = splitLocaleTag(tag);
  return request ? appLocaleMatcher().match(*request) : AppLocale::en;
}

LocaleRequest withCurrentCodes(LocaleRequest request) {
  static const std::pair<const char*, const char*> languages[] = {
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
  static const std::pair<const char*, const char*> countries[] = {
      {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"}};
  for (const auto& [old, current] : languages)
    if (request.language == QLatin1StringView(old)) request.language = QLatin1StringView(current);
  if (request.country)
    for (const auto& [old, current] : countries)
      if (*request.country == QLatin1StringView(old)) request.country = QLatin1StringView(current);
  return request;
}

LocaleRequest localeRequestOf(const QLocale& locale) {
  LocaleRequest request{QLocale::languageToCode(locale.language()), std::nullopt, std::nullopt};
  // AnyScript and AnyTerritory mean unspecified, so they leave the fields absent.
  if (locale.script() != QLocale::AnyScript) request.script = QLocale::scriptToCode(locale.script());
  if (locale.territory() != QLocale::AnyTerritory) request.country = QLocale::territoryToCode(locale.territory());
  return request;
}

QLocale toolkitLocale(AppLocale locale) {
  QLocale::Script script = QLocale::AnyScript;
  // Only the two Chinese locales carry a script; every other locale leaves script and territory
  // unspecified.
  if (locale == AppLocale::zhHans) script = QLocale::SimplifiedHanScript;
  if (locale == AppLocale::zhHant) script = QLocale::TraditionalHanScript;
  return QLocale(QLocale::codeToLanguage(languageCode(locale)), script, QLocale::AnyTerritory);
}

QList<QLocale> supportedToolkitLocales() {
  QList<QLocale> out;
  for (AppLocale locale : kAppLocales) out.append(toolkitLocale(locale));
  return out;
}

}  // namespace qb
