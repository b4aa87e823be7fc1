#include "ui/pages/home/HistoryPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <stdexcept>

#include "clipboard/ClipboardOperations.h"
#include "clipboard/History.h"
#include "core/SettingsState.h"
#include "network/NetworkProviders.h"
#include "network/state/FavoriteDevices.h"
#include "texts/DateFormats.h"
#include "texts/TextCatalog.h"
#include "ui/AppRoot.h"
#include "ui/Sharing.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/MessageBar.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/HomeDestinations.h"
#include "ui/pages/home/HomePage.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/EmptyPlaceholder.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/PageScaffold.h"
#include "ui/widgets/Scrolling.h"

namespace qb {

// --- Chips ---

namespace {

bool sameFingerprint(const std::optional<QString>& a, const std::optional<QString>& b) { return a == b; }

const FavoriteDevice* favoriteWith(const QList<FavoriteDevice>& favorites, const QString& fingerprint) {
  for (const FavoriteDevice& f : favorites)
    if (f.fingerprint == fingerprint) return &f;
  return nullptr;
}

}  // namespace

QList<HistoryChip> buildHistoryChips(const QList<ClipboardEntry>& entries, const QList<FavoriteDevice>& favorites,
                                     const QString& unknownLabel, const QString& thisDeviceLabel,
                                     DeviceType thisDeviceType) {
  QList<HistoryChip> chips;
  QSet<QString> seen;
  bool ownEntries = false;
  for (const ClipboardEntry& entry : entries) {
    if (!entry.fingerprint) {
      ownEntries = true;
      continue;
    }
    if (seen.contains(*entry.fingerprint)) continue;
    seen.insert(*entry.fingerprint);
    HistoryChip chip;
    chip.fingerprint = entry.fingerprint;
    const FavoriteDevice* favorite = favoriteWith(favorites, *entry.fingerprint);
    if (favorite && favorite->editedAlias)
      chip.label = *favorite->editedAlias;
    else if (favorite)
      chip.label = favorite->alias;
    else
      chip.label = entry.alias.value_or(unknownLabel);
    if (favorite) chip.deviceType = favorite->deviceType;
    chips << chip;
  }
  int insertAt = 0;
  for (const FavoriteDevice& favorite : favorites) {
    const auto it = std::find_if(chips.begin(), chips.end(),
                                 [&](const HistoryChip& c) { return c.fingerprint == favorite.fingerprint; });
    if (it == chips.end()) continue;
    const int k = int(it - chips.begin());
    if (k > insertAt) chips.move(k, insertAt);
    ++insertAt;
  }
  if (ownEntries) chips << HistoryChip{std::nullopt, thisDeviceLabel, thisDeviceType};
  return chips;
}

int chooseHistoryChip(const QList<HistoryChip>& chips, HistoryChipMemory& memory) {
  const int n = int(chips.size());
  int selection = -1;
  if (!(memory.count == 1 && n >= 2)) {
    selection = memory.index;
    if (selection >= 0) {
      selection = -1;
      for (int i = 0; i < n; ++i)
        if (sameFingerprint(chips[i].fingerprint, memory.fingerprint)) {
          selection = i;
          break;
        }
    }
  }
  if (n == 1 && selection == -1) {
    memory = {0, 1, chips[0].fingerprint, chips[0].label};
    return 0;
  }
  if (selection < 0 || selection >= n) {
    memory = {};
    return -1;
  }
  return selection;
}

QList<ClipboardEntry> entriesOfChip(const QList<ClipboardEntry>& entries, const QList<HistoryChip>& chips,
                                    int index) {
  if (index < 0 || index >= chips.size()) return entries;
  QList<ClipboardEntry> shown;
  for (const ClipboardEntry& entry : entries)
    if (sameFingerprint(entry.fingerprint, chips[index].fingerprint)) shown << entry;
  return shown;
}

QString historyEntryHeader(const ClipboardEntry& entry, const std::optional<QString>& label,
                           const DateTimeFormatter& date, const DateTimeFormatter& time) {
  const QDateTime local = entry.timestamp.toQDateTime().toLocalTime();
  QString header = label ? *label + QLatin1Char(' ') : QString();
  header += entry.pasted ? QStringLiteral("↑") : QStringLiteral("↓");
  header += QStringLiteral(" • ") + date.format(local) + QLatin1Char(' ') + time.format(local);
  return header;
}

// --- Chip row ---

HistoryChipRow::HistoryChipRow(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("HistoryChipRow"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(56);
  strip_ = new QWidget;
  strip_->setObjectName(QStringLiteral("HistoryChipStrip"));
  auto* layout = new QHBoxLayout(strip_);
  layout->setContentsMargins(15, 8, 15, 8);
  layout->setSpacing(8);
  layout->addStretch(1);
  setWidget(strip_);
  viewport()->setAutoFillBackground(false);
  strip_->setAutoFillBackground(false);
}

void HistoryChipRow::setChips(const QList<QPushButton*>& chips) {
  auto* layout = static_cast<QHBoxLayout*>(strip_->layout());
  for (QPushButton* old : chips_) old->deleteLater();
  chips_ = chips;
  for (int i = 0; i < chips.size(); ++i) {
    layout->insertWidget(i, chips[i]);
    chips[i]->installEventFilter(this);
  }
}

void HistoryChipRow::setSideMargin(int margin) {
  QLayout* layout = strip_->layout();
  const QMargins now = layout->contentsMargins();
  if (now.left() != margin || now.right() != margin) layout->setContentsMargins(margin, now.top(), margin, now.bottom());
}

void HistoryChipRow::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = horizontalScrollBar();
  if (bar->minimum() == bar->maximum()) {
    event->ignore();
    return;
  }
  const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
  bar->setValue(std::clamp(bar->value() - delta, bar->minimum(), bar->maximum()));
  // The list below stays where it is.
  event->accept();
}

bool HistoryChipRow::eventFilter(QObject* watched, QEvent* event) {
  auto* chip = qobject_cast<QPushButton*>(watched);
  if (!chip) return QScrollArea::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        dragging_ = false;
        pressAt_ = e->globalPosition().toPoint();
        pressValue_ = horizontalScrollBar()->value();
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!pressed_) break;
      const int dx = e->globalPosition().toPoint().x() - pressAt_.x();
      if (!dragging_ && std::abs(dx) >= QApplication::startDragDistance()) dragging_ = true;
      if (dragging_) {
        horizontalScrollBar()->setValue(pressValue_ - dx);
        chip->setDown(false);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      pressed_ = false;
      if (dragging_) {
        dragging_ = false;
        chip->setDown(false);
        return true;  // a drag is no click
      }
      break;
    default: break;
  }
  return QScrollArea::eventFilter(watched, event);
}

// --- Selection bar ---

HistorySelectionBar::HistorySelectionBar(HomePage& home, QWidget* parent) : QFrame(parent) {
  const TextCatalog& t = home.texts();
  setObjectName(QStringLiteral("HistorySelectionBar"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral(
      "#HistorySelectionBar { background: rgba(0, 0, 0, 204); }"
      "#HistorySelectionBar QLabel { color: white; background: transparent; }"
      "#HistorySelectionBar QPushButton { color: white; background: transparent; border: none; border-radius: 20px;"
      " padding: 8px 16px; %1 }"
      "#HistorySelectionBar QPushButton:hover, #HistorySelectionBar QToolButton:hover"
      " { background: rgba(255, 255, 255, 30); }"
      "#HistorySelectionBar QToolButton { color: white; background: transparent; border: none; border-radius: 20px; }")
                    .arg(cssFontOf(TextRole::labelLarge)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 12);
  column->setSpacing(4);

  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  close_ = new IconButton(Glyph::close, t.actions.cancel);
  close_->setIcon(glyphIcon(Glyph::close, Qt::white));
  count_ = new QLabel;
  count_->setObjectName(QStringLiteral("HistorySelectionCount"));
  QFont countFont = count_->font();
  countFont.setPixelSize(20);
  count_->setFont(countFont);
  count_->setStyleSheet(QStringLiteral("font-size: 20px;"));
  selectAll_ = new QLabel(QStringLiteral("<a href=\"all\" style=\"color: white; text-decoration: underline;\">%1</a>")
                              .arg(t.actions.selectAll.toHtmlEscaped()));
  selectAll_->setObjectName(QStringLiteral("HistorySelectAll"));
  selectAll_->setCursor(Qt::PointingHandCursor);
  selectAll_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  selectAll_->setStyleSheet(QStringLiteral("font-size: 20px;"));
  top->addWidget(close_);
  top->addWidget(count_);
  top->addSpacing(8);
  top->addWidget(selectAll_);
  top->addStretch(1);
  column->addLayout(top);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  share_ = new QPushButton(glyphIcon(Glyph::share, Qt::white), t.actions.share);
  share_->setObjectName(QStringLiteral("HistoryShareSelected"));
  delete_ = new QPushButton(glyphIcon(Glyph::trash, Qt::white), t.actions.delete_);
  delete_->setObjectName(QStringLiteral("HistoryDeleteSelected"));
  for (QPushButton* b : {share_, delete_}) {
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(24, 24));
    actions->addWidget(b);
  }
  actions->addStretch(1);
  column->addLayout(actions);

  connect(close_, &QToolButton::clicked, this, &HistorySelectionBar::closeRequested);
  connect(selectAll_, &QLabel::linkActivated, this, &HistorySelectionBar::selectAllRequested);
  connect(share_, &QPushButton::clicked, this, &HistorySelectionBar::shareRequested);
  connect(delete_, &QPushButton::clicked, this, &HistorySelectionBar::deleteRequested);
}

bool HistorySelectionBar::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    emit closeRequested();
    return true;
  }
  return QFrame::event(event);
}

// --- Rows ---

namespace {

constexpr int kPadding = 12;
constexpr int kHeaderGap = 4;
constexpr int kTrailingSize = 40;
constexpr int kTileGap = 6;
// Only this much of a text is laid out: four lines never need more.
constexpr int kPreviewChars = 1200;

QFont headerFont(const QWidget* w) { return textStyle(w->font(), TextRole::labelLarge); }
QFont bodyFont(const QWidget* w) { return textStyle(w->font(), TextRole::bodyMedium); }

struct Decoded {
  QImage image;
  bool ok = false;
  bool skipped = false;  // no longer wanted when its turn came
};

// The image at `width` pixels wide at most, decoded scaled where the format allows it; a file
// that is not an image (or too large to be one) fails.
Decoded decodeFileAtWidth(const QString& path, int width) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && size.width() > width) reader.setScaledSize(size.scaled(width, INT_MAX, Qt::KeepAspectRatio));
  QImage image = reader.read();
  if (image.isNull()) return {};
  if (image.width() > width) image = image.scaledToWidth(width, Qt::SmoothTransformation);
  return {std::move(image), true};
}

}  // namespace

HistoryDelegate::HistoryDelegate(HistoryPage& page) : QStyledItemDelegate(&page), page_(page) {}

QRect HistoryDelegate::tileRect(const QRect& row) const {
  const int margin = page_.sideMargin();
  return row.adjusted(margin, kTileGap / 2, -margin, -kTileGap / 2);
}

QRect HistoryDelegate::trailingRect(const QRect& row) const {
  const QRect tile = tileRect(row);
  const bool rtl = page_.layoutDirection() == Qt::RightToLeft;
  const int x = rtl ? tile.left() + 4 : tile.right() - 4 - kTrailingSize;
  // Centred on the header line, clear of the body below it.
  const int header = QFontMetrics(headerFont(&page_)).height();
  return {x, tile.top() + kPadding + header / 2 - kTrailingSize / 2, kTrailingSize, kTrailingSize};
}

QRect HistoryDelegate::bodyRect(const QRect& row) const {
  const QRect tile = tileRect(row);
  const int header = QFontMetrics(headerFont(&page_)).height();
  const int top = tile.top() + kPadding + header + kHeaderGap;
  return QRect(tile.left() + 16, top, tile.width() - 32, tile.bottom() - kPadding - top + 1);
}

QSize HistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = static_cast<const ItemListModel<ClipboardEntry>*>(index.model());
  const ClipboardEntry& entry = model->item(index.row());
  const QFontMetrics body(bodyFont(&page_));
  const int width = std::max(1, option.rect.width() - 2 * page_.sideMargin() - 32);
  int lines = TextPreview::kMaxLines;
  if (!entry.imageFile) {
    const QString text = entry.text ? entry.text->left(kPreviewChars) : QStringLiteral("-");
    lines = std::clamp(int(textPreviewLines(text, bodyFont(&page_), width).size()), 1, TextPreview::kMaxLines);
  }
  const int header = QFontMetrics(headerFont(&page_)).height();
  const int height = kTileGap + kPadding + header + kHeaderGap + lines * body.lineSpacing() + kPadding;
  return {option.rect.width(), std::max(height, kTileGap + kTrailingSize + 8)};
}

void HistoryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = static_cast<const ItemListModel<ClipboardEntry>*>(index.model());
  const ClipboardEntry& entry = model->item(index.row());
  const ColorScheme& scheme = page_.home().scheme();
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const QRect tile = tileRect(option.rect);
  const bool selected = page_.isSelecting() && page_.isSelected(entry.id);
  const bool hovered = option.state & QStyle::State_MouseOver;
  QColor fill = selected ? scheme.secondaryContainer : scheme.surfaceContainerLow;
  if (hovered) fill = blendOver(fill, scheme.onSurface, 0.06);
  QPainterPath shape;
  const double radius = page_.isWide() ? 15 : 0;
  shape.addRoundedRect(QRectF(tile), radius, radius);
  p->fillPath(shape, fill);
  if (option.state & QStyle::State_HasFocus && page_.listView()->hasFocus()) {
    p->setPen(QPen(scheme.primary, 2));
    p->drawPath(shape);
  }

  // Header.
  const QColor text = selected ? scheme.onSecondaryContainer : scheme.onSurface;
  const QRect trailing = trailingRect(option.rect);
  const bool rtl = page_.layoutDirection() == Qt::RightToLeft;
  const QFont hf = headerFont(&page_);
  const QFontMetrics hm(hf);
  QRect headerRect(tile.left() + 16, tile.top() + kPadding, tile.width() - 32 - kTrailingSize, hm.height());
  if (rtl) headerRect.moveLeft(tile.left() + 16 + kTrailingSize);
  p->setFont(hf);
  p->setPen(selected ? scheme.onSecondaryContainer : scheme.onSurfaceVariant);
  const QString header = page_.headerOf(entry);
  p->drawText(headerRect, int(Qt::AlignVCenter) | (rtl ? Qt::AlignRight : Qt::AlignLeft),
              hm.elidedText(header, Qt::ElideRight, headerRect.width()));

  // Trailing control: the menu button turning into the selection box.
  const double blend = page_.selectionBlend();
  const QColor iconColor = selected ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
  const QRect icon(trailing.left() + (kTrailingSize - 24) / 2, trailing.top() + (kTrailingSize - 24) / 2, 24, 24);
  if (blend < 1) {
    p->setOpacity(1 - blend);
    p->drawPixmap(icon, glyphPixmap(Glyph::moreVert, iconColor, 24, p->device()->devicePixelRatioF()));
  }
  if (blend > 0) {
    p->setOpacity(blend);
    const Glyph box = page_.isSelected(entry.id) ? Glyph::radioChecked : Glyph::radioBlank;
    p->drawPixmap(icon, glyphPixmap(box, selected ? scheme.primary : iconColor, 24, p->device()->devicePixelRatioF()));
  }
  p->setOpacity(1);

  // Body.
  const QRect body = bodyRect(option.rect);
  if (entry.imageFile) {
    const qreal dpr = p->device()->devicePixelRatioF();
    if (const auto thumb = page_.thumbnail(entry, dpr)) {
      if (thumb->failed) {
        const int size = std::min(80, body.height());
        const QRect at(body.center() - QPoint(size / 2, size / 2), QSize(size, size));
        p->drawPixmap(at, glyphPixmap(Glyph::brokenImage, scheme.onSurfaceVariant, size, dpr));
      } else {
        // Covers the box: scaled to fill it, the middle kept.
        const QSizeF logical = QSizeF(thumb->pixmap.size()) / thumb->pixmap.devicePixelRatio();
        const double scale = std::max(body.width() / logical.width(), body.height() / logical.height());
        const QSizeF shown(body.width() / scale, body.height() / scale);
        const QRectF source(QPointF((logical.width() - shown.width()) / 2, (logical.height() - shown.height()) / 2) *
                                thumb->pixmap.devicePixelRatio(),
                            shown * thumb->pixmap.devicePixelRatio());
        QPainterPath clip;
        clip.addRoundedRect(QRectF(body), 8, 8);
        p->setClipPath(clip);
        p->setOpacity(thumb->opacity);
        p->drawPixmap(QRectF(body), thumb->pixmap, source);
        p->setOpacity(1);
        p->setClipping(false);
      }
    }
  } else {
    const QFont bf = bodyFont(&page_);
    p->setFont(bf);
    p->setPen(text);
    const QFontMetrics bm(bf);
    const QString shown = entry.text ? entry.text->left(kPreviewChars) : QStringLiteral("-");
    int y = body.top() + bm.ascent();
    for (const QString& line : textPreviewLines(shown, bf, body.width())) {
      p->drawText(QRect(body.left(), y - bm.ascent(), body.width(), bm.height()),
                  int(Qt::AlignVCenter) | (rtl ? Qt::AlignRight : Qt::AlignLeft), line);
      y += bm.lineSpacing();
    }
  }
  p->restore();
}

// --- List view ---

HistoryListView::HistoryListView(HistoryPage& page) : QListView(&page), page_(page) {
  setObjectName(QStringLiteral("HistoryList"));
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::NoSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMouseTracking(true);
  setResizeMode(QListView::Adjust);
  setLayoutMode(QListView::Batched);
  setBatchSize(50);
  setUniformItemSizes(false);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(20);
  longPress_.setSingleShot(true);
  longPress_.setInterval(HistoryPage::kLongPressMs);
  connect(&longPress_, &QTimer::timeout, this, [this] {
    if (!pressed_.isValid()) return;
    longPressed_ = true;
    page_.longPressEntry(pressed_.row());
  });
  // A drag that scrolls the list is no long press.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { longPress_.stop(); });
  enableDragScrolling(this);
}

void HistoryListView::mousePressEvent(QMouseEvent* event) {
  longPressed_ = false;
  pressed_ = QPersistentModelIndex();
  if (event->button() == Qt::LeftButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
      pressed_ = index;
      pressAt_ = event->position().toPoint();
      longPress_.start();
      setCurrentIndex(index);
    }
  }
  setFocus(Qt::MouseFocusReason);
  event->accept();
}

void HistoryListView::mouseMoveEvent(QMouseEvent* event) {
  if (longPress_.isActive() &&
      (event->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance())
    longPress_.stop();
  QListView::mouseMoveEvent(event);
}

void HistoryListView::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPending = longPress_.isActive();
  longPress_.stop();
  if (event->button() != Qt::LeftButton || longPressed_ || !wasPending || !pressed_.isValid()) {
    pressed_ = QPersistentModelIndex();
    return;
  }
  const int row = pressed_.row();
  pressed_ = QPersistentModelIndex();
  if (indexAt(event->position().toPoint()).row() != row) return;
  auto* delegate = page_.delegate();
  const QRect rect = visualRect(model()->index(row, 0));
  if (!page_.isSelecting() && delegate->trailingRect(rect).contains(event->position().toPoint())) {
    page_.openEntryMenu(row, viewport()->mapToGlobal(delegate->trailingRect(rect).bottomLeft()));
    return;
  }
  page_.tapEntry(row);
}

void HistoryListView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void HistoryListView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
  if (!index.isValid()) return;
  if (event->reason() == QContextMenuEvent::Mouse) {
    page_.longPressEntry(index.row());
  } else {
    const QRect rect = visualRect(index);
    page_.openEntryMenu(index.row(), viewport()->mapToGlobal(page_.delegate()->trailingRect(rect).bottomLeft()));
  }
}

bool HistoryListView::event(QEvent* event) {
  // Escape ends selection mode before the window's own Escape shortcut sees it.
  if (event->type() == QEvent::ShortcutOverride && page_.isSelecting() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  return QListView::event(event);
}

void HistoryListView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current.isValid()) page_.tapEntry(current.row());
      return;
    case Qt::Key_Space:
      if (current.isValid()) {
        if (page_.isSelecting())
          page_.toggleHistorySelection(page_.shownEntries().at(current.row()));
        else
          page_.startHistorySelection(page_.shownEntries().at(current.row()).id);
      }
      return;
    case Qt::Key_Escape:
      if (page_.isSelecting()) {
        page_.endHistorySelection();
        return;
      }
      break;
    case Qt::Key_Delete:
      if (page_.isSelecting()) {
        page_.deleteSelectedHistory();
        return;
      }
      break;
    case Qt::Key_A:
      if (event->modifiers() & Qt::ControlModifier && !page_.shownEntries().isEmpty()) {
        if (!page_.isSelecting()) page_.startHistorySelection(page_.shownEntries().front().id);
        page_.selectAllHistory();
        return;
      }
      break;
    default: break;
  }
  QListView::keyPressEvent(event);
}

void HistoryListView::setBottomSpace(int space) {
  if (space == bottomSpace_) return;
  bottomSpace_ = space;
  updateGeometries();
}

void HistoryListView::updateGeometries() {
  QListView::updateGeometries();
  // The rows go on under the bar; the room after the last one lets it be scrolled above it.
  if (bottomSpace_ > 0) {
    const int content = contentsSize().height() + bottomSpace_;
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
  }
}

void HistoryListView::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // Heights depend on the width: lay the rows out again.
  scheduleDelayedItemsLayout();
  emit resized();
}

// --- Page ---

HistoryPage::HistoryPage(HomePage& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName(QStringLiteral("HistoryTab"));
  clock_.start();
  // About 90 thumbnails at a pixel ratio of 1, 22 at 2: a few screens of images.
  thumbnails_.setMaxCost(kThumbnailBudget);
  decodes_.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
  fadeTimer_.setInterval(16);
  connect(&fadeTimer_, &QTimer::timeout, this, [this] {
    list_->viewport()->update();
    bool fading = false;
    for (auto it = shownAt_.cbegin(); it != shownAt_.cend(); ++it)
      if (clock_.elapsed() - it.value() < 250) fading = true;
    if (!fading) fadeTimer_.stop();
  });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  chipRow_ = new HistoryChipRow;
  column->addWidget(chipRow_);
  stack_ = new QStackedWidget;
  column->addWidget(stack_, 1);

  list_ = new HistoryListView(*this);
  model_ = new ItemListModel<ClipboardEntry>([](const ClipboardEntry& e) { return e.id; },
                                             [](const ClipboardEntry&, int) { return QVariant(); }, this);
  list_->setModel(model_);
  connect(list_, &HistoryListView::resized, this, [this] { alignChipRow(); });
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { dropHiddenDecodes(); });
  delegate_ = new HistoryDelegate(*this);
  list_->setItemDelegate(delegate_);
  stack_->addWidget(list_);

  placeholder_ = new EmptyPlaceholder(Glyph::history, home.texts().history.historyPlaceholder,
                                      QStringLiteral("HistoryPlaceholder"));
  stack_->addWidget(placeholder_);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("HistoryEntryMenu"));

  blendAnimation_ = new QVariantAnimation(this);
  blendAnimation_->setDuration(500);
  blendAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(blendAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    blend_ = v.toDouble();
    list_->viewport()->update();
  });

  AppContainer& c = container();
  c.read(historyProvider).listen(this, [this](const QList<ClipboardEntry>&) { rebuild(); });
  c.read(favoriteDevicesProvider).listen(this, [this](const FavoriteList&) { rebuild(); });
  connect(&home.root(), &AppRoot::restyled, this, [this] { restyle(); });
  connect(this, &HistoryPage::thumbnailReady, this, [this](const QString& id) {
    const int row = model_->rowOf(id);
    if (row >= 0) list_->update(model_->index(row));
  });
  restyle();
  rebuild();
}

HistoryPage::~HistoryPage() {
  *alive_ = false;
  decodes_.clear();  // the running decodes end before the page does
  selecting_ = false;
  // The bar goes first; its closing leaves the discarded page alone.
  if (bar_) {
    bar_->disconnect(this);
    delete bar_;
  }
}

AppContainer& HistoryPage::container() const { return home_.container(); }

QString HistoryPage::folder() const { return container().read(settingsProvider).state().historyPath; }

bool HistoryPage::isWide() const { return window()->width() > kTileMaxWidth; }

int HistoryPage::sideMargin() const {
  if (!isWide()) return 0;
  return std::max(15, (list_->viewport()->width() - kTileMaxWidth) / 2);
}

QString HistoryPage::headerOf(const ClipboardEntry& entry) const {
  return historyEntryHeader(entry, headerLabelOf(entry), *dateFormat_, *timeFormat_);
}

std::optional<QString> HistoryPage::headerLabelOf(const ClipboardEntry& entry) const {
  if (selectedChip_ != -1) return std::nullopt;
  for (const HistoryChip& chip : chips_)
    if (chip.fingerprint == entry.fingerprint) return chip.label;
  return std::nullopt;
}

void HistoryPage::restyle() {
  const ColorScheme& scheme = home_.scheme();
  const AppLocale locale = home_.texts().locale();
  if (!dateFormat_ || dateFormat_->locale() != locale) {
    dateFormat_.emplace(locale, QStringLiteral("yMd"));
    timeFormat_.emplace(locale, QStringLiteral("jm"));
  }
  placeholder_->restyle(scheme);
  list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  menu_->clear();
  const TextCatalog& t = home_.texts();
  menu_->addAction(glyphIcon(Glyph::share, scheme.onSurface), t.actions.share)->setData(0);
  menu_->addAction(glyphIcon(Glyph::trash, scheme.onSurface), t.actions.delete_)->setData(1);
  rebuildChips();
  list_->viewport()->update();
}

void HistoryPage::rebuild() {
  history_ = container().read(historyProvider).state();
  const TextCatalog& t = home_.texts();
  const DeviceType ownType = container().read(thisDeviceProvider).state().deviceType;
  const QStringList& types = t.deviceEdit.deviceTypes;
  const QString thisDevice = types.value(int(DeviceType::thisDevice), QStringLiteral("This Device"));
  const QList<HistoryChip> chips =
      buildHistoryChips(history_, container().read(favoriteDevicesProvider).state(), QStringLiteral("Unknown"),
                        thisDevice, ownType);
  auto& memoryStore = container().read(historyChipMemoryProvider);
  HistoryChipMemory memory = memoryStore.state();
  const int selected = chooseHistoryChip(chips, memory);
  memoryStore.setState(memory);
  const bool chipsChanged = chips != chips_ || selected != selectedChip_;
  chips_ = chips;
  selectedChip_ = selected;
  shown_ = entriesOfChip(history_, chips_, selectedChip_);
  if (chipsChanged) rebuildChips();
  model_->setItems(std::vector<ClipboardEntry>(shown_.begin(), shown_.end()));
  stack_->setCurrentWidget(shown_.isEmpty() ? placeholder_ : static_cast<QWidget*>(list_));
  list_->viewport()->update();

  if (selecting_) {
    QSet<QString> ids;
    for (const ClipboardEntry& e : history_) ids.insert(e.id);
    const bool vanished = std::any_of(selection_.begin(), selection_.end(), [&](const QString& id) { return !ids.contains(id); });
    if (vanished) {
      QPointer<HistoryPage> self = this;
      QTimer::singleShot(0, this, [self] {
        if (self) self->closeBar();
      });
    }
    updateBar();
  }
}

void HistoryPage::rebuildChips() {
  const ColorScheme& scheme = home_.scheme();
  const TextCatalog& t = home_.texts();
  const int n = int(chips_.size());
  const QString style = QStringLiteral(
      "QPushButton { border: 1px solid %1; border-radius: 8px; padding: 5px 14px; color: %2; background: transparent; %5 }"
      "QPushButton:hover { background: %6; }"
      "QPushButton:checked { border-color: %3; background: %3; color: %4; }")
                            .arg(cssColor(scheme.outlineVariant), cssColor(scheme.onSurfaceVariant),
                                 cssColor(scheme.secondaryContainer), cssColor(scheme.onSecondaryContainer),
                                 cssFontOf(TextRole::labelLarge),
                                 cssColor(blendOver(scheme.surface, scheme.onSurface, 0.08)));
  QList<QPushButton*> buttons;
  // A long device name is cut: the whole name is the chip's tooltip.
  const QFontMetrics metrics(textStyle(font(), TextRole::labelLarge));
  const auto chip = [&](const QString& label, std::optional<DeviceType> type, bool checked, int index) {
    const QString shown = metrics.elidedText(label, Qt::ElideRight, kChipLabelWidth);
    auto* b = new QPushButton(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));  // no mnemonic
    if (shown != label) b->setToolTip(label);
    b->setAccessibleName(label);
    b->setObjectName(QStringLiteral("HistoryChip"));
    b->setProperty("chipIndex", index);
    b->setCheckable(true);
    b->setChecked(checked);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(style);
    if (type) {
      const QColor color = checked ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
      b->setIcon(glyphIcon(deviceTypeGlyph(*type), color, 20));
      b->setIconSize(QSize(20, 20));
    }
    connect(b, &QPushButton::clicked, this, [this, b, index] {
      b->setChecked(index == selectedChip_);  // the page decides what is checked
      selectHistoryChip(index);
    });
    buttons << b;
  };
  if (n == 0 || n >= 2) chip(n == 0 ? t.general.empty : t.general.all, std::nullopt, selectedChip_ == -1, -1);
  for (int i = 0; i < n; ++i) chip(chips_[i].label, chips_[i].deviceType, selectedChip_ == i, i);
  // Chips with and without an icon are equally tall.
  int height = 0;
  for (QPushButton* b : buttons) height = std::max(height, b->sizeHint().height());
  for (QPushButton* b : buttons) b->setFixedHeight(height);
  chipRow_->setChips(buttons);
}

void HistoryPage::selectHistoryChip(int index) {
  if (selecting_) endHistorySelection();
  HistoryChipMemory memory;
  memory.index = index;
  memory.count = int(chips_.size());
  if (index >= 0 && index < chips_.size()) {
    memory.fingerprint = chips_[index].fingerprint;
    memory.label = chips_[index].label;
  }
  container().read(historyChipMemoryProvider).setState(memory);
  selectedChip_ = -2;  // forces the chips to be rebuilt
  rebuild();
}

void HistoryPage::setBlendTarget(double target) {
  blendAnimation_->stop();
  blendAnimation_->setStartValue(blend_);
  blendAnimation_->setEndValue(target);
  blendAnimation_->start();
}

void HistoryPage::startHistorySelection(const QString& id) {
  selecting_ = true;
  selection_ = {id};
  selectionSet_ = {id};
  if (Navigator* nav = Navigator::of(this); nav && nav->messageBar()) nav->messageBar()->dismiss();
  if (!bar_) {
    bar_ = new HistorySelectionBar(home_, this);
    connect(bar_, &HistorySelectionBar::closeRequested, this, [this] { endHistorySelection(); });
    connect(bar_, &HistorySelectionBar::selectAllRequested, this, [this] { selectAllHistory(); });
    connect(bar_, &HistorySelectionBar::shareRequested, this, [this] { shareSelectedHistory(); });
    connect(bar_, &HistorySelectionBar::deleteRequested, this, [this] { deleteSelectedHistory(); });
    connect(bar_, &QObject::destroyed, this, [this] {
      selecting_ = false;
      selection_.clear();
      selectionSet_.clear();
      list_->setBottomSpace(0);
      setBlendTarget(0);
      showFloatingButton(true);
    });
    bar_->show();
    bar_->raise();
    // The bar covers the floating button's place.
    if (isVisible()) showFloatingButton(false);
  }
  list_->setBottomSpace(kBarSpace);
  updateBar();
  setBlendTarget(1);
  list_->viewport()->update();
}

void HistoryPage::updateBar() {
  if (!bar_) return;
  bar_->countLabel()->setText(home_.texts().history.selectedCount(selection_.size(), shown_.size()));
  const int height = bar_->sizeHint().height();
  bar_->setGeometry(0, this->height() - height, width(), height);
}

void HistoryPage::showFloatingButton(bool shown) {
  home_.setFloatingButtonWanted(shown);
}

void HistoryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (selecting_) showFloatingButton(false);
}

void HistoryPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (selecting_) showFloatingButton(true);
}

void HistoryPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  alignChipRow();
  updateBar();
}

void HistoryPage::alignChipRow() {
  // In a wide window the first chip starts where the tiles do; in a narrow one, by the tiles' text.
  chipRow_->setSideMargin(isWide() ? sideMargin() : 15);
}

void HistoryPage::closeBar() {
  if (bar_) delete bar_;  // its destroyed() ends selection mode
}

void HistoryPage::toggleHistorySelection(const ClipboardEntry& entry) {
  if (!selecting_) return;
  if (selectionSet_.contains(entry.id)) {
    selection_.removeAll(entry.id);
    selectionSet_.remove(entry.id);
    if (selection_.isEmpty()) {
      endHistorySelection();
      return;
    }
  } else {
    selection_ << entry.id;
    selectionSet_.insert(entry.id);
  }
  updateBar();
  list_->viewport()->update();
}

void HistoryPage::selectAllHistory() {
  if (!selecting_) return;
  selection_.clear();
  selectionSet_.clear();
  for (const ClipboardEntry& e : shown_) {
    selection_ << e.id;
    selectionSet_.insert(e.id);
  }
  updateBar();
  list_->viewport()->update();
}

void HistoryPage::endHistorySelection() {
  if (!selecting_ || !bar_) return;
  closeBar();
  list_->viewport()->update();
}

void HistoryPage::tapEntry(int row) {
  if (row < 0 || row >= shown_.size()) return;
  const ClipboardEntry entry = shown_.at(row);
  if (selecting_) {
    toggleHistorySelection(entry);
    return;
  }
  copyEntryToClipboard(container(), entry, home_.uiContext(), home_.texts().clipboardTab.copiedNotice);
}

void HistoryPage::longPressEntry(int row) {
  if (row < 0 || row >= shown_.size()) return;
  const ClipboardEntry& entry = shown_.at(row);
  if (!selecting_) {
    startHistorySelection(entry.id);
  } else if (!selectionSet_.contains(entry.id)) {
    toggleHistorySelection(entry);
  }
}

void HistoryPage::openEntryMenu(int row, QPoint globalPos) {
  if (row < 0 || row >= shown_.size() || selecting_) return;
  const QString id = shown_.at(row).id;
  QPointer<HistoryPage> self = this;
  QAction* chosen = nullptr;
  const auto picked = connect(menu_, &QMenu::triggered, this, [&chosen](QAction* action) { chosen = action; });
  QAction* result = menu_->exec(globalPos);
  if (!self) return;
  disconnect(picked);
  if (!chosen) chosen = result;
  if (!chosen) return;
  const int at = model_->rowOf(id);
  if (at < 0) return;
  if (chosen->data().toInt() == 0)
    shareHistoryEntry(at);
  else
    deleteHistoryEntry(at);
}

QCoro::Task<void> HistoryPage::deleteHistoryEntry(int row) {
  if (row < 0 || row >= shown_.size()) co_return;
  const QString id = shown_.at(row).id;
  auto context = home_.uiContext();
  try {
    auto removal = container().read(historyProvider).removeHistoryEntry(id);
    co_await std::move(removal);
  } catch (const std::exception& error) {
    if (context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
  }
}

QString HistoryPage::fullTextOf(const ClipboardEntry& entry) const {
  if (entry.textFile) {
    const auto path = historyFilePath(folder(), *entry.textFile);
    if (!path) return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
  }
  return entry.text.value_or(QString());
}

QRect HistoryPage::globalRectOfRow(int row) const {
  const QRect rect = list_->visualRect(model_->index(row));
  const QRect tile = delegate_->tileRect(rect);
  return QRect(list_->viewport()->mapToGlobal(tile.topLeft()), tile.size());
}

namespace {

// The file `name` in the history folder; an error when it leads outside or does not exist.
QString existingHistoryFile(const QString& folder, const QString& name) {
  const auto path = historyFilePath(folder, name);
  if (!path) throw std::runtime_error(QStringLiteral("Invalid file name: %1").arg(name).toStdString());
  QFile file(*path);
  if (!file.exists())
    throw std::runtime_error(QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(*path)).toStdString());
  return *path;
}

}  // namespace

QCoro::Task<void> HistoryPage::shareHistoryEntry(int row) {
  if (row < 0 || row >= shown_.size()) co_return;
  const ClipboardEntry entry = shown_.at(row);
  auto context = home_.uiContext();
  AppContainer& c = container();
  try {
    const QRect anchor = globalRectOfRow(row);
    platform::ShareFacility& share = c.read(shareFacilityProvider);
    if (entry.imageFile) {
      auto sharing = share.shareFiles({existingHistoryFile(folder(), *entry.imageFile)}, std::nullopt, anchor);
      co_await std::move(sharing);
    } else if (const QString text = fullTextOf(entry); !text.isEmpty()) {
      auto sharing = share.shareText(text, anchor);
      co_await std::move(sharing);
    }
  } catch (const std::exception& error) {
    if (context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
  }
}

QCoro::Task<void> HistoryPage::deleteSelectedHistory() {
  if (!selecting_) co_return;
  QPointer<HistoryPage> self = this;
  AppContainer& c = container();
  auto context = home_.uiContext();
  const TextCatalog& t = home_.texts();
  const QStringList ids = selection_;
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  auto asking = showConfirmDialog(*navigator, t, t.history.deleteSelectedQuestion, t.dialogs.actionCannotBeUndone);
  const std::optional<bool> confirmed = co_await std::move(asking);
  if (confirmed != true) co_return;
  const QSet<QString> chosen(ids.begin(), ids.end());
  try {
    auto removal = c.read(historyProvider).removeHistoryEntries(
        [chosen](const ClipboardEntry& e) { return chosen.contains(e.id); });
    co_await std::move(removal);
  } catch (const std::exception& error) {
    if (context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
    co_return;
  }
  if (context->isMounted()) context->showInfoMessage(t.history.deletedPermanently(ids.size()));
  if (self) self->endHistorySelection();
}

QCoro::Task<void> HistoryPage::shareSelectedHistory() {
  if (!selecting_ || !bar_) co_return;
  QPointer<HistoryPage> self = this;
  AppContainer& c = container();
  auto context = home_.uiContext();
  try {
    const QRect anchor(bar_->shareButton()->mapToGlobal(QPoint()), bar_->shareButton()->size());
    const QString dir = folder();
    QStringList files;
    QStringList texts;
    for (const QString& id : selection_) {
      const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const ClipboardEntry& e) { return e.id == id; });
      if (it == shown_.end()) continue;
      if (it->imageFile) files << existingHistoryFile(dir, *it->imageFile);
      for (const QString& name : it->files) files << existingHistoryFile(dir, name);
    }
    for (const QString& id : selection_) {
      const auto it = std::find_if(history_.begin(), history_.end(), [&](const ClipboardEntry& e) { return e.id == id; });
      if (it == history_.end()) continue;
      if (const QString text = fullTextOf(*it); !text.isEmpty()) texts << text;
    }
    const QString joined = texts.join(QLatin1Char('\n'));
    platform::ShareFacility& share = c.read(shareFacilityProvider);
    if (!files.isEmpty()) {
      auto sharing = share.shareFiles(files, joined.isEmpty() ? std::nullopt : std::optional<QString>(joined), anchor);
      const platform::ShareResult result = co_await std::move(sharing);
      if (result == platform::ShareResult::success && self) self->endHistorySelection();
    } else if (!joined.isEmpty()) {
      auto sharing = share.shareText(joined, anchor);
      co_await std::move(sharing);
      if (self) self->endHistorySelection();
    }
  } catch (const std::exception& error) {
    if (self) self->endHistorySelection();
    if (context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
  }
}

// --- Thumbnails ---

std::optional<HistoryPage::Thumbnail> HistoryPage::thumbnail(const ClipboardEntry& entry, qreal dpr) const {
  if (!entry.imageFile) return std::nullopt;
  const int width = int(std::lround(kImageWidth * dpr));
  const QString key = entry.id + QLatin1Char('@') + QString::number(width);
  if (failed_.contains(key)) return Thumbnail{{}, true, 1};
  if (const QPixmap* pixmap = thumbnails_.object(key)) {
    const qint64 age = clock_.elapsed() - shownAt_.value(key, -1000);
    return Thumbnail{*pixmap, false, std::clamp(age / 250.0, 0.0, 1.0)};
  }
  const auto path = historyFilePath(folder(), *entry.imageFile);
  if (!path) {
    failed_.insert(key);
    return Thumbnail{{}, true, 1};
  }
  requestThumbnail(key, *path, width, dpr);
  return std::nullopt;
}

void HistoryPage::requestThumbnail(const QString& key, const QString& path, int width, qreal dpr) const {
  if (const auto it = decoding_.constFind(key); it != decoding_.cend()) {
    it.value()->store(true);  // wanted again before its turn
    return;
  }
  auto wanted = std::make_shared<std::atomic<bool>>(true);
  decoding_.insert(key, wanted);
  ++pending_;
  auto* watcher = new QFutureWatcher<Decoded>(const_cast<HistoryPage*>(this));
  auto* self = const_cast<HistoryPage*>(this);
  connect(watcher, &QFutureWatcher<Decoded>::finished, self, [self, watcher, key, dpr] {
    const Decoded decoded = watcher->result();
    watcher->deleteLater();
    --self->pending_;
    self->decoding_.remove(key);
    if (decoded.skipped) {
      // Its row, if it is shown again by now, is drawn again and asks anew.
      ++self->decodesSkipped_;
      emit self->thumbnailReady(key.left(key.lastIndexOf(QLatin1Char('@'))));
      return;
    }
    ++self->decodesRun_;
    if (!decoded.ok) {
      self->failed_.insert(key);
    } else {
      QPixmap pixmap = QPixmap::fromImage(decoded.image);
      pixmap.setDevicePixelRatio(dpr);
      const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * 4;
      self->thumbnails_.insert(key, new QPixmap(std::move(pixmap)), int(std::min<qint64>(bytes, INT_MAX)));
      self->shownAt_.insert(key, self->clock_.elapsed());
      self->fadeTimer_.start();
    }
    emit self->thumbnailReady(key.left(key.lastIndexOf(QLatin1Char('@'))));
  });
  watcher->setFuture(QtConcurrent::run(&self->decodes_, [path, width, wanted] {
    if (!wanted->load()) return Decoded{{}, false, true};
    return decodeFileAtWidth(path, width);
  }));
}

void HistoryPage::dropHiddenDecodes() {
  if (decoding_.isEmpty() || model_->rowCount() == 0) return;
  // The rows on screen stay wanted, and as many again above and below them.
  const QRect view = list_->viewport()->rect();
  const QModelIndex top = list_->indexAt(QPoint(view.center().x(), view.top()));
  const QModelIndex bottom = list_->indexAt(QPoint(view.center().x(), view.bottom()));
  const int first = top.isValid() ? top.row() : 0;
  const int last = bottom.isValid() ? bottom.row() : model_->rowCount() - 1;
  const int margin = last - first + 1;
  QSet<QString> near;
  for (int row = std::max(0, first - margin); row <= std::min(model_->rowCount() - 1, last + margin); ++row)
    near.insert(model_->item(row).id);
  for (auto it = decoding_.cbegin(); it != decoding_.cend(); ++it)
    if (!near.contains(it.key().left(it.key().lastIndexOf(QLatin1Char('@'))))) it.value()->store(false);
}

qint64 HistoryPage::thumbnailBytes() const { return thumbnails_.totalCost(); }

}  // namespace qb
