#include "core/SettingsState.h"

#include "core/model/TextForm.h"

namespace qb {

namespace {

QString colorText(const std::optional<QColor>& color) {
  return color ? QStringLiteral("Color(0x%1)").arg(color->rgba(), 8, 16, QLatin1Char('0')) : QStringLiteral("null");
}

QString localeText(const std::optional<AppLocale>& locale) {
  return locale ? localeTag(*locale) : QStringLiteral("null");
}

}  // namespace

QString SettingsState::toString() const {
  using text::of;
  return QStringLiteral("SettingsState(deviceName: ") + deviceName + QStringLiteral(", port: ") + of(port) +
         QStringLiteral(", multicastScan: ") + of(multicastScan) + QStringLiteral(", multicastGroup: ") +
         multicastGroup + QStringLiteral(", multicastPort: ") + of(multicastPort) +
         QStringLiteral(", fullNetScan: ") + of(fullNetScan) + QStringLiteral(", scanIpRange: ") + of(scanIpRange) +
         QStringLiteral(", themeMode: ThemeMode.") + themeModeName(themeMode) + QStringLiteral(", primaryColor: ") +
         colorText(primaryColor) + QStringLiteral(", locale: ") + localeText(locale) +
         QStringLiteral(", historyPath: ") + historyPath + QStringLiteral(", historyDepth: ") + of(historyDepth) +
         QStringLiteral(", autostart: ") + of(autostart) + QStringLiteral(", closeToTray: ") + of(closeToTray) +
         QStringLiteral(", saveHistory: ") + of(saveHistory) + QStringLiteral(", preserveFormatting: ") +
         of(preserveFormatting) + QStringLiteral(", blockUnpaired: ") + of(blockUnpaired) +
         QStringLiteral(", hideUnpaired: ") + of(hideUnpaired) + QStringLiteral(", hideDeviceTypes: ") +
         of(hideDeviceTypes) + QStringLiteral(", shortenIp: ") + of(shortenIp) + QStringLiteral(", splitSize: ") +
         QString::number(splitSize, 'f', 1) + QStringLiteral(")");
}

SettingsState loadSettingsState(const PersistenceService& p) {
  SettingsState s;
  s.deviceName = p.getDeviceName();
  s.port = p.getPort();
  s.multicastScan = p.getMulticastScan();
  s.multicastGroup = p.getMulticastGroup();
  s.multicastPort = p.getMulticastPort();
  s.fullNetScan = p.getFullNetScan();
  s.scanIpRange = p.getScanIpRange();
  s.themeMode = p.getThemeMode();
  s.primaryColor = p.getPrimaryColor();
  s.locale = p.getLocale();
  s.historyPath = p.getHistoryPath();
  s.historyDepth = p.getHistoryDepth();
  s.autostart = p.getAutostart();
  s.closeToTray = p.getCloseToTray();
  s.saveHistory = p.getSaveHistory();
  s.preserveFormatting = p.getPreserveFormatting();
  s.blockUnpaired = p.getBlockUnpaired();
  s.hideUnpaired = p.getHideUnpaired();
  s.hideDeviceTypes = p.getHideDeviceTypes();
  s.shortenIp = p.getShortenIp();
  s.splitSize = p.getSplitSize();
  return s;
}

int deviceTypeBits(const QList<DeviceType>& types) {
  int bits = 0;
  for (DeviceType type : types) bits |= 1 << int(type);
  return bits;
}

// Each setter starts its store write, then replaces its field once the write has succeeded.

QCoro::Task<void> SettingsNotifier::setDeviceName(QString name) {
  return replaceAfter(persistence_.setDeviceName(name), &SettingsState::deviceName, name);
}
QCoro::Task<void> SettingsNotifier::setPort(int port) {
  return replaceAfter(persistence_.setPort(port), &SettingsState::port, port);
}
QCoro::Task<void> SettingsNotifier::setMulticastScan(bool on) {
  return replaceAfter(persistence_.setMulticastScan(on), &SettingsState::multicastScan, on);
}
QCoro::Task<void> SettingsNotifier::setMulticastGroup(QString group) {
  return replaceAfter(persistence_.setMulticastGroup(group), &SettingsState::multicastGroup, group);
}
QCoro::Task<void> SettingsNotifier::setMulticastPort(std::optional<int> port) {
  return replaceAfter(persistence_.setMulticastPort(port), &SettingsState::multicastPort, port);
}
QCoro::Task<void> SettingsNotifier::setFullNetScan(bool on) {
  return replaceAfter(persistence_.setFullNetScan(on), &SettingsState::fullNetScan, on);
}
QCoro::Task<void> SettingsNotifier::setScanIpRange(std::optional<QString> range) {
  return replaceAfter(persistence_.setScanIpRange(range), &SettingsState::scanIpRange, range);
}
QCoro::Task<void> SettingsNotifier::setThemeMode(ThemeMode mode) {
  return replaceAfter(persistence_.setThemeMode(mode), &SettingsState::themeMode, mode);
}
QCoro::Task<void> SettingsNotifier::setPrimaryColor(std::optional<QColor> color) {
  return replaceAfter(persistence_.setPrimaryColor(color), &SettingsState::primaryColor, color);
}
QCoro::Task<void> SettingsNotifier::storeLocaleChoice(std::optional<AppLocale> locale) {
  return replaceAfter(persistence_.setLocale(locale), &SettingsState::locale, locale);
}
QCoro::Task<void> SettingsNotifier::setHistoryDepth(int depth) {
  return replaceAfter(persistence_.setHistoryDepth(depth), &SettingsState::historyDepth, depth);
}
QCoro::Task<void> SettingsNotifier::setAutostart(bool on) {
  return replaceAfter(persistence_.setAutostart(on), &SettingsState::autostart, on);
}
QCoro::Task<void> SettingsNotifier::setCloseToTray(bool on) {
  return replaceAfter(persistence_.setCloseToTray(on), &SettingsState::closeToTray, on);
}
QCoro::Task<void> SettingsNotifier::setSaveHistory(bool on) {
  return replaceAfter(persistence_.setSaveHistory(on), &SettingsState::saveHistory, on);
}
QCoro::Task<void> SettingsNotifier::setPreserveFormatting(bool on) {
  return replaceAfter(persistence_.setPreserveFormatting(on), &SettingsState::preserveFormatting, on);
}
QCoro::Task<void> SettingsNotifier::setBlockUnpaired(bool on) {
  return replaceAfter(persistence_.setBlockUnpaired(on), &SettingsState::blockUnpaired, on);
}
QCoro::Task<void> SettingsNotifier::setHideUnpaired(bool on) {
  return replaceAfter(persistence_.setHideUnpaired(on), &SettingsState::hideUnpaired, on);
}
QCoro::Task<void> SettingsNotifier::setHiddenDeviceTypes(QList<DeviceType> types) {
  const int bits = deviceTypeBits(types);
  return replaceAfter(persistence_.setHideDeviceTypes(bits), &SettingsState::hideDeviceTypes, bits);
}
QCoro::Task<void> SettingsNotifier::setShortenIp(bool on) {
  return replaceAfter(persistence_.setShortenIp(on), &SettingsState::shortenIp, on);
}
QCoro::Task<void> SettingsNotifier::setSplitSize(double size) {
  return replaceAfter(persistence_.setSplitSize(size), &SettingsState::splitSize, size);
}

QString shortIpLabel(const QString& address) {
  const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
  return QLatin1Char('#') + (dot < 0 ? address : address.mid(dot + 1));
}

}  // namespace qb
