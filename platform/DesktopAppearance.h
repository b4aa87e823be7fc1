#pragma once

// The desktop's appearance as the XDG desktop portal reports it on the session bus: the user's
// light or dark preference and accent colour (org.freedesktop.portal.Settings, namespace
// "org.freedesktop.appearance", keys "color-scheme" and "accent-color"), followed while the
// program runs through the portal's SettingChanged signal. GNOME and KDE both answer.

#include <QColor>
#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusVariant;

namespace qb::platform {

// "color-scheme": 0 no preference, 1 prefers dark, 2 prefers light.
enum class ColorSchemePreference { none, dark, light };

// How long start-up waits for the portal's answer to each read.
inline constexpr int kPortalTimeoutMs = 1000;

// The values as the portal sends them; a value of another type or out of range gives none.
ColorSchemePreference colorSchemeFromPortal(const QVariant& value);
std::optional<QColor> accentColorFromPortal(const QVariant& value);

// The accent colour the portal on `bus` reports now; none where no portal answers or none is set.
std::optional<QColor> readPortalAccentColor(const QDBusConnection& bus, int timeoutMs = kPortalTimeoutMs);

class DesktopAppearance : public QObject {
  Q_OBJECT
 public:
  // Reads both settings (waiting at most `timeoutMs` for each) and follows their changes.
  explicit DesktopAppearance(QDBusConnection bus, int timeoutMs = kPortalTimeoutMs, QObject* parent = nullptr);

  ColorSchemePreference colorScheme() const { return colorScheme_; }
  std::optional<QColor> accentColor() const { return accent_; }

 signals:
  void colorSchemeChanged(qb::platform::ColorSchemePreference preference);
  void accentColorChanged(std::optional<QColor> accent);

 private slots:
  void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  QDBusConnection bus_;
  ColorSchemePreference colorScheme_ = ColorSchemePreference::none;
  std::optional<QColor> accent_;
};

}  // namespace qb::platform
