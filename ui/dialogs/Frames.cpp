/*
 * Builds the shared frames for dialogs and bottom sheets. DialogFrame and SheetPanel both put
 * their title and text into a FitScrollArea, which reports the height its content needs at a given
 * width. The frame can then be sized to fit and scroll only when room runs out. DialogFrame adds a
 * row of action buttons below the scrolling part and chooses a default button among them.
 * ConfirmDialog and MessageSheet connect their buttons to closeRouteOf with true or false. The
 * show functions await the Navigator's route and map an answer without a valid value to none.
 */
#include "ui/dialogs/Frames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "texts/TextCatalog.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

namespace {

// A box no wider than `maxWidth` around `child`.
QWidget* limitedBox(QWidget* child, int maxWidth, const char* name) {
  // The child is the box layout's first and only item, which EditDeviceDialog relies on when it
  // reaches in with itemAt(0).
  auto* box = new QWidget;
  box->setObjectName(QString::fromLatin1(name));
  box->setMaximumWidth(maxWidth);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
  return box;
}

}  // namespace

FitScrollArea::FitScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  // A resizable widget follows the viewport's width, so wrapped text is laid out at that width.
  // With the horizontal bar off, content always wraps rather than scrolls sideways.
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Focus goes to the controls inside, never to the scroll area itself.
  setFocusPolicy(Qt::NoFocus);
  // With a translucent content and no viewport fill, the frame's own styled background shows
  // through.
  content->setAttribute(Qt::WA_TranslucentBackground);
  setWidget(content);
  viewport()->setAutoFillBackground(false);
}

// Uses the layout's height-for-width when it has one, so wrapped labels are measured at `width`;
// otherwise it uses the content's hinted height.
int FitScrollArea::heightForWidth(int width) const {
  QWidget* content = widget();
  if (QLayout* layout = content->layout(); layout && layout->hasHeightForWidth())
    return layout->totalHeightForWidth(width);
  return content->sizeHint().height();
}

void FitScrollArea::resizeEvent(QResizeEvent* event) {
  // Qt keeps a scroll bar it once showed while the content fits only without it (the bar's own
  // width makes a text wrap once more): decide from the full width.
  const QSize room = maximumViewportSize();
  // With room 400 x 300, content needing 280 px at width 400 turns the bar off; content needing
  // 320 px lets it appear.
  setVerticalScrollBarPolicy(heightForWidth(room.width()) <= room.height() ? Qt::ScrollBarAlwaysOff
                                                                           : Qt::ScrollBarAsNeeded);
  // The policy is set before the base resize so the layout pass already uses it.
  QScrollArea::resizeEvent(event);
}

QSize FitScrollArea::sizeHint() const {
  // The height is measured at the hinted width, not taken from the content's own hinted height.
  const QSize hint = widget()->sizeHint();
  return {hint.width(), heightForWidth(hint.width())};
}

DialogFrame::DialogFrame(QWidget* title, QWidget* content, const QList<QWidget*>& actions, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("DialogFrame"));
  setAttribute(Qt::WA_StyledBackground);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);
  outer->setSpacing(24);

  auto* inner = new QWidget;
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  innerLayout->setSpacing(16);
  // Title and content are each capped at kDialogTextMaxWidth.
  titleBox_ = limitedBox(title, kDialogTextMaxWidth, "DialogTitleBox");
  innerLayout->addWidget(titleBox_);
  // Content may be null, as for a ConfirmDialog without text; contentBox_ then stays null.
  if (content) {
    contentBox_ = limitedBox(content, kDialogTextMaxWidth, "DialogContentBox");
    innerLayout->addWidget(contentBox_);
  }
  // The body's stretch of 1 takes any extra height, while the action row keeps its natural height.
  body_ = new FitScrollArea(inner, this);
  outer->addWidget(body_, 1);

  actionRow_ = new QWidget;
  auto* row = new QHBoxLayout(actionRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // The leading stretch pushes the buttons to the right edge.
  row->addStretch(1);
  for (QWidget* action : actions) row->addWidget(action);
  outer->addWidget(actionRow_);
  // Return presses the default button; unless an action is marked, that is the rightmost one
  // (the confirming action of a dialog).
  QPushButton* rightmost = nullptr;
  bool marked = false;
  // Only QPushButtons count, and the last one in the list is the rightmost: for Cancel, OK, OK
  // becomes the default.
  for (QWidget* action : actions)
    if (auto* button = qobject_cast<QPushButton*>(action)) {
      rightmost = button;
      marked = marked || button->isDefault();
    }
  if (rightmost && !marked) rightmost->setDefault(true);
}

// Mirrors the layout: top margin, body at the width less the side margins, spacing, action row,
// bottom margin. Width 460 gives the body 460 - 48 = 412.
int DialogFrame::heightForWidth(int width) const {
  const QMargins m = layout()->contentsMargins();
  const int inner = width - m.left() - m.right();
  return m.top() + body_->heightForWidth(inner) + layout()->spacing() + actionRow_->sizeHint().height() + m.bottom();
}

QSize DialogFrame::sizeHint() const {
  const QMargins m = layout()->contentsMargins();
  // Width is the larger of the action row and the content capped at 412, plus 48 of margins.
  // Content wanting 600 and a 200 px row give 412 + 48 = 460.
  const int width = std::max(actionRow_->sizeHint().width(),
                             std::min(kDialogTextMaxWidth, body_->widget()->sizeHint().width())) +
                    m.left() + m.right();
  return {width, heightForWidth(width)};
}

QLabel* DialogFrame::titleLabel(const QString& text) {
  // Titles and texts name devices by the names their peers gave: shown as plain text, never markup.
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(QStringLiteral("DialogTitle"));
  label->setWordWrap(true);
  label->setFont(textStyle(label->font(), TextRole::headlineSmall));
  return label;
}

QPushButton* DialogFrame::actionButton(const QString& text, const char* role) {
  auto* button = new QPushButton(plainButtonText(text));
  // ConfirmDialog and EditDeviceDialog read "buttonRole" to tell Cancel from OK.
  button->setProperty("buttonRole", QString::fromLatin1(role));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QLabel* DialogFrame::contentLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(QStringLiteral("DialogContent"));
  label->setWordWrap(true);
  // Content text is selectable by mouse but not reachable by keyboard.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

ConfirmDialog::ConfirmDialog(const TextCatalog& texts, const QString& title, std::optional<QString> content,
                             ConfirmKind kind, QWidget* parent)
    : DialogFrame(titleLabel(title), content ? contentLabel(*content) : nullptr,
                  {actionButton(texts.actions.cancel, "text"), actionButton(texts.actions.ok, "filled")}, parent) {
  setObjectName(QStringLiteral("DialogFrame"));
  // Cancel and OK are split by their role, as set in actionButton.
  const auto buttons = findChildren<QPushButton*>();
  for (QPushButton* button : buttons) {
    if (button->property("buttonRole").toString() == QStringLiteral("text")) cancel_ = button;
    else ok_ = button;
  }
  ok_->setObjectName(QStringLiteral("OkButton"));
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this, false); });
  connect(ok_, &QPushButton::clicked, this, [this] { closeRouteOf(this, true); });
  // Return alone never deletes: the dialog opens on "Cancel".
  if (kind == ConfirmKind::destructive) {
    // DialogFrame made OK the default as the rightmost button; it is cleared before Cancel takes
    // that role.
    ok_->setDefault(false);
    cancel_->setDefault(true);
  }
}

QCoro::Task<std::optional<bool>> showConfirmDialog(Navigator& navigator, const TextCatalog& texts, QString title,
                                                   std::optional<QString> content, ConfirmKind kind) {
  const QVariant result = co_await navigator.showDialog(new ConfirmDialog(texts, title, std::move(content), kind));
  // A dismissal leaves no valid value and gives none; otherwise the bool from the button pressed.
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toBool();
}

SheetPanel::SheetPanel(const QString& title, std::optional<QString> text, QWidget* child, bool error,
                       QMargins padding, int width, QWidget* parent)
    : QFrame(parent), error_(error) {
  setObjectName(QStringLiteral("SheetPanel"));
  setAttribute(Qt::WA_StyledBackground);
  setProperty("error", error);
  // The width is capped at kSheetMaxWidth even when a larger width is passed.
  setMaximumWidth(std::min(width, kSheetMaxWidth));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(padding);
  // The padding sits inside the scroll area, so it scrolls along with the text.
  column->setSpacing(10);
  title_ = new QLabel(title);
  title_->setTextFormat(Qt::PlainText);
  title_->setObjectName(QStringLiteral("SheetTitle"));
  title_->setAlignment(Qt::AlignHCenter);
  title_->setWordWrap(true);
  QFont titleFont = textStyle(title_->font(), TextRole::titleLarge);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  column->addWidget(title_);
  if (text) {
    text_ = new QLabel(*text);
    text_->setTextFormat(Qt::PlainText);
    text_->setObjectName(QStringLiteral("SheetText"));
    text_->setAlignment(Qt::AlignHCenter);
    text_->setWordWrap(true);
    column->addWidget(text_);
  }
  if (child) {
    // Adds 10 px to the 10 px spacing, setting the child further apart from the text.
    column->addSpacing(10);
    column->addWidget(child);
  }
  body_ = new FitScrollArea(inner, this);
  outer->addWidget(body_);
}

// The sheet has no margins around its body, so its height at a width is the body's.
int SheetPanel::heightForWidth(int width) const { return body_->heightForWidth(width); }

// The hint is always kSheetMaxWidth wide, with the height the body needs at that width.
QSize SheetPanel::sizeHint() const { return {kSheetMaxWidth, heightForWidth(kSheetMaxWidth)}; }

MessageSheet::MessageSheet(const QString& title, const QString& text, const QString& buttonLabel, bool error,
                           QWidget* parent)
    : SheetPanel(title, text, DialogFrame::actionButton(buttonLabel, error ? "filledError" : "filled"), error,
                 QMargins(24, 28, 24, 24), kSheetMaxWidth, parent) {
  // The action button passed to SheetPanel as its child is found again here.
  button_ = findChild<QPushButton*>();
  // Expanding makes the button fill the sheet's width.
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button_->setDefault(true);
  connect(button_, &QPushButton::clicked, this, [this] { closeRouteOf(this, true); });
}

QCoro::Task<std::optional<bool>> showMessageSheet(Navigator& navigator, QString title, QString text,
                                                  QString buttonLabel, bool error) {
  // Opens as a bottom sheet through pushSheet rather than as a dialog.
  const QVariant result = co_await navigator.pushSheet(new MessageSheet(title, text, buttonLabel, error));
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toBool();
}

}  // namespace qb
