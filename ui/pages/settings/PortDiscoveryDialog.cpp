/*
 * Builds and runs the network-settings dialog: a port field, a multicast field with its switch, a
 * scan-range field with its switch, and a link that updates firewall rules. The constructor copies
 * the stored SettingsState into the fields and into the two switch flags, and updateEnabled keeps
 * each field enabled only while its switch is on. "OK" runs savePortDiscoverySettings, which
 * parses the three texts with parsePortDiscoveryFields, writes them one after another through the
 * SettingsNotifier and closes the route with the port. showPortDiscoveryDialog turns that result
 * into an optional int for the caller.
 */
#include "ui/pages/settings/PortDiscoveryDialog.h"

#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include "core/PortNumber.h"
#include "desktop/Firewall.h"
#include "network/discovery/IpAddress.h"
#include "texts/TextCatalog.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/settings/SettingsDialogs.h"
#include "ui/pages/settings/SettingsWidgets.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/SwitchTile.h"

namespace qb {

namespace {

// Vertical space in pixels above each switch, separating it from the field before it.
constexpr int kSwitchGap = 15;

}  // namespace

PortDiscoveryValues parsePortDiscoveryFields(const QString& portText, const QString& multicastText,
                                             const QString& rangeText) {
  PortDiscoveryValues values;
  // Text that is empty or is not a valid port falls back to settings::port.fallback, so
  // values.port always holds a number.
  values.port = parsePortNumber(portText.trimmed()).value_or(settings::port.fallback);
  const QStringList parts = multicastText.trimmed().split(QLatin1Char(':'));
  values.multicastGroup = parts.value(0);
  if (parts.size() > 1) values.multicastPort = parsePortNumber(parts.at(1));
  values.range = rangeText.trimmed();
  return values;
}

// Does the reverse of the multicast part of parsePortDiscoveryFields: the group alone when no port
// is stored, else "group:port", so reopening the dialog shows what was saved.
QString multicastFieldText(const SettingsState& settings) {
  if (!settings.multicastPort) return settings.multicastGroup;
  return settings.multicastGroup + QLatin1Char(':') + QString::number(*settings.multicastPort);
}

bool isMulticastGroup(const QString& group) {
  // The address is read as a 32-bit IPv4 number, and its top four bits must be 1110 (0xE). For
  // example, 239.x.x.x passes, while 192.168.x.x gives 0xC and fails. Text for which ipToInt gives
  // no value is refused.
  const auto address = ipToInt(group);
  return address && (*address >> 28) == 0xE;
}

// The info button is a child of the field and is placed over its end. placeInfoButton runs here,
// on every resize and on every direction change, so the button stays in place.
InfoField::InfoField(const QString& text, const QString& hint, const QString& info, QWidget* parent)
    : QLineEdit(text, parent) {
  setPlaceholderText(hint);
  info_ = new InfoButton(info, this);
  placeInfoButton();
}

QSize InfoField::sizeHint() const { return {360, QLineEdit::sizeHint().height()}; }

void InfoField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  placeInfoButton();
}

void InfoField::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) placeInfoButton();
}

void InfoField::placeInfoButton() {
  // At the end of the field, the left one when written from right to left; the text keeps clear of it.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Example: a field 360 wide and 30 high with a 24 by 24 button puts the button at x = 360 − 24 −
  // 4 = 332 and y = 3 when written left to right, and at x = 4 when written right to left.
  const QSize size = info_->sizeHint();
  info_->setGeometry(rtl ? kInfoGap : width() - size.width() - kInfoGap, (height() - size.height()) / 2, size.width(),
                     size.height());
  const int room = size.width() + kInfoGap;
  // The text margin on the button's side equals the button's width plus the gap (28 in the
  // example), so typed text never runs under the button.
  setTextMargins(rtl ? room : 0, 0, rtl ? 0 : room, 0);
}

namespace {

struct DialogParts {
  QWidget* title;
  QWidget* content;
};

// A flat, underlined push button that is shown as a link; styleLink's style sheet selects it by
// its object name. It gets no "buttonRole" property, so the constructor's search for Cancel and OK
// passes over it.
QPushButton* firewallLinkButton(const QString& text) {
  auto* link = new QPushButton(plainButtonText(text));
  link->setObjectName(QStringLiteral("FirewallLink"));
  link->setCursor(Qt::PointingHandCursor);
  link->setFlat(true);
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  return link;
}

}  // namespace

PortDiscoveryDialog::PortDiscoveryDialog(AppContainer& container, const TextCatalog& texts,
                                         const SettingsState& settings, QWidget* parent)
    : DialogFrame(new QWidget, new QWidget,
                  {dialogButton(texts.actions.cancel, "text"), dialogButton(texts.actions.ok, "filled")}, parent),
      container_(container),
      texts_(texts),
      multicastScan_(settings.multicastScan),
      networkScan_(settings.fullNetScan) {
  setObjectName(QStringLiteral("DialogFrame"));
  const auto& t = texts.settings.discovery;

  // Title row: "Port" and the firewall link.
  QWidget* title = titleBox()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->addWidget(titleLabel(t.port), 1);
  firewall_ = firewallLinkButton(texts.settings.updateFirewallRulesLabel);
  titleRow->addWidget(firewall_, 0, Qt::AlignVCenter);

  // The content widget handed to DialogFrame is fetched back the same way as the title one. It
  // gets a column with no spacing, so only the kSwitchGap gaps separate the groups.
  QWidget* content = contentBox()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* port = new InfoField(QString::number(settings.port), t.portHint, t.portHelp);
  // Only digits can be typed, but an empty field is still allowed; parsePortDiscoveryFields then
  // uses the fallback port.
  port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), port));
  port->setInputMethodHints(Qt::ImhDigitsOnly);
  port_ = port;
  port_->setObjectName(QStringLiteral("PortField"));
  column->addWidget(port_);
  column->addSpacing(kSwitchGap);
  multicastSwitch_ = new SwitchTile(t.multicastDiscovery, schemeFor(this));
  multicastSwitch_->setObjectName(QStringLiteral("MulticastSwitch"));
  // The tiles show the values copied into multicastScan_ and networkScan_. Saving reads those
  // members, not the tiles.
  multicastSwitch_->showValue(multicastScan_);
  column->addWidget(multicastSwitch_);
  multicast_ = new InfoField(multicastFieldText(settings), t.multicastGroupHint, t.multicastGroupHelp);
  multicast_->setObjectName(QStringLiteral("MulticastField"));
  column->addWidget(multicast_);
  column->addSpacing(kSwitchGap);
  scanSwitch_ = new SwitchTile(t.networkScan, schemeFor(this));
  scanSwitch_->setObjectName(QStringLiteral("ScanSwitch"));
  scanSwitch_->showValue(networkScan_);
  column->addWidget(scanSwitch_);
  range_ = new InfoField(settings.scanIpRange.value_or(QString()), t.ipRangeHint, t.ipRangeHelp);
  range_->setObjectName(QStringLiteral("RangeField"));
  column->addWidget(range_);

  // Cancel and OK are told apart by the "buttonRole" property that dialogButton set: "text" is
  // Cancel and "filled" is OK.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    const QString role = button->property("buttonRole").toString();
    if (role == QStringLiteral("text")) cancel_ = button;
    else if (role == QStringLiteral("filled")) ok_ = button;
  }
  ok_->setObjectName(QStringLiteral("OkButton"));
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  // The returned coroutine runs without being awaited, and saving_ stops a second click from
  // starting another save.
  connect(ok_, &QPushButton::clicked, this, [this] { savePortDiscoverySettings(); });
  // Enter in a field reaches the navigator, which presses the default button "OK".
  connect(multicastSwitch_, &QAbstractButton::clicked, this, [this](bool on) {
    // A click updates the flag and enables or disables the matching field at once. Nothing is
    // stored until OK.
    multicastScan_ = on;
    updateEnabled();
  });
  connect(scanSwitch_, &QAbstractButton::clicked, this, [this](bool on) {
    networkScan_ = on;
    updateEnabled();
  });
  // The firewall rules are updated from the texts as they are typed now, not from the stored
  // settings.
  connect(firewall_, &QPushButton::clicked, this, [this] { updateFirewallRules(port_->text(), multicast_->text()); });
  // Runs once here so the fields start enabled or disabled to match the stored switches.
  updateEnabled();
}

void PortDiscoveryDialog::showEvent(QShowEvent* event) {
  DialogFrame::showEvent(event);
  // The link's colours come from the scheme of the widget's current theme. So they are applied on
  // each show, and again on style changes while the dialog is visible.
  styleLink();
}

void PortDiscoveryDialog::changeEvent(QEvent* event) {
  DialogFrame::changeEvent(event);
  if (event->type() == QEvent::StyleChange && isVisible()) styleLink();
}

void PortDiscoveryDialog::styleLink() {
  // The link in the scheme's primary colour, underlined.
  const ColorScheme& scheme = schemeFor(this)();
  // The hover background is the primary colour at 8 % alpha.
  firewall_->setStyleSheet(QStringLiteral("QPushButton#FirewallLink { background: transparent; color: %1; padding: 4px; "
                                          "border-radius: 4px; text-decoration: underline; }"
                                          "QPushButton#FirewallLink:hover { background: %2; }")
                               .arg(cssColor(scheme.primary), cssColor(withAlpha(scheme.primary, 0.08))));
}

void PortDiscoveryDialog::updateEnabled() {
  multicast_->setEnabled(multicastScan_);
  range_->setEnabled(networkScan_);
}

QCoro::Task<void> PortDiscoveryDialog::savePortDiscoverySettings() {
  // A save already under way ends a second call at once. saving_ is reset only when a store fails,
  // because a successful save closes the dialog.
  if (saving_) co_return;
  saving_ = true;
  // The dialog may be destroyed during any co_await, so every step checks alive first. The values
  // are copied out before the first await, so no later step reads the widgets.
  QPointer<PortDiscoveryDialog> alive(this);
  Navigator* navigator = Navigator::of(this);
  const TextCatalog& texts = texts_;
  const PortDiscoveryValues values = parsePortDiscoveryFields(port_->text(), multicast_->text(), range_->text());
  const bool multicastScan = multicastScan_;
  const bool networkScan = networkScan_;
  SettingsNotifier& notifier = container_.read(settingsProvider);
  const auto showError = [navigator](const QString& text) {
    if (navigator) navigator->showMessage(text);
  };
  try {
    if (alive) co_await notifier.set(settings::port, values.port);
    // A group that is no multicast address keeps the stored one: announcements must not go to a
    // single host.
    if (alive && isMulticastGroup(values.multicastGroup))
      co_await notifier.set(settings::multicastGroup, values.multicastGroup);
    else if (alive)
      showError(texts_.settings.discovery.invalidMulticastGroup);
    // The multicast port is stored even when the group was refused. A refused group shows its
    // message but neither stops the save nor keeps the dialog open.
    if (alive) co_await notifier.set(settings::multicastPort, values.multicastPort);
    if (alive) co_await notifier.set(settings::multicastScan, multicastScan);
    if (alive) co_await notifier.set(settings::fullNetScan, networkScan);
    if (alive) {
      // An empty range is stored as no range, which clears the setting. A non-empty range that
      // parseIpRange refuses is not stored, and its message is shown.
      if (!values.range.isEmpty() && !parseIpRange(values.range)) {
        showError(texts.settings.discovery.invalidIpRange);
      } else {
        std::optional<QString> range;
        if (!values.range.isEmpty()) range = values.range;
        co_await notifier.set(settings::scanIpRange, range);
      }
    }
  } catch (const std::exception& error) {
    // The store could not be written: nothing more is stored and nothing restarts.
    showError(QString::fromUtf8(error.what()));
    if (alive) alive->saving_ = false;
    co_return;
  }
  // Closing with values.port gives showPortDiscoveryDialog its result: the parsed port.
  if (alive) closeRouteOf(alive, values.port);
}

QCoro::Task<std::optional<int>> showPortDiscoveryDialog(Navigator& navigator, AppContainer& container,
                                                        const TextCatalog& texts) {
  // The dialog starts from a snapshot of the settings taken at this moment.
  const SettingsState settings = container.read(settingsProvider).state();
  const QVariant result = co_await navigator.showDialog(new PortDiscoveryDialog(container, texts, settings));
  // A result that is not a valid QVariant, as when Cancel closes the route with no value, means no
  // port.
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toInt();
}

}  // namespace qb
