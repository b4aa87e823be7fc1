/*
 * Builds a centred column with an icon label above a word-wrapped text label. The constructor only
 * lays them out: the icon has no pixmap and neither label has its colour until restyle is called
 * with a scheme.
 */
#include "ui/widgets/EmptyPlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/theme/AppTheme.h"

namespace qb {

EmptyPlaceholder::EmptyPlaceholder(Glyph glyph, const QString& text, const QString& name, QWidget* parent)
    : QWidget(parent), glyph_(glyph) {
  setObjectName(name);
  auto* column = new QVBoxLayout(this);
  // Equal stretches above and below keep the icon and text centred vertically, however tall the
  // tab is.
  column->addStretch(1);
  icon_ = new QLabel;
  icon_->setAlignment(Qt::AlignCenter);
  text_ = new QLabel(text);
  text_->setObjectName(name + QStringLiteral("Text"));
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  column->addWidget(icon_);
  column->addSpacing(8);
  column->addWidget(text_);
  column->addStretch(1);
}

void EmptyPlaceholder::restyle(const ColorScheme& scheme) {
  icon_->setPixmap(glyphPixmap(glyph_, scheme.onSurfaceVariant, kIconSize, devicePixelRatioF()));
  // Both parts use the scheme's onSurfaceVariant, so they look subdued against the surface.
  text_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(scheme.onSurfaceVariant)));
}

}  // namespace qb
