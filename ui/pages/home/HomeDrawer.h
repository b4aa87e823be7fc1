#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QVariantAnimation;

namespace qb {

class HomeMenu;
struct ColorScheme;

// The drawer of a narrow window: a scrim over the page and the menu sliding in from the start
// side, at most `panelWidth` wide. Escape and a click on the scrim ask to close it.
class HomeDrawer : public QWidget {
  Q_OBJECT
 public:
  HomeDrawer(QWidget* page, HomeMenu* menu, int panelWidth, std::function<const ColorScheme&()> scheme);
  HomeMenu* menu() const { return menu_; }

 signals:
  void closeRequested();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void layoutPanel();

  HomeMenu* menu_;
  int panelWidth_;
  std::function<const ColorScheme&()> scheme_;
  QFrame* panel_;
  QVariantAnimation* animation_;
  double opacity_ = 0;
};

}  // namespace qb
