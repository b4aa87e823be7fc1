#pragma once

// Cardinal plural rules.

#include "texts/TextValues.h"

namespace qb {

// The English rule (also German's): 0 gives the zero form if there is one, 1 the one form if
// there is one, everything else (and a missing form) the other form.
QString englishPluralRule(long long n, const PluralForms& forms);

// The CLDR cardinal rule of the locale's language (through ICU); a category for which the text
// has no form falls back to the other form. English and German get englishPluralRule.
PluralResolver cldrPluralResolver(AppLocale locale);

// The CLDR category of a count in a locale (English and German: the English rule's category).
PluralCategory cldrPluralCategory(AppLocale locale, long long n);

// The rule a catalog uses when it was built without a resolver.
QString builtInPluralRule(AppLocale locale, long long n, const PluralForms& forms);

}  // namespace qb
