/*
 * Paints the home page's navigation items itself from a NavDestination and a scheme getter, and
 * lays them out in the menu and the bottom bar. HomeMenu stacks its entries in a column, turning
 * index -1 into dividers, storing each row's destination index in a destination property that
 * item() searches, and emitting destinationSelected with that index on a click. HomeNavigationBar
 * puts the tabs in a row numbered by position and emits tabSelected; its setSelected marks the one
 * item at the index given. popupMenuStyle gives pop-up menus a matching style sheet.
 */
#include "ui/pages/home/HomeNavigation.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include "ui/theme/AppTheme.h"
#include "ui/widgets/FocusRing.h"

namespace qb {

namespace {

void paintIcon(QPainter& p, const NavDestination& d, bool selected, const QRect& box, const QColor& color,
               Qt::LayoutDirection direction) {
  const qreal ratio = p.device()->devicePixelRatioF();
  // 24 logical pixels at the device's ratio.
  QPixmap icon = glyphPixmap(selected ? d.selectedIcon : d.icon, color, 24, ratio);
  if (d.mirrored && direction == Qt::RightToLeft) {
    // Flips left to right; going through QImage drops the ratio, which the next line restores.
    icon = QPixmap::fromImage(icon.toImage().mirrored(true, false));
    icon.setDevicePixelRatio(ratio);
  }
  p.drawPixmap(box.topLeft(), icon);
}

QFont labelFont(const QFont& base, int pixelSize, bool bold) {
  QFont font = base;
  font.setPixelSize(pixelSize);
  // Selected labels are bold, others medium.
  font.setWeight(bold ? QFont::Bold : QFont::Medium);
  return font;
}

}  // namespace

QString popupMenuStyle(const ColorScheme& s) {
  // Menu rows are highlighted with 0.08 of onSurface blended over the menu's background.
  return QStringLiteral("QMenu { background: %1; color: %2; padding: 8px 0; }\n"
                        "QMenu::item { padding: 10px 32px 10px 12px; }\n"
                        "QMenu::item:selected { background: %3; }\n"
                        "QMenu::icon { padding-left: 12px; }\n")
      .arg(cssColor(s.surfaceContainer), cssColor(s.onSurface),
           cssColor(blendOver(s.surfaceContainer, s.onSurface, 0.08)));
}

NavMenuItem::NavMenuItem(NavDestination destination, std::function<const ColorScheme&()> scheme, QWidget* parent)
    : HoverButton(parent), destination_(std::move(destination)), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("NavMenuItem"));
  setText(destination_.label);
  setAccessibleName(destination_.label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFixedHeight(56);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavMenuItem::setSelected(bool selected) {
  // An unchanged state skips the repaint.
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

void NavMenuItem::paintEvent(QPaintEvent*) {
  // The scheme is read at each paint, so a new scheme shows on the next repaint.
  const ColorScheme& s = scheme_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by 1 so the antialiased edge stays inside; a radius of half the height gives round ends.
  const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
  QPainterPath shape;
  shape.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  // The error colour wins over the selection's colours.
  const QColor content = destination_.error ? s.error : (selected_ ? s.onSecondaryContainer : s.onSurfaceVariant);
  if (selected_) p.fillPath(shape, s.secondaryContainer);
  // The state layer lies over the selected fill: 0.12 of the content colour while pressed, 0.08 on
  // hover.
  if (isHovered() || isDown()) p.fillPath(shape, withAlpha(content, isDown() ? 0.12 : 0.08));
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // 16 from the start edge: in a 200 wide row, x is 16, or 160 right to left.
  const int iconX = rtl ? width() - 16 - 24 : 16;
  paintIcon(p, destination_, selected_, QRect(iconX, (height() - 24) / 2, 24, 24), content, layoutDirection());
  p.setPen(destination_.error ? s.error : (selected_ ? s.onSecondaryContainer : s.onSurfaceVariant));
  p.setFont(labelFont(font(), 14, selected_));
  // Text starts 52 from the start edge (16 margin, 24 icon, 12 gap) and stops 16 before the end.
  const QRect textBox = rtl ? QRect(16, 0, width() - 16 - 52, height()) : QRect(52, 0, width() - 52 - 16, height());
  const QString label = p.fontMetrics().elidedText(destination_.label, Qt::ElideRight, textBox.width());
  p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), label);
}

NavBarItem::NavBarItem(NavDestination destination, std::function<const ColorScheme&()> scheme, QWidget* parent)
    : HoverButton(parent), destination_(std::move(destination)), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("NavBarItem"));
  setText(destination_.label);
  setAccessibleName(destination_.label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Expanding, so the bar's items share its width.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The item reaches the window's bottom edge, where the window's ring round it would be cut:
  // it draws its ring round its indicator instead.
  setProperty("ownFocusRing", true);
}

void NavBarItem::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

void NavBarItem::paintEvent(QPaintEvent*) {
  const ColorScheme& s = scheme_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int top = 12;
  // A 64 by 32 indicator centred, 12 from the top: in a 96 wide item it spans 16 to 80.
  const QRectF indicator(width() / 2.0 - 32, top, 64, 32);
  QPainterPath shape;
  shape.addRoundedRect(indicator, 16, 16);
  const QColor iconColor = selected_ ? s.onSecondaryContainer : s.onSurfaceVariant;
  if (selected_) p.fillPath(shape, s.secondaryContainer);
  // Unlike the menu row, the state layer uses onSurface whatever the selection.
  if (isHovered() || isDown()) p.fillPath(shape, withAlpha(s.onSurface, isDown() ? 0.12 : 0.08));
  if (FocusRing::shownOn(this)) {
    // As the window's ring draws it: 3 wide, 2 outside the shape, in the secondary colour.
    const double inset = FocusRing::kOffset + FocusRing::kWidth / 2.0;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s.secondary, FocusRing::kWidth));
    // The inset is the offset plus half the pen, so the pen's inner edge lies kOffset outside; the
    // radius grows by the same inset so the ring stays concentric.
    p.drawRoundedRect(indicator.adjusted(-inset, -inset, inset, inset), 16 + inset, 16 + inset);
    p.restore();
  }
  // Centred in the indicator: 4 down in its 32 height.
  paintIcon(p, destination_, selected_, QRect(width() / 2 - 12, top + 4, 24, 24), iconColor, layoutDirection());
  p.setPen(selected_ ? s.onSurface : s.onSurfaceVariant);
  p.setFont(labelFont(font(), 12, selected_));
  // The label's 18 high box starts 4 below the indicator's bottom, 2 in from each side.
  const QRect textBox(2, top + 36, width() - 4, 18);
  p.drawText(textBox, Qt::AlignCenter, p.fontMetrics().elidedText(destination_.label, Qt::ElideRight, textBox.width()));
}

HomeMenu::HomeMenu(std::optional<QString> header, const QList<Entry>& entries, int selected,
                   std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("HomeMenu"));
  auto* layout = new QVBoxLayout(this);
  // No top padding under a header, whose own top margin of 32 stands in.
  layout->setContentsMargins(12, header ? 0 : 12, 12, 12);
  layout->setSpacing(0);
  if (header) {
    auto* title = new QLabel(*header);
    title->setObjectName(QStringLiteral("HomeMenuHeader"));
    title->setFont(textStyle(font(), TextRole::headlineSmall));
    // Header padding 28 / 32 / 0 / 16, less the menu's own 12 on the start side.
    title->setContentsMargins(16, 32, 0, 16);
    layout->addWidget(title);
  }
  for (const Entry& entry : entries) {
    // A negative index makes a divider, which takes no part in selection or item().
    if (entry.index < 0) {
      // A divider 36 high, indented 28 at both ends (16 beyond the menu's padding).
      auto* holder = new QWidget;
      holder->setFixedHeight(36);
      auto* line = new QFrame(holder);
      line->setObjectName(QStringLiteral("HomeMenuDivider"));
      line->setFrameShape(QFrame::NoFrame);
      line->setFixedHeight(1);
      auto* row = new QHBoxLayout(holder);
      row->setContentsMargins(16, 0, 16, 0);
      row->addWidget(line);
      layout->addWidget(holder);
      continue;
    }
    auto* item = new NavMenuItem(entry.destination, scheme);
    item->setSelected(entry.index == selected);
    // item() finds rows by this property.
    item->setProperty("destination", entry.index);
    connect(item, &QAbstractButton::clicked, this, [this, index = entry.index] { emit destinationSelected(index); });
    layout->addWidget(item);
    // items_ holds only the rows, in entry order.
    items_ << item;
  }
  // The stretch keeps the rows at the top.
  layout->addStretch();
}

NavMenuItem* HomeMenu::item(int index) const {
  for (NavMenuItem* item : items_)
    if (item->property("destination").toInt() == index) return item;
  // nullptr when no row has that index, as for a divider's -1.
  return nullptr;
}

HomeNavigationBar::HomeNavigationBar(const QList<NavDestination>& tabs, int selected,
                                     std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("HomeNavigationBar"));
  setFixedHeight(80);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 0);
  layout->setSpacing(8);
  for (int i = 0; i < tabs.size(); ++i) {
    auto* item = new NavBarItem(tabs[i], scheme);
    item->setSelected(i == selected);
    // A tab's index is its position in tabs.
    connect(item, &QAbstractButton::clicked, this, [this, i] { emit tabSelected(i); });
    layout->addWidget(item);
    items_ << item;
  }
}

void HomeNavigationBar::setSelected(int index) {
  // An index out of range leaves every item unselected.
  for (int i = 0; i < items_.size(); ++i) items_[i]->setSelected(i == index);
}

}  // namespace qb
