#pragma once

// The pieces of the settings page: a titled card of entries and a plain entry (icon, title and
// an optional subtitle and trailing colour circle) whose press runs its action.

#include <QColor>
#include <QFrame>

#include <functional>
#include <optional>

#include "ui/color/ColorScheme.h"
#include "ui/pages/settings/SettingsIcons.h"
#include "ui/widgets/HoverButton.h"

class QLabel;
class QVBoxLayout;

namespace qb {

// The room on either side of an entry's content, switch tiles included.
inline constexpr int kEntrySidePadding = 16;

// The colour scheme of the navigator that shows `widget` (the light default before it is shown).
std::function<const ColorScheme&()> schemeFor(const QWidget* widget);

// An elevated card with rounded corners: the title, then the entries in a column.
class SettingsSection : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kRadius = 15;
  SettingsSection(const QString& title, std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  void addEntry(QWidget* entry);
  QLabel* titleLabel() const { return title_; }
  QString title() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const ColorScheme&()> scheme_;
  QLabel* title_;
  QVBoxLayout* column_;
};

// A list tile: leading icon, title, a subtitle cut to two lines, and a circle of a colour at the end.
class SettingsEntry : public HoverButton {
  Q_OBJECT
 public:
  static constexpr int kSwatchSize = 48;
  SettingsEntry(SettingsGlyph glyph, const QString& title, std::optional<QString> subtitle,
                std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  QString subtitle() const { return subtitle_.value_or(QString()); }
  void setSubtitle(const QString& subtitle);
  bool hasSubtitle() const { return subtitle_.has_value(); }
  void setTrailingColor(std::optional<QColor> color);
  std::optional<QColor> trailingColor() const { return trailing_; }
  // The subtitle as drawn in the current width: at most two lines, the last one cut with an ellipsis.
  QStringList subtitleLines() const;

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int textWidth(int width) const;
  QStringList linesFor(int width) const;
  SettingsGlyph glyph_;
  std::optional<QString> subtitle_;
  std::optional<QColor> trailing_;
  std::function<const ColorScheme&()> scheme_;
};

}  // namespace qb
