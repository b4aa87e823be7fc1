/*
 * Builds three clipboard views: a modal text editor opened through the navigator and awaited as a
 * coroutine, an options sheet of two switches bound to the settings store, and a sheet of
 * clipboard action buttons. The text dialog is built in two steps. A Parts bundle first creates
 * its widgets, then a private constructor hands them to the DialogFrame base and wires their
 * signals. The field's height follows the window's height through an event filter on the window,
 * installed when the dialog is shown. The options sheet shows the stored settings on build and on
 * each change, and writes each toggle back asynchronously, showing the stored value again on
 * failure.
 */
#include "ui/pages/home/ClipboardSheets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/SettingsState.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"
#include "ui/nav/Navigator.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/SwitchTile.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

namespace {

// Makes a dialog-style button. The role string ("text" or "filled" in this file) is set as the
// buttonRole dynamic property, and the label is passed through plainButtonText first.
QPushButton* dialogButton(const QString& text, const char* role) {
  auto* button = new QPushButton(plainButtonText(text));
  button->setProperty("buttonRole", QString::fromLatin1(role));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The tooltip doubles as the accessible name, and strong focus lets Tab reach these icon-only
// buttons.
QToolButton* titleIconButton(Glyph glyph, const QString& tip, const QColor& color) {
  auto* button = new QToolButton;
  button->setIcon(glyphIcon(glyph, color));
  button->setIconSize({24, 24});
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

// Returns the title row and hands its two icon buttons back through the reference arguments. The
// icon colour here is a default-constructed QColor; showEvent paints both icons again in the
// palette's text colour.
QWidget* titleRow(const TextCatalog& t, QToolButton*& addUrl, QToolButton*& clear) {
  const QColor iconColor;
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  auto* title = DialogFrame::titleLabel(t.clipboardEdit.enterOrEditTextOrUrl);
  layout->addWidget(title, 1);
  addUrl = titleIconButton(Glyph::add, t.clipboardEdit.addUrl, iconColor);
  addUrl->setObjectName(QStringLiteral("AddUrlButton"));
  clear = titleIconButton(Glyph::clearAll, t.actions.clear, iconColor);
  clear->setObjectName(QStringLiteral("ClearTextButton"));
  layout->addWidget(addUrl, 0, Qt::AlignVCenter);
  layout->addWidget(clear, 0, Qt::AlignVCenter);
  return row;
}

// Tab moves focus out of the field instead of inserting a tab character, and lines wrap at the
// fixed width of kFieldWidth (400) pixels.
QPlainTextEdit* makeField(const TextCatalog& t) {
  auto* field = new QPlainTextEdit;
  field->setObjectName(QStringLiteral("TextEditField"));
  field->setPlaceholderText(t.clipboardEdit.enterTextOrUrlToCopy);
  field->setFixedWidth(TextEditDialog::kFieldWidth);
  field->setTabChangesFocus(true);
  field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  return field;
}

}  // namespace

// Examples: a 500-pixel window gives 160, a 300-pixel one is raised to 40, and a 700-pixel one is
// capped at 200.
int textEditFieldHeight(int windowHeight) { return std::clamp(windowHeight - 340, 40, 200); }

// Holds the dialog's widgets, which must exist before the DialogFrame base is built, because the
// base's constructor takes the title, field and buttons as arguments.
struct TextEditDialog::Parts {
  QWidget* title = nullptr;
  QToolButton* addUrl = nullptr;
  QToolButton* clear = nullptr;
  QPlainTextEdit* field = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* ok = nullptr;

  explicit Parts(const TextCatalog& t) {
    // Made first, so that the field comes first in the focus chain and has the focus.
    field = makeField(t);
    title = titleRow(t, addUrl, clear);
    cancel = dialogButton(t.actions.cancel, "text");
    ok = dialogButton(t.actions.ok, "filled");
  }
};

// The Parts temporary lives until the delegated constructor returns, so the pointers it passes
// stay valid for that whole constructor.
TextEditDialog::TextEditDialog(const TextCatalog& texts, std::optional<QString> text, QWidget* parent)
    : TextEditDialog(Parts(texts), std::move(text), parent) {}

TextEditDialog::TextEditDialog(const Parts& parts, std::optional<QString> text, QWidget* parent)
    : DialogFrame(parts.title, parts.field, {parts.cancel, parts.ok}, parent),
      field_(parts.field),
      addUrl_(parts.addUrl),
      clear_(parts.clear),
      cancel_(parts.cancel),
      ok_(parts.ok) {
  setObjectName(QStringLiteral("DialogFrame"));
  // An absent text starts the field empty. Selecting everything lets the first keystroke replace a
  // preset text.
  field_->setPlainText(text.value_or(QString()));
  field_->selectAll();
  // The filter lets eventFilter take Return and Enter before the field or the default button sees
  // them.
  field_->installEventFilter(this);
  ok_->setDefault(true);
  ok_->setObjectName(QStringLiteral("OkButton"));
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  // Cancel closes the route with no value, which showTextEditDialog turns into nullopt. OK closes
  // it with the field's text exactly as typed, even when that text is empty.
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  connect(ok_, &QPushButton::clicked, this, [this] { closeRouteOf(this, field_->toPlainText()); });
  connect(addUrl_, &QToolButton::clicked, this, [this] {
    // Replaces any text with kUrlTemplate and selects offsets 12 to 18, so the user's typing
    // overwrites that part of the template.
    field_->setPlainText(kUrlTemplate);
    QTextCursor cursor = field_->textCursor();
    cursor.setPosition(kUrlSelectionStart);
    cursor.setPosition(kUrlSelectionEnd, QTextCursor::KeepAnchor);
    field_->setTextCursor(cursor);
    field_->setFocus();
  });
  connect(clear_, &QToolButton::clicked, this, [this] {
    // Clearing keeps the dialog open, and focus returns to the field so typing can start at once.
    field_->clear();
    field_->moveCursor(QTextCursor::Start);
    field_->setFocus();
  });
  // Before the dialog is shown, the parent's window supplies the first height. With no parent
  // window, 800 is assumed, which gives the 200-pixel maximum.
  fitToWindow(parent && parent->window() ? parent->window()->height() : 800);
}

void TextEditDialog::fitToWindow(int windowHeight) {
  field_->setFixedHeight(textEditFieldHeight(windowHeight));
  updateGeometry();
}

void TextEditDialog::showEvent(QShowEvent* event) {
  DialogFrame::showEvent(event);
  // Both icons are painted again in the dialog's palette text colour, replacing the default colour
  // they were built with.
  const QColor iconColor = palette().color(QPalette::WindowText);
  addUrl_->setIcon(glyphIcon(Glyph::add, iconColor));
  clear_->setIcon(glyphIcon(Glyph::clearAll, iconColor));
  if (window()) fitToWindow(window()->height());
  // Watching the window lets eventFilter refit the field on each window resize.
  window()->installEventFilter(this);
  field_->setFocus();
  // The navigator moves the focus into the route once it is shown: the field takes it back.
  QTimer::singleShot(0, field_, [field = field_] { field->setFocus(); });
}

bool TextEditDialog::eventFilter(QObject* watched, QEvent* event) {
  // A window resize refits the field, and the event still goes on to the base filter at the end.
  if (watched == window() && event->type() == QEvent::Resize) fitToWindow(window()->height());
  // Enter starts a new line in the field; it never presses the default button.
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      field_->insertPlainText(QStringLiteral("\n"));
      // Returning true consumes the key, so neither the field's own handling nor the default OK
      // button receives it.
      return true;
    }
  }
  return DialogFrame::eventFilter(watched, event);
}

QCoro::Task<std::optional<QString>> showTextEditDialog(Navigator& navigator, const TextCatalog& texts,
                                                       std::optional<QString> text) {
  // The dialog is parented to the navigator's host, so its first field height comes from the
  // host's window.
  auto* dialog = new TextEditDialog(texts, std::move(text), navigator.host());
  const QVariant result = co_await navigator.showDialog(dialog);
  // An invalid result means the route closed without a value. Any valid result is converted to a
  // string, which may be empty.
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toString();
}

ShellTextEditPrompt::ShellTextEditPrompt(Navigator& navigator, AppContainer& container)
    : navigator_(&navigator), container_(container) {}

QCoro::Task<std::optional<QString>> ShellTextEditPrompt::editText(ClipboardUiContext& context,
                                                                  std::optional<QString> text) {
  // navigator_ is a QPointer, so a destroyed navigator reads as null here. Either that or an
  // unmounted context yields nullopt without opening anything.
  if (!navigator_ || !context.isMounted()) co_return std::nullopt;
  // Translations are read on each call, so the dialog uses whatever language is current at that
  // moment.
  auto dialog = showTextEditDialog(*navigator_, currentTranslations(container_), std::move(text));
  co_return co_await std::move(dialog);
}

ClipboardOptionsSheet::ClipboardOptionsSheet(AppContainer& container, const TextCatalog& texts,
                                             std::function<const ColorScheme&()> scheme, QWidget* parent)
    : SheetPanel(texts.clipboardEdit.clipboardOptions, std::nullopt, nullptr, false, QMargins(0, 15, 0, 15),
                 kSheetMaxWidth, parent),
      container_(container) {
  setObjectName(QStringLiteral("SheetPanel"));
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  formatting_ = new SwitchTile(texts.settings.preserveTextFormatting, scheme);
  formatting_->setObjectName(QStringLiteral("PreserveFormattingSwitch"));
  history_ = new SwitchTile(texts.settings.saveToHistory, scheme);
  history_->setObjectName(QStringLiteral("SaveHistorySwitch"));
  column->addWidget(formatting_);
  column->addWidget(history_);
  auto* divider = new QFrame;
  divider->setObjectName(QStringLiteral("SheetDivider"));
  divider->setFixedHeight(1);
  // The divider's colour is taken from the scheme once, when the sheet is built.
  divider->setStyleSheet(QStringLiteral("background: %1;").arg(scheme().outlineVariant.name()));
  column->addSpacing(8);
  column->addWidget(divider);
  column->addSpacing(5 + 8);
  close_ = dialogButton(texts.actions.close, "filled");
  close_->setObjectName(QStringLiteral("SheetCloseButton"));
  column->addWidget(close_, 0, Qt::AlignHCenter);
  // The sheet's body holds the title; the switches go below it.
  auto* body = findChild<FitScrollArea*>();
  // findChild returns the first FitScrollArea below the sheet. This line requires that area, its
  // widget and its layout to exist, and the content column is appended there, under the title.
  body->widget()->layout()->addWidget(content);

  SettingsNotifier& settings = container_.read(settingsProvider);
  // The stored values are shown before toggled is connected, so the initial display never writes
  // them back. The listener keeps both switches in step with later changes made anywhere.
  showSettings();
  settings.listen(this, [this](const SettingsState&) { showSettings(); });
  // Each toggle starts a storeSwitch coroutine that nobody awaits, and the switch already shows
  // the new value while it is being written.
  connect(formatting_, &QAbstractButton::toggled, this,
          [this](bool on) { storeSwitch(settings::preserveFormatting, on); });
  connect(history_, &QAbstractButton::toggled, this, [this](bool on) { storeSwitch(settings::saveHistory, on); });
  connect(close_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
}

QCoro::Task<void> ClipboardOptionsSheet::storeSwitch(const Setting<bool>& setting, bool value) {
  // The guard lets the coroutine detect that the sheet was destroyed while the write was pending.
  QPointer<ClipboardOptionsSheet> self(this);
  SettingsNotifier& notifier = container_.read(settingsProvider);
  try {
    // Any std::exception thrown by the write lands in the catch below. On success nothing more is
    // done here.
    co_await notifier.set(setting, value);
  } catch (const std::exception& error) {
    // Not stored: the switch shows the stored value again.
    if (!self) co_return;
    self->showSettings();
    // The error is shown only when a Navigator is found for the sheet. Its text is the exception's
    // what() read as UTF-8.
    if (Navigator* navigator = Navigator::of(self)) navigator->showMessage(QString::fromUtf8(error.what()));
  }
}

void ClipboardOptionsSheet::showSettings() {
  // The current state is read on every call rather than cached, so the switches mirror the store
  // at that moment.
  const SettingsState& s = container_.read(settingsProvider).state();
  formatting_->showValue(s.preserveFormatting);
  history_->showValue(s.saveHistory);
}

ClipboardActionsSheet::ClipboardActionsSheet(const TextCatalog& texts, Actions actions, QWidget* parent)
    : SheetPanel(texts.general.clipboard, std::nullopt, nullptr, false, QMargins(0, 15, 0, 15), kSheetMaxWidth,
                 parent) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  // Adds one full-width text button per action. The action is moved into the click handler, which
  // closes the sheet's route and then runs the action. An empty action still closes the sheet.
  const auto tile = [this, column](const QString& label, std::function<void()> action) {
    auto* button = dialogButton(label, "text");
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
      closeRouteOf(this);
      if (action) action();
    });
    column->addWidget(button);
  };
  // The tiles appear top to bottom in this order.
  tile(texts.clipboardEdit.enterOrEditTextOrUrl, actions.editText);
  tile(texts.imagePick.takePhoto, actions.takePhoto);
  tile(texts.imagePick.selectImageFromGallery, actions.pickImage);
  tile(texts.clipboardTab.emptyClipboard, actions.clear);
  // The column is placed the same way as in the options sheet: into the body's layout, below the
  // title.
  findChild<FitScrollArea*>()->widget()->layout()->addWidget(content);
}

}  // namespace qb
