/*
 * A child covering the page that paints a scrim and slides the panel holding the menu in from the
 * start side. One 250 ms animation from 0 to 1 drives layoutPanel(), which derives both the
 * panel's offset and the scrim's strength from its value; a resize lays out again. Escape and
 * presses outside the panel emit closeRequested, leaving the closing to the receiver.
 */
#include "ui/pages/home/HomeDrawer.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include "ui/color/ColorScheme.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/widgets/EscapeKey.h"

namespace qb {

HomeDrawer::HomeDrawer(QWidget* page, HomeMenu* menu, int panelWidth, std::function<const ColorScheme&()> scheme)
    : QWidget(page), menu_(menu), panelWidth_(panelWidth), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("HomeDrawer"));
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("HomeDrawerPanel"));
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(0, 0, 0, 0);
  // The menu moves into the panel and goes with the drawer.
  menu->setParent(panel_);
  layout->addWidget(menu);
  setGeometry(page->rect());
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(250);
  animation_->setEasingCurve(QEasingCurve::OutCubic);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { layoutPanel(); });
  animation_->start();
  layoutPanel();
}

bool HomeDrawer::event(QEvent* event) {
  // Escape closes the drawer before the window's shortcut sees it.
  if (takeEscape(event, [this] { emit closeRequested(); })) return true;
  return QWidget::event(event);
}

void HomeDrawer::layoutPanel() {
  // Leaves at least 56 of scrim: a 300 wide window with a 360 panel gets 244, one under 56 wide
  // gets 0.
  const int w = std::min(panelWidth_, std::max(0, width() - 56));
  const double t = animation_->currentValue().toDouble();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int shown = int(w * t);
  // At t 0.5 with w 244, 122 show: x is -122, or width - 122 right to left.
  const int x = rtl ? width() - shown : shown - w;
  panel_->setGeometry(x, 0, w, height());
  opacity_ = t;
  update();
}

void HomeDrawer::resizeEvent(QResizeEvent*) { layoutPanel(); }

void HomeDrawer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor scrim = scheme_().scrim;
  scrim.setAlphaF(0.32 * opacity_);
  p.fillRect(rect(), scrim);
}

void HomeDrawer::mousePressEvent(QMouseEvent* event) {
  // Presses on the panel itself land inside its geometry and do not close.
  if (!panel_->geometry().contains(event->position().toPoint())) emit closeRequested();
}

}  // namespace qb
