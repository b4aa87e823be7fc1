#pragma once

// Dates and times in a language's own format, from CLDR skeletons ("yMd", "jm", ...).

#include <QDateTime>
#include <QString>

#include <memory>

#include "texts/AppLocale.h"

namespace qb {

// Made once per language and skeleton (building the pattern is slow), then used for many times.
class DateTimeFormatter {
 public:
  DateTimeFormatter(AppLocale locale, const QString& skeleton);
  ~DateTimeFormatter();
  DateTimeFormatter(DateTimeFormatter&&) noexcept;
  DateTimeFormatter& operator=(DateTimeFormatter&&) noexcept;

  AppLocale locale() const { return locale_; }
  // `time`'s wall-clock time in its own time zone.
  QString format(const QDateTime& time) const;

 private:
  AppLocale locale_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
