/*
 * Draws the settings page's cards and entries by hand rather than through style sheet rules. Each
 * card and entry holds a function that looks up the colour scheme at paint time, so a theme change
 * shows on the next repaint without rebuilding the widgets. An entry's height depends on its
 * width: the subtitle is wrapped to at most two lines in the text column left after padding, icon
 * and optional colour circle. The same line breaking feeds heightForWidth, sizeHint and
 * paintEvent, so the measured height and the drawn text agree.
 */
#include "ui/pages/settings/SettingsWidgets.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/nav/Navigator.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/TextLines.h"

namespace qb {

namespace {

// The tile's side padding is the shared entry padding, so entry content lines up with switch tiles
// on the same card.
constexpr int kTileSide = kEntrySidePadding;
constexpr int kIconSize = 24;
constexpr int kIconGap = 16;
constexpr int kTrailingGap = 16;
constexpr int kVerticalPadding = 8;
constexpr int kMinTileHeight = 56;
constexpr int kShadow = 2;      // room under the card for its shadow

}  // namespace

// The lambda keeps the widget pointer and resolves the navigator on every call, so the scheme
// follows whichever navigator shows the widget at that moment. Until there is one, it returns a
// single light scheme, built once from the default seed colour.
std::function<const ColorScheme&()> schemeFor(const QWidget* widget) {
  return [widget]() -> const ColorScheme& {
    static const ColorScheme fallback = appColorScheme(Brightness::light, std::nullopt, std::nullopt);
    const Navigator* navigator = Navigator::of(widget);
    return navigator ? navigator->colorScheme() : fallback;
  };
}

SettingsSection::SettingsSection(const QString& title, std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QFrame(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("SettingsSection"));
  auto* layout = new QVBoxLayout(this);
  // The bottom margin is 8 plus kShadow, so the last entry ends above the strip where paintEvent
  // draws the shadow.
  layout->setContentsMargins(0, 16, 0, 8 + kShadow);
  layout->setSpacing(4);
  title_ = new QLabel(title);
  title_->setObjectName(QStringLiteral("SettingsSectionTitle"));
  title_->setFont(textStyle(font(), TextRole::titleMedium));
  title_->setStyleSheet(cssFontOf(TextRole::titleMedium));
  // The title is inset by the same side padding as the entries' content, so its text lines up with
  // the entry titles.
  title_->setContentsMargins(kTileSide, 0, kTileSide, 4);
  title_->setWordWrap(true);
  layout->addWidget(title_);
  column_ = new QVBoxLayout;
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  layout->addLayout(column_);
}

void SettingsSection::addEntry(QWidget* entry) { column_->addWidget(entry); }

QString SettingsSection::title() const { return title_->text(); }

void SettingsSection::paintEvent(QPaintEvent*) {
  const ColorScheme& s = scheme_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The card is inset one pixel at each side and kShadow pixels at the bottom, and the shadow
  // layers are painted into that bottom strip.
  const QRectF card = QRectF(rect()).adjusted(1, 0, -1, -kShadow);
  // Elevation 1: a soft shadow under the card, then the card in its surface colour.
  for (int i = 1; i <= kShadow; ++i) {
    QPainterPath shadow;
    shadow.addRoundedRect(card.translated(0, i), kRadius, kRadius);
    // The layers are the card shifted down by 1 and then 2 pixels. The row just below the card
    // gets both layers and the next row only one, so the shadow is darkest next to the card. Each
    // layer is 30 % alpha in dark schemes and 10 % in light ones.
    p.fillPath(shadow, withAlpha(s.shadow, s.isDark() ? 0.30 : 0.10));
  }
  QPainterPath path;
  path.addRoundedRect(card, kRadius, kRadius);
  p.fillPath(path, s.surfaceContainerLow);
}

SettingsEntry::SettingsEntry(SettingsGlyph glyph, const QString& title, std::optional<QString> subtitle,
                             std::function<const ColorScheme&()> scheme, QWidget* parent)
    : HoverButton(parent), glyph_(glyph), subtitle_(std::move(subtitle)), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("SettingsEntry"));
  setText(title);
  setAccessibleName(title);
  // A given subtitle also serves as the accessible description, and setSubtitle keeps the two in
  // step.
  if (subtitle_) setAccessibleDescription(*subtitle_);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Height-for-width lets layouts ask heightForWidth, because a narrower entry may wrap its
  // subtitle onto a second line. The fixed vertical policy keeps the entry at that height.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void SettingsEntry::setSubtitle(const QString& subtitle) {
  // An equal subtitle returns early and skips the relayout and repaint. An entry built without a
  // subtitle never compares equal, so the first call always stores it.
  if (subtitle_ == subtitle) return;
  subtitle_ = subtitle;
  setAccessibleDescription(subtitle);
  updateGeometry();
  update();
}

void SettingsEntry::setTrailingColor(std::optional<QColor> color) {
  trailing_ = std::move(color);
  // Adding or removing the circle changes both the text width and the minimum height, so the
  // geometry is recomputed.
  updateGeometry();
  update();
}

int SettingsEntry::textWidth(int width) const {
  // Example: a 400 px entry with a circle gives 400 − 32 − 24 − 16 − 48 − 16 = 264. However narrow
  // the entry, the result is never below 20.
  int w = width - 2 * kTileSide - kIconSize - kIconGap;
  if (trailing_) w -= kSwatchSize + kTrailingGap;
  return std::max(w, 20);
}

QStringList SettingsEntry::linesFor(int width) const {
  // A missing or empty subtitle gives no lines, and the entry is then just its title.
  if (!subtitle_ || subtitle_->isEmpty()) return {};
  const QFontMetrics metrics(font());
  const int w = textWidth(width);
  QStringList lines;
  for (const TextLineSpan& line : wrapTextLines(*subtitle_, font(), w, 2, TextNewlines::asText)) {
    if (lines.size() == 1) {
      // The second line takes everything that is left, cut with an ellipsis.
      const QString rest = subtitle_->mid(line.start).simplified();
      // The simplified() call above folds line breaks and runs of spaces in the remainder into
      // single spaces, so the elided second line stays one line.
      lines << metrics.elidedText(rest, Qt::ElideRight, w);
      break;
    }
    // The first line is trimmed to drop the whitespace left at its wrap point.
    lines << subtitle_->mid(line.start, line.length).trimmed();
  }
  return lines;
}

// This measures at the current width, so the lines match what paintEvent draws.
QStringList SettingsEntry::subtitleLines() const { return linesFor(width()); }

int SettingsEntry::heightForWidth(int width) const {
  const QFontMetrics metrics(font());
  const int lines = int(linesFor(width).size());
  // The text is one line for the title plus one per subtitle line. Example: a font height of 20
  // with two subtitle lines gives 60, plus 16 of padding is 76, which beats the 56 minimum.
  const int text = metrics.height() + lines * metrics.height();
  int h = std::max(kMinTileHeight, text + 2 * kVerticalPadding);
  // The 48 px circle plus padding needs 64 px, so an entry with a circle is never shorter than 64.
  if (trailing_) h = std::max(h, kSwatchSize + 2 * kVerticalPadding);
  return h;
}

QSize SettingsEntry::sizeHint() const {
  const int w = 2 * kTileSide + kIconSize + kIconGap + fontMetrics().horizontalAdvance(text()) +
                (trailing_ ? kSwatchSize + kTrailingGap : 0);
  // The width fits the title on one line. The height is measured at no less than 300 px, so a
  // short title does not report the tall height of a narrowly wrapped subtitle.
  return {w, heightForWidth(std::max(w, 300))};
}

void SettingsEntry::paintEvent(QPaintEvent*) {
  const ColorScheme& s = scheme_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Hover and press overlay onSurface at 8 % and 12 %, and press takes precedence.
  if (isHovered() || isDown()) p.fillRect(rect(), withAlpha(s.onSurface, isDown() ? 0.12 : 0.08));
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // In right-to-left layouts each rectangle is mirrored about the entry's vertical centre line.
  // Icon, text and circle then keep the same offsets, measured from the right edge.
  auto mirrored = [&](QRectF r) { return rtl ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r; };

  const QRectF icon(kTileSide, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
  p.drawPixmap(mirrored(icon).topLeft(), settingsGlyphPixmap(glyph_, s.onSurfaceVariant, kIconSize, devicePixelRatioF()));

  const QFontMetrics metrics(font());
  const QStringList lines = subtitleLines();
  // The title and subtitle lines are centred together as one block: one font height per line,
  // starting half the leftover height down.
  const int textHeight = metrics.height() * (1 + int(lines.size()));
  const double left = kTileSide + kIconSize + kIconGap;
  const int w = textWidth(width());
  double y = (height() - textHeight) / 2.0;
  const Qt::Alignment align = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
  p.setFont(font());
  p.setPen(s.onSurface);
  p.drawText(mirrored(QRectF(left, y, w, metrics.height())), align,
             metrics.elidedText(text(), Qt::ElideRight, w));
  p.setPen(s.onSurfaceVariant);
  for (const QString& line : lines) {
    y += metrics.height();
    p.drawText(mirrored(QRectF(left, y, w, metrics.height())), align, line);
  }

  if (trailing_) {
    // The circle sits kTileSide in from the trailing edge and is centred vertically.
    const QRectF circle(width() - kTileSide - kSwatchSize, (height() - kSwatchSize) / 2.0, kSwatchSize, kSwatchSize);
    p.setPen(Qt::NoPen);
    p.setBrush(*trailing_);
    p.drawEllipse(mirrored(circle));
  }
}

}  // namespace qb
