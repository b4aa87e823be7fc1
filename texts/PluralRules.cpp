/*
 * Picks plural categories for counts and passes each category to pluralFormText for the form's
 * text. English and German use a fixed rule; every other language uses ICU's CLDR cardinal rules.
 * cldrPluralResolver returns a function that loads the ICU rules on its first call and shares them
 * among copies.
 */
#include "texts/PluralRules.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>
#include <string>

namespace qb {

namespace {

bool usesEnglishRule(AppLocale locale) { return locale == AppLocale::en || locale == AppLocale::de; }

PluralCategory englishCategory(long long n) {
  // Zero gets its own category here, whereas CLDR's English rule puts 0 under other.
  if (n == 0) return PluralCategory::zero;
  if (n == 1) return PluralCategory::one;
  return PluralCategory::other;
}

std::shared_ptr<const icu::PluralRules> icuRules(AppLocale locale) {
  const std::string language = languageCode(locale).toStdString();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::PluralRules> rules(
      icu::PluralRules::forLocale(icu::Locale(language.c_str()), UPLURAL_TYPE_CARDINAL, status));
  // A failed load gives null, and categoryOf then falls back to: 1 is one, everything else is
  // other.
  if (U_FAILURE(status)) return nullptr;
  return std::shared_ptr<const icu::PluralRules>(std::move(rules));
}

PluralCategory categoryOf(const icu::PluralRules* rules, long long n) {
  if (!rules) return n == 1 ? PluralCategory::one : PluralCategory::other;
  const icu::UnicodeString keyword = rules->select(static_cast<double>(n));
  if (keyword == u"zero") return PluralCategory::zero;
  if (keyword == u"one") return PluralCategory::one;
  if (keyword == u"two") return PluralCategory::two;
  if (keyword == u"few") return PluralCategory::few;
  if (keyword == u"many") return PluralCategory::many;
  // Any keyword not listed maps to other.
  return PluralCategory::other;
}

}  // namespace

QString englishPluralRule(long long n, const PluralForms& forms) {
  return pluralFormText(englishCategory(n), n, forms);
}

PluralCategory cldrPluralCategory(AppLocale locale, long long n) {
  if (usesEnglishRule(locale)) return englishCategory(n);
  // Loads the ICU rules again on every call; nothing is cached here.
  return categoryOf(icuRules(locale).get(), n);
}

PluralResolver cldrPluralResolver(AppLocale locale) {
  if (usesEnglishRule(locale)) return englishPluralRule;
  // The rules are read from ICU's data when first asked for: a resolver is made for each of twenty
  // languages at start-up, and the interface uses one of them.
  struct Rules {
    std::once_flag read;
    std::shared_ptr<const icu::PluralRules> rules;
  };
  // Shared so that every copy of the returned function uses one once_flag and one loaded rule set.
  auto rules = std::make_shared<Rules>();
  return [locale, rules](long long n, const PluralForms& forms) {
    // Concurrent first calls load the rules once; later calls reuse them.
    std::call_once(rules->read, [&] { rules->rules = icuRules(locale); });
    return pluralFormText(categoryOf(rules->rules.get(), n), n, forms);
  };
}

QString builtInPluralRule(AppLocale locale, long long n, const PluralForms& forms) {
  return pluralFormText(cldrPluralCategory(locale, n), n, forms);
}

}  // namespace qb
