/*
 * IconButton draws its glyph in the palette's button text colour and redraws it when the palette,
 * style or layout direction changes. PageScaffold stacks a 56-high app bar over a body slot in one
 * vertical layout. Index 0 is the bar; index 1 holds either a stretch or the body, and setBody
 * depends on that slot staying at index 1. The back button runs the onBack callback if one is set;
 * otherwise it closes the page's route.
 */
#include "ui/widgets/PageScaffold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/nav/Navigator.h"
#include "ui/theme/AppTheme.h"

namespace qb {

IconButton::IconButton(Glyph glyph, const QString& label, QWidget* parent) : QToolButton(parent), glyph_(glyph) {
  setProperty("buttonRole", QStringLiteral("icon"));
  setFixedSize(40, 40);
  setIconSize(QSize(24, 24));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setLabel(label);
  updateIcon();
}

void IconButton::setGlyph(Glyph glyph) {
  glyph_ = glyph;
  updateIcon();
}

void IconButton::setLabel(const QString& label) {
  setToolTip(label);
  setAccessibleName(label);
}

void IconButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  // Theme switches arrive as palette or style changes, so the glyph is recoloured here.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
      event->type() == QEvent::LayoutDirectionChange)
    updateIcon();
}

void IconButton::updateIcon() {
  const QColor color = palette().color(QPalette::ButtonText);
  // The back arrow points to the start edge: right, right to left.
  if (glyph_ == Glyph::arrowBack && isRightToLeft()) {
    QIcon mirrored;
    for (qreal ratio : {1.0, 2.0})
      mirrored.addPixmap(QPixmap::fromImage(glyphPixmap(glyph_, color, 24, ratio).toImage().mirrored(true, false)));
    setIcon(mirrored);
    return;
  }
  setIcon(glyphIcon(glyph_, color, 24));
}

PageScaffold::PageScaffold(const QString& title, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);

  appBar_ = new QFrame(this);
  appBar_->setObjectName(QStringLiteral("AppBar"));
  appBar_->setAttribute(Qt::WA_StyledBackground);
  appBar_->setFixedHeight(kAppBarHeight);
  auto* bar = new QHBoxLayout(appBar_);
  bar->setContentsMargins(8, 0, 8, 0);
  bar->setSpacing(4);
  back_ = new IconButton(Glyph::arrowBack, QCoreApplication::translate("AppBar", "Back"), appBar_);
  back_->setObjectName(QStringLiteral("BackButton"));
  bar->addWidget(back_);
  title_ = new QLabel(title, appBar_);
  title_->setObjectName(QStringLiteral("AppBarTitle"));
  title_->setTextFormat(Qt::PlainText);
  bar->addSpacing(4);
  bar->addWidget(title_, 1);
  actions_ = new QHBoxLayout;
  actions_->setSpacing(4);
  bar->addLayout(actions_);
  layout_->addWidget(appBar_);
  // This stretch holds index 1 in place of a body until setBody replaces it.
  layout_->addStretch(1);

  // onBack_ is read at click time, so setOnBack works whenever it is called.
  connect(back_, &QToolButton::clicked, this, [this] {
    if (onBack_) onBack_();
    else closeRouteOf(this);
  });
}

void PageScaffold::setTitle(const QString& title) { title_->setText(title); }
QString PageScaffold::title() const { return title_->text(); }

void PageScaffold::setBody(QWidget* body) {
  // Deleting the old body also removes it from the layout. Without a body, the placeholder stretch
  // at index 1 is taken out instead, so index 1 is refilled below either way. A null body puts the
  // stretch back.
  if (body_) delete body_;
  else delete layout_->takeAt(1);  // the stretch that stands in for a body
  body_ = body;
  if (body_) layout_->addWidget(body_, 1);
  else layout_->addStretch(1);
}

// The title's stretch of 1 pushes this layout, and every action in it, to the bar's right end.
void PageScaffold::addAction(QWidget* action) { actions_->addWidget(action); }

void PageScaffold::setBackLabel(const QString& label) { back_->setLabel(label); }

}  // namespace qb
