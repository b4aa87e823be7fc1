/*
 * Two widgets that react to the window crossing 700 pixels wide. NarrowLayoutBuilder replaces its
 * single child through a builder callback. ResponsiveLayout keeps a centred column, at most 540
 * wide, inside a scroll area and swaps its padding. Both follow the same steps: on each show they
 * move their event filter to the current top-level window, then recheck on each Resize of that
 * window. The window's width decides, not the widget's own.
 */
#include "ui/widgets/Layouts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/widgets/Scrolling.h"

namespace qb {

NarrowLayoutBuilder::NarrowLayoutBuilder(Builder builder, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Forced, so the child exists right after construction, before any show. window() may still be
  // this widget at that point.
  update(true);
}

void NarrowLayoutBuilder::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A reparented widget can end up in another window. The old window loses the filter so its
  // resizes no longer rebuild. The QPointer is null if the old window was destroyed, and the
  // removal is then skipped.
  if (watchedWindow_ != window()) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
  }
  update(false);
}

bool NarrowLayoutBuilder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) update(false);
  return QWidget::eventFilter(watched, event);
}

void NarrowLayoutBuilder::update(bool force) {
  const bool narrow = isNarrowWidth(window()->width());
  // Only a switch between narrow and wide rebuilds. A resize from 800 to 750 keeps the child; 800
  // to 650 builds a new one.
  if (!force && built_ && narrow == narrow_) return;
  narrow_ = narrow;
  built_ = true;
  if (child_) {
    layout()->removeWidget(child_);
    // Deferred deletion, so the old child is not destroyed while an event for it may still be in
    // progress.
    child_->deleteLater();
  }
  child_ = builder_(narrow);
  // The builder may return null; the widget then stays empty until the next switch.
  if (child_) layout()->addWidget(child_);
}

ResponsiveLayout::ResponsiveLayout(QMargins narrowPadding, QMargins widePadding, QWidget* parent)
    : QScrollArea(parent), narrowPadding_(narrowPadding), widePadding_(widePadding) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Focus goes to the controls inside, never to the scroll area itself.
  setFocusPolicy(Qt::NoFocus);
  enableDragScrolling(this);
  auto* canvas = new QWidget;
  canvas->setObjectName(QStringLiteral("ResponsiveCanvas"));
  auto* centre = new QHBoxLayout(canvas);
  centre->setContentsMargins(0, 0, 0, 0);
  column_ = new QWidget(canvas);
  column_->setObjectName(QStringLiteral("ResponsiveColumn"));
  column_->setMaximumWidth(kPageBodyMaxWidth);
  column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Two zero stretches around the column, which has stretch 1 and a 540 maximum, split the spare
  // width equally and centre the column.
  centre->addStretch(0);
  centre->addWidget(column_, 1);
  centre->addStretch(0);
  columnLayout_ = new QVBoxLayout(column_);
  // Keeps the children at the top when the view is taller than they are.
  columnLayout_->setAlignment(Qt::AlignTop);
  setWidget(canvas);
  updatePadding();
}

void ResponsiveLayout::addChild(QWidget* child, Qt::Alignment alignment, int stretch) {
  columnLayout_->addWidget(child, stretch, alignment);
}
void ResponsiveLayout::addSpacing(int size) { columnLayout_->addSpacing(size); }
void ResponsiveLayout::addStretch() { columnLayout_->addStretch(1); }

void ResponsiveLayout::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  if (watchedWindow_ != window()) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
  }
  updatePadding();
}

bool ResponsiveLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) updatePadding();
  return QScrollArea::eventFilter(watched, event);
}

void ResponsiveLayout::setBottomPadding(int padding) {
  // Returns early when both bottoms already match, so no relayout happens.
  if (narrowPadding_.bottom() == padding && widePadding_.bottom() == padding) return;
  narrowPadding_.setBottom(padding);
  widePadding_.setBottom(padding);
  updatePadding();
}

void ResponsiveLayout::updatePadding() {
  // Recomputed on every call, so isNarrow() reports the width seen at the last show, resize or
  // padding change.
  narrow_ = isNarrowWidth(window()->width());
  // The bottom system inset is zero on desktop.
  columnLayout_->setContentsMargins(narrow_ ? narrowPadding_ : widePadding_);
}

}  // namespace qb
