#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace qb {

class TextCatalog;
enum class Glyph;
struct ColorScheme;

// The app bar of the home page's narrow layout: the menu button, the tab's title, the floating
// button's action while it is docked here, and Settings (the server error while the server is
// down).
class HomeAppBar : public QFrame {
  Q_OBJECT
 public:
  HomeAppBar(const TextCatalog& texts, const QFont& titleFont, QWidget* parent = nullptr);

  QToolButton* menuButton() const { return menu_; }
  QToolButton* fabButton() const { return fab_; }
  QToolButton* actionButton() const { return action_; }

  void setTitle(const QString& title);
  // The floating button's icon and name.
  void setFab(Glyph glyph, const QString& tip, const QColor& color);
  // The menu and action icons in the scheme's colours, the action as the server error while
  // `serverDown`.
  void restyle(const ColorScheme& scheme, const TextCatalog& texts, bool serverDown);

 signals:
  void menuRequested();
  void fabPressed();
  void actionPressed();

 private:
  QToolButton* menu_;
  QLabel* title_;
  QToolButton* fab_;
  QToolButton* action_;
};

}  // namespace qb
