/*
 * Builds the home page's frame pieces from the text catalog and the colour scheme alone: the tab
 * list, the menu entries, the drop overlay and the page's style sheet, whose rules match the
 * object names that the navigation widgets and the overlay set.
 */
#include "ui/pages/home/HomeChrome.h"

#include <QLabel>
#include <QVBoxLayout>

#include "texts/TextCatalog.h"
#include "ui/pages/home/HomeDestinations.h"
#include "ui/theme/AppTheme.h"

namespace qb {

QList<NavDestination> tabDestinations(const TextCatalog& t) {
  // The order is the index each tab is known by, matching the first three HomeDestination values.
  return {{Glyph::clipboard, Glyph::clipboardFilled, t.general.clipboard},
          {Glyph::history, Glyph::historyFilled, t.general.history},
          {Glyph::devices, Glyph::devicesFilled, t.general.devices}};
}

QList<HomeMenu::Entry> menuEntries(const TextCatalog& t) {
  const QList<NavDestination> tabs = tabDestinations(t);
  QList<HomeMenu::Entry> entries;
  for (int i = 0; i < tabs.size(); ++i) entries << HomeMenu::Entry{i, tabs[i]};
  // A default Entry has index -1, which the menu draws as a divider.
  entries << HomeMenu::Entry{};
  entries << HomeMenu::Entry{int(HomeDestination::settings), {Glyph::settings, Glyph::settings, t.general.settings}};
  // The last two fields set error off and mirrored on, so About's icon flips in right-to-left
  // layouts.
  entries << HomeMenu::Entry{int(HomeDestination::about), {Glyph::info, Glyph::info, t.aboutPage.about, false, true}};
  return entries;
}

QWidget* buildDropOverlay(QWidget* page, const ColorScheme& scheme, const TextCatalog& texts) {
  auto* overlay = new QWidget(page);
  overlay->setObjectName(QStringLiteral("HomeDropOverlay"));
  // Without it a plain QWidget would not paint the style sheet's background.
  overlay->setAttribute(Qt::WA_StyledBackground);
  // Mouse events pass to the widgets beneath the overlay.
  overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(overlay);
  layout->addStretch();
  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("HomeDropIcon"));
  icon->setAlignment(Qt::AlignCenter);
  // 128 pixels at the page's pixel ratio, so the glyph stays sharp.
  icon->setPixmap(glyphPixmap(Glyph::fileDrop, scheme.onSurface, 128, page->devicePixelRatioF()));
  layout->addWidget(icon);
  layout->addSpacing(30);
  auto* text = new QLabel(texts.clipboardTab.filesNotSupported);
  text->setObjectName(QStringLiteral("HomeDropText"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(textStyle(page->font(), TextRole::titleLarge));
  layout->addWidget(text);
  layout->addStretch();
  overlay->hide();
  return overlay;
}

QString homeStyleSheet(const ColorScheme& s) {
  const auto c = [](const QColor& color) { return cssColor(color); };
  // The hover colour %8 is the fab's background with 0.08 of onSurfaceVariant blended over it; %1
  // serves both the side menu and the drawer panel.
  return QStringLiteral(
             "QFrame#HomeSideMenu { background: %1; }\n"
             "QFrame#HomeDrawerPanel { background: %1; border-top-right-radius: 16px; "
             "border-bottom-right-radius: 16px; }\n"
             "QFrame#HomeMenuDivider { background: %2; }\n"
             "QLabel#HomeMenuHeader { color: %3; }\n"
             "QFrame#HomeNavigationBar { background: %4; }\n"
             "QWidget#HomeDropOverlay { background: %5; }\n"
             "QFrame#AppBar QLabel#AppBarTitle { color: %6; }\n"
             // A 56 circle: no padding of the general button rule may grow it.
             "QToolButton[buttonRole=\"fab\"] { background: %7; border-radius: 28px; padding: 0px; "
             "min-width: 56px; max-width: 56px; min-height: 56px; max-height: 56px; }\n"
             "QToolButton[buttonRole=\"fab\"]:hover { background: %8; }\n")
      .arg(c(s.surfaceContainerLow), c(s.outlineVariant), c(s.onSurfaceVariant), c(s.surfaceContainer), c(s.surface),
           c(s.onSurface), c(s.surfaceContainerHigh), c(blendOver(s.surfaceContainerHigh, s.onSurfaceVariant, 0.08)));
}

}  // namespace qb
