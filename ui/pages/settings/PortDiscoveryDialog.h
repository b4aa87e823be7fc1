#pragma once

// The dialog of the network settings: HTTPS port, multicast group with an optional port, the two
// discovery switches and the scan range. "OK" stores them all and closes with the port.

#include <QLineEdit>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/SettingsState.h"
#include "ui/dialogs/Frames.h"

class QPushButton;

namespace qb {

class AppContainer;
class InfoButton;
class Navigator;
class SwitchTile;
class TextCatalog;

// The values the three fields stand for.
struct PortDiscoveryValues {
  int port = settings::port.fallback;
  QString multicastGroup;
  std::optional<int> multicastPort;
  QString range;
  bool operator==(const PortDiscoveryValues&) const = default;
};

// Port: a decimal number in 0..65535, else 49282. Multicast: split at ":", the group before the
// first, the port after it when that is a decimal number in 0..65535. Range: the text. All cut of
// white space.
PortDiscoveryValues parsePortDiscoveryFields(const QString& portText, const QString& multicastText,
                                             const QString& rangeText);

// The multicast field's text for stored settings: the group, and ":" and the port when one is set.
QString multicastFieldText(const SettingsState& settings);

// Whether a group is one an announcement may go to: an IPv4 multicast address (224.0.0.0/4).
// Anything else would send the announcements to a single host, or nowhere.
bool isMulticastGroup(const QString& group);

// A text field with an info button at its end.
class InfoField : public QLineEdit {
  Q_OBJECT
 public:
  InfoField(const QString& text, const QString& hint, const QString& info, QWidget* parent = nullptr);
  // Wide enough for the hints; a narrow window still shrinks it.
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  static constexpr int kInfoGap = 4;  // between the button and the field's end
  void placeInfoButton();
  InfoButton* info_;
};

class PortDiscoveryDialog : public DialogFrame {
  Q_OBJECT
 public:
  PortDiscoveryDialog(AppContainer& container, const TextCatalog& texts, const SettingsState& settings,
                      QWidget* parent = nullptr);

  bool multicastScan() const { return multicastScan_; }
  bool networkScan() const { return networkScan_; }

  // The "OK" action: stores every value in order, then closes with the port. A store that fails
  // shows its error and keeps the dialog open with what was typed; nothing after it is stored.
  QCoro::Task<void> savePortDiscoverySettings();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void styleLink();
  void updateEnabled();
  AppContainer& container_;
  const TextCatalog& texts_;
  bool multicastScan_;
  bool networkScan_;
  bool saving_ = false;
  QLineEdit* port_;
  QLineEdit* multicast_;
  QLineEdit* range_;
  SwitchTile* multicastSwitch_;
  SwitchTile* scanSwitch_;
  QPushButton* firewall_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Opens the dialog over the current settings; the port chosen by "OK", none when cancelled.
QCoro::Task<std::optional<int>> showPortDiscoveryDialog(Navigator& navigator, AppContainer& container,
                                                        const TextCatalog& texts);

}  // namespace qb
