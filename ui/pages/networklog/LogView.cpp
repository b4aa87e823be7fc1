#include "ui/pages/networklog/LogView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "ui/pages/networklog/LogLineDelegate.h"
#include "ui/pages/networklog/NetworkLogModel.h"

namespace qb {

namespace {
// Beyond any screen: the lines are measured up to this height, not further.
constexpr int kMeasuredHeightLimit = 16'384;
}  // namespace

LogView::LogView(NetworkLogModel& model, QString copyLabel, QWidget* parent)
    : QListView(parent), copyLabel_(std::move(copyLabel)) {
  setObjectName(QStringLiteral("LogView"));
  setModel(&model);
  setItemDelegate(new LogLineDelegate(*this));
  setEditTriggers(NoEditTriggers);
  setSelectionMode(ExtendedSelection);
  setUniformItemSizes(false);
  setResizeMode(Adjust);
  setVerticalScrollMode(ScrollPerPixel);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setStyleSheet(QStringLiteral("QListView#LogView { background: transparent; border: none; padding: 0; }"));
  setFocusPolicy(Qt::NoFocus);
  // The newest line stays in sight until the user scrolls back.
  QScrollBar* bar = verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { following_ = value == bar->maximum(); });
  connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
    if (following_) bar->setValue(maximum);
  });
  connect(&model, &QAbstractItemModel::rowsInserted, this, [this] { updateHeight(); });
  connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { updateHeight(); });
  connect(&model, &QAbstractItemModel::modelReset, this, [this] { updateHeight(); });
  updateHeight();
}

void LogView::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // Another width wraps the lines anew.
  if (event->size().width() != event->oldSize().width()) updateHeight();
  updateScrollBar();
}

void LogView::updateScrollBar() {
  // A view as high as its lines needs no scroll bar. Without this, one shown while the view was
  // lower would keep the lines at the narrower width, too high to fit without it.
  const Qt::ScrollBarPolicy policy = height() >= textHeight_ ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
}

int LogView::lineHeight(const QModelIndex& index, int width) {
  if (!heights_.contains(width) && heights_.size() >= 2) heights_.clear();
  QHash<QString, int>& atWidth = heights_[width];
  if (atWidth.size() > 2 * model()->rowCount() + 64) atWidth.clear();
  const QString line = index.data().toString();
  if (const auto known = atWidth.constFind(line); known != atWidth.constEnd()) return *known;
  QTextLayout layout;
  const int height = int(std::ceil(layOutLogLine(layout, index.data(NetworkLogModel::timeRole).toString(),
                                                 index.data(NetworkLogModel::textRole).toString(), font(), width)));
  atWidth.insert(line, height);
  return height;
}

void LogView::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    heights_.clear();
    updateHeight();
  }
}

void LogView::updateHeight() {
  // Only the first lines are measured for this: the view lays out the rest as they scroll in.
  // They are measured at the whole view's width, which they have once they fit: measured at the
  // viewport's, the view would grow and shrink as its scroll bar comes and goes.
  const int rows = model()->rowCount();
  const int width = contentsRect().width();
  int height = 0;
  for (int row = 0; row < rows && height <= kMeasuredHeightLimit; ++row)
    height += lineHeight(model()->index(row, 0), width);
  // One pixel more: a last line that ends on the bottom edge then counts as shown.
  const int rounded = rows == 0 ? 0 : std::min(height + 1, kMeasuredHeightLimit);
  if (rounded == textHeight_) return;
  textHeight_ = rounded;
  setMaximumHeight(rounded);
  updateGeometry();
  updateScrollBar();
}

// It asks for a few lines and grows up to its whole text by its stretch: a hint of the whole text
// would make the tab's scroll area as high as the text.
QSize LogView::sizeHint() const { return {QListView::sizeHint().width(), std::min(textHeight_, kMinimumHeight)}; }

QSize LogView::minimumSizeHint() const { return sizeHint(); }

QString LogView::selectedText() const {
  QModelIndexList rows = selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList lines;
  for (const QModelIndex& row : rows) lines << row.data().toString();
  return lines.join(u'\n');
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  if (!selectionModel()->hasSelection()) return;
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(copyLabel_, this, [this] { QGuiApplication::clipboard()->setText(selectedText()); });
  menu->popup(event->globalPos());
}

}  // namespace qb
