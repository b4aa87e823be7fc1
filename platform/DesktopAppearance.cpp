/*
 * Reads the desktop portal's appearance settings over D-Bus and keeps them current. The
 * constructor first subscribes to SettingChanged. It then makes one blocking Read per key through
 * readSetting, whose reply is unwrapped and converted by colorSchemeFromPortal or
 * accentColorFromPortal. Later changes arrive in onSettingChanged, which runs the same converters
 * and emits a signal only when the stored value differs. Without a bus connection the object keeps
 * none for the scheme and no accent, and hears of no changes.
 */
#include "platform/DesktopAppearance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

#include <cmath>

namespace qb::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
const QString kAccentKey = QStringLiteral("accent-color");

// Read answers with the value inside a second variant.
QVariant unwrapped(QVariant value) {
  // The loop stops after two layers or at the first value that is not a variant, so a plain value
  // passes through unchanged.
  for (int i = 0; i < 2 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++i)
    value = qvariant_cast<QDBusVariant>(value).variant();
  return value;
}

std::optional<QVariant> readSetting(const QDBusConnection& bus, const QString& key, int timeoutMs) {
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
  call << kGroup << key;
  const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  // An error reply, a timeout or a reply with another number of arguments gives none, which
  // callers treat as no setting.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
  return unwrapped(reply.arguments().constFirst());
}

}  // namespace

ColorSchemePreference colorSchemeFromPortal(const QVariant& value) {
  // Only an unsigned value counts, so a signed 1 gives none rather than dark. Every number other
  // than 1 and 2, including 0, also gives none.
  if (value.metaType() != QMetaType::fromType<uint>()) return ColorSchemePreference::none;
  switch (value.toUInt()) {
    case 1: return ColorSchemePreference::dark;
    case 2: return ColorSchemePreference::light;
    default: return ColorSchemePreference::none;
  }
}

std::optional<QColor> accentColorFromPortal(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return std::nullopt;
  const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
  // Only a structure of three doubles is read. For example, (1.0, 0.5, 0.0) gives full red, half
  // green and no blue.
  if (argument.currentSignature() != QLatin1String("(ddd)")) return std::nullopt;
  double channels[3] = {};
  argument.beginStructure();
  argument >> channels[0] >> channels[1] >> channels[2];
  argument.endStructure();
  // A channel outside 0..1 means that no accent colour is set.
  for (double c : channels)
    if (!std::isfinite(c) || c < 0.0 || c > 1.0) return std::nullopt;
  return QColor::fromRgbF(static_cast<float>(channels[0]), static_cast<float>(channels[1]),
                          static_cast<float>(channels[2]));
}

std::optional<QColor> readPortalAccentColor(const QDBusConnection& bus, int timeoutMs) {
  const std::optional<QVariant> value = readSetting(bus, kAccentKey, timeoutMs);
  return value ? accentColorFromPortal(*value) : std::nullopt;
}

DesktopAppearance::DesktopAppearance(QDBusConnection bus, int timeoutMs, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
  if (!bus_.isConnected()) return;
  // Subscribed before the reads, so that a change between the two is not lost. Naming the
  // service makes the bus deliver only the signals of the portal's owner.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
               SLOT(onSettingChanged(QString, QString, QDBusVariant)));
  // A failed read leaves the scheme at none. The accent read below does not depend on it, so
  // either read can succeed alone.
  if (const std::optional<QVariant> scheme = readSetting(bus_, kColorSchemeKey, timeoutMs))
    colorScheme_ = colorSchemeFromPortal(*scheme);
  accent_ = readPortalAccentColor(bus_, timeoutMs);
}

void DesktopAppearance::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  // Other groups of portal settings arrive on the same signal and are ignored, as are other keys
  // of this group.
  if (group != kGroup) return;
  if (key == kColorSchemeKey) {
    const ColorSchemePreference next = colorSchemeFromPortal(unwrapped(value.variant()));
    // Comparing before storing keeps a repeated announcement of the same value from emitting
    // again.
    if (next == colorScheme_) return;
    colorScheme_ = next;
    emit colorSchemeChanged(next);
  } else if (key == kAccentKey) {
    const std::optional<QColor> next = accentColorFromPortal(unwrapped(value.variant()));
    // Two absent accents compare equal, so an unset accent announced twice emits nothing the
    // second time.
    if (next == accent_) return;
    accent_ = next;
    emit accentColorChanged(next);
  }
}

}  // namespace qb::platform
