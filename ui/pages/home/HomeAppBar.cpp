/*
 * Builds the narrow layout's bar as one row of the menu button, the title, the docked floating
 * button and the action button, forwarding each click as the bar's own signal. The constructor
 * sets no icons: the menu and action buttons get theirs from restyle() and the floating button
 * from setFab(), and until then they show none.
 */
#include "ui/pages/home/HomeAppBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "texts/TextCatalog.h"
#include "ui/color/ColorScheme.h"
#include "ui/widgets/Icons.h"

namespace qb {

namespace {

QToolButton* barButton(const QString& name) {
  auto* button = new QToolButton;
  // The object names let style sheet rules select each button.
  button->setObjectName(name);
  button->setIconSize({24, 24});
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

HomeAppBar::HomeAppBar(const TextCatalog& texts, const QFont& titleFont, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("AppBar"));
  setFixedHeight(64);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 8, 4, 8);
  menu_ = barButton(QStringLiteral("HomeMenuButton"));
  menu_->setToolTip(texts.general.menu);
  menu_->setAccessibleName(texts.general.menu);
  connect(menu_, &QToolButton::clicked, this, &HomeAppBar::menuRequested);
  row->addWidget(menu_);
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("AppBarTitle"));
  title_->setFont(titleFont);
  row->addSpacing(8);
  // Stretch 1 lets the title take the spare width and pushes the last two buttons to the end.
  row->addWidget(title_, 1);
  fab_ = barButton(QStringLiteral("HomeAppBarFab"));
  // Hidden here; nothing in the bar shows it again.
  fab_->hide();
  connect(fab_, &QToolButton::clicked, this, &HomeAppBar::fabPressed);
  row->addWidget(fab_);
  action_ = barButton(QStringLiteral("HomeAppBarAction"));
  connect(action_, &QToolButton::clicked, this, &HomeAppBar::actionPressed);
  row->addWidget(action_);
}

void HomeAppBar::setTitle(const QString& title) { title_->setText(title); }

void HomeAppBar::setFab(Glyph glyph, const QString& tip, const QColor& color) {
  fab_->setIcon(glyphIcon(glyph, color));
  fab_->setToolTip(tip);
  fab_->setAccessibleName(tip);
}

void HomeAppBar::restyle(const ColorScheme& s, const TextCatalog& t, bool serverDown) {
  menu_->setIcon(glyphIcon(Glyph::menu, s.onSurface));
  // Either way a click still emits actionPressed: only the icon and name change.
  if (serverDown) {
    action_->setIcon(glyphIcon(Glyph::warning, s.error));
    action_->setToolTip(t.general.error);
    action_->setAccessibleName(t.general.error);
  } else {
    action_->setIcon(glyphIcon(Glyph::settings, s.onSurfaceVariant));
    action_->setToolTip(t.general.settings);
    action_->setAccessibleName(t.general.settings);
  }
}

}  // namespace qb
