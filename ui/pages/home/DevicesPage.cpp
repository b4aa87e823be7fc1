/*
 * Shows the stored favourite devices as a reorderable list of DeviceTiles, or an empty placeholder
 * when there are none. The page rebuilds from the favourites store on each change and restyles on
 * the root's restyled signal. Each tile paints its own icon and its hover, press and drag-lift
 * backgrounds, and reports clicks and delete requests. The page turns these into coroutines that
 * edit, delete or reorder favourites by dispatching actions to the store, showing any thrown error
 * through the Navigator. The window width decides the list's padding and whether tiles are
 * rounded.
 */
#include "ui/pages/home/DevicesPage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <stdexcept>

#include "network/state/FavoriteDevices.h"
#include "texts/TextCatalog.h"
#include "ui/AppRoot.h"
#include "ui/dialogs/EditDeviceDialog.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/HomePage.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/EmptyPlaceholder.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/PageScaffold.h"

namespace qb {

namespace {

constexpr int kIconSize = 40;

// The edited alias, when set, wins over the announced alias.
QString shownName(const FavoriteDevice& device) { return device.editedAlias.value_or(device.alias); }

// Ids in list order, used only to compare two orderings.
QStringList idsOf(const FavoriteList& list) {
  QStringList ids;
  for (const FavoriteDevice& favorite : list) ids << favorite.id;
  return ids;
}

}  // namespace

DeviceTile::DeviceTile(HomePage& home, const FavoriteDevice& device, QWidget* parent)
    : QWidget(parent), home_(home), device_(device) {
  setObjectName(QStringLiteral("DeviceTile"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(shownName(device));
  setFixedHeight(kHeight);
  // The content ends before the room of the list's drag handle. The margins are spacers, since
  // a layout mirrors its items in a right-to-left window but not its margins.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  // The icon is painted; a box layout puts no spacing next to a spacer, so it is part of it.
  row->addSpacing(16 + kIconSize + 16);
  auto* title = new ElidedLabel;
  title->setObjectName(QStringLiteral("DeviceTileTitle"));
  title->setFont(textStyle(title->font(), TextRole::bodyLarge));
  title->setFullText(shownName(device));
  title_ = title;
  delete_ = new IconButton(Glyph::trash, home.texts().actions.delete_);
  row->addWidget(title_, 1);
  row->addWidget(delete_);
  row->addSpacing(ReorderableListBase::kHandleSpace);
  // The delete button only forwards its click; the page decides what happens.
  connect(delete_, &QToolButton::clicked, this, &DeviceTile::deleteRequested);
}

void DeviceTile::setRounded(bool rounded) {
  rounded_ = rounded;
  // The focus radius follows the rounding, so the focus frame matches the painted shape.
  setProperty("focusRadius", rounded ? kRadius : 0);
  update();
}

void DeviceTile::setLift(double lift) {
  lift_ = lift;
  update();
}

void DeviceTile::paintEvent(QPaintEvent*) {
  const ColorScheme& scheme = home_.scheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  const double radius = rounded_ ? kRadius : 0;
  shape.addRoundedRect(QRectF(rect()), radius, radius);
  // Raised while dragged: an opaque surface, so the shadow takes the tile's shape.
  if (lift_ > 0) p.fillPath(shape, withAlpha(scheme.surfaceContainerHigh, std::min(1.0, lift_ * 4)));
  // A press darkens more (0.12) than a hover (0.08). When both hold, only the press value is used.
  if (pressed_ || hovered_) p.fillPath(shape, withAlpha(scheme.onSurface, pressed_ ? 0.12 : 0.08));
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // In a right-to-left window the icon moves to the right edge. Example: width 400 gives x = 400 -
  // 16 - 40 = 344. It is centred vertically.
  const QRect icon(rtl ? width() - 16 - kIconSize : 16, (height() - kIconSize) / 2, kIconSize, kIconSize);
  p.drawPixmap(icon, glyphPixmap(deviceTypeGlyph(device_.deviceType), scheme.onSurfaceVariant, kIconSize,
                                 devicePixelRatioF()));
}

void DeviceTile::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    update();
  }
  QWidget::mousePressEvent(event);
}

void DeviceTile::mouseReleaseEvent(QMouseEvent* event) {
  // Counts as a click only when a left press began on this tile and the left release lands inside
  // it. Dragging off the tile before releasing cancels the click.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Cleared on every release, whatever the button, so the pressed shade never stays.
  pressed_ = false;
  update();
  if (click) emit clicked();
}

void DeviceTile::keyPressEvent(QKeyEvent* event) {
  // The keypad modifier is allowed so that keypad Enter also activates the tile.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      // Handled keys return without calling the base class, so they do not propagate further.
      case Qt::Key_Space: emit clicked(); return;
      case Qt::Key_Delete: emit deleteRequested(); return;
      default: break;
    }
  }
  QWidget::keyPressEvent(event);
}

void DeviceTile::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void DeviceTile::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

void DeviceTile::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

DevicesPage::DevicesPage(HomePage& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName(QStringLiteral("DevicesTab"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  stack_ = new QStackedWidget;
  column->addWidget(stack_);

  AppContainer& c = home.container();
  // Arguments in order: the current favourites, the tile builder, the id of each item, the move
  // handler, and a hook run when a row is lifted for dragging.
  list_ = new FavoriteDeviceList(
      c.read(favoriteDevicesProvider).state(), [this](const FavoriteDevice& device) { return buildTile(device); },
      [](const FavoriteDevice& device) { return device.id; }, [this](int from, int to) { moveFavorite(from, to); },
      [](QWidget* row, int index, QVariantAnimation* lift) {
        ReorderableListBase::raisedSurface(row, index, lift);
        // Only DeviceTiles follow the lift animation. The connection uses the tile as its context,
        // so it ends when the tile is destroyed.
        if (auto* tile = qobject_cast<DeviceTile*>(row))
          QObject::connect(lift, &QVariantAnimation::valueChanged, tile,
                           [tile](const QVariant& value) { tile->setLift(value.toDouble()); });
      });
  list_->setMaxContentWidth(kMaxWidth);
  list_->setBottomSpace(kBottomSpace);
  stack_->addWidget(list_);

  placeholder_ = new EmptyPlaceholder(Glyph::devices, home.texts().deviceList.runAppOnAnotherDevice,
                                      QStringLiteral("DevicesPlaceholder"));
  stack_->addWidget(placeholder_);

  c.read(favoriteDevicesProvider).listen(this, [this](const FavoriteList&) { rebuild(); });
  connect(&home.root(), &AppRoot::restyled, this, [this] { restyle(); });
  restyle();
  rebuild();
}

DeviceTile* DevicesPage::buildTile(const FavoriteDevice& device) {
  auto* tile = new DeviceTile(home_, device);
  // A new tile takes the current width mode straight away, rather than waiting for the next
  // resize.
  tile->setRounded(wide_);
  // The lambdas capture a copy of the favourite as it was when the tile was built.
  connect(tile, &DeviceTile::clicked, this, [this, device] { editFavorite(device); });
  connect(tile, &DeviceTile::deleteRequested, this, [this, device] { deleteFavorite(device); });
  return tile;
}

QList<DeviceTile*> DevicesPage::tiles() const {
  QList<DeviceTile*> out;
  // Assumes every row was made by buildTile.
  for (QWidget* row : list_->rows()) out << static_cast<DeviceTile*>(row);
  return out;
}

void DevicesPage::rebuild() {
  const FavoriteList& favorites = home_.container().read(favoriteDevicesProvider).state();
  list_->setItems(favorites);
  // The placeholder shows exactly when the store holds no favourites.
  stack_->setCurrentWidget(favorites.isEmpty() ? placeholder_ : static_cast<QWidget*>(list_));
  home_.orderTabs();
}

void DevicesPage::restyle() {
  const ColorScheme& scheme = home_.scheme();
  placeholder_->restyle(scheme);
  list_->setHandleColor(scheme.onSurfaceVariant);
  for (DeviceTile* tile : tiles()) tile->update();
}

void DevicesPage::setBottomClearance(int space) { list_->setBottomSpace(space); }

void DevicesPage::applyWidth() {
  // Padding 15 at the sides in a window wider than 540, and at the top and bottom too from 700.
  const int width = window()->width();
  // Example: a 600-wide window gets side padding 15 and vertical padding 0; an 800-wide window
  // gets 15 on all four sides.
  wide_ = width > kMaxWidth;
  const int side = wide_ ? 15 : 0;
  const int vertical = wide_ && width >= 700 ? 15 : 0;
  list_->setPadding(QMargins(side, vertical, side, vertical));
  // Only tiles whose rounding differs are touched, which avoids repainting the others.
  for (DeviceTile* tile : tiles())
    if (tile->isRounded() != wide_) tile->setRounded(wide_);
}

void DevicesPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidth();
}

void DevicesPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Applied on show as well as on resize, so the page also gets its padding when shown in a window
  // that is already sized.
  applyWidth();
}

QCoro::Task<void> DevicesPage::moveFavorite(int from, int to) {
  FavoriteDevicesNotifier& favorites = home_.container().read(favoriteDevicesProvider);
  // Guarded pointers, because the page or the navigator may be gone once the await resumes.
  QPointer<DevicesPage> self = this;
  QPointer<Navigator> navigator = Navigator::of(this);
  // The move is made on the stored list only while it is the list that was dragged; otherwise
  // the stored one is shown again.
  QStringList dragged = idsOf(list_->items());
  // Undoing the drag on the shown ids recovers the order the drag started from. Example: the shown
  // order [B, C, A] after moving 0 to 2 becomes [A, B, C] with move(2, 0), and that must equal the
  // store's order.
  dragged.move(to, from);
  if (idsOf(favorites.state()) != dragged) {
    // The store changed during the drag, so the drop is discarded and the stored order is shown
    // again.
    list_->setItems(favorites.state());
    co_return;
  }
  auto moving = favorites.dispatch(MoveFavoriteAction{from, to});
  try {
    co_await std::move(moving);
  } catch (const std::exception& error) {
    if (navigator) navigator->showMessage(QString::fromUtf8(error.what()));
  }
  // The list is reset to the stored order whether the move succeeded or threw.
  if (self) self->list_->setItems(favorites.state());
}

QCoro::Task<void> DevicesPage::deleteFavorite(FavoriteDevice device) {
  QPointer<Navigator> navigator = Navigator::of(this);
  // Without a navigator there is nowhere to ask, so nothing is deleted.
  if (!navigator) co_return;
  QPointer<DevicesPage> self = this;
  FavoriteDevicesNotifier& favorites = home_.container().read(favoriteDevicesProvider);
  const TextCatalog& t = home_.texts();
  auto asking = showConfirmDialog(*navigator, t, t.dialogs.deleteQuestion(shownName(device)),
                                  t.dialogs.actionCannotBeUndone, ConfirmKind::destructive);
  const std::optional<bool> confirmed = co_await std::move(asking);
  // A dismissed dialog (no value) or an explicit No stops here, as does a page destroyed while the
  // dialog was open.
  if (confirmed != true || !self) co_return;
  // The favourite is deleted by its fingerprint.
  auto deleting = favorites.dispatch(DeleteFavoriteAction{device.fingerprint});
  try {
    co_await std::move(deleting);
  } catch (const std::exception& error) {
    if (navigator) navigator->showMessage(QString::fromUtf8(error.what()));
  }
}

QCoro::Task<void> DevicesPage::editFavorite(FavoriteDevice device) {
  QPointer<Navigator> navigator = Navigator::of(this);
  if (!navigator) co_return;
  FavoriteDevicesNotifier& favorites = home_.container().read(favoriteDevicesProvider);
  // The dialog lives inside the navigator's window, so the navigator outlives it.
  Navigator* shell = navigator.data();
  auto editing = showEditDeviceDialog(
      *navigator, home_.texts(), [shell]() -> const ColorScheme& { return shell->colorScheme(); }, std::move(device));
  const std::optional<FavoriteDevice> edited = co_await std::move(editing);
  // No value means the dialog was cancelled, and nothing is saved.
  if (!edited) co_return;
  // The dialog's four choices go onto the favourite as it is stored now: an address a peer
  // announced while the dialog was open is kept.
  FavoriteDevice next = *edited;
  // If no stored favourite has this fingerprint any more, the edited copy is saved as it stands.
  for (const FavoriteDevice& stored : favorites.state())
    if (stored.fingerprint == edited->fingerprint) {
      next = stored;
      next.editedAlias = edited->editedAlias;
      next.allowCopy = edited->allowCopy;
      next.allowPaste = edited->allowPaste;
      next.hideDevice = edited->hideDevice;
      break;
    }
  // Any failure to save is shown as a message; the dialog has already closed by then.
  auto saving = favorites.dispatch(SaveFavoriteAction{next});
  try {
    co_await std::move(saving);
  } catch (const std::exception& error) {
    if (navigator) navigator->showMessage(QString::fromUtf8(error.what()));
  }
}

}  // namespace qb
