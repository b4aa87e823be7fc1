/*
 * Builds the selection bar as a dark, translucent frame: a top row with the close button, the
 * count and a "Select all" link, and a centered row with Share and Delete. Each control only
 * forwards its activation as one of the bar's four signals, and an event that takeEscape accepts
 * emits closeRequested; the page decides what each request does.
 */
#include "ui/pages/home/HistorySelectionBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "texts/TextCatalog.h"
#include "ui/pages/home/HomePage.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/EscapeKey.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/PageScaffold.h"

namespace qb {

HistorySelectionBar::HistorySelectionBar(HomePage& home, QWidget* parent) : QFrame(parent) {
  const TextCatalog& t = home.texts();
  setObjectName(QStringLiteral("HistorySelectionBar"));
  setAttribute(Qt::WA_StyledBackground);
  // The rules are scoped by object name, so they style only this bar's children; %1 inserts the
  // labelLarge font's CSS into the button rule.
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
  // The icon is drawn again in white so it shows on the dark background.
  close_->setIcon(glyphIcon(Glyph::close, Qt::white));
  count_ = new QLabel;
  count_->setObjectName(QStringLiteral("HistorySelectionCount"));
  QFont countFont = count_->font();
  // The 20px size is set on both the font and the widget's style sheet.
  countFont.setPixelSize(20);
  count_->setFont(countFont);
  count_->setStyleSheet(QStringLiteral("font-size: 20px;"));
  // The label is HTML-escaped, so characters such as < or & in the translation show literally
  // inside the anchor.
  selectAll_ = new QLabel(QStringLiteral("<a href=\"all\" style=\"color: white; text-decoration: underline;\">%1</a>")
                              .arg(t.actions.selectAll.toHtmlEscaped()));
  selectAll_->setObjectName(QStringLiteral("HistorySelectAll"));
  selectAll_->setCursor(Qt::PointingHandCursor);
  // The link can be activated by keyboard as well as by mouse.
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
  // linkActivated carries the href, which the argument-less signal drops.
  connect(selectAll_, &QLabel::linkActivated, this, &HistorySelectionBar::selectAllRequested);
  connect(share_, &QPushButton::clicked, this, &HistorySelectionBar::shareRequested);
  connect(delete_, &QPushButton::clicked, this, &HistorySelectionBar::deleteRequested);
}

bool HistorySelectionBar::event(QEvent* event) {
  // takeEscape returns true when it has handled the event; any other event gets the frame's normal
  // handling.
  if (takeEscape(event, [this] { emit closeRequested(); })) return true;
  return QFrame::event(event);
}

}  // namespace qb
