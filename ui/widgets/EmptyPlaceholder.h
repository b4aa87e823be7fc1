#pragma once

// What a tab shows instead of an empty list: a large icon over a centred text, both subdued.

#include <QWidget>

#include "ui/color/ColorScheme.h"
#include "ui/widgets/Icons.h"

class QLabel;

namespace qb {

class EmptyPlaceholder : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kIconSize = 128;
  // `name` names the widget; its text label is named `name` + "Text".
  EmptyPlaceholder(Glyph glyph, const QString& text, const QString& name, QWidget* parent = nullptr);
  QLabel* textLabel() const { return text_; }
  void restyle(const ColorScheme& scheme);

 private:
  Glyph glyph_;
  QLabel* icon_;
  QLabel* text_;
};

}  // namespace qb
