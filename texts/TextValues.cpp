/*
 * Picks the form of a plural text for a count and fills named places in patterns.
 * PluralText::operator() chooses which rule resolves the count. pluralFormText falls back from the
 * chosen form to other, then to the bare number. fill does the substitution for plural and valued
 * texts alike.
 */
#include "texts/TextValues.h"

#include "texts/PluralRules.h"

#include <cstring>

namespace qb {

const std::optional<QString>& PluralForms::form(PluralCategory category) const {
  switch (category) {
    case PluralCategory::zero: return zero;
    case PluralCategory::one: return one;
    case PluralCategory::two: return two;
    case PluralCategory::few: return few;
    case PluralCategory::many: return many;
    case PluralCategory::other: break;
  }
  return other;
}

QString pluralFormText(PluralCategory category, long long n, const PluralForms& forms) {
  // If other is also empty, only the digits come back: n = 5 with no forms gives "5".
  const std::optional<QString>& chosen = forms.form(category) ? forms.form(category) : forms.other;
  const QString count = QString::number(n);
  if (!chosen) return count;
  static const char* const name = "n";
  return text_detail::fill(*chosen, &name, &count, 1);
}

namespace text_detail {

QString fill(const QString& pattern, const char* const* names, const QString* values, std::size_t count) {
  QString out;
  out.reserve(pattern.size() + 16);
  qsizetype i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == u'<') {
      const qsizetype close = pattern.indexOf(u'>', i + 1);
      // An unlisted name, or a "<" with no later ">", is copied as plain characters. For example,
      // "<a> <b" with names {"a"} and values {"X"} gives "X <b".
      if (close > i) {
        const QStringView name = QStringView(pattern).mid(i + 1, close - i - 1);
        std::size_t k = 0;
        while (k < count && name != QLatin1StringView(names[k])) ++k;
        if (k < count) {
          out += values[k];
          // Jumping past ">" means an inserted value is never scanned again.
          i = close + 1;
          continue;
        }
      }
    }
    out += pattern[i];
    ++i;
  }
  return out;
}

}  // namespace text_detail

QString PluralText::operator()(long long n) const {
  // Only own forms bring the catalog's metadata into play, so meta_ is read just then.
  if (!ownForms_) return englishPluralRule(n, forms_);
  if (meta_->cardinalResolver) return (*meta_->cardinalResolver)(n, forms_);
  return builtInPluralRule(meta_->locale, n, forms_);
}

}  // namespace qb
