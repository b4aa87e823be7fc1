/*
 * Implements the shared widgets declared in AppWidgets.h. InfoButton keeps one bubble label, which
 * is a child of the window's themed content. While the bubble shows, an application-wide event
 * filter is installed; hiding the bubble or destroying the button removes it. The application icon
 * is picked from three asset files by device pixel ratio, and the window icon's engine decodes a
 * file only when asked to draw it, sharing results through QPixmapCache. Shimmer places the child
 * in a margin-free layout and lays a mouse-transparent overlay over it, which an endless animation
 * repaints. WrappedLabel caches its wrapped lines, keyed on text, font, width, DPI and line limit,
 * so the layout's height query and the paint share one layout.
 */
#include "ui/widgets/AppWidgets.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/widgets/Icons.h"
#include "ui/widgets/TextLines.h"

#include <algorithm>

namespace qb {

InfoButton::InfoButton(QString message, QWidget* parent) : QToolButton(parent), message_(std::move(message)) {
  setObjectName(QStringLiteral("InfoButton"));
  setIconSize(QSize(20, 20));
  setCursor(Qt::WhatsThisCursor);
  setFocusPolicy(Qt::TabFocus);
  // Screen readers read the explanation the bubble shows.
  setAccessibleName(message_);
  updateIcon();
  // A click hides only a bubble that a click opened. A bubble opened by hover is shown again and
  // becomes click-opened, so leaving with the pointer no longer closes it.
  connect(this, &QToolButton::clicked, this, [this] {
    if (bubbleShown() && !openedByHover_) {
      hideBubble();
    } else {
      showBubble();
      openedByHover_ = false;  // a click keeps it open when the pointer leaves
    }
  });
}

InfoButton::~InfoButton() {
  // The bubble's destruction sends events through the application's filters, this one included.
  qApp->removeEventFilter(this);
  delete bubble_;
}

// The glyph is tinted with the palette's WindowText, so changeEvent rebuilds the icon when the
// palette changes.
void InfoButton::updateIcon() { setIcon(glyphIcon(Glyph::infoOutlined, palette().color(QPalette::WindowText), 20)); }

void InfoButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) updateIcon();
}

void InfoButton::enterEvent(QEnterEvent* event) {
  QToolButton::enterEvent(event);
  // A bubble already open keeps its flag, so hovering over a click-opened bubble does not turn it
  // into one that closes on leave.
  if (bubbleShown()) return;
  showBubble();
  openedByHover_ = true;
}

void InfoButton::leaveEvent(QEvent* event) {
  QToolButton::leaveEvent(event);
  // Only a hover-opened bubble closes when the pointer leaves; a click-opened one waits for a
  // click, Escape, a press on it or loss of focus.
  if (openedByHover_) hideBubble();
}

void InfoButton::keyPressEvent(QKeyEvent* event) {
  // Return and Enter go through click(), so they take the same toggle path as a mouse click.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QToolButton::keyPressEvent(event);
}

void InfoButton::focusOutEvent(QFocusEvent* event) {
  QToolButton::focusOutEvent(event);
  // Losing focus closes a click-opened bubble; a hover-opened one is left to leaveEvent.
  if (!openedByHover_) hideBubble();
}

QWidget* InfoButton::bubbleHost() const {
  // The themed content of the window: the window itself when it carries the style sheet, else its
  // outermost child on the way to this button (a window's own frame is outside the theme).
  QWidget* top = window();
  // A button that is itself a window has no parent to climb, so the window is the host.
  if (top == this || !top->styleSheet().isEmpty()) return top;
  QWidget* host = const_cast<InfoButton*>(this);
  while (host->parentWidget() != top) host = host->parentWidget();
  return host;
}

void InfoButton::showBubble() {
  QWidget* host = bubbleHost();
  // The bubble is a child of its host, so it is rebuilt whenever the host changes, for example
  // after the button moves to another window. If the host was destroyed, the QPointer is already
  // null.
  if (!bubble_ || bubble_->parentWidget() != host) {
    delete bubble_;
    bubble_ = new QLabel(host);
    bubble_->setObjectName(QStringLiteral("InfoBubble"));
    bubble_->setTextFormat(Qt::PlainText);
    bubble_->setWordWrap(true);
    bubble_->setAttribute(Qt::WA_StyledBackground);
    // Lets eventFilter see presses on the bubble itself.
    bubble_->installEventFilter(this);
  }
  bubble_->setText(message_);
  bubble_->ensurePolished();
  // The width is capped at kMaxBubbleWidth and at the host width less 8 pixels per side: a host
  // 200 wide gives 184.
  const int maxWidth = std::min(kMaxBubbleWidth, std::max(0, host->width() - 16));
  bubble_->setMaximumWidth(maxWidth);
  const int width = std::min(maxWidth, bubble_->sizeHint().width());
  // Asks for the wrapped height at the chosen width, but never less than one line's minimum.
  const int height = std::max(bubble_->heightForWidth(width), bubble_->minimumSizeHint().height());
  const QPoint centre = mapTo(host, rect().center());
  // Keeps 8 pixels from both edges; std::max keeps the upper bound from falling below 8 when the
  // host is too narrow. For a host 400 wide, width 300 and centre x 380: 230 is clamped to 92.
  const int x = std::clamp(centre.x() - width / 2, 8, std::max(8, host->width() - width - 8));
  int y = centre.y() + kBubbleOffset;
  // Flips the bubble above the button, clamped to the host's top.
  if (y + height > host->height()) y = std::max(0, centre.y() - kBubbleOffset - height);  // no room below
  bubble_->setGeometry(x, y, width, height);
  bubble_->show();
  bubble_->raise();
  // Installed on the application so that Escape pressed in any widget reaches eventFilter while
  // the bubble shows.
  qApp->installEventFilter(this);
}

void InfoButton::hideBubble() {
  openedByHover_ = false;
  qApp->removeEventFilter(this);
  if (bubble_) bubble_->hide();
}

bool InfoButton::eventFilter(QObject* watched, QEvent* event) {
  // The type first: a widget being destroyed (the bubble's host may delete it) gets no press.
  if (event->type() == QEvent::MouseButtonPress && watched == bubble_) {
    hideBubble();
    // Consumes the press so it does nothing else once the bubble closes.
    return true;
  }
  // While the bubble shows, Escape closes it and nothing else (not the dialog under it).
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && bubbleShown() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    // Accepting ShortcutOverride keeps a shortcut such as a dialog's Escape from firing. The
    // bubble hides only on the KeyPress that follows, so bubbleShown still holds for that event.
    if (event->type() == QEvent::KeyPress) hideBubble();
    return true;
  }
  return QToolButton::eventFilter(watched, event);
}

// Doubling every '&' makes Qt draw it literally: "Save & Exit" becomes "Save && Exit".
QString plainButtonText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Ratio 1 gives 256 pixels and the 256 file; 1.5 gives 384 and the 512 file; 2 gives 512 and the
// 512 file; 2.5 gives 640 and the 1024 file.
QString appIconAsset(double pixelRatio) {
  const double pixels = pixelRatio * 256.0;
  if (pixels <= 256.0) return QStringLiteral("assets/img/app_icon-256.png");
  if (pixels > 512.0) return QStringLiteral("assets/img/app_icon-1024.png");
  return QStringLiteral("assets/img/app_icon-512.png");
}

QImage loadAppIconImage(double pixelRatio) { return QImage(QStringLiteral(":/") + appIconAsset(pixelRatio)); }

namespace {

// The icon's asset files, decoded only when a size is drawn: a window icon set on a widget that is
// no window is never drawn, and the large files take milliseconds each to decode.
class AppIconEngine : public QIconEngine {
 public:
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const QSize file = fileSize(size);
    // The request is fitted square inside the asked size and never beyond the file. 300 x 200
    // gives 200 x 200; 2000 x 2000 gives 1024 x 1024.
    return file.scaled(size, Qt::KeepAspectRatio).boundedTo(file);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{256, 256}, {512, 512}, {1024, 1024}}; }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QSize file = fileSize(size);
    // The file's side names both the resource and the cache key, so each of the three files is
    // decoded at most once while it stays cached.
    const QString path = QStringLiteral(":/assets/img/app_icon-%1.png").arg(file.width());
    QPixmap image;
    if (!QPixmapCache::find(path, &image)) {
      // Qt's own PNG reader: a reader left to detect the format loads every image plugin first.
      QImageReader reader(path, "png");
      reader.setAutoDetectImageFormat(false);
      image = QPixmap::fromImage(reader.read());
      QPixmapCache::insert(path, image);
    }
    const QSize wanted = actualSize(size, mode, state);
    // Scaling is skipped when the wanted size is the file's own.
    return image.size() == wanted ? image : image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The size is requested in device pixels so high-DPI screens get a sharp image.
    painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
  }
  // Reported as non-null before anything is decoded, so QIcon uses the engine at once.
  bool isNull() override { return false; }
  // The engine holds no state, so a fresh one is an exact copy.
  QIconEngine* clone() const override { return new AppIconEngine; }

 private:
  // The smallest file at least as large as `size`, else the largest.
  static QSize fileSize(const QSize& size) {
    const int side = std::max(size.width(), size.height());
    // A side of 300 picks 512; 1500 picks 1024.
    return side <= 256 ? QSize(256, 256) : side <= 512 ? QSize(512, 512) : QSize(1024, 1024);
  }
};

}  // namespace

QIcon appWindowIcon() { return QIcon(new AppIconEngine); }

AppIcon::AppIcon(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AppIcon"));
  setMinimumSize(kMinimumSize, kMinimumSize);
  setMaximumSize(kSize, kSize);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QRectF AppIcon::iconRect() const {
  // The largest square that fits, centred in whichever dimension is longer.
  const double side = std::min(width(), height());
  return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

void AppIcon::paintEvent(QPaintEvent*) {
  // Loaded on every paint for the current pixel ratio, so a move to another display picks the
  // matching file.
  const QImage image = loadAppIconImage(devicePixelRatioF());
  if (image.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box = iconRect();
  // Fits the image inside the square, keeping its aspect ratio.
  const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
  const QRectF target(box.center().x() - fitted.width() / 2.0, box.center().y() - fitted.height() / 2.0, fitted.width(),
                      fitted.height());
  // Corners of a fifth of the side, at any size.
  QPainterPath clip;
  clip.addRoundedRect(target, box.width() / 5.0, box.height() / 5.0);
  p.setClipPath(clip);
  p.drawImage(target, image);
}

namespace {

class ShimmerOverlay : public QWidget {
 public:
  explicit ShimmerOverlay(QWidget* parent) : QWidget(parent) {
    // Mouse input passes through to the child underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  double progress = 0.0;

 protected:
  void paintEvent(QPaintEvent*) override {
    const double w = width(), h = height();
    // The gradient's box extends the child's box; its line runs from the top-left corner to
    // the middle of the right edge.
    const QRectF box(-0.5 * w, h > w ? 0.0 : -0.5 * h, 2.0 * w, h > w ? 1.5 * h : 2.0 * h);
    auto at = [&box](double ax, double ay) {
      return QPointF(box.center().x() + ax * box.width() / 2.0, box.center().y() + ay * box.height() / 2.0);
    };
    QLinearGradient gradient(at(-1, -1), at(1, 0));
    auto white = [](double opacity) { return QColor(255, 255, 255, int(std::lround(255 * opacity))); };
    const double p = progress;
    gradient.setColorAt(0.0, Qt::transparent);
    // A faint band begins at p, peaks at 0.3 opacity at p + 0.2 and fades by p + 0.4. Stops past
    // the end are clamped to 1, so the band runs off the far edge.
    gradient.setColorAt(p, white(0.05));
    gradient.setColorAt(std::min(p + 0.2, 1.0), white(0.3));
    gradient.setColorAt(std::min(p + 0.4, 1.0), white(0.05));
    gradient.setColorAt(1.0, Qt::transparent);
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
  }
};

}  // namespace

Shimmer::Shimmer(QWidget* child, bool enabled, QWidget* parent) : QWidget(parent), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The child fills the shimmer, so the overlay's full-rect geometry covers exactly the child.
  layout->addWidget(child_);
  setShimmerEnabled(enabled);
}

double Shimmer::progressAt(double controllerValue) {
  // The sweep takes the first 60 % of each cycle (1800 of 3000 ms) and rests at the end for the
  // remaining 1200 ms.
  const double t = std::clamp(controllerValue / 0.6, 0.0, 1.0);
  return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
}

void Shimmer::setShimmerEnabled(bool enabled) {
  // Returns when nothing would change. Because the constructor's enabled_ starts false, a disabled
  // Shimmer creates nothing.
  if (enabled == enabled_ && (enabled ? animation_ != nullptr : animation_ == nullptr)) return;
  enabled_ = enabled;
  if (!enabled) {
    // Deleting the animation and the overlay ends the value connection as well.
    delete animation_;
    animation_ = nullptr;
    delete overlay_;
    overlay_ = nullptr;
    return;
  }
  auto* overlay = new ShimmerOverlay(this);
  overlay_ = overlay;
  // Covers the whole shimmer and sits above the child; resizeEvent keeps it that way.
  overlay->setGeometry(rect());
  overlay->show();
  overlay->raise();
  animation_ = new QVariantAnimation(this);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setDuration(kPeriodMs);
  animation_->setLoopCount(-1);  // restarts from 0 as soon as it completes
  // The overlay is the connection's context, so the lambda cannot run after the overlay is gone.
  connect(animation_, &QVariantAnimation::valueChanged, overlay, [overlay](const QVariant& value) {
    overlay->progress = progressAt(value.toDouble());
    overlay->update();
  });
  animation_->start();
}

void Shimmer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (overlay_) {
    overlay_->setGeometry(rect());
    overlay_->raise();
  }
}

// --- WrappedLabel ---

WrappedLabel::WrappedLabel(int maxLines, QWidget* parent) : QLabel(parent), maxLines_(std::max(1, maxLines)) {
  // Plain text, so markup in the text is drawn as written.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void WrappedLabel::setMaxLines(int maxLines) {
  // At least one line: 0 or a negative value becomes 1.
  maxLines = std::max(1, maxLines);
  if (maxLines == maxLines_) return;
  maxLines_ = maxLines;
  updateGeometry();
  update();
}

QStringList WrappedLabel::linesAt(int width) const {
  width = std::max(1, width);
  const QString& current = text();
  // Reuses the cached lines only when every input to the layout is unchanged.
  if (width == linesWidth_ && maxLines_ == linesMaxLines_ && logicalDpiX() == linesDpi_ && current == linesText_ &&
      font() == linesFont_)
    return lines_;
  QString shaped = current;
  // Explicit newlines become line separators for wrapping; each line then has them stripped.
  shaped.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QStringList lines;
  for (const TextLineSpan& line : wrapTextLines(shaped, font(), width, maxLines_)) {
    // With maxLines_ = 3, the third span takes all remaining text, with breaks joined by spaces
    // and elided to the width. With 1, the first line is the elided whole.
    if (lines.size() == maxLines_ - 1) {
      // The last line holds the rest, cut to the width.
      const QString rest = shaped.mid(line.start).replace(QChar::LineSeparator, QLatin1Char(' '));
      lines << fontMetrics().elidedText(rest.trimmed(), Qt::ElideRight, width);
      break;
    }
    lines << shaped.mid(line.start, line.length).remove(QChar::LineSeparator).trimmed();
  }
  linesText_ = current;
  linesFont_ = font();
  linesWidth_ = width;
  linesDpi_ = logicalDpiX();
  linesMaxLines_ = maxLines_;
  lines_ = lines;
  // The cache members are mutable, so the const heightForWidth and paintEvent fill and share it.
  return lines;
}

int WrappedLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  // Empty text still reserves one line.
  const int lines = std::max<int>(1, int(linesAt(width - m.left() - m.right()).size()));
  return lines * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

QSize WrappedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  // The natural width is the single-line text width, capped at 400 pixels, plus margins.
  const int natural = std::min(fontMetrics().horizontalAdvance(text()), 400) + m.left() + m.right();
  return {natural, heightForWidth(natural)};
}

QSize WrappedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  // Four average characters wide and one line tall, so a layout can narrow the label a long way.
  return {m.left() + m.right() + fontMetrics().averageCharWidth() * 4, fontMetrics().lineSpacing() + m.top() + m.bottom()};
}

void WrappedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  const QRect area = contentsRect();
  const QStringList lines = linesAt(area.width());
  const int spacing = fontMetrics().lineSpacing();
  // Centres the block vertically; when the lines are taller than the area, they start at its top.
  const int top = area.top() + std::max(0, (area.height() - int(lines.size()) * spacing) / 2);
  // Mirrors the left alignment to the right in right-to-left layouts.
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
  for (int i = 0; i < lines.size(); ++i)
    p.drawText(QRect(area.left(), top + i * spacing, area.width(), spacing), int(align) | Qt::TextSingleLine, lines[i]);
}

}  // namespace qb
