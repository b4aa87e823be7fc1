#pragma once

// The history tab: device chips over the entries, newest first; a click puts an entry back on the
// clipboard, each entry has a menu (Share, Delete), and a long press, a right-click or Space
// starts a selection mode with a bar at the bottom to share or delete many entries at once.

#include <QCache>
#include <QElapsedTimer>
#include <QFrame>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <optional>

#include "core/AppContainer.h"
#include "core/State.h"
#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "texts/DateFormats.h"
#include "ui/model/ItemListModel.h"
#include "ui/widgets/EmptyPlaceholder.h"

class QLabel;
class QStackedWidget;
class QVariantAnimation;

namespace qb {

class HomePage;
class IconButton;

// One device chip: the entries exchanged with one device (no fingerprint: this device's own).
struct HistoryChip {
  std::optional<QString> fingerprint;
  QString label;
  std::optional<DeviceType> deviceType;
  bool operator==(const HistoryChip&) const = default;
};

// The chosen chip, kept for the whole run in the container (the tab may be built anew).
struct HistoryChipMemory {
  int index = -1;
  int count = 0;
  std::optional<QString> fingerprint;
  std::optional<QString> label;
  bool operator==(const HistoryChipMemory&) const = default;
};

inline const Provider<Store<HistoryChipMemory>> historyChipMemoryProvider{
    "historyChipMemoryProvider", [](AppContainer&) { return std::make_shared<Store<HistoryChipMemory>>(); }};

// The chips in entry order, favourites moved to the front in their order, then this device's
// chip when some entry has no fingerprint.
QList<HistoryChip> buildHistoryChips(const QList<ClipboardEntry>& entries, const QList<FavoriteDevice>& favorites,
                                     const QString& unknownLabel, const QString& thisDeviceLabel,
                                     DeviceType thisDeviceType);
// The chip to show (-1 for all), found again by fingerprint; `memory` follows the choice.
int chooseHistoryChip(const QList<HistoryChip>& chips, HistoryChipMemory& memory);
// The entries under chip `index` (all for -1).
QList<ClipboardEntry> entriesOfChip(const QList<ClipboardEntry>& entries, const QList<HistoryChip>& chips,
                                    int index);
// "<label> ↑ • <date> <time>" (no label: starts at the arrow), the date as "yMd", the time as "jm".
QString historyEntryHeader(const ClipboardEntry& entry, const std::optional<QString>& label,
                           const DateTimeFormatter& date, const DateTimeFormatter& time);

// A sideways row of chips that follows a mouse drag and turns the wheel into sideways scrolling.
class HistoryChipRow : public QScrollArea {
  Q_OBJECT
 public:
  explicit HistoryChipRow(QWidget* parent = nullptr);
  void setChips(const QList<QPushButton*>& chips);
  QList<QPushButton*> chips() const { return chips_; }
  // The space before the first chip and after the last, to line the chips up with the list.
  void setSideMargin(int margin);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* strip_;
  QList<QPushButton*> chips_;
  QPoint pressAt_;
  int pressValue_ = 0;
  bool pressed_ = false;
  bool dragging_ = false;
};

// The bar of selection mode: close, count, "Select all", Share and Delete.
class HistorySelectionBar : public QFrame {
  Q_OBJECT
 public:
  HistorySelectionBar(HomePage& home, QWidget* parent);
  IconButton* closeButton() const { return close_; }
  QLabel* countLabel() const { return count_; }
  QLabel* selectAllLink() const { return selectAll_; }
  QPushButton* shareButton() const { return share_; }
  QPushButton* deleteButton() const { return delete_; }

 signals:
  void closeRequested();
  void selectAllRequested();
  void shareRequested();
  void deleteRequested();

 protected:
  bool event(QEvent* event) override;

 private:
  IconButton* close_;
  QLabel* count_;
  QLabel* selectAll_;
  QPushButton* share_;
  QPushButton* delete_;
};

class HistoryPage;

// Paints an entry: header, trailing control, text preview or thumbnail.
class HistoryDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit HistoryDelegate(HistoryPage& page);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The tile, the trailing control and the body inside a row's rectangle.
  QRect tileRect(const QRect& row) const;
  QRect trailingRect(const QRect& row) const;
  QRect bodyRect(const QRect& row) const;

 private:
  HistoryPage& page_;
};

class HistoryListView : public QListView {
  Q_OBJECT
 public:
  explicit HistoryListView(HistoryPage& page);
  // Room after the last row, so that it can be scrolled above the bar that covers the bottom.
  void setBottomSpace(int space);
  int bottomSpace() const { return bottomSpace_; }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 signals:
  void resized();

 private:
  HistoryPage& page_;
  QTimer longPress_;
  QPersistentModelIndex pressed_;
  QPoint pressAt_;
  bool longPressed_ = false;
  int bottomSpace_ = 0;
};

class HistoryPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLongPressMs = 500;
  static constexpr int kImageWidth = 500;
  static constexpr int kTileMaxWidth = 540;
  static constexpr int kBarSpace = 140;
  // The bytes the decoded thumbnails may take.
  static constexpr int kThumbnailBudget = 48 * 1024 * 1024;
  // The widest label of a chip.
  static constexpr int kChipLabelWidth = 220;

  explicit HistoryPage(HomePage& home, QWidget* parent = nullptr);
  ~HistoryPage() override;

  HomePage& home() const { return home_; }
  AppContainer& container() const;

  // The state as shown.
  const QList<HistoryChip>& chipList() const { return chips_; }
  int selectedChip() const { return selectedChip_; }
  const QList<ClipboardEntry>& shownEntries() const { return shown_; }
  bool isSelecting() const { return selecting_; }
  const QStringList& selection() const { return selection_; }
  bool isSelected(const QString& id) const { return selectionSet_.contains(id); }
  // The label before an entry's header, none when one device is shown.
  std::optional<QString> headerLabelOf(const ClipboardEntry& entry) const;
  // 0 while the trailing controls show menus, 1 when they show selection boxes; between while they switch.
  double selectionBlend() const { return blend_; }
  QString headerOf(const ClipboardEntry& entry) const;

  HistoryChipRow* chipRow() const { return chipRow_; }
  HistoryListView* listView() const { return list_; }
  HistoryDelegate* delegate() const { return delegate_; }
  QWidget* placeholder() const { return placeholder_; }
  HistorySelectionBar* selectionBar() const { return bar_; }
  QMenu* entryMenu() const { return menu_; }
  // The list's side margin at the current width (0 in a narrow window).
  int sideMargin() const;
  bool isWide() const;

  // The page's operations.
  void selectHistoryChip(int index);
  void startHistorySelection(const QString& id);
  void toggleHistorySelection(const ClipboardEntry& entry);
  void selectAllHistory();
  void endHistorySelection();
  // What a click, a long press and a menu request on the entry of `row` do.
  void tapEntry(int row);
  void longPressEntry(int row);
  void openEntryMenu(int row, QPoint globalPos);
  QCoro::Task<void> shareHistoryEntry(int row);
  QCoro::Task<void> deleteHistoryEntry(int row);
  QCoro::Task<void> deleteSelectedHistory();
  QCoro::Task<void> shareSelectedHistory();

  // The thumbnail of an image entry: ready, failed, or being decoded (requested on first ask).
  struct Thumbnail {
    QPixmap pixmap;
    bool failed = false;
    double opacity = 1.0;
  };
  std::optional<Thumbnail> thumbnail(const ClipboardEntry& entry, qreal devicePixelRatio) const;
  int pendingDecodes() const { return pending_; }
  // The workers that decode thumbnails: one processor fewer than there are, so that drawing the
  // list never waits for one.
  QThreadPool& decodePool() { return decodes_; }
  // Decodes that ran, and those left out because their rows had been scrolled away first.
  int decodesRun() const { return decodesRun_; }
  int decodesSkipped() const { return decodesSkipped_; }
  qint64 thumbnailBytes() const;

 signals:
  void thumbnailReady(const QString& id);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void showFloatingButton(bool shown);
  void alignChipRow();
  void rebuild();
  void rebuildChips();
  void restyle();
  void updateBar();
  void closeBar();
  void setBlendTarget(double target);
  void requestThumbnail(const QString& key, const QString& path, int width, qreal dpr) const;
  // Drops the decodes that have not started for rows no longer near the screen.
  void dropHiddenDecodes();
  QString folder() const;
  QString fullTextOf(const ClipboardEntry& entry) const;
  QRect globalRectOfRow(int row) const;

  HomePage& home_;
  QList<ClipboardEntry> history_;
  QList<HistoryChip> chips_;
  int selectedChip_ = -1;
  QList<ClipboardEntry> shown_;
  bool selecting_ = false;
  QStringList selection_;
  QSet<QString> selectionSet_;

  HistoryChipRow* chipRow_;
  QStackedWidget* stack_;
  HistoryListView* list_;
  ItemListModel<ClipboardEntry>* model_;
  HistoryDelegate* delegate_;
  EmptyPlaceholder* placeholder_;
  QPointer<HistorySelectionBar> bar_;
  QMenu* menu_;
  QVariantAnimation* blendAnimation_;
  double blend_ = 0;

  mutable QCache<QString, QPixmap> thumbnails_;
  mutable QSet<QString> failed_;
  QThreadPool decodes_;
  // Each decode waiting or running, with the flag that lets it be dropped before it starts.
  mutable QHash<QString, std::shared_ptr<std::atomic<bool>>> decoding_;
  mutable QHash<QString, qint64> shownAt_;
  mutable int pending_ = 0;
  int decodesRun_ = 0;
  int decodesSkipped_ = 0;
  mutable QTimer fadeTimer_;
  QElapsedTimer clock_;
  std::optional<DateTimeFormatter> dateFormat_;
  std::optional<DateTimeFormatter> timeFormat_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qb
