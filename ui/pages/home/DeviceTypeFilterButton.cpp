/*
 * A tool button that pops up a menu with one entry per device type. Each entry toggles its type in
 * hidden_. A toggle redraws the entries' icons and then hands the whole hidden list to the store
 * callback. setHiddenTypes replaces the list from outside without calling store. Every entry keeps
 * its type as an int in the action's data, which refreshItems reads back to decide the tick.
 */
#include "ui/pages/home/DeviceTypeFilterButton.h"

#include <QAction>

#include "texts/TextCatalog.h"
#include "ui/color/ColorScheme.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/StayOpenMenu.h"

namespace qb {

DeviceTypeFilterButton::DeviceTypeFilterButton(const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                                               std::function<void(QList<DeviceType>)> store, QWidget* parent)
    : QToolButton(parent), texts_(texts), scheme_(std::move(scheme)), store_(std::move(store)) {
  setObjectName(QStringLiteral("DeviceTypeFilterButton"));
  setToolTip(texts.actions.filter);
  setAccessibleName(texts.actions.filter);
  setCursor(Qt::PointingHandCursor);
  setIconSize({24, 24});
  menu_ = new StayOpenMenu(this);
  menu_->setObjectName(QStringLiteral("DeviceTypeMenu"));
  // Every type a listed device can have; this device is never in the list.
  for (DeviceType type : {DeviceType::android, DeviceType::ios, DeviceType::mac, DeviceType::windows, DeviceType::linux,
                          DeviceType::unknown}) {
    QAction* action = menu_->addAction(texts.deviceEdit.deviceTypes.value(int(type)));
    action->setData(int(type));
    // Each click flips the type's membership. Example: with hidden [ios], clicking iOS leaves []
    // and store receives [].
    connect(action, &QAction::triggered, this, [this, type] {
      if (hidden_.contains(type))
        hidden_.removeAll(type);
      else
        hidden_ << type;
      refreshItems();
      if (store_) store_(hidden_);
    });
  }
  // The menu opens below the button, at its bottom-left corner mapped to screen coordinates.
  connect(this, &QToolButton::clicked, this, [this] { menu_->popup(mapToGlobal(QPoint(0, height()))); });
  // Called last so the icon, the menu style and the entries' ticks exist before the button is
  // first shown.
  restyle();
}

void DeviceTypeFilterButton::restyle() {
  const ColorScheme& s = scheme_();
  setIcon(glyphIcon(Glyph::filter, s.onSurfaceVariant));
  menu_->setStyleSheet(popupMenuStyle(s));
  refreshItems();
}

void DeviceTypeFilterButton::setHiddenTypes(QList<DeviceType> hidden) {
  hidden_ = std::move(hidden);
  refreshItems();
}

void DeviceTypeFilterButton::refreshItems() {
  const ColorScheme& s = scheme_();
  for (QAction* action : menu_->actions()) {
    const bool shown = !hidden_.contains(DeviceType(action->data().toInt()));
    action->setIcon(glyphIcon(shown ? Glyph::checkBox : Glyph::checkBoxBlank, shown ? s.primary : s.onSurfaceVariant));
    // The tick is drawn as an icon rather than as a check state. typeShown carries the same value
    // as a property on the action.
    action->setCheckable(false);
    action->setProperty("typeShown", shown);
  }
}

}  // namespace qb
