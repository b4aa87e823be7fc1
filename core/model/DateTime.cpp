/*
 * Converts between microseconds since the Unix epoch and calendar text using integer arithmetic.
 * split breaks a count into UTC date and clock parts via floorDiv/floorMod and civilFromDays for
 * the two writers. parseIso walks the text with Scanner, checks each field, then builds the count
 * with daysFromCivil, or through QDateTime when no zone is given. The factories clamp to
 * ±kMaxMicros, while parseIso refuses values beyond it.
 */
#include "core/model/DateTime.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstdlib>

namespace qb {

namespace {

constexpr qint64 kMicrosPerMs = 1000;
constexpr qint64 kMicrosPerSecond = 1000 * kMicrosPerMs;
constexpr qint64 kMicrosPerDay = 86400 * kMicrosPerSecond;

// Division rounded toward minus infinity: floorDiv(-1, 1000) is -1 where C++ gives 0, so
// floorMod(-1, 1000) is 999 and instants before the epoch fall on the previous day at a
// non-negative time of day.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
qint64 daysFromCivil(qint64 y, int m, int d) {
  // Years start in March, so the leap day comes last and doy needs no leap test; 146097 is the day
  // count of 400 Gregorian years. Example 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080,
  // and 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const qint64 era = floorDiv(y, 400);
  const qint64 yoe = y - era * 400;
  const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  qint64 year;
  int month;
  int day;
};

Civil civilFromDays(qint64 z) {
  // Inverse of daysFromCivil: z = 0 gives doe 135080, yoe 369, doy 306 and mp 10, so day 1, month
  // 1 and year 369 + 1600 + 1 = 1970; January and February add one because they end the
  // March-based year.
  z += 719468;
  const qint64 era = floorDiv(z, 146097);
  const qint64 doe = z - era * 146097;
  const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const qint64 mp = (5 * doy + 2) / 153;
  const int d = int(doy - (153 * mp + 2) / 5 + 1);
  const int m = int(mp < 10 ? mp + 3 : mp - 9);
  return Civil{yoe + era * 400 + (m <= 2), m, d};
}

bool isLeap(qint64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(qint64 y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

QString pad(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// Example: 2026 gives "2026", -5 gives "-0005", 12345 gives "+012345".
QString yearText(qint64 year) {
  if (year >= 0 && year <= 9999) return pad(year, 4);
  if (year < 0 && year >= -9999) return u'-' + pad(-year, 4);
  return (year < 0 ? u'-' : u'+') + pad(std::llabs(year), 6);
}

struct Parts {
  Civil date;
  int hour, minute, second, micro;
};

// Example: -1 gives days -1 (1969-12-31) and rest 86399999999, so 23:59:59.999999.
Parts split(qint64 micros) {
  const qint64 days = floorDiv(micros, kMicrosPerDay);
  qint64 rest = floorMod(micros, kMicrosPerDay);
  Parts p{civilFromDays(days), 0, 0, 0, 0};
  p.hour = int(rest / (3600 * kMicrosPerSecond));
  rest %= 3600 * kMicrosPerSecond;
  p.minute = int(rest / (60 * kMicrosPerSecond));
  rest %= 60 * kMicrosPerSecond;
  p.second = int(rest / kMicrosPerSecond);
  p.micro = int(rest % kMicrosPerSecond);
  return p;
}

// A cursor over the text being parsed.
class Scanner {
 public:
  explicit Scanner(QStringView text) : text_(text) {}
  bool atEnd() const { return pos_ >= text_.size(); }
  QChar peek() const { return atEnd() ? QChar() : text_[pos_]; }
  bool take(QChar c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // All count characters are checked before moving, so a failed read leaves the position and out
  // untouched; parseIso relies on this to try optional parts.
  bool takeDigits(int count, qint64& out) {
    if (pos_ + count > text_.size()) return false;
    qint64 value = 0;
    for (int i = 0; i < count; ++i) {
      const QChar c = text_[pos_ + i];
      if (c < u'0' || c > u'9') return false;
      value = value * 10 + (c.unicode() - u'0');
    }
    pos_ += count;
    out = value;
    return true;
  }
  void skip(int count) { pos_ += count; }
  int digitRun() const {
    int n = 0;
    while (pos_ + n < text_.size() && text_[pos_ + n] >= u'0' && text_[pos_ + n] <= u'9') ++n;
    return n;
  }

 private:
  QStringView text_;
  qsizetype pos_ = 0;
};

}  // namespace

DateTime DateTime::fromMicrosSinceEpoch(qint64 micros) {
  return DateTime(std::clamp(micros, -kMaxMicros, kMaxMicros));
}

DateTime DateTime::fromMSecsSinceEpoch(qint64 msecs) {
  // Clamping the milliseconds before multiplying keeps the product within ±kMaxMicros, so it
  // cannot overflow.
  constexpr qint64 limit = kMaxMicros / kMicrosPerMs;
  return DateTime(std::clamp(msecs, -limit, limit) * kMicrosPerMs);
}

DateTime DateTime::fromQDateTime(const QDateTime& time, int extraMicros) {
  if (!time.isValid()) return DateTime();
  // The zone of time is irrelevant because toMSecsSinceEpoch is absolute; extraMicros is added
  // afterwards and the sum is clamped again.
  return fromMicrosSinceEpoch(fromMSecsSinceEpoch(time.toMSecsSinceEpoch()).micros_ + extraMicros);
}

DateTime DateTime::currentDateTime() {
  return fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
}

// Floor division keeps msecsSinceEpoch() * 1000 + microsecond() equal to micros_ below the epoch
// too: -1 microsecond gives -1 ms and 999.
qint64 DateTime::msecsSinceEpoch() const { return floorDiv(micros_, kMicrosPerMs); }

int DateTime::microsecond() const { return int(floorMod(micros_, kMicrosPerMs)); }

QDateTime DateTime::toQDateTime() const { return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch(), Qt::UTC); }

QString DateTime::toIsoString() const {
  const Parts p = split(micros_);
  QString text = yearText(p.date.year) + u'-' + pad(p.date.month, 2) + u'-' + pad(p.date.day, 2) + u'T' +
                 pad(p.hour, 2) + u':' + pad(p.minute, 2) + u':' + pad(p.second, 2) + u'.' + pad(p.micro / 1000, 3);
  // Example: 6007 microseconds print ".006" then "007"; 6000 prints just ".006".
  if (p.micro % 1000 != 0) text += pad(p.micro % 1000, 3);
  return text + u'Z';
}

QString DateTime::toString() const {
  const Parts p = split(micros_);
  return yearText(p.date.year) + u'-' + pad(p.date.month, 2) + u'-' + pad(p.date.day, 2) + u' ' + pad(p.hour, 2) +
         u':' + pad(p.minute, 2) + u':' + pad(p.second, 2) + u'.' + pad(p.micro / 1000, 3) + u'Z';
}

std::optional<DateTime> DateTime::parseIso(QStringView text) {
  Scanner s(text);
  qint64 year = 0;
  qint64 month = 0;
  qint64 day = 0;
  if (s.peek() == u'+' || s.peek() == u'-') {
    const bool negative = s.peek() == u'-';
    s.take(s.peek());
    if (!s.takeDigits(6, year)) return std::nullopt;
    if (negative) year = -year;
  } else if (!s.takeDigits(4, year)) {
    return std::nullopt;
  }
  // The first separator fixes the form: "2026-0102" and "202601-02" both fail.
  const bool dashed = s.take(u'-');
  if (!s.takeDigits(2, month)) return std::nullopt;
  if (dashed && !s.take(u'-')) return std::nullopt;
  if (!s.takeDigits(2, day)) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, int(month))) return std::nullopt;

  qint64 hour = 0;
  qint64 minute = 0;
  qint64 second = 0;
  qint64 micro = 0;
  bool hasZone = false;
  qint64 offsetMinutes = 0;
  // Text ending after the date has no zone and means local midnight.
  if (!s.atEnd()) {
    if (!s.take(u'T') && !s.take(u't') && !s.take(u' ')) return std::nullopt;
    if (!s.takeDigits(2, hour)) return std::nullopt;
    // A colon must be followed by digits, but a part may be missing: "12" and "12:30" are read,
    // "12:" is not.
    const bool colon = s.take(u':');
    if (s.takeDigits(2, minute)) {
      const bool colon2 = s.take(u':');
      if (s.takeDigits(2, second)) {
        if (s.take(u'.') || s.take(u',')) {
          const int digits = s.digitRun();
          if (digits == 0) return std::nullopt;
          qint64 part = 0;
          // At most six digits are read and scaled: ".5" gives 500000; digits past the sixth are
          // skipped without rounding, so ".1234567" gives 123456.
          s.takeDigits(std::min(digits, 6), part);
          for (int i = digits; i < 6; ++i) part *= 10;
          micro = part;
          if (digits > 6) s.skip(digits - 6);
        }
      } else if (colon2) {
        return std::nullopt;
      }
    } else if (colon) {
      return std::nullopt;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    if (!s.atEnd()) {
      s.take(u' ');
      if (s.take(u'Z') || s.take(u'z')) {
        hasZone = true;
      } else if (s.peek() == u'+' || s.peek() == u'-') {
        const int sign = s.peek() == u'-' ? -1 : 1;
        s.take(s.peek());
        qint64 offH = 0;
        qint64 offM = 0;
        if (!s.takeDigits(2, offH)) return std::nullopt;
        const bool offColon = s.take(u':');
        // The offset's minutes may be left out ("+01"), but not after a colon.
        if (!s.takeDigits(2, offM) && offColon) return std::nullopt;
        if (offH > 23 || offM > 59) return std::nullopt;
        hasZone = true;
        // Example: "03:04:05+01:00" gives offsetMinutes 60, which the sum below subtracts to reach
        // 02:04:05 UTC.
        offsetMinutes = sign * (offH * 60 + offM);
      } else {
        return std::nullopt;
      }
      if (!s.atEnd()) return std::nullopt;
    }
  }

  // Beyond these years the instant is out of range anyway; the check keeps the sums below exact.
  if (year < -271822 || year > 275761) return std::nullopt;
  const qint64 days = daysFromCivil(year, int(month), int(day));
  const qint64 secondsOfDay = hour * 3600 + minute * 60 + second;
  qint64 micros = 0;
  if (hasZone) {
    micros = days * kMicrosPerDay + (secondsOfDay - offsetMinutes * 60) * kMicrosPerSecond + micro;
  } else {
    // QTime keeps only milliseconds, so the remaining micro % 1000 is added back after the local
    // conversion.
    if (year < -9999 || year > 99999) return std::nullopt;
    // QDate has no year 0: ISO year 0 is its year -1.
    const int qYear = int(year <= 0 ? year - 1 : year);
    const QDateTime local(QDate(qYear, int(month), int(day)),
                          QTime(int(hour), int(minute), int(second), int(micro / 1000)), Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    micros = local.toMSecsSinceEpoch() * kMicrosPerMs + micro % 1000;
  }
  // Unlike the factories, parsing refuses an instant outside ±kMaxMicros rather than clamping it.
  if (micros < -kMaxMicros || micros > kMaxMicros) return std::nullopt;
  return DateTime(micros);
}

// Hashes the same count that the defaulted comparison uses, so equal values hash equally.
size_t qHash(const DateTime& time, size_t seed) noexcept { return ::qHash(time.microsSinceEpoch(), seed); }

}  // namespace qb
