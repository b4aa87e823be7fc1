#pragma once

// The devices tab: the favourite devices in their stored order, dragged by their handles (or moved
// with Alt+Up and Alt+Down) into another order, deleted after a question, and edited in
// EditDeviceDialog by a click.

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "core/model/Device.h"
#include "ui/widgets/ReorderableItemList.h"

class QLabel;
class QStackedWidget;

namespace qb {

class EmptyPlaceholder;
class HomePage;
class IconButton;

// One favourite: its type's icon, its shown name and a delete button; a click edits it.
class DeviceTile : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 64;
  static constexpr int kRadius = 15;

  DeviceTile(HomePage& home, const FavoriteDevice& device, QWidget* parent = nullptr);
  const FavoriteDevice& device() const { return device_; }
  QLabel* titleLabel() const { return title_; }
  IconButton* deleteButton() const { return delete_; }
  QSize sizeHint() const override { return {240, kHeight}; }
  // Rounded corners (in a window wider than 540).
  void setRounded(bool rounded);
  bool isRounded() const { return rounded_; }
  // How far the tile is raised while it is dragged, 0..1.
  void setLift(double lift);
  double lift() const { return lift_; }

 signals:
  void clicked();
  void deleteRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  HomePage& home_;
  FavoriteDevice device_;
  QLabel* title_;
  IconButton* delete_;
  bool rounded_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
  double lift_ = 0;
};

using FavoriteDeviceList = ReorderableItemList<FavoriteDevice>;

class DevicesPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 540;
  // Room under the last tile for the floating button.
  static constexpr int kBottomSpace = 88;
  // The room after the last device that clears the floating button.
  void setBottomClearance(int space);

  explicit DevicesPage(HomePage& home, QWidget* parent = nullptr);

  FavoriteDeviceList* list() const { return list_; }
  EmptyPlaceholder* placeholder() const { return placeholder_; }
  QList<DeviceTile*> tiles() const;

  // The page's operations on a favourite.
  QCoro::Task<void> deleteFavorite(FavoriteDevice device);
  QCoro::Task<void> editFavorite(FavoriteDevice device);
  QCoro::Task<void> moveFavorite(int from, int to);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  void restyle();
  void applyWidth();
  DeviceTile* buildTile(const FavoriteDevice& device);

  HomePage& home_;
  QStackedWidget* stack_;
  FavoriteDeviceList* list_;
  EmptyPlaceholder* placeholder_;
  bool wide_ = false;
};

}  // namespace qb
