/*
 * Builds the two dialogs that start a pairing and the helpers they share. The add dialog reads
 * nearby devices and favourites from the stores in AddDeviceServices, lists the nearby devices
 * that are not favourites as pressable rows, and rebuilds those rows whenever either store reports
 * a change; its first show starts one scan. Pressing a device row closes the dialog and sends a
 * pair request, while the lookup row closes it and opens the address dialog with a copy of the
 * same services. The lookup dialog parses "host[:port]", checks the host, probes it, and then
 * either shows a failure row or closes and sends a confirmed pair request. Each dialog builds its
 * frame pieces in a Parts struct first, so the DialogFrame base receives them and the dialog keeps
 * pointers to them.
 */
#include "ui/pages/adddevice/AddDeviceDialogs.h"

#include <QRegularExpression>

#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/CurrentError.h"
#include "core/Logger.h"
#include "core/SettingsState.h"
#include "network/NetworkProviders.h"
#include "network/client/PeerRequests.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/discovery/NearbyDevicesNotifier.h"
#include "network/discovery/NetworkScanService.h"
#include "network/ExchangeWiring.h"
#include "texts/TextCatalog.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ScanButton.h"
#include "ui/pages/settings/SettingsDialogs.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

namespace {

// A list row: an icon and a text, the whole row pressable.
QPushButton* listTile(const QIcon& icon, const QString& text) {
  auto* tile = new QPushButton(plainButtonText(text));
  // The object name ties the row to the "ListTile" selectors in listStyle.
  tile->setObjectName(QStringLiteral("ListTile"));
  tile->setIcon(icon);
  tile->setIconSize(QSize(24, 24));
  tile->setCursor(Qt::PointingHandCursor);
  // Expanding across and fixed in height, so each row spans the column's width.
  tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return tile;
}

// The list's rows, the empty text and the divider in the scheme's colours.
QString listStyle(const ColorScheme& scheme) {
  // The arguments fill %1 to %5 in order: the row text, 8% and 12% overlays of that colour for
  // hover and press, the disabled colour for the empty text, and the divider colour.
  return QStringLiteral("QPushButton#ListTile { background: transparent; color: %1; text-align: left; "
                        "padding: 12px 16px; border-radius: 12px; font-weight: 400; }"
                        "QPushButton#ListTile:hover { background: %2; }"
                        "QPushButton#ListTile:pressed { background: %3; }"
                        "QLabel#NoUnpairedDevices { color: %4; margin: 14px 0; }"
                        "QFrame#Divider { background: %5; }")
      .arg(cssColor(scheme.onSurface), cssColor(withAlpha(scheme.onSurface, 0.08)),
           cssColor(withAlpha(scheme.onSurface, 0.12)), cssColor(disabledContentColor(scheme)),
           cssColor(scheme.outlineVariant));
}

// The title takes stretch 1, which pushes the trailing widget to the right edge. Top alignment
// keeps that widget level with the first line when the title wraps.
QWidget* titleRow(const QString& text, QWidget* trailing) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  layout->addWidget(DialogFrame::titleLabel(text), 1);
  layout->addWidget(trailing, 0, Qt::AlignTop);
  return row;
}

// A column whose children keep their order; filled after the frame is made.
QWidget* column(QVBoxLayout** layout) {
  // The layout is handed back through the out parameter, so a Parts initialiser can learn the
  // layout pointer while it builds the content widget. Margins and spacing are zero, so every gap
  // comes from an explicit addSpacing.
  auto* box = new QWidget;
  *layout = new QVBoxLayout(box);
  (*layout)->setContentsMargins(0, 0, 0, 0);
  (*layout)->setSpacing(0);
  return box;
}

}  // namespace

// Every lambda captures the container by reference, so the container must outlive these services
// and every dialog that copies them.
AddDeviceServices containerAddDeviceServices(AppContainer& container) {
  AddDeviceServices services;
  services.nearby = &container.read(nearbyDevicesProvider);
  services.favorites = &container.read(favoriteDevicesProvider);
  // The port is read on each call, so a changed setting is seen by the next lookup.
  services.port = [&container] { return container.read(settingsProvider).state().port; };
  services.scan = [&container] { container.read(networkScanServiceProvider).scanNetwork(); };
  services.sendPairRequest = [&container](Device device, bool confirm) {
    return sendPairRequest(container, std::move(device), confirm);
  };
  services.fetchDeviceInfo = [&container](QString host, int port) -> QCoro::Task<std::optional<Device>> {
    // `requests` is a local of the coroutine, so it stays alive in the coroutine frame until the
    // probe below has finished.
    auto requests = peerRequests(container);
    auto probe = requests->fetchDeviceInfo(true, std::move(host), port);
    co_return co_await std::move(probe);
  };
  return services;
}

// Each nearby device is compared with every favourite by fingerprint. Example: nearby A (fa) and B
// (fb) with favourites {fb} gives [A]; with no favourites, every nearby device is listed.
QList<Device> unpairedNearbyDevices(const NearbyDevicesState& nearby, const FavoriteList& favorites) {
  QList<Device> listed;
  for (const Device& device : nearby.devices.values()) {
    const bool favourite = std::any_of(favorites.begin(), favorites.end(), [&](const FavoriteDevice& f) {
      return f.fingerprint == device.fingerprint;
    });
    if (!favourite) listed << device;
  }
  return listed;
}

LookupTarget parseLookupTarget(const QString& text, int defaultPort) {
  const QStringList parts = text.split(u':');
  LookupTarget target{parts.value(0), defaultPort};
  if (parts.size() >= 2) {
    bool ok = false;
    const int port = parts[1].toInt(&ok);
    if (ok) target.port = port;
  }
  return target;
}

bool isLookupHost(const QString& host) {
  // An address or a host name: letters, digits, dots and hyphens only, so that the text cannot
  // change the request's path or query.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]{0,252}[A-Za-z0-9])?$"));
  return name.match(host).hasMatch();
}

// Members are initialised in declaration order. tileLayout gets its nullptr before column() writes
// it, and scan exists before titleRow takes it. Reordering these members would reset the layout
// pointer or pass an unbuilt button.
struct AddDeviceDialog::Parts {
  QPushButton* cancel;
  QVBoxLayout* tileLayout = nullptr;
  QWidget* content;
  ScanButton* scan;
  QWidget* title;

  Parts(const ColorScheme& scheme, const TextCatalog& texts, AddDeviceDialog* dialog)
      : cancel(dialogButton(texts.actions.cancel, "text")),
        content(column(&tileLayout)),
        scan(new ScanButton(
            texts, [&scheme]() -> const ColorScheme& { return scheme; },
            [dialog] {
              // services_ is read at click time, so it has been filled by the delegated
              // constructor by then.
              if (dialog->services_.scan) dialog->services_.scan();
            })),
        title(titleRow(texts.addDeviceDialog.addDevice, scan)) {}
};

// The Parts temporary lives until the whole delegating call ends, so the target constructor can
// read it. `this` is only stored in the scan lambda before the dialog is built.
AddDeviceDialog::AddDeviceDialog(const ColorScheme& scheme, const TextCatalog& texts, AddDeviceServices services,
                                 QWidget* parent)
    : AddDeviceDialog(Parts(scheme, texts, this), scheme, texts, std::move(services), parent) {}

AddDeviceDialog::AddDeviceDialog(const Parts& parts, const ColorScheme& scheme, const TextCatalog& texts,
                                 AddDeviceServices services, QWidget* parent)
    : DialogFrame(parts.title, parts.content, {parts.cancel}, parent),
      scheme_(scheme),
      texts_(texts),
      services_(std::move(services)),
      scan_(parts.scan),
      tileLayout_(parts.tileLayout),
      cancel_(parts.cancel) {
  setObjectName(QStringLiteral("DialogFrame"));
  empty_ = new QLabel(texts.addDeviceDialog.noUnpairedDevices);
  empty_->setObjectName(QStringLiteral("NoUnpairedDevices"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  tileBox_ = new QWidget;
  auto* tiles = new QVBoxLayout(tileBox_);
  tiles->setContentsMargins(0, 0, 0, 0);
  tiles->setSpacing(0);
  auto* divider = new QFrame;
  divider->setObjectName(QStringLiteral("Divider"));
  divider->setFixedHeight(1);
  lookup_ = listTile(QIcon(), texts.addDeviceDialog.lookupIpAddress);
  lookup_->setObjectName(QStringLiteral("LookupTile"));
  // From top to bottom: the empty text, the device rows, a divider set off by 8 on each side, and
  // the lookup row.
  tileLayout_->addWidget(empty_);
  tileLayout_->addWidget(tileBox_);
  tileLayout_->addSpacing(8);
  tileLayout_->addWidget(divider);
  tileLayout_->addSpacing(8);
  tileLayout_->addWidget(lookup_);
  // The lookup icon starts empty and is set here together with the stylesheet. tileLayout_'s
  // parent widget is the content column.
  restyle();

  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  connect(lookup_, &QPushButton::clicked, this, [this] { openLookup(); });
  // A store that is missing is simply not watched. Without stores, rebuild() sees empty state and
  // shows only the empty text.
  if (services_.nearby) connect(services_.nearby, &StoreBase::changed, this, [this] { rebuild(); });
  if (services_.favorites) connect(services_.favorites, &StoreBase::changed, this, [this] { rebuild(); });
  rebuild();
}

int AddDeviceDialog::heightForWidth(int width) const {
  const int height = DialogFrame::heightForWidth(width);
  const QWidget* host = parentWidget() ? parentWidget() : window();
  // 80 above and below in a window higher than 500, else 24.
  const int windowHeight = host->height();
  // Example: in a window 700 high the room is 700 − 160 = 540, so a wanted 600 becomes 540. A
  // window 400 high leaves 352. When the room is zero or less, the frame's height is kept.
  const int room = windowHeight - 2 * (windowHeight > 500 ? 80 : 24);
  return room > 0 ? std::min(height, room) : height;
}

void AddDeviceDialog::restyle() {
  tileLayout_->parentWidget()->setStyleSheet(listStyle(scheme_));
  lookup_->setIcon(glyphIcon(Glyph::add, scheme_.onSurfaceVariant));
  // A row's device type is stored as an int property when the row is made, and read back here to
  // recolour its glyph.
  for (QPushButton* tile : tiles_)
    tile->setIcon(glyphIcon(deviceTypeGlyph(DeviceType(tile->property("deviceType").toInt())), scheme_.onSurfaceVariant));
}

void AddDeviceDialog::changeEvent(QEvent* event) {
  DialogFrame::changeEvent(event);
  // A change while hidden is handled by the restyle in showEvent.
  if (event->type() == QEvent::StyleChange && isVisible()) restyle();
}

void AddDeviceDialog::showEvent(QShowEvent* event) {
  DialogFrame::showEvent(event);
  restyle();
  // The flag limits the automatic scan to the first show; later shows only restyle.
  if (scanStarted_) return;
  scanStarted_ = true;
  // After the first frame; the dialog does not wait for the scan, which goes on after it closes.
  QTimer::singleShot(0, this, [scan = services_.scan] {
    if (scan) scan();
  });
}

void AddDeviceDialog::rebuild() {
  // A missing store counts as empty state.
  const NearbyDevicesState nearby = services_.nearby ? services_.nearby->state() : NearbyDevicesState{};
  const FavoriteList favorites = services_.favorites ? services_.favorites->state() : FavoriteList{};
  // The scan button follows the store on every change, even when the list itself is unchanged.
  scan_->setScanning(nearby.scanningNow);
  const QList<Device> listed = unpairedNearbyDevices(nearby, favorites);
  empty_->setVisible(listed.isEmpty());
  // An equal list keeps the existing rows, so a change such as the scanning flag alone does not
  // recreate them or move focus.
  if (listed == listed_ && tiles_.size() == listed.size()) return;
  listed_ = listed;
  // Hidden at once: until it is deleted, a visible old row would still take Tab.
  for (QPushButton* tile : tiles_) {
    tile->hide();
    tile->deleteLater();
  }
  tiles_.clear();
  for (const Device& device : listed_) {
    QPushButton* tile = listTile(glyphIcon(deviceTypeGlyph(device.deviceType), scheme_.onSurfaceVariant), device.alias);
    tile->setProperty("deviceType", int(device.deviceType));
    // The device is captured by value, so the row keeps its own copy after listed_ is replaced.
    connect(tile, &QPushButton::clicked, this, [this, device] { pair(device); });
    tileBox_->layout()->addWidget(tile);
    tiles_ << tile;
  }
  // Tab follows the rows as they are shown: the scan button, the devices, the lookup entry, Cancel.
  QList<QWidget*> order{scan_};
  for (QPushButton* tile : tiles_) order << tile;
  order << lookup_ << cancel_;
  // Each adjacent pair is chained, giving one Tab cycle through the list in that order.
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  updateGeometry();
  if (Navigator* navigator = Navigator::of(this)) emit navigator->routesChanged();
}

void AddDeviceDialog::pair(const Device& device) {
  // The function is copied before closing, so the request does not read services_ after the
  // dialog's route has ended.
  auto send = services_.sendPairRequest;
  closeRouteOf(this);
  // An unconfirmed request, unlike the lookup's pairing.
  if (send) send(device, false);
}

void AddDeviceDialog::openLookup() {
  // The navigator, the catalog reference and the services are taken before closing, because the
  // lookup dialog is opened only after this dialog's route has closed.
  Navigator* navigator = Navigator::of(this);
  const TextCatalog& texts = texts_;
  AddDeviceServices services = services_;
  closeRouteOf(this);
  if (navigator) openIpLookupDialog(*navigator, texts, std::move(services));
}

// contentLayout is declared before content for the same reason as in the add dialog's Parts.
struct IpLookupDialog::Parts {
  QPushButton* cancel;
  QPushButton* add;
  QVBoxLayout* contentLayout = nullptr;
  QWidget* content;
  QLabel* title;

  explicit Parts(const TextCatalog& texts)
      : cancel(dialogButton(texts.actions.cancel, "text")),
        add(dialogButton(texts.actions.add, "filled")),
        content(column(&contentLayout)),
        title(titleLabel(texts.addDeviceDialog.lookupIpAddress)) {}
};

IpLookupDialog::IpLookupDialog(const TextCatalog& texts, AddDeviceServices services, QWidget* parent)
    : IpLookupDialog(Parts(texts), texts, std::move(services), parent) {}

IpLookupDialog::IpLookupDialog(const Parts& parts, const TextCatalog& texts, AddDeviceServices services,
                               QWidget* parent)
    : DialogFrame(parts.title, parts.content, {parts.cancel, parts.add}, parent),
      contentLayout_(parts.contentLayout),
      cancel_(parts.cancel),
      add_(parts.add),
      texts_(texts),
      services_(std::move(services)) {
  setObjectName(QStringLiteral("DialogFrame"));
  QVBoxLayout* layout = contentLayout_;
  // Without a port function, the hint and the lookup's default port are 0.
  const int port = services_.port ? services_.port() : 0;
  hint_ = contentLabel(texts.addDeviceDialog.portOptional(port));
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("LookupField"));
  field_->setPlaceholderText(texts.addDeviceDialog.deviceAddressHint);
  failure_ = new QWidget;
  failure_->setObjectName(QStringLiteral("FailureRow"));
  auto* failureLayout = new QHBoxLayout(failure_);
  failureLayout->setContentsMargins(0, 10, 0, 0);
  failureLayout->setSpacing(5);
  auto* icon = new QLabel;
  auto* text = new QLabel(texts.deviceList.failedToConnect);
  text->setObjectName(QStringLiteral("FailedToConnect"));
  text->setWordWrap(true);
  failureLayout->addWidget(icon);
  failureLayout->addWidget(text, 1);
  failure_->hide();
  layout->addWidget(hint_);
  layout->addSpacing(12);
  layout->addWidget(field_);
  layout->addWidget(failure_);

  // A dialog that is not yet inside a navigator falls back to a fixed colour; showEvent repaints
  // both labels with the shell's colour.
  const QColor error = Navigator::of(this) ? Navigator::of(this)->colorScheme().error : QColor(0xBA, 0x1A, 0x1A);
  icon->setPixmap(glyphPixmap(Glyph::error, error, 24, devicePixelRatioF()));
  text->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(cssColor(error)));

  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  // Return in the field reaches the default button through the navigator.
  add_->setDefault(true);
  connect(add_, &QPushButton::clicked, this, [this] { lookup(); });
}

void IpLookupDialog::showEvent(QShowEvent* event) {
  DialogFrame::showEvent(event);
  // The error colour of the shell's scheme, now that the dialog is inside it.
  if (Navigator* navigator = Navigator::of(this)) {
    const QColor error = navigator->colorScheme().error;
    const auto labels = failure_->findChildren<QLabel*>();
    for (QLabel* label : labels) {
      // Only the text label carries this name, so the other label in the row is the icon.
      if (label->objectName() == QStringLiteral("FailedToConnect"))
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(cssColor(error)));
      else
        label->setPixmap(glyphPixmap(Glyph::error, error, 24, devicePixelRatioF()));
    }
  }
  // Focus is set after the show has finished. The QPointer and the field as timer context skip the
  // call if the field has been deleted by then.
  QTimer::singleShot(0, field_, [field = QPointer<QLineEdit>(field_)] {
    if (field) field->setFocus(Qt::OtherFocusReason);
  });
}

void IpLookupDialog::setBusy(bool busy) {
  // While busy, lookup() ignores further calls, and the field and Add are disabled; when no longer
  // busy, the field takes focus again.
  busy_ = busy;
  // The focus leaves the field for the dialog itself, not for the next control: a Return pressed
  // meanwhile would press "Cancel".
  if (busy && (field_->hasFocus() || add_->hasFocus())) setFocus(Qt::OtherFocusReason);
  field_->setEnabled(!busy);
  add_->setEnabled(!busy);
  if (!busy) field_->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> IpLookupDialog::lookup() {
  // A second Add press during a probe, or an empty field, does nothing.
  if (busy_) co_return;
  const QString text = field_->text();
  if (text.isEmpty()) co_return;
  const LookupTarget target = parseLookupTarget(text, services_.port ? services_.port() : 0);
  // The guard tells whether the dialog still exists after the await.
  QPointer<IpLookupDialog> self = this;
  // Copies: the dialog may be closed while the lookup runs, and the pairing goes on then.
  const AddDeviceServices services = services_;
  setBusy(true);
  std::optional<Device> device;
  try {
    // A host that fails isLookupHost is never probed; it ends like an unanswered probe, with the
    // failure row.
    if (services.fetchDeviceInfo && isLookupHost(target.host)) {
      auto probe = services.fetchDeviceInfo(target.host, target.port);
      std::optional<Device> answered = co_await std::move(probe);
      device = std::move(answered);
    }
  } catch (...) {
    Logger(QStringLiteral("IpLookupDialog")).fine(QStringLiteral("The lookup found no device: ") + currentErrorText());
    device.reset();
  }
  if (!device) {
    if (!self) co_return;
    // The failure row stays visible for later attempts; nothing here hides it again.
    failed_ = true;
    failure_->show();
    setBusy(false);
    updateGeometry();
    if (Navigator* navigator = Navigator::of(self)) emit navigator->routesChanged();
    co_return;
  }
  // On success the dialog closes first, and the pairing then runs from the local copy with confirm
  // set to true.
  if (self) closeRouteOf(self);
  if (services.sendPairRequest) {
    auto pairing = services.sendPairRequest(*device, true);
    co_await std::move(pairing);
  }
}

void openAddDeviceDialog(Navigator& navigator, const TextCatalog& texts, AddDeviceServices services) {
  // The dialog keeps a reference to the navigator's colour scheme.
  navigator.showDialog(new AddDeviceDialog(navigator.colorScheme(), texts, std::move(services)));
}

void openIpLookupDialog(Navigator& navigator, const TextCatalog& texts, AddDeviceServices services) {
  navigator.showDialog(new IpLookupDialog(texts, std::move(services)));
}

}  // namespace qb
