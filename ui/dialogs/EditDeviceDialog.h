#pragma once

// The dialog that edits a favourite: the name the user gives it, whether it may copy from this
// device and paste to it, and whether it is hidden from the device lists. Its result is the
// edited favourite on "OK"; "Cancel" and a dismissal give none.

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "core/model/Device.h"
#include "ui/color/ColorScheme.h"
#include "ui/dialogs/Frames.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/HoverButton.h"

class QLineEdit;
class QStackedWidget;

namespace qb {

class IconButton;
class SwitchTile;
class TextCatalog;

// A row with a check box before its label; the whole row toggles.
class CheckTile : public HoverButton {
  Q_OBJECT
 public:
  CheckTile(const QString& label, std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const ColorScheme&()> scheme_;
};

class EditDeviceDialog : public DialogFrame {
  Q_OBJECT
 public:
  EditDeviceDialog(const TextCatalog& texts, std::function<const ColorScheme&()> scheme, FavoriteDevice device,
                   QWidget* parent = nullptr);

  // The dialog's state.
  bool isEditing() const { return editing_; }
  QString name() const { return name_; }

  ElidedLabel* nameLabel() const { return nameLabel_; }

  void startEditing();
  void finishName();
  // The favourite as "OK" returns it now.
  FavoriteDevice result() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showTitle();

  FavoriteDevice device_;
  QString name_;
  bool ownName_ = false;
  bool editing_ = false;
  QStackedWidget* title_;
  ElidedLabel* nameLabel_;
  QLineEdit* field_;
  IconButton* edit_;
  IconButton* done_;
  CheckTile* copy_;
  CheckTile* paste_;
  SwitchTile* hide_;
  QPushButton* cancel_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Shows the dialog for `device`: the edited favourite on "OK", none otherwise.
QCoro::Task<std::optional<FavoriteDevice>> showEditDeviceDialog(Navigator& navigator, const TextCatalog& texts,
                                                                std::function<const ColorScheme&()> scheme,
                                                                FavoriteDevice device);

}  // namespace qb

Q_DECLARE_METATYPE(qb::FavoriteDevice)
