/*
 * Converts an AppLocale into its language code, optional script code, enum-style name and tag, and
 * converts a tag back into a locale. appLocaleName and localeTag both build on languageCode and
 * scriptCode. appLocaleFromTag reverses localeTag by scanning kAppLocales.
 */
#include "texts/AppLocale.h"

namespace qb {

QString languageCode(AppLocale locale) {
  switch (locale) {
    case AppLocale::en: return QStringLiteral("en");
    case AppLocale::ar: return QStringLiteral("ar");
    case AppLocale::cs: return QStringLiteral("cs");
    case AppLocale::de: return QStringLiteral("de");
    case AppLocale::el: return QStringLiteral("el");
    case AppLocale::es: return QStringLiteral("es");
    case AppLocale::fi: return QStringLiteral("fi");
    case AppLocale::fr: return QStringLiteral("fr");
    case AppLocale::id: return QStringLiteral("id");
    case AppLocale::it: return QStringLiteral("it");
    case AppLocale::ja: return QStringLiteral("ja");
    case AppLocale::ko: return QStringLiteral("ko");
    case AppLocale::nl: return QStringLiteral("nl");
    case AppLocale::pl: return QStringLiteral("pl");
    case AppLocale::pt: return QStringLiteral("pt");
    case AppLocale::ro: return QStringLiteral("ro");
    case AppLocale::ru: return QStringLiteral("ru");
    case AppLocale::sv: return QStringLiteral("sv");
    case AppLocale::tr: return QStringLiteral("tr");
    case AppLocale::uk: return QStringLiteral("uk");
    case AppLocale::zhHans:
    // Both Chinese locales share "zh"; only their script codes differ.
    case AppLocale::zhHant: return QStringLiteral("zh");
  }
  // Reached only for a value outside the enumerators, such as one cast from an int; it gives "en".
  return QStringLiteral("en");
}

std::optional<QString> scriptCode(AppLocale locale) {
  if (locale == AppLocale::zhHans) return QStringLiteral("Hans");
  if (locale == AppLocale::zhHant) return QStringLiteral("Hant");
  return std::nullopt;
}

QString appLocaleName(AppLocale locale) {
  const auto script = scriptCode(locale);
  // Joined with no separator: zhHant gives "zhHant" and de gives "de".
  return script ? languageCode(locale) + *script : languageCode(locale);
}

QString localeTag(AppLocale locale) {
  const auto script = scriptCode(locale);
  // zhHans gives "zh-Hans"; every other locale gives its bare language code.
  return script ? languageCode(locale) + u'-' + *script : languageCode(locale);
}

// Exact, case-sensitive match over the 22 locales: "zh-hans" or a bare "zh" gives none.
std::optional<AppLocale> appLocaleFromTag(QStringView tag) {
  for (AppLocale locale : kAppLocales)
    if (localeTag(locale) == tag) return locale;
  return std::nullopt;
}

}  // namespace qb
