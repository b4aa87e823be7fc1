#pragma once

// The history tab: device chips over the entries, newest first; a click puts an entry back on the
// clipboard, each entry has a menu (Share, Delete), and a long press, a right-click or Space
// starts a selection mode with a bar at the bottom to share or delete many entries at once.

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "core/AppContainer.h"
#include "core/model/Clipboard.h"
#include "texts/DateFormats.h"
#include "ui/model/ItemListModel.h"
#include "ui/pages/home/HistoryChips.h"
#include "ui/pages/home/HistorySelectionBar.h"
#include "ui/pages/home/HistoryThumbnails.h"
#include "ui/widgets/EmptyPlaceholder.h"

class QMenu;
class QStackedWidget;
class QVariantAnimation;

namespace qb {

class HistoryChipRow;
class HistoryDelegate;
class HistoryListView;
class HomePage;

class HistoryPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLongPressMs = 500;
  static constexpr int kImageWidth = 500;
  static constexpr int kTileMaxWidth = 540;
  static constexpr int kBarSpace = 140;
  // The room after the last entry that clears the floating button (the selection bar needs more).
  void setBottomClearance(int space);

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

  // The thumbnail of an image entry at the list's width: ready, failed, or being decoded (requested
  // on first ask); none for an entry without an image. The second takes the entry's id and image.
  std::optional<HistoryThumbnails::Thumbnail> thumbnail(const ClipboardEntry& entry, qreal devicePixelRatio);
  std::optional<HistoryThumbnails::Thumbnail> thumbnail(const QString& id, const QString& file, qreal devicePixelRatio);
  HistoryThumbnails& thumbnails() const { return *thumbnails_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void showFloatingButton(bool shown);
  void alignChipRow();
  // Whether a rebuild makes the chips again only when they changed, or always.
  enum class ChipsRefresh { whenChanged, always };
  // The entries' menu: what its actions do.
  enum class EntryAction { share, remove };
  void rebuild(ChipsRefresh chips = ChipsRefresh::whenChanged);
  void rebuildChips();
  void restyle();
  void updateBar();
  void closeBar();
  void setBlendTarget(double target);
  // Drops the decodes that have not started for rows no longer near the screen.
  void dropHiddenDecodes();
  QString folder() const;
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

  HistoryThumbnails* thumbnails_;
  std::optional<DateTimeFormatter> dateFormat_;
  std::optional<DateTimeFormatter> timeFormat_;
  int clearance_ = 0;
};

}  // namespace qb
