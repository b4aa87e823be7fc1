/*
 * Builds the dialog that edits one favourite device, and the check-box row it uses for the copy
 * and paste permissions. The dialog keeps the favourite it was given in device_ and works on
 * name_, ownName_ and editing_. Its title is a two-page stack: the shown name with an edit button,
 * or a name field with a done button; startEditing and finishName switch between the pages.
 * result() folds the current state, including a name still being typed, back into a copy of the
 * favourite. "OK" closes the route with that copy, "Cancel" closes it without one, and
 * showEditDeviceDialog turns the route's answer into an optional favourite.
 */
#include "ui/dialogs/EditDeviceDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "texts/TextCatalog.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/PageScaffold.h"
#include "ui/widgets/SwitchTile.h"

namespace qb {

namespace {

// Side in pixels of the square check-box glyph; the box is centred vertically in the row with it.
constexpr int kBoxSize = 24;
// As far in as the label of a switch tile, so the boxes and the switch's label line up.
constexpr int kTileInset = 24;

}  // namespace

// scheme_ is called at each paint, so the tile's colours follow whatever scheme the function
// returns at that moment.
CheckTile::CheckTile(const QString& label, std::function<const ColorScheme&()> scheme, QWidget* parent)
    : HoverButton(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("CheckTile"));
  setUpToggleRow(label);
  // The focus radius of 8 matches the corner radius of the hover fill drawn in paintEvent.
  setProperty("focusRadius", 8);
}

QSize CheckTile::sizeHint() const {
  // Width is inset, box, a 16 px gap, the label text and the inset again; a 60 px label gives 24 +
  // 24 + 16 + 60 + 24 = 148. Height is at least 48, otherwise the font height plus 10 above and 10
  // below.
  return {kTileInset + kBoxSize + 16 + fontMetrics().horizontalAdvance(text()) + kTileInset,
          std::max(48, fontMetrics().height() + 20)};
}

void CheckTile::paintEvent(QPaintEvent*) {
  const ColorScheme& s = scheme_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (isHovered() || isDown()) {
    p.setPen(Qt::NoPen);
    // A press shows a stronger onSurface overlay (12%) than a hover (8%) across the whole row.
    p.setBrush(withAlpha(s.onSurface, isDown() ? 0.12 : 0.08));
    p.drawRoundedRect(rect(), 8, 8);
  }
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // In right-to-left layouts the box sits kTileInset from the right edge: for width 300, x = 300 -
  // 24 - 24 = 252; left-to-right it starts at x = 24.
  const QRect box(rtl ? width() - kTileInset - kBoxSize : kTileInset, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
  p.drawPixmap(box, glyphPixmap(isChecked() ? Glyph::checkBox : Glyph::checkBoxBlank,
                                isChecked() ? s.primary : s.onSurfaceVariant, kBoxSize, devicePixelRatioF()));
  // The label spans from 16 px past the box to the opposite inset. For width 300 left-to-right,
  // box.right() is 47, so the label starts at 64 and is 300 - 47 - 1 - 16 - 24 = 212 wide.
  // Right-to-left, it runs from 24 to 236, also 212 wide.
  const QRect label = rtl ? QRect(kTileInset, 0, box.left() - 16 - kTileInset, height())
                          : QRect(box.right() + 1 + 16, 0, width() - box.right() - 1 - 16 - kTileInset, height());
  p.setPen(s.onSurface);
  // Text wider than the label rect is cut with a trailing ellipsis so it never runs into the box.
  p.drawText(label, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
             fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
}

namespace {

// `start` stretches and `end` keeps its natural size, centred vertically, with 8 px between them;
// both title pages use this.
QWidget* row(QWidget* start, QWidget* end) {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(start, 1);
  layout->addWidget(end, 0, Qt::AlignVCenter);
  return box;
}

}  // namespace

// DialogFrame gets an empty stack and an empty content widget, both filled below through
// titleBox() and contentBox(). Cancel is listed before OK, so DialogFrame makes OK the default
// button.
EditDeviceDialog::EditDeviceDialog(const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                                   FavoriteDevice device, QWidget* parent)
    : DialogFrame(new QStackedWidget, new QWidget,
                  {actionButton(texts.actions.cancel, "text"), actionButton(texts.actions.ok, "filled")}, parent),
      device_(std::move(device)) {
  setObjectName(QStringLiteral("DialogFrame"));
  // name_ starts as the saved own alias if there is one, else the device's alias; ownName_ records
  // which case applied.
  name_ = device_.editedAlias.value_or(device_.alias);
  ownName_ = device_.editedAlias.has_value();

  // The title: the name with an edit button, or while editing the name field with a done button.
  title_ = qobject_cast<QStackedWidget*>(titleBox()->layout()->itemAt(0)->widget());
  nameLabel_ = new ElidedLabel;
  nameLabel_->setObjectName(QStringLiteral("DialogTitle"));
  nameLabel_->setFont(textStyle(nameLabel_->font(), TextRole::headlineSmall));
  edit_ = new IconButton(Glyph::edit, texts.deviceEdit.editName);
  edit_->setObjectName(QStringLiteral("EditNameButton"));
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("EditDeviceNameField"));
  field_->setAccessibleName(texts.deviceEdit.deviceName);
  // The placeholder shows the device's alias, the name an emptied field falls back to.
  field_->setPlaceholderText(device_.alias);
  // Lets eventFilter catch Enter in the field before the dialog's default button sees it.
  field_->installEventFilter(this);
  done_ = new IconButton(Glyph::check, texts.actions.done);
  done_->setObjectName(QStringLiteral("DoneNameButton"));
  // Page 0 shows the name and page 1 the field; showTitle picks the page from editing_.
  title_->addWidget(row(nameLabel_, edit_));
  title_->addWidget(row(field_, done_));
  title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  auto* column = new QVBoxLayout(contentBox()->layout()->itemAt(0)->widget());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* permissions = contentLabel(texts.legal.permissions);
  permissions->setTextInteractionFlags(Qt::NoTextInteraction);
  column->addWidget(permissions);
  column->addSpacing(4);
  copy_ = new CheckTile(texts.actions.copy, scheme);
  copy_->setObjectName(QStringLiteral("CopyTile"));
  copy_->setChecked(device_.allowCopy);
  paste_ = new CheckTile(texts.actions.paste, scheme);
  paste_->setObjectName(QStringLiteral("PasteTile"));
  paste_->setChecked(device_.allowPaste);
  column->addWidget(copy_);
  column->addWidget(paste_);
  auto* divider = new QFrame;
  divider->setObjectName(QStringLiteral("Divider"));
  divider->setFixedHeight(1);
  // The divider colour is read from the scheme once, at construction, unlike the tiles, which
  // query it at every paint.
  divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(scheme().outlineVariant)));
  column->addSpacing(8);
  column->addWidget(divider);
  column->addSpacing(8);
  hide_ = new SwitchTile(texts.deviceEdit.hideFromList, scheme);
  hide_->setObjectName(QStringLiteral("HideTile"));
  hide_->setChecked(device_.hideDevice);
  column->addWidget(hide_);

  // The buttons are told apart by the "buttonRole" set in actionButton: the "text" button is
  // Cancel, and any other is OK.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button->property("buttonRole").toString() == QStringLiteral("text")) cancel_ = button;
    else ok_ = button;
  }
  connect(edit_, &QToolButton::clicked, this, &EditDeviceDialog::startEditing);
  connect(done_, &QToolButton::clicked, this, &EditDeviceDialog::finishName);
  ok_->setObjectName(QStringLiteral("OkButton"));
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  // Cancel closes without a favourite, so showEditDeviceDialog yields none; OK passes result()
  // inside a QVariant.
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  connect(ok_, &QPushButton::clicked, this, [this] { closeRouteOf(this, QVariant::fromValue(result())); });
  showTitle();
}

void EditDeviceDialog::showTitle() {
  title_->setCurrentIndex(editing_ ? 1 : 0);
  // The label is refreshed even while editing, so it is current when the stack flips back to page
  // 0.
  nameLabel_->setFullText(name_);
}

void EditDeviceDialog::startEditing() {
  editing_ = true;
  // The field starts with the current name, fully selected, so typing replaces it.
  field_->setText(name_);
  showTitle();
  field_->setFocus(Qt::OtherFocusReason);
  field_->selectAll();
}

void EditDeviceDialog::finishName() {
  // A name of only spaces counts as empty: the own name is dropped, and both the field and the
  // title go back to the device's alias. A non-empty name is kept as typed, untrimmed.
  ownName_ = !field_->text().trimmed().isEmpty();
  if (ownName_) {
    name_ = field_->text();
  } else {
    name_ = device_.alias;
    field_->setText(device_.alias);
  }
  editing_ = false;
  showTitle();
  // Focus moves to the edit button because the field's page is now hidden.
  edit_->setFocus(Qt::OtherFocusReason);
}

FavoriteDevice EditDeviceDialog::result() const {
  bool own = ownName_;
  QString name = name_;
  // Pressing OK while still editing takes the field as if finishName had run, without changing the
  // dialog's state. A field of "  " therefore gives no edited alias.
  if (editing_) {
    own = !field_->text().trimmed().isEmpty();
    name = own ? field_->text() : device_.alias;
  }
  FavoriteDevice edited = device_;
  // Without an own name, editedAlias is cleared, so the favourite falls back to its alias.
  edited.editedAlias = own ? std::optional<QString>(name) : std::nullopt;
  edited.allowCopy = copy_->isChecked();
  edited.allowPaste = paste_->isChecked();
  edited.hideDevice = hide_->isChecked();
  return edited;
}

bool EditDeviceDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the name field finishes the name; it must not reach the dialog's default button.
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      finishName();
      // Returning true consumes the key.
      return true;
    }
  }
  return DialogFrame::eventFilter(watched, event);
}

QCoro::Task<std::optional<FavoriteDevice>> showEditDeviceDialog(Navigator& navigator, const TextCatalog& texts,
                                                                std::function<const ColorScheme&()> scheme,
                                                                FavoriteDevice device) {
  const QVariant result = co_await navigator.showDialog(new EditDeviceDialog(texts, std::move(scheme), std::move(device)));
  // Any answer that is not a FavoriteDevice, including Cancel's, gives none.
  if (!result.canConvert<FavoriteDevice>()) co_return std::nullopt;
  co_return result.value<FavoriteDevice>();
}

}  // namespace qb
