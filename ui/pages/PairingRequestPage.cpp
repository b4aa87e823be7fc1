/*
 * Shows an incoming device's icon, name and address with Options, Approve and Decline buttons, and
 * reports the user's answer through the actions' respond callback. Every answer path goes through
 * answerOnce on a shared flag, so the first of approve, decline or destruction counts and later
 * ones do nothing; the destructor declines a request left unanswered. applyMode lays the column
 * out in a compact or full mode chosen from the page height. Options runs the injected device
 * editor and shows the edited copy, which approval then saves. The presenter pushes the page, lets
 * a withdrawal close it, and declines once the page has closed unanswered.
 */
#include "ui/pages/PairingRequestPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/CurrentError.h"
#include "core/Logger.h"
#include "texts/TextCatalog.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/Scrolling.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

namespace {

// The answer function that lets only the first answer through.
std::function<void(bool)> answerOnce(std::function<void(bool)> respond, std::shared_ptr<bool> answered) {
  // The flag is shared, not owned by the lambda: every wrapper built on the same flag, and every
  // copy of one, sees the first answer. A null respond still marks the request answered.
  return [respond = std::move(respond), answered = std::move(answered)](bool approved) {
    if (*answered) return;
    *answered = true;
    if (respond) respond(approved);
  };
}

// An alias the user edited takes precedence over the one the device sent.
QString nameOf(const FavoriteDevice& device) { return device.editedAlias.value_or(device.alias); }

constexpr QRgb kApproveColor = 0xFF4CAF50;
constexpr QRgb kDeclineColor = 0xFFF44336;

QPushButton* answerButton(const QString& text) {
  auto* button = new QPushButton(plainButtonText(text));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Green or red with white label and icon; the label in the style of `role`.
void styleAnswerButton(QPushButton* button, const QColor& background, TextRole role) {
  // Hover blends 8% white over the colour and pressed 16%; %4 carries the role's font as CSS so it
  // wins over the theme's button rule.
  button->setStyleSheet(QStringLiteral(
                            "QPushButton { background: %1; color: white; border-radius: 20px; padding: 16px; %4 }"
                            "QPushButton:hover { background: %2; } QPushButton:pressed { background: %3; }")
                            .arg(background.name(), blendOver(background, Qt::white, 0.08).name(),
                                 blendOver(background, Qt::white, 0.16).name(), cssFontOf(role)));
}

}  // namespace

PairingRequestPage::PairingRequestPage(const TextCatalog& texts, FavoriteDevice candidate,
                                       PairingPageActions actions, DeviceEditor editor, QWidget* parent)
    : PageScaffold(QString(), parent), texts_(texts), working_(std::move(candidate)), actions_(std::move(actions)),
      editor_(std::move(editor)) {
  setObjectName(QStringLiteral("PairingRequestPage"));
  setAutoFillBackground(true);

  // The app bar has no title; the body scrolls under it when the window is too low.
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("PairingScroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area is no Tab stop: focus goes to the buttons inside it.
  scroll_->setFocusPolicy(Qt::NoFocus);
  enableDragScrolling(scroll_);
  setBody(scroll_);

  auto* canvas = new QWidget;
  auto* canvasLayout = new QVBoxLayout(canvas);
  canvasLayout->setContentsMargins(0, 0, 0, 0);
  canvasLayout->setSpacing(0);

  auto* centre = new QHBoxLayout;
  centre->setContentsMargins(0, 0, 0, 0);
  box_ = new QWidget;
  box_->setMaximumWidth(540);
  column_ = new QVBoxLayout(box_);
  column_->setContentsMargins(15, 0, 15, 0);
  // The blocks are exactly the gaps apart; the layout adds no spacing of its own.
  column_->setSpacing(0);
  centre->addWidget(box_, 1);
  canvasLayout->addLayout(centre, 1);

  title_ = new QLabel(texts.pairingRequest.pairWithThisDevice);
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  icon_ = new QLabel;
  icon_->setObjectName(QStringLiteral("DeviceIcon"));
  icon_->setAlignment(Qt::AlignCenter);
  name_ = new QLabel;
  name_->setTextFormat(Qt::PlainText);  // the requester's own name: never markup
  name_->setObjectName(QStringLiteral("DeviceName"));
  name_->setAlignment(Qt::AlignCenter);
  name_->setWordWrap(true);
  ip_ = new QLabel;
  ip_->setTextFormat(Qt::PlainText);
  ip_->setAlignment(Qt::AlignCenter);
  options_ = new QPushButton(texts.general.options);
  options_->setObjectName(QStringLiteral("PairingOptions"));
  options_->setProperty("buttonRole", QStringLiteral("text"));
  options_->setCursor(Qt::PointingHandCursor);
  // Without an editor Options stays disabled, and openOptions returns early as well.
  options_->setEnabled(static_cast<bool>(editor_));
  approve_ = answerButton(texts.pairingRequest.approve);
  approve_->setObjectName(QStringLiteral("ApproveButton"));
  decline_ = answerButton(texts.pairingRequest.decline);
  decline_->setObjectName(QStringLiteral("DeclineButton"));
  scroll_->setWidget(canvas);

  connect(options_, &QPushButton::clicked, this, [this] { openOptions(); });
  connect(approve_, &QPushButton::clicked, this, [this] { approve(); });
  connect(decline_, &QPushButton::clicked, this, [this] { decline(); });

  showDevice();
  // modeApplied_ is still false here, so this first applyMode lays out the column and sets every
  // font and icon whatever the height.
  compact_ = false;
  applyMode();
}

PairingRequestPage::~PairingRequestPage() { respond(false); }

// Builds a fresh wrapper on the page's shared flag each call; the flag, not the wrapper, keeps the
// request to one answer.
void PairingRequestPage::respond(bool approved) { answerOnce(actions_.respond, answered_)(approved); }

QString PairingRequestPage::shownName() const { return nameOf(working_); }

void PairingRequestPage::showDevice() {
  name_->setText(nameOf(working_));
  ip_->setText(working_.ip);
}

void PairingRequestPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyMode();
}

void PairingRequestPage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    // Clearing the flag forces a full reapply, because the device icon is drawn in the palette's
    // text colour and must be redrawn.
    modeApplied_ = false;
    applyMode();
  }
}

void PairingRequestPage::applyMode() {
  // Example: a 500 px tall page is below 587 and gets 10 px gaps, an 80 px icon and 200 by 70
  // buttons; at 700 px it gets 15 px, 140 px and 280 by 100.
  const bool compact = height() < kCompactBelowHeight;
  if (modeApplied_ && compact == compact_) return;
  compact_ = compact;
  modeApplied_ = true;

  const int gap = compact ? 10 : 15;
  const int iconSize = compact ? 80 : 140;
  const QFont base = font();
  title_->setFont(textStyle(base, compact ? TextRole::titleMedium : TextRole::titleLarge));
  name_->setFont(textStyle(base, compact ? TextRole::headlineMedium : TextRole::headlineLarge));
  const TextRole smallRole = compact ? TextRole::bodyMedium : TextRole::bodyLarge;
  ip_->setFont(textStyle(base, smallRole));
  // The theme's button rule sets a label font of its own; the page's own rule wins over it.
  options_->setStyleSheet(QStringLiteral("QPushButton { %1 }").arg(cssFontOf(smallRole)));
  const QColor onSurface = palette().color(QPalette::WindowText);
  // The device pixel ratio keeps the glyph sharp on high-density screens; the fixed height stops
  // the label growing past the icon.
  icon_->setPixmap(glyphPixmap(deviceTypeGlyph(working_.deviceType), onSurface, iconSize, devicePixelRatioF()));
  icon_->setFixedHeight(iconSize);
  const QSize buttonSize = compact ? QSize(200, 70) : QSize(280, 100);
  const int buttonIcon = compact ? 28 : 40;
  const TextRole buttonRole = compact ? TextRole::titleMedium : TextRole::titleLarge;
  styleAnswerButton(approve_, QColor::fromRgba(kApproveColor), buttonRole);
  styleAnswerButton(decline_, QColor::fromRgba(kDeclineColor), buttonRole);
  approve_->setIcon(glyphIcon(Glyph::check, Qt::white, buttonIcon));
  decline_->setIcon(glyphIcon(Glyph::close, Qt::white, buttonIcon));
  for (QPushButton* button : {approve_, decline_}) {
    button->setMinimumSize(buttonSize);
    button->setIconSize(QSize(buttonIcon, buttonIcon));
  }

  // The column: title, space, the device, space, Options, Approve, Decline, each block a gap apart.
  while (QLayoutItem* item = column_->takeAt(0)) delete item;
  column_->addWidget(title_);
  column_->addStretch(1);
  column_->addSpacing(gap);
  column_->addWidget(icon_);
  column_->addWidget(name_);
  column_->addWidget(ip_);
  column_->addSpacing(gap);
  column_->addStretch(1);
  column_->addWidget(options_, 0, Qt::AlignHCenter);
  column_->addSpacing(gap);
  column_->addWidget(approve_, 0, Qt::AlignHCenter);
  column_->addSpacing(gap);
  column_->addWidget(decline_, 0, Qt::AlignHCenter);
  column_->addSpacing(gap);
  // The box is at least the page height minus the app bar, never negative, so the two stretches
  // have room to spread the blocks; it is set only when applyMode gets past its early return.
  box_->setMinimumHeight(std::max(0, height() - kAppBarHeight));
}

QCoro::Task<void> PairingRequestPage::openOptions() {
  Navigator* navigator = Navigator::of(this);
  if (!editor_ || !navigator) co_return;
  // The page can be destroyed while the dialog is open, so the guard is checked after the await.
  QPointer<PairingRequestPage> self = this;
  const DeviceEditor editor = editor_;
  // working_ is passed by value, so the dialog edits its own copy; a cancelled dialog gives none
  // and the page keeps what it had.
  const std::optional<FavoriteDevice> edited = co_await editor(*navigator, working_);
  if (!self || !edited) co_return;
  working_ = *edited;
  showDevice();
}

QCoro::Task<void> PairingRequestPage::approve() {
  // Everything the steps after an await need is copied: the page may be gone by then.
  QPointer<PairingRequestPage> self = this;
  QPointer<Navigator> navigator = Navigator::of(this);
  const FavoriteDevice device = working_;
  // Shares answered_ with the page, so it still works after the page is deleted and still honours
  // any earlier answer.
  const auto respondOnce = answerOnce(actions_.respond, answered_);
  const QString pairedText = texts_.pairing.pairedWith(nameOf(device));
  approve_->setEnabled(false);
  // A local copy: a coroutine lambda's captures live in the function object, not in its frame.
  const auto save = actions_.saveFavorite;
  try {
    if (save) co_await save(device);
  } catch (...) {
    // Not stored: the request stays unanswered until the page is left.
    Logger(QStringLiteral("PairingRequestPage")).warning(QStringLiteral("The device was not stored"), currentErrorText());
    if (self) approve_->setEnabled(true);
    co_return;
  }
  // If the page was destroyed during the save, its destructor already declined and this approval
  // is dropped; otherwise the request is approved here.
  respondOnce(true);
  // The page is popped and the paired message shown only while the navigator still shows this
  // page.
  if (self && navigator && navigator->isShown(self)) {
    navigator->pop(self);
    navigator->showInfoMessage(pairedText);
  }
}

void PairingRequestPage::decline() {
  // Closing ends in the destructor's decline as well, which the shared flag turns into nothing
  // after this answer.
  respond(false);
  closeRouteOf(this);
}

QCoro::Task<void> PairingRequestPresenter::showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) {
  // A second flag of the presenter's own, so its closing decline below cannot follow an answer the
  // page already gave.
  auto answered = std::make_shared<bool>(false);
  auto respond = answerOnce(actions.respond, answered);
  actions.respond = respond;
  // Copied out before actions is moved into the page.
  const auto whenWithdrawn = actions.whenWithdrawn;
  auto* page = new PairingRequestPage(texts_(), std::move(candidate), std::move(actions), editor_);
  if (whenWithdrawn) {
    // Held by guarded pointer: a withdrawal after the page is gone does nothing.
    whenWithdrawn([page = QPointer<PairingRequestPage>(page)] {
      if (page) closeRouteOf(page);
    });
  }
  // Waits until the page has closed; the decline after it counts only when no answer came.
  co_await navigator_.pushPage(page, PageTransition::fade(300));
  respond(false);
}

}  // namespace qb
