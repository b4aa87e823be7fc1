/*
 * Builds the settings page's language and primary colour dialogs and the helpers they share. Each
 * dialog passes its title, content and buttons to the DialogFrame base, then finds those widgets
 * again by type or object name. The language dialog's radio labels are filled in once the locale
 * catalogs are loaded. A choice applies the locale, refreshes the tray and closes the dialog. The
 * colour dialog stores every change at once through storePrimaryColor, shows the stored value
 * again when a write fails, and rearranges its swatch grid whenever the navigator's host window is
 * resized.
 */
#include "ui/pages/settings/AppearanceDialogs.h"

#include "ui/widgets/FocusRing.h"

#include <QFileDialog>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <qcoro/qcorosignal.h>

#include <cmath>

#include "core/Platform.h"
#include "core/SettingsState.h"
#include "desktop/Desktop.h"
#include "locales/LocaleChoice.h"
#include "locales/LocaleSettings.h"
#include "texts/TextCatalog.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/settings/SettingsDialogs.h"
#include "ui/pages/settings/SettingsIcons.h"
#include "ui/pages/settings/SettingsWidgets.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/SwitchTile.h"

namespace qb {

QCoro::Task<std::optional<QString>> pickSaveLocation(QWidget* parent, QString suggestedName) {
  // The QPointer lets the check after the await see whether the dialog was deleted while the user
  // was choosing, for example by WA_DeleteOnClose or by its parent window going away.
  QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(QStringLiteral("JSON (*.json)"));
  dialog->selectFile(suggestedName);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // open() shows the dialog window-modally and returns at once, so the result only arrives through
  // the finished signal awaited below.
  dialog->open();
  const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
  // Yields nullopt on cancel, on a deleted dialog and on an empty selection.
  if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) co_return std::nullopt;
  co_return dialog->selectedFiles().first();
}

// ---- LanguageDialog ----

namespace {

// Entry 0 is nullopt ("System"), followed by kAppLocales in their order. An index into this list
// is also the N in "LanguageChoiceN" and the index into choices_.
QList<std::optional<AppLocale>> languageChoices() {
  QList<std::optional<AppLocale>> list{std::nullopt};
  for (AppLocale locale : kAppLocales) list << locale;
  return list;
}

QWidget* languageTitle(const TextCatalog& texts) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(DialogFrame::titleLabel(texts.settings.language), 1);
  // The edit button exists only on desktop. Elsewhere edit_ stays null, and the constructor skips
  // its icon and handler.
  if (isDesktop()) {
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("EditTranslation"));
    edit->setToolTip(texts.settings.translation.editTranslation);
    edit->setAccessibleName(texts.settings.translation.editTranslation);
    edit->setCursor(Qt::PointingHandCursor);
    edit->setIconSize(QSize(24, 24));
    layout->addWidget(edit, 0, Qt::AlignVCenter);
  }
  return row;
}

QWidget* languageList() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (int i = 0; i < int(languageChoices().size()); ++i) {
    // Radios start without text; updateLabels gives them their names.
    auto* radio = new ChoiceRadioButton(QString());
    radio->setObjectName(QStringLiteral("LanguageChoice%1").arg(i));
    column->addWidget(radio);
  }
  return box;
}

}  // namespace

LanguageDialog::LanguageDialog(AppContainer& container, LanguageExportOptions exportOptions, QWidget* parent)
    : DialogFrame(languageTitle(currentTranslations(container)), languageList(),
                  {dialogButton(currentTranslations(container).actions.cancel, "text")}, parent),
      container_(container),
      export_(std::move(exportOptions)) {
  setObjectName(QStringLiteral("DialogFrame"));
  // The only button passed to the base is Cancel, and findChild without a name returns the first
  // QPushButton under the dialog.
  cancel_ = findChild<QPushButton*>();
  cancel_->setDefault(false);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  edit_ = findChild<QToolButton*>(QStringLiteral("EditTranslation"));
  if (edit_) {
    edit_->setIcon(settingsGlyphIcon(SettingsGlyph::editTranslation, schemeFor(this)().onSurfaceVariant));
    connect(edit_, &QToolButton::clicked, this, [this] { editTranslation(); });
  }
  const auto list = languageChoices();
  const std::optional<AppLocale> chosen = container_.read(settingsProvider).state().locale;
  for (int i = 0; i < int(list.size()); ++i) {
    auto* radio = findChild<ChoiceRadioButton*>(QStringLiteral("LanguageChoice%1").arg(i));
    choices_ << radio;
    // Without auto-exclusivity, the checked radio is decided only by comparing with the stored
    // locale. A click toggles just its own radio, and updateLabels then resets it.
    radio->setAutoExclusive(false);
    radio->setChecked(list[i] == chosen);
    const std::optional<AppLocale> locale = list[i];
    connect(radio, &QRadioButton::clicked, this, [this, locale] {
      // The mark stays where the stored choice is until the choice has been made.
      updateLabels();
      choose(locale);
    });
  }
  updateLabels();
  // Started and not awaited: labels of unloaded locales stay empty until the preload finishes.
  preload();
}

QList<std::optional<AppLocale>> LanguageDialog::choices() const { return languageChoices(); }

ChoiceRadioButton* LanguageDialog::choice(std::optional<AppLocale> locale) const {
  const int index = int(languageChoices().indexOf(locale));
  return index >= 0 ? choices_.value(index) : nullptr;
}

void LanguageDialog::updateLabels() {
  const LocaleSettings& locales = container_.read(localeSettingsProvider);
  const std::optional<AppLocale> chosen = container_.read(settingsProvider).state().locale;
  const auto list = languageChoices();
  for (int i = 0; i < int(list.size()); ++i) {
    QString label;
    // nullopt gets the current language's "System" text. A locale gets its own catalog's
    // languageName, or an empty label while its catalog is not loaded yet.
    if (!list[i]) {
      label = currentTranslations(container_).settings.themes.system;
    } else if (const TextCatalog* catalog = locales.loadedCatalog(*list[i])) {
      label = catalog->settings.translation.languageName;
    }
    choices_[i]->setText(label);
    choices_[i]->setAccessibleName(label);
    choices_[i]->setChecked(list[i] == chosen);
  }
}

QCoro::Task<void> LanguageDialog::preload() {
  // The dialog may be closed while locales load, so it is reached only through the QPointer after
  // the await.
  QPointer<LanguageDialog> self(this);
  auto loading = container_.read(localeSettingsProvider).preloadAllLocales();
  co_await std::move(loading);
  if (!self) co_return;
  self->updateLabels();
  self->labelsLoaded_ = true;
}

QCoro::Task<void> LanguageDialog::choose(std::optional<AppLocale> locale) {
  QPointer<LanguageDialog> self(this);
  // The container and navigator are taken before awaiting, because `this` may be gone when the
  // await resumes.
  AppContainer& container = container_;
  Navigator* navigator = Navigator::of(this);
  try {
    auto applying = chooseLocale(container, locale);
    // If applying throws, nothing is stored and the dialog stays open. The message is shown only
    // while the dialog is still displayed.
    co_await std::move(applying);
  } catch (const std::exception& error) {
    // Not stored: the language stays as it was.
    if (self && navigator && navigator->isShown(self)) navigator->showMessage(QString::fromUtf8(error.what()));
    co_return;
  }
  // The tray menu's labels follow; a failure there is the tray's own (it logs it).
  initTray(container);
  if (self && navigator && navigator->isShown(self)) closeRouteOf(self);
}

QCoro::Task<void> LanguageDialog::editTranslation() {
  QPointer<LanguageDialog> self(this);
  Navigator* navigator = Navigator::of(this);
  const std::optional<AppLocale> chosen = container_.read(settingsProvider).state().locale;
  SaveLocationPicker pick = export_.pick;
  // A test's picker wins when one is given. Otherwise the save dialog opens over this dialog, or
  // with no parent if the QPointer has become null by then.
  if (!pick) pick = [self](QString name) { return pickSaveLocation(self, std::move(name)); };
  try {
    // The chosen locale is nullopt when "System" is stored, and is passed on as is.
    auto exporting = exportLanguageFile(chosen, currentTranslations(container_).appName, pick, export_.assetRoot);
    co_await std::move(exporting);
  } catch (const std::exception& error) {
    if (self && navigator && navigator->isShown(self)) navigator->showMessage(QString::fromUtf8(error.what()));
  }
}

QCoro::Task<void> showLanguageDialog(Navigator& navigator, AppContainer& container,
                                     LanguageExportOptions exportOptions) {
  // The dialog is created without a parent and given to the navigator. This task finishes when
  // showDialog's task does.
  co_await navigator.showDialog(new LanguageDialog(container, std::move(exportOptions)));
}

// ---- PrimaryColorDialog ----

const QList<QColor>& primarySwatches() {
  // Built once on the first call; the function-local static keeps the 18 colours for the run.
  static const QList<QColor> swatches = [] {
    QList<QColor> list;
    for (QRgb argb : {0xFFF44336u, 0xFFE91E63u, 0xFF9C27B0u, 0xFF673AB7u, 0xFF3F51B5u, 0xFF2196F3u, 0xFF03A9F4u,
                      0xFF00BCD4u, 0xFF009688u, 0xFF4CAF50u, 0xFF8BC34Au, 0xFFCDDC39u, 0xFFFFEB3Bu, 0xFFFFC107u,
                      0xFFFF9800u, 0xFFFF5722u, 0xFF795548u, 0xFF607D8Bu})
      list << QColor::fromRgba(argb);
    return list;
  }();
  return swatches;
}

bool isDarkColor(const QColor& color) {
  const double r = color.red(), g = color.green(), b = color.blue();
  // Worked example: white gives √65025 = 255, so it is not dark. Pure blue gives √(0.114·65025) ≈
  // 86, which is below 130, so it is dark.
  return std::lround(std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b)) < 130;
}

ColorSwatch::ColorSwatch(QColor color, QWidget* parent) : QAbstractButton(parent), color_(std::move(color)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setProperty("ownFocusRing", true);  // a circle round the swatch
  setAccessibleName(color_.name(QColor::HexRgb));
  setToolTip(color_.name(QColor::HexRgb).toUpper());
}

void ColorSwatch::setSelected(bool selected) {
  // Repeated calls with the same state do nothing, so a running fade is not restarted.
  if (selected == selected_) return;
  selected_ = selected;
  // fade_ is a QPointer, so an animation already deleted on stopping leaves it null and is skipped
  // here.
  if (fade_) fade_->deleteLater();
  // Only selecting a visible swatch animates. Deselecting, or selecting while hidden, sets the
  // mark immediately.
  if (!selected_ || !isVisible()) {
    mark_ = selected_ ? 1 : 0;
    update();
    return;
  }
  auto* fade = new QVariantAnimation(this);
  fade->setDuration(kFadeMs);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    mark_ = v.toDouble();
    update();
  });
  fade_ = fade;
  // DeleteWhenStopped frees the animation at the end; mark_ has reached 1 by then.
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The circle is 8 px smaller than the shorter side, leaving room for the focus ring 3 px outside
  // it. At 56×56, the circle is 48 px at (4,4) and the ring is 54 px wide.
  const double side = std::min(width(), height()) - 8.0;
  const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  p.drawEllipse(circle);
  if (FocusRing::shownOn(this)) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(schemeFor(this)().onSurface, 2));
    p.drawEllipse(circle.adjusted(-3, -3, 3, 3));
  }
  if (mark_ > 0) {
    // The check is 55% of the circle: 26 px for a 48 px circle. It is white on dark colours and
    // black on light ones.
    const int size = int(side * 0.55);
    QColor mark = isDarkColor(color_) ? QColor(Qt::white) : QColor(Qt::black);
    p.setOpacity(mark_);
    p.drawPixmap(QPointF(circle.center().x() - size / 2.0, circle.center().y() - size / 2.0),
                 glyphPixmap(Glyph::check, mark, size, devicePixelRatioF()));
  }
}

namespace {

// Height of the blank page shown in the area while "Dynamic" is on (no colour).
constexpr int kEmptyAreaHeight = 250;

}  // namespace

PrimaryColorDialog::PrimaryColorDialog(AppContainer& container, std::optional<QColor> initial, QWidget* parent)
    : DialogFrame(titleLabel(currentTranslations(container).settings.primaryColor), new QWidget,
                  {dialogButton(currentTranslations(container).actions.cancel, "text"),
                   dialogButton(currentTranslations(container).actions.ok, "filled")},
                  parent),
      container_(container),
      initial_(initial),
      current_(initial) {
  setObjectName(QStringLiteral("DialogFrame"));
  const TextCatalog& texts = currentTranslations(container_);
  // The content widget given to the base is found as the direct child of contentBox, and the
  // layout is built into it afterwards.
  QWidget* content = contentBox()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  dynamic_ = new SwitchTile(texts.settings.themes.colorDynamic, schemeFor(this));
  dynamic_->setObjectName(QStringLiteral("DynamicColor"));
  column->addWidget(dynamic_);
  auto* divider = new QFrame;
  divider->setObjectName(QStringLiteral("Divider"));
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  column->addWidget(divider);
  area_ = new QStackedWidget;
  auto* empty = new QWidget;
  empty->setFixedHeight(kEmptyAreaHeight);
  area_->addWidget(empty);
  grid_ = new QWidget;
  grid_->setObjectName(QStringLiteral("SwatchGrid"));
  auto* gridLayout = new QGridLayout(grid_);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->setSpacing(0);
  // Swatches are placed in the grid by layoutGrid, not here. A click stores that colour through
  // setCurrent.
  for (const QColor& color : primarySwatches()) {
    auto* swatch = new ColorSwatch(color);
    swatches_ << swatch;
    connect(swatch, &QAbstractButton::clicked, this, [this, color] { setCurrent(color); });
  }
  area_->addWidget(grid_);
  column->addWidget(area_, 0, Qt::AlignHCenter);

  // The two buttons are told apart by their buttonRole property: "text" is Cancel, and the other
  // is OK.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button->property("buttonRole").toString() == QStringLiteral("text")) cancel_ = button;
    else ok_ = button;
  }
  connect(dynamic_, &QAbstractButton::clicked, this, [this](bool on) {
    // Turning "Dynamic" on clears the colour. Turning it off picks kDynamicOffColor.
    setCurrent(on ? std::nullopt : std::optional<QColor>(QColor::fromRgba(kDynamicOffColor)));
  });
  ok_->setObjectName(QStringLiteral("OkButton"));
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(ok_, &QPushButton::clicked, this, [this] {
    // Everything needed is copied before closeRouteOf, so nothing is read from the dialog after it
    // closes.
    const std::optional<QColor> color = current_;
    AppContainer& c = container_;
    QPointer<Navigator> navigator(Navigator::of(this));
    closeRouteOf(this);
    storePrimaryColor(c, color, navigator);
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // Cancel writes back the colour the dialog opened with, undoing what setCurrent already
    // stored.
    const std::optional<QColor> color = initial_;
    AppContainer& c = container_;
    QPointer<Navigator> navigator(Navigator::of(this));
    closeRouteOf(this);
    storePrimaryColor(c, color, navigator);
  });
  // Before the dialog is shown there may be no navigator, so the 4×3 fallback gives 5 columns.
  // showEvent lays the grid out again with the real window.
  layoutGrid();
  showCurrent(false);
}

void PrimaryColorDialog::showEvent(QShowEvent* event) {
  DialogFrame::showEvent(event);
  // Watching the host's events lets a resize of the window change the column count.
  if (Navigator* navigator = Navigator::of(this)) navigator->host()->installEventFilter(this);
  layoutGrid();
}

bool PrimaryColorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) layoutGrid();
  return DialogFrame::eventFilter(watched, event);
}

void PrimaryColorDialog::layoutGrid() {
  // A window wider than high: 5 columns in 350 x 282, else 4 in 280 x 352.
  const Navigator* navigator = Navigator::of(this);
  const QSize window = navigator ? navigator->host()->size() : QSize(4, 3);
  // For example, 1280×720 gives 5 columns and 600×900 gives 4. Both sizes give cells about 70 px
  // wide and 70 px high for the 18 swatches.
  const int columns = window.width() > window.height() ? 5 : 4;
  // columns_ starts at 0, so the first call always fills the grid.
  if (columns == columns_) return;
  columns_ = columns;
  grid_->setFixedSize(columns == 5 ? QSize(350, 282) : QSize(280, 352));
  auto* layout = static_cast<QGridLayout*>(grid_->layout());
  for (ColorSwatch* swatch : swatches_) layout->removeWidget(swatch);
  // Row-major placement: with 5 columns, swatch 7 goes to row 1, column 2.
  for (int i = 0; i < int(swatches_.size()); ++i) layout->addWidget(swatches_[i], i / columns, i % columns);
  updateGeometry();
}

void PrimaryColorDialog::setCurrent(std::optional<QColor> color) {
  current_ = std::move(color);
  showCurrent(true);
  // A colour that could not be stored is not shown as chosen: the dialog shows the stored one again.
  QCoro::connect(storePrimaryColor(container_, current_, Navigator::of(this)), this, [this](bool stored) {
    if (stored) return;
    current_ = container_.read(settingsProvider).state().primaryColor;
    showCurrent(false);
  });
}

void PrimaryColorDialog::showCurrent(bool animate) {
  dynamic_->showValue(!current_);
  // Colours are compared by ARGB. A colour outside the swatches shows the grid with no mark.
  for (ColorSwatch* swatch : swatches_) swatch->setSelected(current_ && swatch->color().rgba() == current_->rgba());
  // Page 0 of the area is the blank page built in the constructor.
  QWidget* next = current_ ? grid_ : area_->widget(0);
  if (area_->currentWidget() == next) return;
  area_->setCurrentWidget(next);
  if (!animate) return;
  // The area changes with a fade.
  auto* effect = new QGraphicsOpacityEffect(next);
  next->setGraphicsEffect(effect);
  auto* fade = new QPropertyAnimation(effect, "opacity", next);
  fade->setDuration(kSwitchMs);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  // The effect is removed after the fade so the page paints without it again.
  connect(fade, &QPropertyAnimation::finished, next, [next] { next->setGraphicsEffect(nullptr); });
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QCoro::Task<bool> storePrimaryColor(AppContainer& container, std::optional<QColor> color,
                                    QPointer<Navigator> navigator) {
  try {
    // nullopt is written as well; per the header comment, that removes the stored colour.
    auto storing = container.read(settingsProvider).set(settings::primaryColor, color);
    co_await std::move(storing);
  } catch (const std::exception& error) {
    if (navigator) navigator->showMessage(QString::fromUtf8(error.what()));
    co_return false;
  }
  co_return true;
}

QCoro::Task<void> showPrimaryColorDialog(Navigator& navigator, AppContainer& container) {
  // The dialog opens with the stored colour, which Cancel restores.
  const std::optional<QColor> initial = container.read(settingsProvider).state().primaryColor;
  co_await navigator.showDialog(new PrimaryColorDialog(container, initial));
}

}  // namespace qb
