#pragma once

// A point in time with microsecond precision, always in UTC. QDateTime stops at milliseconds,
// and the JSON form writes six fraction digits when the microseconds are not zero.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace qb {

class DateTime {
 public:
  // The earliest and latest representable instants: +-8.64e15 ms around the epoch.
  static constexpr qint64 kMaxMicros = 8'640'000'000'000'000'000LL;

  constexpr DateTime() = default;

  // Values outside +-kMaxMicros are clamped.
  static DateTime fromMicrosSinceEpoch(qint64 micros);
  static DateTime fromMSecsSinceEpoch(qint64 msecs);
  // The instant of `time` in any time zone; an invalid QDateTime gives the epoch.
  static DateTime fromQDateTime(const QDateTime& time, int extraMicros = 0);
  static DateTime currentDateTime();

  qint64 microsSinceEpoch() const { return micros_; }
  // Rounded down to the millisecond.
  qint64 msecsSinceEpoch() const;
  // The microseconds beyond the millisecond, 0..999.
  int microsecond() const;
  // The same instant with millisecond precision, in UTC.
  QDateTime toQDateTime() const;

  // "2026-01-02T03:04:05.006Z", or "...05.006007Z" when the microseconds are not zero.
  // Years beyond 0..9999 are written with a sign and six digits.
  QString toIsoString() const;
  // "2026-01-02 03:04:05.006Z".
  QString toString() const;

  // Reads ISO-8601 text: "YYYY-MM-DD" or "YYYYMMDD" (also "+/-YYYYYY"), optionally followed by
  // "T" or a blank and "HH", "HH:MM", "HH:MM:SS" (colons optional) with a fraction after "." or
  // ",", then optionally "Z" or an offset "+HH", "+HH:MM", "+HHMM". Text without a zone is local
  // time. None for anything else, impossible dates included.
  static std::optional<DateTime> parseIso(QStringView text);

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  constexpr explicit DateTime(qint64 micros) : micros_(micros) {}
  qint64 micros_ = 0;
};

size_t qHash(const DateTime& time, size_t seed = 0) noexcept;

}  // namespace qb
