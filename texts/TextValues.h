#pragma once

// The kinds of catalog text besides plain QString: texts with values and plural texts.

#include "texts/AppLocale.h"

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>

namespace qb {

enum class PluralCategory { zero, one, two, few, many, other };

// The forms that a language gives for one plural text; "<n>" stands for the count.
struct PluralForms {
  std::optional<QString> zero = {}, one = {}, two = {}, few = {}, many = {}, other = {};

  const std::optional<QString>& form(PluralCategory category) const;
  bool operator==(const PluralForms&) const = default;
};

// Chooses the form for a count and returns it with the count filled in.
using PluralResolver = std::function<QString(long long n, const PluralForms& forms)>;

// The form of `category`, else the other form, else the count itself; "<n>" replaced by the count.
QString pluralFormText(PluralCategory category, long long n, const PluralForms& forms);

// The metadata of one catalog: its locale and the cardinal resolver it was built with, if any.
struct TextsMeta {
  AppLocale locale = AppLocale::en;
  std::optional<PluralResolver> cardinalResolver;
};

namespace text_detail {
// Replaces each "<name>" of `names` by the value at the same index, in one pass: values are
// never searched for further places.
QString fill(const QString& pattern, const char* const* names, const QString* values, std::size_t count);

inline QString valueText(const QString& value) { return value; }
inline QString valueText(long long value) { return QString::number(value); }

template <class V>
using Param = std::conditional_t<std::is_same_v<V, QString>, const QString&, V>;
}  // namespace text_detail

// A text with values: a pattern with named places, filled in the order the pattern gives.
// Values are QString (written as given) or long long (decimal digits, no separators).
template <class... Values>
class TextWith {
  static_assert(((std::is_same_v<Values, QString> || std::is_same_v<Values, long long>) && ...));
  static constexpr std::size_t N = sizeof...(Values);

 public:
  TextWith(QString pattern, std::array<const char*, N> names) : pattern_(std::move(pattern)), names_(names) {}

  // A language gives its own pattern; the names of the places stay.
  TextWith& operator=(QString pattern) {
    pattern_ = std::move(pattern);
    return *this;
  }

  QString operator()(text_detail::Param<Values>... values) const {
    const std::array<QString, N> texts{text_detail::valueText(values)...};
    return text_detail::fill(pattern_, names_.data(), texts.data(), N);
  }

  const QString& pattern() const { return pattern_; }
  const std::array<const char*, N>& names() const { return names_; }

 private:
  QString pattern_;
  std::array<const char*, N> names_;
};

// A plural text: takes the count and returns the form that the catalog's resolver chooses.
// Forms that a language has not given itself are English and follow the English rule.
class PluralText {
 public:
  PluralText(const TextsMeta* meta, PluralForms englishForms) : meta_(meta), forms_(std::move(englishForms)) {}
  PluralText(const PluralText&) = delete;
  PluralText& operator=(const PluralText&) = delete;

  // A language gives its own forms.
  PluralText& operator=(PluralForms forms) {
    forms_ = std::move(forms);
    ownForms_ = true;
    return *this;
  }

  QString operator()(long long n) const;

  const PluralForms& forms() const { return forms_; }

 private:
  const TextsMeta* meta_;
  PluralForms forms_;
  bool ownForms_ = false;
};

}  // namespace qb
