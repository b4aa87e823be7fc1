#pragma once

// The pieces of the home page's frame that depend only on the texts and the colours.

#include <QList>
#include <QString>

#include "ui/pages/home/HomeNavigation.h"

class QWidget;

namespace qb {

class TextCatalog;
struct ColorScheme;

// The three tabs, as the bottom bar and the menus show them.
QList<NavDestination> tabDestinations(const TextCatalog& t);
// The tabs, a divider, Settings and About: the entries of both menus.
QList<HomeMenu::Entry> menuEntries(const TextCatalog& t);
// The overlay of `page` while files are dragged over the window, hidden at first.
QWidget* buildDropOverlay(QWidget* page, const ColorScheme& scheme, const TextCatalog& texts);
QString homeStyleSheet(const ColorScheme& s);

}  // namespace qb
