/*
 * A sideways scroll area holding a strip of checkable push buttons, one for each device chip, with
 * the strip's layout ending in a stretch so the chips pack towards its start. setChips builds the
 * buttons with one shared style sheet, cuts long labels, gives every chip the same height and
 * hands them to setButtons, which puts them in place of the old set and makes this row their event
 * filter. The filter turns a left press that moves past the platform's drag distance into
 * scrolling and swallows its release, so a drag never clicks. The stored selection lets a click
 * leave the checked chip unchanged.
 */
#include "ui/pages/home/HistoryChipRow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/Icons.h"

namespace qb {

// Both scroll bars stay hidden, so the row scrolls only through the wheel and chip drags handled
// below.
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
  // The stretch stays last: setButtons inserts each chip at an index before it, so the chips sit
  // at the start and any spare width lies after them.
  layout->addStretch(1);
  setWidget(strip_);
  viewport()->setAutoFillBackground(false);
  strip_->setAutoFillBackground(false);
}

void HistoryChipRow::setChips(const QList<HistoryChip>& chips, int selected, const std::optional<QString>& allLabel,
                              const ColorScheme& scheme, const QFont& labelFont) {
  // Read later by each chip's click handler, which puts the button's own toggle back to this
  // choice.
  selected_ = selected;
  // The placeholders, in order: %1 border, %2 text, %3 checked border and background, %4 checked
  // text, %5 the label font, %6 the hover background, onSurface laid 8% over surface.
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
  const QFontMetrics metrics(labelFont);
  // Index -1 is the chip for all devices; every other index is a position in `chips`.
  const auto chip = [&](const QString& label, std::optional<DeviceType> type, int index) {
    const bool checked = index == selected;
    // The label is cut to kChipLabelWidth pixels in `labelFont`; the accessible name always keeps
    // the whole label.
    const QString shown = metrics.elidedText(label, Qt::ElideRight, kChipLabelWidth);
    auto* b = new QPushButton(plainButtonText(shown));
    if (shown != label) b->setToolTip(label);
    b->setAccessibleName(label);
    b->setObjectName(QStringLiteral("HistoryChip"));
    b->setProperty("chipIndex", index);
    b->setCheckable(true);
    b->setChecked(checked);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(style);
    if (type) {
      // The glyph is drawn once in a fixed colour, so the colour follows whether the chip starts
      // checked.
      const QColor color = checked ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
      b->setIcon(glyphIcon(deviceTypeGlyph(*type), color, 20));
      b->setIconSize(QSize(20, 20));
    }
    // A checkable button toggles itself on click; this sets it back to whether its index is the
    // stored selection, so clicking unchecked chip 2 while selected_ is 0 leaves it unchecked
    // until setChips runs again.
    connect(b, &QPushButton::clicked, this, [this, b, index] {
      b->setChecked(index == selected_);  // the owner of the row decides what is checked
      emit chipClicked(index);
    });
    buttons << b;
  };
  if (allLabel) chip(*allLabel, std::nullopt, -1);
  for (int i = 0; i < chips.size(); ++i) chip(chips[i].label, chips[i].deviceType, i);
  // Chips with and without an icon are equally tall.
  int height = 0;
  // The tallest size hint wins, so a chip without an icon is as tall as one with an icon.
  for (QPushButton* b : buttons) height = std::max(height, b->sizeHint().height());
  for (QPushButton* b : buttons) b->setFixedHeight(height);
  setButtons(buttons);
}

void HistoryChipRow::setButtons(const QList<QPushButton*>& chips) {
  auto* layout = static_cast<QHBoxLayout*>(strip_->layout());
  // The old buttons are only scheduled for deletion and leave the layout once they are deleted.
  for (QPushButton* old : chips_) old->deleteLater();
  chips_ = chips;
  for (int i = 0; i < chips.size(); ++i) {
    // Index i puts the new chips in order ahead of the stretch.
    layout->insertWidget(i, chips[i]);
    // Every chip sends its mouse events through eventFilter first, which is how a drag over a chip
    // scrolls the row.
    chips[i]->installEventFilter(this);
  }
}

void HistoryChipRow::setSideMargin(int margin) {
  QLayout* layout = strip_->layout();
  const QMargins now = layout->contentsMargins();
  // The margins are set only when they change, so an unchanged call does not redo the layout.
  if (now.left() != margin || now.right() != margin) layout->setContentsMargins(margin, now.top(), margin, now.bottom());
}

void HistoryChipRow::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = horizontalScrollBar();
  // With nothing to scroll the event is ignored, so it goes on to the parent and the list under
  // the row scrolls instead.
  if (bar->minimum() == bar->maximum()) {
    event->ignore();
    return;
  }
  // Vertical wheel movement is used first and horizontal only when there is none; one notch up
  // (120) lowers the scroll value by 120, clamped to the bar's range.
  const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
  bar->setValue(std::clamp(bar->value() - delta, bar->minimum(), bar->maximum()));
  // The list below stays where it is.
  event->accept();
}

bool HistoryChipRow::eventFilter(QObject* watched, QEvent* event) {
  auto* chip = qobject_cast<QPushButton*>(watched);
  // Only the chips are handled here; any other watched object goes straight to the base class.
  if (!chip) return QScrollArea::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        // The press point and the scroll value are the anchor that every later move measures from.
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
      // Below the drag distance the press can still become a click: with a distance of 10, moving
      // 4 pixels scrolls nothing.
      if (!dragging_ && std::abs(dx) >= QApplication::startDragDistance()) dragging_ = true;
      if (dragging_) {
        // The strip follows the pointer, so moving 30 pixels right lowers the value by 30; the
        // chip is released visually and the move is swallowed.
        horizontalScrollBar()->setValue(pressValue_ - dx);
        chip->setDown(false);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      // Every release ends the press; only one that ended a drag is swallowed.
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

}  // namespace qb
