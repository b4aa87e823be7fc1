#pragma once

// The home page's navigation controls: the menu (in the drawer or as the side menu), the
// bottom navigation bar and their destinations.

#include <QColor>
#include <QFrame>
#include <QList>

#include <functional>

#include "ui/color/ColorScheme.h"
#include "ui/widgets/HoverButton.h"
#include "ui/widgets/Icons.h"

namespace qb {

// One destination: icon, selected icon, label; `error` paints label and icon in the error colour.
struct NavDestination {
  Glyph icon;
  Glyph selectedIcon;
  QString label;
  bool error = false;
  bool mirrored = false;  // the icon mirrors in right-to-left layouts
};

// A row of the menu: a pill with icon and label, 56 high.
class NavMenuItem : public HoverButton {
  Q_OBJECT
 public:
  NavMenuItem(NavDestination destination, std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {200, 56}; }
  const NavDestination& destination() const { return destination_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  NavDestination destination_;
  std::function<const ColorScheme&()> scheme_;
  bool selected_ = false;
};

// An item of the bottom navigation bar: the icon in its indicator over the label.
class NavBarItem : public HoverButton {
  Q_OBJECT
 public:
  NavBarItem(NavDestination destination, std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {96, 80}; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  NavDestination destination_;
  std::function<const ColorScheme&()> scheme_;
  bool selected_ = false;
};

// The menu: the destinations in order, dividers between the groups, an optional header.
class HomeMenu : public QFrame {
  Q_OBJECT
 public:
  // Menu entries: a destination index or a divider (index -1).
  struct Entry {
    int index = -1;
    NavDestination destination{};
  };
  HomeMenu(std::optional<QString> header, const QList<Entry>& entries, int selected,
           std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  // The items by destination index, in order.
  QList<NavMenuItem*> items() const { return items_; }
  NavMenuItem* item(int index) const;

 signals:
  void destinationSelected(int index);

 private:
  QList<NavMenuItem*> items_;
};

// The bottom navigation bar of the three tabs.
class HomeNavigationBar : public QFrame {
  Q_OBJECT
 public:
  HomeNavigationBar(const QList<NavDestination>& tabs, int selected, std::function<const ColorScheme&()> scheme,
                    QWidget* parent = nullptr);
  QList<NavBarItem*> items() const { return items_; }
  void setSelected(int index);

 signals:
  void tabSelected(int index);

 private:
  QList<NavBarItem*> items_;
};

// The style of the pop-up menus of the home page.
QString popupMenuStyle(const ColorScheme& scheme);

}  // namespace qb
