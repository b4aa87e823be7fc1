#pragma once

// The two dialogs that start a pairing from this device: the list of nearby unpaired devices,
// and the lookup of a device by its address.

#include <QLineEdit>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/AppContainer.h"
#include "core/State.h"
#include "core/model/Device.h"
#include "core/model/States.h"
#include "network/state/FavoriteDevices.h"
#include "ui/dialogs/Frames.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qb {

class Navigator;
class ScanButton;
class TextCatalog;
struct ColorScheme;

// What the dialogs read and start; the container's services by default, fakes in tests.
struct AddDeviceServices {
  Store<NearbyDevicesState>* nearby = nullptr;
  Store<FavoriteList>* favorites = nullptr;
  std::function<int()> port;  // the server's port setting
  std::function<void()> scan;  // a scan of the favourites, the range and the /24 networks
  std::function<QCoro::Task<void>(Device device, bool confirm)> sendPairRequest;
  // The info probe with announce on; none when nothing answers as a device.
  std::function<QCoro::Task<std::optional<Device>>(QString host, int port)> fetchDeviceInfo;
};
AddDeviceServices containerAddDeviceServices(AppContainer& container);

// The nearby devices that are no favourite (by fingerprint), in the list's order.
QList<Device> unpairedNearbyDevices(const NearbyDevicesState& nearby, const FavoriteList& favorites);

// The host and port of a lookup text "IP[:port]": the text before the first ":", and the second
// part when it is an integer, else `defaultPort`.
struct LookupTarget {
  QString host;
  int port = 0;
  bool operator==(const LookupTarget&) const = default;
};
LookupTarget parseLookupTarget(const QString& text, int defaultPort);
// Whether a typed host is asked: an address or a host name (letters, digits, dots and hyphens);
// other text would change the request's address.
bool isLookupHost(const QString& host);

class AddDeviceDialog : public DialogFrame {
  Q_OBJECT
 public:
  // `scheme` is the window's colour scheme; it outlives the dialog.
  AddDeviceDialog(const ColorScheme& scheme, const TextCatalog& texts, AddDeviceServices services,
                  QWidget* parent = nullptr);
  int heightForWidth(int width) const override;

  ScanButton* scanButton() const { return scan_; }
  QLabel* emptyLabel() const { return empty_; }
  // One button per listed device, in order.
  QList<QPushButton*> deviceTiles() const { return tiles_; }
  const QList<Device>& listed() const { return listed_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The frame's pieces, made before the frame so that the dialog can keep them.
  struct Parts;
  AddDeviceDialog(const Parts& parts, const ColorScheme& scheme, const TextCatalog& texts,
                  AddDeviceServices services, QWidget* parent);
  void rebuild();
  void restyle();
  void pair(const Device& device);
  void openLookup();

  const ColorScheme& scheme_;
  const TextCatalog& texts_;
  AddDeviceServices services_;
  ScanButton* scan_;
  QVBoxLayout* tileLayout_;
  QPushButton* cancel_;
  QLabel* empty_ = nullptr;
  QWidget* tileBox_ = nullptr;
  QList<QPushButton*> tiles_;
  QList<Device> listed_;
  QPushButton* lookup_ = nullptr;
  bool scanStarted_ = false;
};

class IpLookupDialog : public DialogFrame {
  Q_OBJECT
 public:
  IpLookupDialog(const TextCatalog& texts, AddDeviceServices services, QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  QPushButton* addButton() const { return add_; }
  QLabel* hintLabel() const { return hint_; }
  bool isBusy() const { return busy_; }
  bool hasFailed() const { return failed_; }

  QCoro::Task<void> lookup();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The frame's pieces, made before the frame so that the dialog can keep them.
  struct Parts;
  IpLookupDialog(const Parts& parts, const TextCatalog& texts, AddDeviceServices services, QWidget* parent);
  void setBusy(bool busy);

  QVBoxLayout* contentLayout_;
  QPushButton* cancel_;
  QPushButton* add_;
  const TextCatalog& texts_;
  AddDeviceServices services_;
  QLabel* hint_;
  QLineEdit* field_;
  QWidget* failure_;
  bool busy_ = false;
  bool failed_ = false;
};

// Opens the add dialog over the navigator's pages (the devices tab's add button).
void openAddDeviceDialog(Navigator& navigator, const TextCatalog& texts, AddDeviceServices services);
void openIpLookupDialog(Navigator& navigator, const TextCatalog& texts, AddDeviceServices services);

}  // namespace qb
