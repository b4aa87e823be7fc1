#pragma once

// The 22 interface locales and their tags.

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace qb {

enum class AppLocale {
  en, ar, cs, de, el, es, fi, fr, id, it, ja, ko, nl, pl, pt, ro, ru, sv, tr, uk, zhHans, zhHant
};

// Every locale in declaration order, English first (the order of every list of locales).
inline constexpr std::array<AppLocale, 22> kAppLocales = {
    AppLocale::en, AppLocale::ar, AppLocale::cs, AppLocale::de, AppLocale::el, AppLocale::es,
    AppLocale::fi, AppLocale::fr, AppLocale::id, AppLocale::it, AppLocale::ja, AppLocale::ko,
    AppLocale::nl, AppLocale::pl, AppLocale::pt, AppLocale::ro, AppLocale::ru, AppLocale::sv,
    AppLocale::tr, AppLocale::uk, AppLocale::zhHans, AppLocale::zhHant};

// "zh" for both Chinese locales, else the locale's own name.
QString languageCode(AppLocale locale);
// "Hans" / "Hant" for the Chinese locales; none for every other. No locale has a country.
std::optional<QString> scriptCode(AppLocale locale);
// The language code, then "-" and the script code where there is one: "de", "zh-Hant".
QString localeTag(AppLocale locale);
// The enum value's own name: "de", "zhHans" (text forms write it as "AppLocale.<name>").
QString appLocaleName(AppLocale locale);
// The locale whose tag equals `tag` exactly (the stored form), or none.
std::optional<AppLocale> appLocaleFromTag(QStringView tag);

}  // namespace qb
