/*
 * Builds an ICU date format from a CLDR skeleton once in the constructor and reuses it in format.
 * The constructor turns the locale tag into an ICU locale, asks the pattern generator for the
 * locale's best pattern and keeps the resulting formatter in Impl. On any ICU failure Impl stays
 * empty, and format falls back to ISO text.
 */
#include "texts/DateFormats.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace qb {

struct DateTimeFormatter::Impl {
  std::unique_ptr<icu::SimpleDateFormat> format;
};

DateTimeFormatter::DateTimeFormatter(AppLocale locale, const QString& skeleton)
    : locale_(locale), impl_(std::make_unique<Impl>()) {
  // ICU locale ids use underscores: "zh-Hant" becomes "zh_Hant".
  const QByteArray tag = localeTag(locale).replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
  const icu::Locale icuLocale(tag.constData());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(icuLocale, status));
  if (U_FAILURE(status)) return;
  // QString's UTF-16 buffer is passed as ICU UChars without conversion.
  const icu::UnicodeString icuSkeleton(reinterpret_cast<const UChar*>(skeleton.utf16()), int32_t(skeleton.size()));
  const icu::UnicodeString pattern = generator->getBestPattern(icuSkeleton, status);
  if (U_FAILURE(status)) return;
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
  if (U_FAILURE(status)) return;
  // The wall-clock time is handed over as if it were UTC.
  format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
  impl_->format = std::move(format);
}

DateTimeFormatter::~DateTimeFormatter() = default;
DateTimeFormatter::DateTimeFormatter(DateTimeFormatter&&) noexcept = default;
DateTimeFormatter& DateTimeFormatter::operator=(DateTimeFormatter&&) noexcept = default;

QString DateTimeFormatter::format(const QDateTime& time) const {
  // A moved-from formatter has no impl_ and also takes this path.
  if (!impl_ || !impl_->format) return time.toString(Qt::ISODate);
  // Shifts the instant by the offset: 12:00 at UTC+2 is 10:00 UTC, plus 7,200,000 ms, so the UTC
  // formatter prints 12:00.
  const qint64 wall = time.toMSecsSinceEpoch() + qint64(time.offsetFromUtc()) * 1000;
  icu::UnicodeString out;
  impl_->format->format(UDate(double(wall)), out);
  return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace qb
