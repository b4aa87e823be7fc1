#include "ui/nav/MessageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/PageScaffold.h"

namespace qb {

MessageBar::MessageBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("MessageBar"));
  setAttribute(Qt::WA_StyledBackground);
  // The bar's background covers it whole: the page under it is not painted before it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* row = new QHBoxLayout(this);
  // As Material's snackbar: 16 before the icon, 8 after the last button, and the text 14 from
  // the top and bottom edges however many lines it has.
  row->setContentsMargins(16, 4, 8, 4);
  row->setSpacing(10);
  icon_ = new QLabel(this);
  icon_->setFixedSize(24, 24);
  // The text takes the width left and wraps, a long name without spaces inside itself; the bar
  // grows to at most half the window (relayout).
  label_ = new WrappedLabel(3, this);
  label_->setObjectName(QStringLiteral("MessageText"));
  label_->setContentsMargins(0, 10, 0, 10);
  action_ = new QPushButton(this);
  action_->setObjectName(QStringLiteral("MessageAction"));
  action_->setCursor(Qt::PointingHandCursor);
  close_ = new IconButton(Glyph::close, QString(), this);
  close_->setObjectName(QStringLiteral("MessageClose"));
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  row->addWidget(label_, 1);
  row->addWidget(action_, 0, Qt::AlignVCenter);
  row->addWidget(close_, 0, Qt::AlignVCenter);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &MessageBar::dismiss);
  connect(action_, &QPushButton::clicked, this, [this] {
    auto callback = onAction_;
    dismiss();
    if (callback) callback();
  });
  connect(close_, &QToolButton::clicked, this, &MessageBar::dismiss);
  hide();
}

void MessageBar::showMessage(MessageKind kind, const QString& text, std::optional<MessageAction> action,
                             const ColorScheme& scheme) {
  if (isVisible()) dismiss();
  kind_ = kind;
  setProperty("kind", kind == MessageKind::error ? "error" : "info");
  paintIcon(scheme);
  label_->setText(text.size() > kMaxTextLength ? text.left(kMaxTextLength - 1) + QChar(0x2026) : text);
  onAction_ = action ? action->onPressed : std::function<void()>{};
  action_->setText(action ? action->label : QString());
  action_->setVisible(action.has_value());
  // The close button shows only without an action in the error form; the confirmation always has it.
  close_->setVisible(kind == MessageKind::info || !action);
  // The focus ring in the bar's own foreground, which stands out on its background.
  const QColor focusRing = kind == MessageKind::error ? scheme.onError : scheme.inversePrimary;
  setProperty("focusRingColor", focusRing);
  // The style sheet picks the bar's look by these properties: a message of the look already
  // shown needs no new polish of every child.
  const std::pair<MessageKind, QRgb> look{kind, focusRing.rgba()};
  if (polishedLook_ != look) {
    polishedLook_ = look;
    style()->unpolish(this);
    style()->polish(this);
    for (QWidget* child : findChildren<QWidget*>()) {
      style()->unpolish(child);
      style()->polish(child);
    }
  }
  place();
  show();
  raise();
  timer_.start(kDurationMs);
}

void MessageBar::dismiss() {
  timer_.stop();
  if (!isVisible()) return;
  hide();
  onAction_ = {};
  emit dismissed();
}

void MessageBar::setCloseLabel(const QString& label) { static_cast<IconButton*>(close_)->setLabel(label); }

QString MessageBar::text() const { return label_->text(); }

void MessageBar::relayout() {
  if (!isHidden()) place();
}

void MessageBar::place() {
  QWidget* host = parentWidget();
  if (!host) return;
  const int width = host->width();
  // As many lines as fit in half the window, three at the least.
  const QMargins m = label_->contentsMargins();
  label_->setMaxLines(std::max(3, (host->height() / 2 - m.top() - m.bottom()) / label_->fontMetrics().lineSpacing()));
  const int height = std::max(48, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                                 : sizeHint().height());
  setGeometry(0, host->height() - bottomInset_ - height, width, height);
}

void MessageBar::setBottomInset(int inset) {
  if (inset == bottomInset_) return;
  bottomInset_ = inset;
  relayout();
}

void MessageBar::paintEvent(QPaintEvent* event) {
  // An opaque widget gets no background from Qt: the palette's, then the style sheet's over it.
  {
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  }
  QFrame::paintEvent(event);
}

void MessageBar::paintIcon(const ColorScheme& scheme) {
  const QColor iconColor = kind_ == MessageKind::error ? scheme.onError : scheme.onInverseSurface;
  icon_->setPixmap(glyphPixmap(kind_ == MessageKind::error ? Glyph::error : Glyph::info, iconColor, 24,
                               devicePixelRatioF()));
}

void MessageBar::setColorScheme(const ColorScheme& scheme) {
  // The style sheet recolours the rest of a message that shows; its icon is a picture.
  if (!isHidden()) paintIcon(scheme);
}

void MessageBar::mousePressEvent(QMouseEvent* event) { pressY_ = int(event->position().y()); }

void MessageBar::mouseMoveEvent(QMouseEvent* event) {
  // Swiping the bar down dismisses it.
  if (pressY_ >= 0 && event->position().y() - pressY_ > 16) {
    pressY_ = -1;
    dismiss();
  }
}

}  // namespace qb
