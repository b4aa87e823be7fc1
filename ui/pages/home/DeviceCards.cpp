/*
 * Provides the device list's building blocks and the arithmetic behind their progress rings. Free
 * functions turn transfer sessions and per-file progress into one fraction per device address.
 * DeviceRow watches the server, send-session and progress stores and feeds those fractions to its
 * card's Copy (receive) and Paste (send) buttons. A DeviceCard composes a MarqueeLabel name,
 * ProgressActionButtons and, for a placeholder, SkeletonText boxes; DevicePlaceholderCard hands
 * such a placeholder card to a Shimmer. ScanButton and DeviceTypeFilterButton are header controls,
 * and the filter uses a StayOpenMenu so several types can be toggled in one opening.
 */
#include "ui/pages/home/DeviceCards.h"

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/AppContainer.h"
#include "core/SettingsState.h"
#include "network/NetworkProviders.h"
#include "texts/TextCatalog.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

namespace {

// A missing session or file counts as progress 0, so a file with no report yet adds nothing to the
// done total.
double progressOf(const TransferProgressNotifier::ProgressMap& progress, const QString& sessionId,
                  const QString& fileId) {
  const auto session = progress.constFind(sessionId);
  if (session == progress.constEnd()) return 0;
  return session->value(fileId, 0.0);
}

// Multiplies the existing alpha: a colour at alpha 0.5 faded by 0.5 ends at 0.25.
QColor faded(QColor color, double alpha) {
  color.setAlphaF(color.alphaF() * alpha);
  return color;
}

}  // namespace

std::optional<double> receiveProgressFor(const std::optional<ReceiveSessionState>& session, const QString& ip,
                                         const TransferProgressNotifier::ProgressMap& progress) {
  if (!session || session->sender.ip != ip) return std::nullopt;
  qint64 done = 0;
  qint64 total = 0;
  for (const auto& [id, file] : session->files) {
    done += std::llround(progressOf(progress, session->sessionId, id) * double(file.file.size));
    // Skipped files are left out of the total.
    if (file.status != FileStatus::skipped) total += file.file.size;
  }
  return total == 0 ? 0.0 : double(done) / double(total);
}

std::optional<double> sendProgressFor(const SendSessionMap& sessions, const QString& ip,
                                      const TransferProgressNotifier::ProgressMap& progress) {
  // Only the first session whose target matches the address is measured, because the loop returns
  // from inside.
  for (const auto& [sessionId, session] : sessions) {
    if (session.target.ip != ip) continue;
    qint64 done = 0;
    qint64 total = 0;
    for (const auto& [id, file] : session.files) {
      // Files without a token count in neither sum.
      if (!file.token) continue;
      done += std::llround(progressOf(progress, sessionId, id) * double(file.file.size));
      total += file.file.size;
    }
    return total == 0 ? 0.0 : double(done) / double(total);
  }
  return std::nullopt;
}

// Rounds to a whole percent but never shows 100: 0.996 rounds to 100 and is held at 99, while
// 0.004 gives 0.
int progressPercent(double progress) { return std::min(int(std::lround(progress * 100)), 99); }

// An edited alias wins over the favourite's alias, which in turn wins over the device's own alias.
QString deviceLabel(const Device& device, const std::optional<FavoriteDevice>& favorite) {
  if (favorite && favorite->editedAlias) return *favorite->editedAlias;
  if (favorite) return favorite->alias;
  return device.alias;
}

// True only for a favourite that has a pairId.
bool isPairedFavorite(const std::optional<FavoriteDevice>& favorite) { return favorite && favorite->pairId; }

// --- MarqueeLabel ---

MarqueeLabel::MarqueeLabel(QWidget* parent) : QWidget(parent) {
  // Expanding width, together with the zero minimum width from minimumSizeHint, lets the layout
  // give the label less room than its text needs, and that is when it scrolls.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  delay_.setSingleShot(true);
  // After the single-shot delay, the elapsed clock restarts and the 16 ms tick drives the frames,
  // about 60 per second.
  connect(&delay_, &QTimer::timeout, this, [this] {
    clock_.start();
    tick_.start();
  });
  tick_.setInterval(16);
  connect(&tick_, &QTimer::timeout, this, [this] { step(); });
}

void MarqueeLabel::setText(const QString& text) {
  // Setting the same text is ignored, so an unchanged name does not restart the scroll.
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text);
  updateGeometry();
  restart();
}

void MarqueeLabel::setColor(const QColor& color) {
  color_ = color;
  update();
}

// The text overflows when it is wider, in the label's own font, than the label's current width.
bool MarqueeLabel::overflows() const { return fontMetrics().horizontalAdvance(text_) > width(); }

QSize MarqueeLabel::sizeHint() const {
  const QFontMetrics m = fontMetrics();
  // The width is capped at 400 pixels, so a long name does not ask for an oversized row.
  return {std::min(m.horizontalAdvance(text_), 400), m.height()};
}

QSize MarqueeLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void MarqueeLabel::restart() {
  // Every restart puts the text back at its start and, only when the label is shown and the text
  // is too wide, waits kFirstDelayMs before moving.
  offset_ = 0;
  tick_.stop();
  delay_.stop();
  if (isVisible() && overflows()) delay_.start(kFirstDelayMs);
  update();
}

void MarqueeLabel::step() {
  // One round is the text's width plus kGap, the distance after which the second copy sits where
  // the first began.
  const double round = fontMetrics().horizontalAdvance(text_) + kGap;
  // The offset is derived from elapsed time, not from counting ticks, so late or dropped ticks do
  // not slow the scroll.
  offset_ = clock_.elapsed() / 1000.0 * kPixelsPerSecond;
  if (offset_ >= round) {
    // One round done: rest at the start, then go again.
    offset_ = 0;
    tick_.stop();
    delay_.start(kPauseMs);
  }
  update();
}

void MarqueeLabel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  restart();
}

void MarqueeLabel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  tick_.stop();
  delay_.stop();
}

void MarqueeLabel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Restarts only when overflow and the running animation disagree: a resize that makes the text
  // fit stops the scroll, one that makes it overflow starts it, and any other resize leaves a
  // running scroll alone.
  if (overflows() != (delay_.isActive() || tick_.isActive())) restart();
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
  p.setClipRect(rect());
  const QFontMetrics m = fontMetrics();
  const int textWidth = m.horizontalAdvance(text_);
  // Centres the font's height vertically and puts the baseline one ascent below that top.
  const int baseline = (height() - m.height()) / 2 + m.ascent();
  const bool rtl = text_.isRightToLeft();
  if (textWidth <= width()) {
    // Text that fits is drawn once, flush with its start edge: the left, or the right for
    // right-to-left text.
    const int x = rtl ? width() - textWidth : 0;
    p.drawText(QPoint(x, baseline), text_);
    return;
  }
  // The whole text is drawn and moved, never cut into pieces: a glyph is never split.
  const double shift = rtl ? offset_ : -offset_;
  const double start = rtl ? width() - textWidth : 0;
  p.drawText(QPointF(start + shift, baseline), text_);
  // A second copy follows one gap behind the first, so the space the first copy leaves is filled
  // and the loop looks seamless.
  const double next = rtl ? start + shift - textWidth - kGap : start + shift + textWidth + kGap;
  p.drawText(QPointF(next, baseline), text_);
}

// --- SkeletonText ---

SkeletonText::SkeletonText(QString text, QColor color, std::optional<int> fontSize, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(std::move(color)), fontSize_(fontSize) {
  // With the Maximum policy the box never grows past its text's width; it can only shrink.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Uses the given pixel size when one is set, otherwise the widget's own font.
QFont SkeletonText::textFont() const {
  QFont f = font();
  if (fontSize_) f.setPixelSize(*fontSize_);
  return f;
}

QSize SkeletonText::sizeHint() const {
  const QFontMetrics m(textFont());
  // The box is exactly as wide and tall as the text would be in that font.
  return {m.horizontalAdvance(text_), m.height()};
}

void SkeletonText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  // The text itself is never drawn. The box is inset 2 pixels at top and bottom and rounded with a
  // 6-pixel radius.
  const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
  p.drawRoundedRect(box, 6, 6);
}

// --- ProgressActionButton ---

ProgressActionButton::ProgressActionButton(QString label, Glyph icon, std::function<const ColorScheme&()> scheme,
                                           QWidget* parent)
    : HoverButton(parent), icon_(icon), scheme_(std::move(scheme)) {
  setText(label);
  setAccessibleName(label);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(52);
  // Start and end are both 18 at first, so the indicator keeps the icon's size until progress
  // first appears.
  grow_ = new QVariantAnimation(this);
  grow_->setDuration(250);
  grow_->setStartValue(18.0);
  grow_->setEndValue(18.0);
  connect(grow_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  spin_.setInterval(16);
  connect(&spin_, &QTimer::timeout, this, [this] {
    // Turns 6 degrees per 16 ms tick: one full turn takes 60 ticks, just under a second.
    spinAngle_ = (spinAngle_ + 6) % 360;
    update();
  });
}

void ProgressActionButton::setContentColor(const QColor& color) {
  content_ = color;
  update();
}

std::optional<int> ProgressActionButton::shownPercent() const {
  // No percent is shown while there is no progress or while it is exactly 0, which is the state
  // that draws the turning arc.
  if (!progress_ || *progress_ == 0) return std::nullopt;
  return progressPercent(*progress_);
}

void ProgressActionButton::setProgress(std::optional<double> progress) {
  if (progress == progress_) return;
  const bool hadProgress = progress_.has_value();
  progress_ = progress;
  // The indicator grows from the icon's size to the ring's and back.
  if (hadProgress != progress.has_value()) {
    grow_->stop();
    // Starts from the current animated size, so a change in mid-animation turns back smoothly
    // instead of jumping. The target is 30 with progress and 18 without.
    grow_->setStartValue(grow_->currentValue().isValid() ? grow_->currentValue() : QVariant(18.0));
    grow_->setEndValue(progress ? 30.0 : 18.0);
    grow_->start();
  }
  // The spin timer follows isSpinning after every change.
  if (isSpinning())
    spin_.start();
  else
    spin_.stop();
  update();
}

void ProgressActionButton::paintEvent(QPaintEvent*) {
  const ColorScheme& s = scheme_();
  const QColor content = content_.isValid() ? content_ : s.onSurfaceVariant;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 14, 14);
  // Hovering fills the shape with the content colour at 8 percent, and pressing at 12 percent.
  if (isHovered() || isDown()) p.fillPath(shape, faded(content, isDown() ? 0.12 : 0.08));
  if (hasFocus()) paintFocusRing(p, shape, s);

  QFont label = font();
  label.setPixelSize(14);
  label.setWeight(QFont::Medium);
  p.setFont(label);
  p.setPen(content);
  p.drawText(rect(), Qt::AlignCenter, text());

  // The indicator in the top end corner.
  const double size = grow_->currentValue().isValid() ? grow_->currentValue().toDouble() : 18.0;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // In right-to-left layouts the indicator sits 6 pixels from the left edge, otherwise 6 pixels
  // from the right. Its size is the animated value between 18 and 30.
  const double x = rtl ? 6 : width() - 6 - size;
  const QRectF box(x, 4, size, size);
  if (!progress_) {
    // Without progress, the glyph is drawn at half opacity and at the animated size.
    p.drawPixmap(box.topLeft(), glyphPixmap(icon_, faded(content, 0.5), int(size), devicePixelRatioF()));
    return;
  }
  const QRectF ring = box.adjusted(2, 2, -2, -2);
  p.setPen(QPen(faded(content, 0.2), 2.5));
  p.drawEllipse(ring);
  p.setPen(QPen(s.primary, 2.5, Qt::SolidLine, Qt::RoundCap));
  if (*progress_ == 0) {
    // Progress of exactly 0 draws a turning quarter arc. Qt's arc angles are in sixteenths of a
    // degree, so 90 * 16 means 90 degrees.
    p.drawArc(ring, -spinAngle_ * 16, 90 * 16);
    return;
  }
  // The arc starts at 12 o'clock (90 degrees) and runs clockwise because of the negative span.
  // Example: 0.25 spans -1440 sixteenths, a quarter turn; values outside 0 to 1 are clamped.
  p.drawArc(ring, 90 * 16, -int(std::clamp(*progress_, 0.0, 1.0) * 360 * 16));
  // The number keeps its size whatever the system's text size.
  QFont number = font();
  number.setPixelSize(10);
  number.setWeight(QFont::DemiBold);
  p.setFont(number);
  p.setPen(content);
  p.drawText(box, Qt::AlignCenter, QString::number(progressPercent(*progress_)));
}

// --- DeviceCard ---

DeviceCard::DeviceCard(const TextCatalog& texts, DeviceCardContent content, std::function<const ColorScheme&()> scheme,
                       std::function<void(bool)> setShortenIp, QWidget* parent)
    : QFrame(parent),
      texts_(texts),
      content_(std::move(content)),
      placeholder_(!content_.onCopy && !content_.onPaste),
      scheme_(std::move(scheme)),
      setShortenIp_(std::move(setShortenIp)) {
  setObjectName(QStringLiteral("DeviceCard"));
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 12, 6);
  column->setSpacing(4);

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  icon_ = new QLabel;
  icon_->setFixedSize(40, 40);
  top->addWidget(icon_, 0, Qt::AlignVCenter);
  // With neither callback the card is a placeholder for its whole lifetime, and its name and
  // address only set the skeleton boxes' widths.
  if (isPlaceholder()) {
    top->addWidget(new SkeletonText(content_.name, content_.foreground, 28), 0, Qt::AlignVCenter);
    top->addStretch(1);
    top->addWidget(new SkeletonText(content_.address, content_.foreground, 11), 0, Qt::AlignTop);
  } else {
    name_ = new MarqueeLabel;
    name_->setObjectName(QStringLiteral("DeviceName"));
    QFont big = font();
    big.setPixelSize(28);
    name_->setFont(big);
    top->addWidget(name_, 1, Qt::AlignVCenter);
    address_ = new QToolButton;
    address_->setObjectName(QStringLiteral("DeviceAddress"));
    address_->setCursor(Qt::PointingHandCursor);
    address_->setFocusPolicy(Qt::StrongFocus);
    QFont small = font();
    small.setPixelSize(11);
    small.setWeight(QFont::Medium);
    address_->setFont(small);
    // The click asks for the opposite shortenIp. The label changes only when setContent brings the
    // new value.
    connect(address_, &QToolButton::clicked, this, [this] {
      if (setShortenIp_) setShortenIp_(!content_.shortenIp);
    });
    top->addWidget(address_, 0, Qt::AlignTop);
  }
  column->addLayout(top);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  if (isPlaceholder()) {
    // Stretches of 1, 2 and 1 centre each skeleton box in roughly its half of the row.
    buttons->addStretch(1);
    buttons->addWidget(new SkeletonText(texts_.actions.copy, content_.foreground, 14));
    buttons->addStretch(2);
    buttons->addWidget(new SkeletonText(texts_.actions.paste, content_.foreground, 14));
    buttons->addStretch(1);
    buttons->setContentsMargins(0, 14, 0, 14);
  } else {
    copy_ = new ProgressActionButton(texts_.actions.copy, Glyph::copy, scheme_);
    copy_->setObjectName(QStringLiteral("DeviceCopyButton"));
    paste_ = new ProgressActionButton(texts_.actions.paste, Glyph::contentPaste, scheme_);
    paste_->setObjectName(QStringLiteral("DevicePasteButton"));
    connect(copy_, &QAbstractButton::clicked, this, [this] {
      if (content_.onCopy) content_.onCopy();
    });
    connect(paste_, &QAbstractButton::clicked, this, [this] {
      if (content_.onPaste) content_.onPaste();
    });
    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("DeviceCardDivider"));
    divider->setFixedSize(1, 24);
    buttons->addWidget(copy_, 1);
    buttons->addWidget(divider, 0, Qt::AlignVCenter);
    buttons->addWidget(paste_, 1);
  }
  column->addLayout(buttons);
  // style_ starts empty, so this first setContent always applies a full style.
  setContent(content_);
}

QList<QWidget*> DeviceCard::focusOrder() const {
  QList<QWidget*> order;
  // Null members are skipped, so a placeholder has none of these controls and yields an empty
  // list.
  for (QWidget* w : {static_cast<QWidget*>(address_), static_cast<QWidget*>(copy_), static_cast<QWidget*>(paste_)})
    if (w) order << w;
  return order;
}

void DeviceCard::restyle() {
  const ColorScheme& s = scheme_();
  const QColor background = content_.background.value_or(cardSurfaceColor(s));
  // A card's style sheet and icon cost more than the rest of it: they are made again only when
  // what they show changes, not on every new name or address.
  const Style style{background, content_.foreground, content_.icon, s.isDark(), devicePixelRatioF()};
  // Returns when nothing the style sheet, shadow or icon depends on has changed. The child colours
  // below are skipped as well in that case.
  if (style_ == style) return;
  style_ = style;
  setStyleSheet(QStringLiteral("QFrame#DeviceCard { background: %1; border-radius: 12px; }\n"
                               "QFrame#DeviceCardDivider { background: %2; }\n"
                               "QToolButton#DeviceAddress { color: %3; padding: 2px 6px; border-radius: 8px; }\n")
                    .arg(cssColor(background), cssColor(faded(content_.foreground, 0.3)),
                         cssColor(faded(content_.foreground, 0.5))));
  if (isPlaceholder()) {
    setGraphicsEffect(nullptr);
  } else {
    // A card stands on a soft shadow; a placeholder is flat.
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!shadow) {
      shadow = new QGraphicsDropShadowEffect(this);
      shadow->setBlurRadius(6);
      shadow->setOffset(0, 1);
      setGraphicsEffect(shadow);
    }
    shadow->setColor(QColor(0, 0, 0, s.isDark() ? 90 : 40));
  }
  icon_->setPixmap(glyphPixmap(content_.icon, content_.foreground, 40, devicePixelRatioF()));
  if (name_) name_->setColor(content_.foreground);
  if (copy_) copy_->setContentColor(content_.foreground);
  if (paste_) paste_->setContentColor(content_.foreground);
}

void DeviceCard::setContent(DeviceCardContent content) {
  content_ = std::move(content);
  // The name, progress and address are updated on every call, and restyle then decides whether the
  // costlier parts are rebuilt.
  if (name_) name_->setText(content_.name);
  if (copy_) copy_->setProgress(content_.receiveProgress);
  if (paste_) paste_->setProgress(content_.sendProgress);
  updateAddress();
  restyle();
}

void DeviceCard::updateAddress() {
  if (!address_) return;
  // A shortened address, such as "#17", moves the full address into the tooltip; otherwise the
  // tooltip is cleared. The accessible name is always the full address.
  if (content_.shortenIp) {
    address_->setText(shortIpLabel(content_.address));
    address_->setToolTip(content_.address);
  } else {
    address_->setText(content_.address);
    address_->setToolTip(QString());
  }
  address_->setAccessibleName(content_.address);
}

// --- DevicePlaceholderCard ---

DevicePlaceholderCard::DevicePlaceholderCard(const TextCatalog& texts, bool scanning, bool shortenIp,
                                             std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("DevicePlaceholderCard"));
  const ColorScheme& s = scheme();
  // Content without copy or paste callbacks makes the inner card a placeholder. The fixed name and
  // address only give the skeleton boxes their widths.
  DeviceCardContent content;
  content.icon = Glyph::devices;
  content.name = QStringLiteral("Placeholder");
  content.address = QStringLiteral("192.168.0.1");
  content.shortenIp = shortenIp;
  // A half-faded surface and a foreground at 15 percent of its alpha give the muted placeholder
  // look.
  content.background = faded(cardSurfaceColor(s), 0.5);
  content.foreground = faded(cardContentColor(s), 0.15);
  // An empty setShortenIp is passed because a placeholder has no address button to click.
  card_ = new DeviceCard(texts, content, scheme, {});
  // The Shimmer is given the card and the scanning flag, and setScanning and isShimmering forward
  // to it.
  shimmer_ = new Shimmer(card_, scanning, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(shimmer_);
}

void DevicePlaceholderCard::setScanning(bool scanning) { shimmer_->setShimmerEnabled(scanning); }

bool DevicePlaceholderCard::isShimmering() const { return shimmer_->isAnimating(); }

// --- ScanButton ---

ScanButton::ScanButton(const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                       std::function<void()> onRefresh, QWidget* parent)
    : QToolButton(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("ScanButton"));
  setToolTip(texts.actions.refresh);
  setAccessibleName(texts.actions.refresh);
  setCursor(Qt::PointingHandCursor);
  setIconSize({24, 24});
  showIconIn(scheme_().onSurfaceVariant);
  connect(this, &QToolButton::clicked, this, [onRefresh = std::move(onRefresh)] {
    if (onRefresh) onRefresh();
  });
  spin_.setInterval(16);
  connect(&spin_, &QTimer::timeout, this, [this] {
    // Turns 6 degrees per 16 ms tick, about one turn a second, only while scanning.
    angle_ = (angle_ + 6) % 360;
    update();
  });
}

void ScanButton::setScanning(bool scanning) {
  // An unchanged value is ignored, so the timer is not restarted.
  if (scanning == scanning_) return;
  scanning_ = scanning;
  if (scanning)
    spin_.start();
  else
    spin_.stop();
  update();
}

// A new icon schedules a repaint: setting one on every paint would repaint without end.
void ScanButton::showIconIn(const QColor& color) {
  if (color == iconColor_) return;
  iconColor_ = color;
  setIcon(glyphIcon(Glyph::refresh, color));
}

void ScanButton::paintEvent(QPaintEvent* event) {
  if (!scanning_) {
    // When idle, the icon picks up a changed theme colour here, and then the normal tool-button
    // painting runs.
    showIconIn(scheme_().onSurfaceVariant);
    QToolButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // While scanning, an 18-pixel ring centred in the button replaces the icon, with a 100-degree
  // arc turning with angle_.
  const QRectF ring(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
  p.setPen(QPen(scheme_().primary, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(ring, -angle_ * 16, 100 * 16);
  // Because the base painting is skipped, the focus ring is drawn here by hand.
  if (hasFocus()) {
    QPainterPath shape;
    shape.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    paintFocusRing(p, shape, scheme_());
  }
}

// --- DeviceTypeFilterButton ---

void StayOpenMenu::mouseReleaseEvent(QMouseEvent* event) {
  // Triggering the enabled action and returning skips QMenu's own release handling, which would
  // close the menu, so several types can be toggled in one opening. A release on no action or on a
  // disabled one falls through.
  if (QAction* action = actionAt(event->position().toPoint()); action && action->isEnabled()) {
    action->trigger();
    return;
  }
  QMenu::mouseReleaseEvent(event);
}

void StayOpenMenu::keyPressEvent(QKeyEvent* event) {
  // Return, Enter and Space trigger the highlighted action without closing the menu, and other
  // keys keep QMenu's handling.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
      activeAction()) {
    activeAction()->trigger();
    return;
  }
  QMenu::keyPressEvent(event);
}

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
  // One item per type, in this fixed order. The type's int value serves as both the text index and
  // the action's data.
  for (DeviceType type : {DeviceType::android, DeviceType::ios, DeviceType::mac, DeviceType::windows}) {
    QAction* action = menu_->addAction(texts.deviceEdit.deviceTypes.value(int(type)));
    action->setData(int(type));
    connect(action, &QAction::triggered, this, [this, type] {
      // Each trigger flips the type between hidden and shown, redraws the items and passes the
      // whole hidden list to store_, if one is set.
      if (hidden_.contains(type))
        hidden_.removeAll(type);
      else
        hidden_ << type;
      refreshItems();
      if (store_) store_(hidden_);
    });
  }
  // The menu pops up at the button's bottom-left corner.
  connect(this, &QToolButton::clicked, this, [this] { menu_->popup(mapToGlobal(QPoint(0, height()))); });
  // restyle also calls refreshItems, so the items have their icons before the first opening.
  restyle();
}

void DeviceTypeFilterButton::restyle() {
  const ColorScheme& s = scheme_();
  setIcon(glyphIcon(Glyph::filter, s.onSurfaceVariant));
  menu_->setStyleSheet(popupMenuStyle(s));
  refreshItems();
}

// Replaces the hidden list without calling store_, so setting a saved list does not write it back.
void DeviceTypeFilterButton::setHiddenTypes(QList<DeviceType> hidden) {
  hidden_ = std::move(hidden);
  refreshItems();
}

void DeviceTypeFilterButton::refreshItems() {
  const ColorScheme& s = scheme_();
  for (QAction* action : menu_->actions()) {
    // A type is shown unless it is in hidden_. The state appears as a checkbox glyph, drawn in the
    // primary colour when the type is shown.
    const bool shown = !hidden_.contains(DeviceType(action->data().toInt()));
    action->setIcon(glyphIcon(shown ? Glyph::checkBox : Glyph::checkBoxBlank, shown ? s.primary : s.onSurfaceVariant));
    // The actions are not checkable, so Qt adds no check mark of its own beside the glyph. The
    // state is also exposed as the typeShown dynamic property.
    action->setCheckable(false);
    action->setProperty("typeShown", shown);
  }
}

// --- DeviceRow ---

DeviceRow::DeviceRow(AppContainer& container, const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                     QWidget* parent)
    : QWidget(parent), container_(container), texts_(texts), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("DeviceRow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  AppContainer* c = &container_;
  // Present but empty callbacks make the card a full card from the start. Placeholder status is
  // fixed at construction, so setDevice can later supply the real callbacks.
  DeviceCardContent initial;
  initial.onCopy = [] {};
  initial.onPaste = [] {};
  initial.foreground = cardContentColor(scheme_());
  // Clicking the address writes the flipped value to the shortenIp setting.
  card_ = new DeviceCard(texts_, initial, scheme_, [c](bool on) {
    c->read(settingsProvider).set(settings::shortenIp, on);
  }, this);
  layout->addWidget(card_);

  // Only the receive session of the server state is followed.
  ServerNotifier& server = container_.read(serverProvider);
  server.watchSelect(
      this,
      [](const std::optional<ServerState>& state) {
        return state ? state->session : std::optional<ReceiveSessionState>();
      },
      [this](const std::optional<ReceiveSessionState>&) { updateProgress(); });
  // Changes to send sessions and to per-file progress also refresh both rings.
  connect(&container_.read(sendSessionsProvider), &StoreBase::changed, this, [this] { updateProgress(); });
  connect(&container_.read(transferProgressProvider), &TransferProgressNotifier::changed, this,
          [this] { updateProgress(); });
}

void DeviceRow::setDevice(const Device& device, const std::optional<FavoriteDevice>& favorite, bool shortenIp,
                          std::function<void(const Device&)> onCopy, std::function<void(const Device&)> onPaste) {
  device_ = device;
  const ColorScheme& s = scheme_();
  DeviceCardContent content;
  content.icon = deviceTypeGlyph(device.deviceType);
  // A device that is not a paired favourite gets " *" after its label.
  content.name = deviceLabel(device, favorite) + (isPairedFavorite(favorite) ? QString() : QStringLiteral(" *"));
  content.address = device.ip;
  content.shortenIp = shortenIp;
  content.foreground = cardContentColor(s);
  // The callbacks read device_ when clicked, so they report the device set most recently.
  content.onCopy = [this, onCopy = std::move(onCopy)] {
    if (onCopy) onCopy(device_);
  };
  content.onPaste = [this, onPaste = std::move(onPaste)] {
    if (onPaste) onPaste(device_);
  };
  card_->setContent(std::move(content));
  // Progress is recomputed at once for the new address instead of waiting for the next store
  // change.
  updateProgress();
}

void DeviceRow::updateProgress() {
  const auto& progress = container_.read(transferProgressProvider).progress();
  const std::optional<ServerState>& server = container_.read(serverProvider).state();
  // Copy shows data coming from this device and Paste shows data going to it. Each is none when no
  // matching session exists, and the button then shows its plain icon.
  const std::optional<double> receive =
      receiveProgressFor(server ? server->session : std::nullopt, device_.ip, progress);
  const std::optional<double> send = sendProgressFor(container_.read(sendSessionsProvider).state(), device_.ip, progress);
  if (card_->copyButton()) card_->copyButton()->setProgress(receive);
  if (card_->pasteButton()) card_->pasteButton()->setProgress(send);
}

}  // namespace qb
