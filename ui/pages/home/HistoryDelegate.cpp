/*
 * Paints each history row as a tile inset by the page's side margin, with a header line, a
 * trailing control that fades between the menu glyph and a selection circle, and a body holding
 * either a text preview of up to TextPreview::kMaxLines lines or an image thumbnail cut to cover
 * its box. tileRect, trailingRect and bodyRect are the geometry that paint and sizeHint share, and
 * the list view uses trailingRect to find clicks on the menu. The row's content comes from the
 * HistoryRole data, and selection mode, width and thumbnails come from HistoryPage.
 */
#include "ui/pages/home/HistoryDelegate.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/pages/home/HistoryListView.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HomePage.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/TextPreview.h"

namespace qb {

QString historyEntryHeader(const ClipboardEntry& entry, const std::optional<QString>& label,
                           const DateTimeFormatter& date, const DateTimeFormatter& time) {
  // The entry's time is shown in local time; the arrow is ↑ for a pasted entry and ↓ for any
  // other.
  const QDateTime local = entry.timestamp.toQDateTime().toLocalTime();
  QString header = label ? *label + QLatin1Char(' ') : QString();
  header += entry.pasted ? QStringLiteral("↑") : QStringLiteral("↓");
  header += QStringLiteral(" • ") + date.format(local) + QLatin1Char(' ') + time.format(local);
  return header;
}

namespace {

constexpr int kPadding = 12;
constexpr int kHeaderGap = 4;
constexpr int kTrailingSize = 40;
constexpr int kTileGap = 6;
// Only this much of a text is laid out: four lines never need more.
constexpr int kPreviewChars = 1200;

QFont headerFont(const QWidget* w) { return textStyle(w->font(), TextRole::labelLarge); }
QFont bodyFont(const QWidget* w) { return textStyle(w->font(), TextRole::bodyMedium); }

// The part of a text entry that its preview lays out; "-" for an entry without a text.
QString previewText(const QModelIndex& index) {
  const QVariant text = index.data(historyTextRole);
  // Only the first kPreviewChars characters are ever measured or drawn, which bounds the cost of a
  // very long entry.
  return text.isValid() ? text.toString().left(kPreviewChars) : QStringLiteral("-");
}

}  // namespace

HistoryDelegate::HistoryDelegate(HistoryPage& page) : QStyledItemDelegate(&page), page_(page) {}

QRect HistoryDelegate::tileRect(const QRect& row) const {
  const int margin = page_.sideMargin();
  // Half the gap comes off the top and half off the bottom, so neighbouring tiles are kTileGap
  // apart: with margin 16, a row at y 0..100 gives a tile at y 3..97.
  return row.adjusted(margin, kTileGap / 2, -margin, -kTileGap / 2);
}

QRect HistoryDelegate::trailingRect(const QRect& row) const {
  const QRect tile = tileRect(row);
  const bool rtl = page_.layoutDirection() == Qt::RightToLeft;
  // In right-to-left layouts the control is mirrored to the tile's left side; either way it sits 4
  // pixels in from the edge.
  const int x = rtl ? tile.left() + 4 : tile.right() - 4 - kTrailingSize;
  // Centred on the header line, clear of the body below it.
  const int header = QFontMetrics(headerFont(&page_)).height();
  // With a header 20 pixels tall the box's top is tile.top() + 12 + 10 - 20, two pixels below the
  // tile's top.
  return {x, tile.top() + kPadding + header / 2 - kTrailingSize / 2, kTrailingSize, kTrailingSize};
}

QRect HistoryDelegate::bodyRect(const QRect& row) const {
  const QRect tile = tileRect(row);
  const int header = QFontMetrics(headerFont(&page_)).height();
  const int top = tile.top() + kPadding + header + kHeaderGap;
  // The body is inset 16 pixels on each side and ends kPadding above the tile's bottom; the +1 is
  // there because QRect's bottom() is inclusive.
  return QRect(tile.left() + 16, top, tile.width() - 32, tile.bottom() - kPadding - top + 1);
}

QSize HistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics body(bodyFont(&page_));
  // This is the width bodyRect gives the text, the row less both side margins and 32, and never
  // below 1.
  const int width = std::max(1, option.rect.width() - 2 * page_.sideMargin() - 32);
  // An image always takes the height of the most lines, so image rows are all the same height.
  int lines = TextPreview::kMaxLines;
  if (!index.data(historyImageRole).isValid()) {
    const QString text = previewText(index);
    lines = std::clamp(int(textPreviewLines(text, bodyFont(&page_), width).size()), 1, TextPreview::kMaxLines);
  }
  const int header = QFontMetrics(headerFont(&page_)).height();
  // With a 20-pixel header, 3 lines and a line spacing of 18: 6 + 12 + 20 + 4 + 54 + 12 = 108.
  const int height = kTileGap + kPadding + header + kHeaderGap + lines * body.lineSpacing() + kPadding;
  // The floor keeps a one-line row tall enough for the 40-pixel trailing control.
  return {option.rect.width(), std::max(height, kTileGap + kTrailingSize + 8)};
}

void HistoryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QString id = index.data(historyIdRole).toString();
  const QVariant image = index.data(historyImageRole);
  const ColorScheme& scheme = page_.home().scheme();
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  const QRect tile = tileRect(option.rect);
  // Entries count as selected only while the page is selecting.
  const bool selected = page_.isSelecting() && page_.isSelected(id);
  const bool hovered = option.state & QStyle::State_MouseOver;
  QColor fill = selected ? scheme.secondaryContainer : scheme.surfaceContainerLow;
  if (hovered) fill = blendOver(fill, scheme.onSurface, 0.06);
  QPainterPath shape;
  // Corners are rounded only in the wide layout; narrow tiles run edge to edge with square
  // corners.
  const double radius = page_.isWide() ? 15 : 0;
  shape.addRoundedRect(QRectF(tile), radius, radius);
  p->fillPath(shape, fill);
  // The outline is drawn only when the row has focus and FocusRing allows a ring on the list.
  if (option.state & QStyle::State_HasFocus && FocusRing::shownOn(page_.listView())) {
    p->setPen(QPen(scheme.primary, 2));
    p->drawPath(shape);
  }

  // Header.
  const QColor text = selected ? scheme.onSecondaryContainer : scheme.onSurface;
  const QRect trailing = trailingRect(option.rect);
  const bool rtl = page_.layoutDirection() == Qt::RightToLeft;
  const QFont hf = headerFont(&page_);
  const QFontMetrics hm(hf);
  // The header leaves room for the trailing control; in right-to-left layouts it moves right past
  // the control.
  QRect headerRect(tile.left() + 16, tile.top() + kPadding, tile.width() - 32 - kTrailingSize, hm.height());
  if (rtl) headerRect.moveLeft(tile.left() + 16 + kTrailingSize);
  p->setFont(hf);
  p->setPen(selected ? scheme.onSecondaryContainer : scheme.onSurfaceVariant);
  const QString header = index.data(historyHeaderRole).toString();
  p->drawText(headerRect, int(Qt::AlignVCenter) | (rtl ? Qt::AlignRight : Qt::AlignLeft),
              hm.elidedText(header, Qt::ElideRight, headerRect.width()));

  // Trailing control: the menu button turning into the selection box.
  const double blend = page_.selectionBlend();
  const QColor iconColor = selected ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
  const QRect icon(trailing.left() + (kTrailingSize - 24) / 2, trailing.top() + (kTrailingSize - 24) / 2, 24, 24);
  // At blend 0 only the menu glyph shows, at 1 only the circle; at 0.25 the glyph is drawn at
  // opacity 0.75 and the circle at 0.25.
  if (blend < 1) {
    p->setOpacity(1 - blend);
    p->drawPixmap(icon, glyphPixmap(Glyph::moreVert, iconColor, 24, p->device()->devicePixelRatioF()));
  }
  if (blend > 0) {
    p->setOpacity(blend);
    const Glyph box = page_.isSelected(id) ? Glyph::radioChecked : Glyph::radioBlank;
    p->drawPixmap(icon, glyphPixmap(box, selected ? scheme.primary : iconColor, 24, p->device()->devicePixelRatioF()));
  }
  p->setOpacity(1);

  // Body.
  const QRect body = bodyRect(option.rect);
  if (image.isValid()) {
    const qreal dpr = p->device()->devicePixelRatioF();
    // When no thumbnail comes back, the body stays empty.
    if (const auto thumb = page_.thumbnail(id, image.toString(), dpr)) {
      if (thumb->failed) {
        // A thumbnail that failed shows a broken-image glyph, centred and at most 80 pixels
        // square.
        const int size = std::min(80, body.height());
        const QRect at(body.center() - QPoint(size / 2, size / 2), QSize(size, size));
        p->drawPixmap(at, glyphPixmap(Glyph::brokenImage, scheme.onSurfaceVariant, size, dpr));
      } else {
        // Covers the box: scaled to fill it, the middle kept.
        const QSizeF logical = QSizeF(thumb->pixmap.size()) / thumb->pixmap.devicePixelRatio();
        // The larger ratio makes the image cover the box: a 200×100 body over a 100×100 image
        // gives scale 2, so a 100×50 band from y 25 is drawn. Multiplying by the device pixel
        // ratio turns these logical sizes into pixmap pixels.
        const double scale = std::max(body.width() / logical.width(), body.height() / logical.height());
        const QSizeF shown(body.width() / scale, body.height() / scale);
        const QRectF source(QPointF((logical.width() - shown.width()) / 2, (logical.height() - shown.height()) / 2) *
                                thumb->pixmap.devicePixelRatio(),
                            shown * thumb->pixmap.devicePixelRatio());
        QPainterPath clip;
        clip.addRoundedRect(QRectF(body), 8, 8);
        p->setClipPath(clip);
        // The thumbnail carries its own opacity, which is applied while it is drawn.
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
    const QString shown = previewText(index);
    // Each line is drawn in its own rectangle one line height tall, and the next one starts
    // lineSpacing lower.
    int y = body.top() + bm.ascent();
    for (const QString& line : textPreviewLines(shown, bf, body.width())) {
      p->drawText(QRect(body.left(), y - bm.ascent(), body.width(), bm.height()),
                  int(Qt::AlignVCenter) | (rtl ? Qt::AlignRight : Qt::AlignLeft), line);
      y += bm.lineSpacing();
    }
  }
  p->restore();
}

}  // namespace qb
