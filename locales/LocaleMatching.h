#pragma once

// Turning language tags and device locales into one of the 22 interface locales.

#include "texts/AppLocale.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace qb {

// A language, an optional script and an optional country, as a tag or the platform gives them.
struct LocaleRequest {
  QString language;
  std::optional<QString> script;
  std::optional<QString> country;

  bool operator==(const LocaleRequest&) const = default;
};

// Picks the supported locale for a request, first rule that applies:
// 1. same language and script (both absent counts as equal), only for a request without country;
// 2. else the only supported locale with that language;
// 3. else, with none of that language, the base locale;
// 4. else (several, the two Chinese ones) the first of them, whatever script and country ask for.
class LocaleMatcher {
 public:
  LocaleMatcher(AppLocale base, std::vector<AppLocale> supported)
      : base_(base), supported_(std::move(supported)) {}

  AppLocale match(const LocaleRequest& request) const;

 private:
  AppLocale base_;
  std::vector<AppLocale> supported_;
};

// The program's matcher: base en, the 22 locales in order.
const LocaleMatcher& appLocaleMatcher();

// "^([a-z]{2,3})(?:[_-]([A-Za-z]{4}))?(?:[_-]([A-Z]{2}|[0-9]{3}))?$" split into its parts, or
// none when the tag does not match.
std::optional<LocaleRequest> splitLocaleTag(const QString& tag);

// A stored or reported tag as an interface locale; a tag that does not match gives en.
AppLocale parseLocaleTag(const QString& tag);

// Outdated language and country codes replaced by their current ones ("in" by "id", "ZR" by "CD").
LocaleRequest withCurrentCodes(LocaleRequest request);

// A toolkit locale as a request: its language, script and country codes.
LocaleRequest localeRequestOf(const QLocale& locale);

// The toolkit locale of an interface locale (language and script, no country).
QLocale toolkitLocale(AppLocale locale);
// The 22 locales in order as toolkit locales.
QList<QLocale> supportedToolkitLocales();

}  // namespace qb
