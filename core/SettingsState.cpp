/*
 * Gives the settings state its text form and its load from the store, both walking the fields
 * through forEachSettingField in field order, and packs device-type lists into the hidden-types
 * bit set.
 */
#include "core/SettingsState.h"

#include "core/model/TextForm.h"

namespace qb {

namespace {

// A value as the text form shows it.
QString valueText(const QString& v) { return v; }
QString valueText(bool v) { return text::of(v); }
QString valueText(int v) { return text::of(v); }
QString valueText(double v) { return QString::number(v, 'f', 1); }
QString valueText(ThemeMode v) { return QStringLiteral("ThemeMode.") + themeModeName(v); }
// Eight hex digits with leading zeros, so opaque red shows as Color(0xffff0000).
QString valueText(const QColor& v) { return QStringLiteral("Color(0x%1)").arg(v.rgba(), 8, 16, QLatin1Char('0')); }
QString valueText(AppLocale v) { return QStringLiteral("AppLocale.") + appLocaleName(v); }
template <class T>
QString valueText(const std::optional<T>& v) {
  return v ? valueText(*v) : QStringLiteral("null");
}

}  // namespace

QString SettingsState::toString() const {
  QStringList fields;
  forEachSettingField([&](const auto& field) {
    fields << QLatin1StringView(field.name) + QStringLiteral(": ") + valueText(this->*field.member);
  });
  return QStringLiteral("SettingsState(") + fields.join(QStringLiteral(", ")) + u')';
}

SettingsState loadSettingsState(const PersistenceService& p) {
  SettingsState s;
  forEachSettingField([&](const auto& field) { s.*field.member = p.value(field.setting); });
  return s;
}

int deviceTypeBits(const QList<DeviceType>& types) {
  int bits = 0;
  // Each type sets bit 1 << its index, and a repeated type sets the same bit again: indices 0 and
  // 2 give 5.
  for (DeviceType type : types) bits |= 1 << int(type);
  return bits;
}

}  // namespace qb
