#include "ui/pages/home/ClipboardPage.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStackedLayout>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/ClipboardOperations.h"
#include "core/SettingsState.h"
#include "core/model/TextForm.h"
#include "texts/TextCatalog.h"
#include "ui/AppRoot.h"
#include "ui/ShellServices.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClipboardSheets.h"
#include "ui/pages/home/DeviceCards.h"
#include "ui/pages/home/HomeDestinations.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/home/HomeTabs.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/Layouts.h"
#include "ui/widgets/Spinner.h"

namespace qb {

// --- Texts ---

QString clipboardDisplayText(const QString& text) {
  if (text.size() <= kClipboardTextLimit) return text;
  return text::leftOnGraphemes(text, kClipboardTextLimit) + QStringLiteral("\n...");
}

QString linkifiedHtml(const QString& text, const QColor& linkColor) {
  static const QRegularExpression links(
      QStringLiteral(R"((?:\b(?:https?|ftp)://|\bwww\.)[^\s<>"']+|[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})"),
      QRegularExpression::CaseInsensitiveOption);
  const auto escape = [](QStringView part) { return part.toString().toHtmlEscaped(); };
  QString html;
  html.reserve(text.size() + text.size() / 4);
  qsizetype at = 0;
  auto it = links.globalMatch(text);
  const QString style = QStringLiteral("color: %1; text-decoration: underline;").arg(linkColor.name());
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    QString link = match.captured();
    // Closing punctuation belongs to the sentence.
    while (!link.isEmpty() && QStringLiteral(".,;:!?)").contains(link.back())) link.chop(1);
    if (link.isEmpty()) continue;
    html += escape(QStringView(text).mid(at, match.capturedStart() - at));
    QString target = link;
    if (link.contains(QLatin1Char('@')) && !link.contains(QStringLiteral("://")))
      target = QStringLiteral("mailto:") + link;
    else if (!link.contains(QStringLiteral("://")))
      target = QStringLiteral("https://") + link;
    html += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(target.toHtmlEscaped(), style, escape(link));
    at = match.capturedStart() + link.size();
  }
  html += escape(QStringView(text).mid(at));
  return QStringLiteral("<div align=\"center\" style=\"white-space: pre-wrap;\">") + html + QStringLiteral("</div>");
}

namespace {

// The lines of `text` at `width`; a line break of the text ends a line.
struct LaidOut {
  QList<QPair<int, int>> lines;  // start, length
};

LaidOut layOut(const QString& text, const QFont& font, int width) {
  QString shaped = text;
  shaped.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(shaped, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  LaidOut out;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1, width));
    out.lines << qMakePair(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return out;
}

}  // namespace

QString textPreviewOf(const QString& text, const QFont& font, int width) {
  const LaidOut laid = layOut(text, font, width);
  if (laid.lines.size() < 5) return text;
  const auto [start, length] = laid.lines[3];
  const qsizetype end = start + length;
  const bool endsWithBreak = (end > 0 && end - 1 < text.size() && text[end - 1] == QLatin1Char('\n')) ||
                             (end < text.size() && text[end] == QLatin1Char('\n') && laid.lines[4].first == end + 1);
  if (!endsWithBreak) return text;
  // The break that ends the fourth line: the one after the breaks of the first three lines.
  const qsizetype breaksBefore = text.left(start).count(QLatin1Char('\n'));
  qsizetype index = -1;
  for (qsizetype i = 0, seen = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\n')) continue;
    if (seen == breaksBefore) {
      index = i;
      break;
    }
    ++seen;
  }
  if (index < 0) return text;
  QString result = text;
  result.replace(index, 1, QStringLiteral("…\n"));
  return result;
}

// --- TextPreview ---

TextPreview::TextPreview(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
  setObjectName(QStringLiteral("TextPreview"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TextPreview::setText(const QString& text) {
  text_ = text;
  updateGeometry();
  update();
}

QString TextPreview::shownText() const { return textPreviewOf(text_, font(), width()); }

QStringList textPreviewLines(const QString& text, const QFont& font, int width) {
  const QString shown = textPreviewOf(text, font, width);
  const LaidOut laid = layOut(shown, font, width);
  QStringList lines;
  const QFontMetrics m(font);
  for (int i = 0; i < laid.lines.size() && i < TextPreview::kMaxLines; ++i) {
    QString line = shown.mid(laid.lines[i].first, laid.lines[i].second);
    while (line.endsWith(QLatin1Char('\n'))) line.chop(1);
    // A fourth line that already ends with the "…" of a cut line break gets no second one.
    if (i == TextPreview::kMaxLines - 1 && laid.lines.size() > TextPreview::kMaxLines)
      line = m.elidedText(line.endsWith(QStringLiteral("…")) ? line : line + QStringLiteral("…"), Qt::ElideRight, width);
    lines << line;
  }
  return lines;
}

QStringList TextPreview::shownLines() const { return textPreviewLines(text_, font(), width()); }

int TextPreview::heightForWidth(int width) const {
  const LaidOut laid = layOut(textPreviewOf(text_, font(), width), font(), width);
  const int lines = std::clamp(int(laid.lines.size()), 1, kMaxLines);
  return lines * QFontMetrics(font()).lineSpacing();
}

QSize TextPreview::sizeHint() const {
  // The longest line is the width basis.
  int longest = 0;
  const QFontMetrics m(font());
  for (const QString& line : text_.split(QLatin1Char('\n'))) longest = std::max(longest, m.horizontalAdvance(line));
  const int w = std::min(longest, 600);
  return {w, heightForWidth(std::max(w, 1))};
}

void TextPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics m(font());
  int y = m.ascent();
  for (const QString& line : shownLines()) {
    p.drawText(QPoint(0, y), line);
    y += m.lineSpacing();
  }
}

// --- ClipboardImageView ---

namespace {

struct DecodedImage {
  QImage image;
  bool ok = false;
};

// Reads the image at `width` pixels wide at most; never the whole size when the format can scale.
DecodedImage decodeAtWidth(QByteArray bytes, int width) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && size.width() > width)
    reader.setScaledSize(QSize(width, std::max(1, int(std::lround(double(size.height()) * width / size.width())))));
  DecodedImage out;
  out.image = reader.read();
  out.ok = !out.image.isNull();
  if (out.ok && out.image.width() > width) out.image = out.image.scaledToWidth(width, Qt::SmoothTransformation);
  return out;
}

}  // namespace

ClipboardImageView::ClipboardImageView(std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QWidget(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("ClipboardImage"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  grow_ = new QVariantAnimation(this);
  grow_->setDuration(250);
  grow_->setStartValue(0.0);
  grow_->setEndValue(1.0);
  grow_->setEasingCurve(QEasingCurve::OutCubic);
  connect(grow_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(16);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 70));
  setGraphicsEffect(shadow);
}

void ClipboardImageView::setImageBytes(const QByteArray& bytes) {
  if (bytes == bytes_ && (!image_.isNull() || error_ || pending_)) return;
  bytes_ = bytes;
  const int generation = ++generation_;
  const int width = int(std::ceil(kClipboardImageWidth * devicePixelRatioF()));
  ++pending_;
  auto* watcher = new QFutureWatcher<DecodedImage>(this);
  connect(watcher, &QFutureWatcher<DecodedImage>::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    --pending_;
    if (generation != generation_) return;  // a newer image is on its way
    const DecodedImage result = watcher->result();
    const bool first = image_.isNull();
    error_ = !result.ok;
    image_ = result.ok ? QPixmap::fromImage(result.image) : QPixmap();
    if (!image_.isNull()) image_.setDevicePixelRatio(devicePixelRatioF());
    if (first && result.ok) grow_->start();
    update();
    emit decoded();
  });
  watcher->setFuture(QtConcurrent::run(decodeAtWidth, bytes, width));
}

QRect ClipboardImageView::imageRect() const {
  if (image_.isNull()) return {};
  const QSizeF logical = QSizeF(image_.size()) / image_.devicePixelRatio();
  const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16);
  QSizeF fitted = logical.scaled(area.size(), Qt::KeepAspectRatio);
  if (fitted.width() > logical.width()) fitted = logical;  // never enlarged
  const double t = grow_->state() == QAbstractAnimation::Running ? grow_->currentValue().toDouble() : 1.0;
  fitted *= t;
  return QRectF(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2, fitted.width(),
                fitted.height())
      .toRect();
}

void ClipboardImageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (error_) {
    const QPixmap icon = glyphPixmap(Glyph::brokenImage, scheme_().error, 48, devicePixelRatioF());
    p.drawPixmap(width() / 2 - 24, height() / 2 - 24, icon);
    return;
  }
  const QRect box = imageRect();
  if (box.isEmpty()) return;
  QPainterPath clip;
  clip.addRoundedRect(box, 8, 8);
  p.fillPath(clip, scheme_().isDark() ? QColor(0x30, 0x30, 0x30) : QColor(Qt::white));
  p.setClipPath(clip);
  p.drawPixmap(box, image_);
  if (hasFocus()) {
    p.setClipping(false);
    p.setPen(QPen(scheme_().primary, 2));
    p.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 10, 10);
  }
}

void ClipboardImageView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && imageRect().contains(event->position().toPoint())) emit clicked();
}

void ClipboardImageView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- ClipboardCard ---

ClipboardCard::ClipboardCard(HomePage& home, QWidget* parent) : QFrame(parent), home_(home) {
  setObjectName(QStringLiteral("ClipboardCard"));
  setAttribute(Qt::WA_StyledBackground);
  const auto scheme = [&home]() -> const ColorScheme& { return home.scheme(); };
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);

  note_ = new QLabel;
  note_->setObjectName(QStringLiteral("ClipboardNote"));
  note_->setAlignment(Qt::AlignCenter);
  note_->setWordWrap(true);
  note_->setMargin(24);
  stack_->addWidget(note_);

  progress_ = new Spinner(scheme);
  stack_->addWidget(progress_);

  image_ = new ClipboardImageView(scheme);
  connect(image_, &ClipboardImageView::clicked, this, [this] { openImageCropper(home_); });
  stack_->addWidget(image_);

  text_ = new QTextBrowser;
  text_->setObjectName(QStringLiteral("ClipboardText"));
  text_->setOpenExternalLinks(true);
  text_->setFrameShape(QFrame::NoFrame);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setLineWrapMode(QTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_->document()->setDocumentMargin(24);
  text_->setTextInteractionFlags(Qt::TextBrowserInteraction);
  stack_->addWidget(text_);

  const TextCatalog& t = home_.texts();
  menuButton_ = new QToolButton(this);
  menuButton_->setObjectName(QStringLiteral("ClipboardMenuButton"));
  menuButton_->setToolTip(t.general.options);
  menuButton_->setAccessibleName(t.general.options);
  menuButton_->setIconSize({24, 24});
  menuButton_->setCursor(Qt::PointingHandCursor);
  auto* shadow = new QGraphicsDropShadowEffect(menuButton_);
  shadow->setBlurRadius(8);
  shadow->setOffset(0, 0);
  shadow->setColor(QColor(0, 0, 0, 110));
  menuButton_->setGraphicsEffect(shadow);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("ClipboardMenu"));
  QAction* editText = menu_->addAction(t.clipboardTab.text);
  editText->setObjectName(QStringLiteral("ClipboardMenuText"));
  QAction* image = menu_->addAction(t.clipboardTab.image);
  image->setObjectName(QStringLiteral("ClipboardMenuImage"));
  QAction* clear = menu_->addAction(t.actions.clear);
  clear->setObjectName(QStringLiteral("ClipboardMenuClear"));
  connect(editText, &QAction::triggered, this, [this] {
    AppContainer& c = home_.container();
    auto prompt = std::make_shared<ShellTextEditPrompt>(home_.navigator(), c);
    [](AppContainer& c, std::shared_ptr<ShellTextEditPrompt> prompt, std::shared_ptr<ClipboardUiContext> context,
       std::optional<QString> text) -> QCoro::Task<> {
      auto edit = editClipboardText(c, *prompt, std::move(context), std::move(text));
      co_await std::move(edit);
    }(c, prompt, home_.uiContext(), shownText_);
  });
  connect(image, &QAction::triggered, this, [this] { pickImage(home_); });
  connect(clear, &QAction::triggered, this, [this] { clearClipboard(home_.container(), home_.uiContext()); });
  connect(menuButton_, &QToolButton::clicked, this, [this] {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPoint below = menuButton_->mapToGlobal(QPoint(0, menuButton_->height()));
    menu_->popup(rtl ? below : below - QPoint(menu_->sizeHint().width() - menuButton_->width(), 0));
  });
  restyle();
}

void ClipboardCard::restyle() {
  const ColorScheme& s = home_.scheme();
  QColor disabled = s.onSurface;
  disabled.setAlphaF(0.38);
  setStyleSheet(QStringLiteral("QFrame#ClipboardCard { background: %1; border-radius: 16px; }\n"
                               "QLabel#ClipboardNote { color: %2; }\n"
                               "QTextBrowser#ClipboardText { background: transparent; border: none; color: %3; }\n")
                    .arg(cssColor(s.surfaceContainerLow), cssColor(disabled), cssColor(s.onSurface)));
  menu_->setStyleSheet(popupMenuStyle(s));
  const QList<QAction*> actions = menu_->actions();
  const Glyph glyphs[] = {Glyph::edit, Glyph::image, Glyph::clearAll};
  for (int i = 0; i < actions.size() && i < 3; ++i) actions[i]->setIcon(glyphIcon(glyphs[i], s.onSurfaceVariant));
  menuButton_->setIcon(glyphIcon(Glyph::moreVert, s.onSurfaceVariant));
  if (shownText_ && !clipboard_.image && clipboard_.files.isEmpty()) text_->setHtml(linkifiedHtml(*shownText_, s.primary));
}

QString ClipboardCard::shownKind() const {
  QWidget* current = stack_->currentWidget();
  if (current == progress_) return QStringLiteral("progress");
  if (current == image_) return QStringLiteral("image");
  if (current == text_) return QStringLiteral("text");
  return clipboard_.files.isEmpty() ? QStringLiteral("empty") : QStringLiteral("files");
}

void ClipboardCard::setClipboard(const ClipboardState& clipboard, bool processing) {
  const bool textChanged = clipboard.text != clipboard_.text;
  clipboard_ = clipboard;
  const TextCatalog& t = home_.texts();
  // The cut is made once per text, not on every change of the device list.
  if (textChanged)
    shownText_ = clipboard.text ? std::optional<QString>(clipboardDisplayText(*clipboard.text)) : std::nullopt;
  if (!clipboard.files.isEmpty()) {
    note_->setText(t.clipboardTab.filesNotSupportedCount(clipboard.files.size()));
    stack_->setCurrentWidget(note_);
  } else if (clipboard.image) {
    if (processing) {
      stack_->setCurrentWidget(progress_);
    } else {
      image_->setImageBytes(*clipboard.image);
      stack_->setCurrentWidget(image_);
    }
  } else if (clipboard.text) {
    if (textChanged || text_->document()->isEmpty())
      text_->setHtml(linkifiedHtml(*shownText_, home_.scheme().primary));
    stack_->setCurrentWidget(text_);
  } else {
    note_->setText(t.clipboardTab.clipboardIsEmpty);
    stack_->setCurrentWidget(note_);
  }
  menuButton_->raise();
}

void ClipboardCard::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  menuButton_->adjustSize();
  menuButton_->move(rtl ? 6 : width() - menuButton_->width() - 6, 6);
  menuButton_->raise();
}

// --- DeviceListPanel ---

DeviceListPanel::DeviceListPanel(HomePage& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName(QStringLiteral("DeviceList"));
  const TextCatalog& t = home_.texts();
  const auto scheme = [&home]() -> const ColorScheme& { return home.scheme(); };
  AppContainer* c = &home_.container();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Room at the bottom for the floating button.
  scroll_ = new ResponsiveLayout(QMargins(15, 10, 15, 88), QMargins(30, 10, 30, 88));
  outer->addWidget(scroll_);

  auto* header = new QWidget;
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(0);
  title_ = new QLabel(t.general.devices);
  title_->setObjectName(QStringLiteral("DeviceListTitle"));
  title_->setFont(textStyle(font(), TextRole::titleMedium));
  headerRow->addWidget(title_, 1);
  scan_ = new ScanButton(t, scheme, [c] { runService(*c, &ShellServices::refreshDevices); });
  filter_ = new DeviceTypeFilterButton(t, scheme, [c](QList<DeviceType> hidden) {
    c->read(settingsProvider).setHiddenDeviceTypes(std::move(hidden));
  });
  headerRow->addWidget(scan_);
  headerRow->addWidget(filter_);
  header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  scroll_->addChild(header, {});
  scroll_->addSpacing(4);

  placeholder_ = new DevicePlaceholderCard(t, false, false, scheme);
  scroll_->addChild(placeholder_, {});

  auto* visible = new QWidget;
  visibleLayout_ = new QVBoxLayout(visible);
  visibleLayout_->setContentsMargins(0, 0, 0, 0);
  visibleLayout_->setSpacing(10);
  scroll_->addChild(visible, {});
  scroll_->addSpacing(4);

  expand_ = new QToolButton;
  expand_->setObjectName(QStringLiteral("ExpandButton"));
  expand_->setIconSize({24, 24});
  expand_->setCursor(Qt::PointingHandCursor);
  connect(expand_, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
  scroll_->addChild(expand_);

  expandable_ = new QWidget;
  expandable_->setObjectName(QStringLiteral("DeviceListMore"));
  auto* more = new QVBoxLayout(expandable_);
  more->setContentsMargins(0, 0, 0, 0);
  more->setSpacing(10);
  auto* others = new QWidget;
  otherLayout_ = new QVBoxLayout(others);
  otherLayout_->setContentsMargins(0, 0, 0, 0);
  otherLayout_->setSpacing(10);
  more->addWidget(others);
  hint_ = new QLabel(t.deviceList.deviceNotListedHint);
  hint_->setObjectName(QStringLiteral("DeviceListHint"));
  hint_->setWordWrap(true);
  hint_->setAlignment(Qt::AlignCenter);
  more->addSpacing(6);
  more->addWidget(hint_);
  help_ = new QPushButton(t.deviceList.needHelp);
  help_->setObjectName(QStringLiteral("NeedHelpButton"));
  help_->setProperty("buttonRole", QStringLiteral("text"));
  help_->setCursor(Qt::PointingHandCursor);
  connect(help_, &QPushButton::clicked, this, [this] { openHelpPage(home_); });
  more->addWidget(help_, 0, Qt::AlignHCenter);
  expandable_->setMaximumHeight(0);
  expandable_->hide();
  scroll_->addChild(expandable_, {});
  scroll_->addStretch();

  buildRest_.setSingleShot(true);
  buildRest_.setInterval(0);
  connect(&buildRest_, &QTimer::timeout, this, [this] {
    setModel(model_);
    home_.orderTabs();
  });

  expandAnimation_ = new QVariantAnimation(this);
  expandAnimation_->setDuration(500);
  connect(expandAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { expandable_->setMaximumHeight(value.toInt()); });
  connect(expandAnimation_, &QVariantAnimation::finished, this, [this] {
    if (expanded_)
      expandable_->setMaximumHeight(QWIDGETSIZE_MAX);
    else
      expandable_->hide();
  });
  restyle();
}

void DeviceListPanel::restyle() {
  const ColorScheme& s = home_.scheme();
  QColor disabled = s.onSurface;
  disabled.setAlphaF(0.38);
  hint_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(disabled)));
  const TextCatalog& t = home_.texts();
  // Chevrons: the expand button points down while collapsed and up while expanded.
  const bool up = expanded_;
  expand_->setIcon(QIcon(drawnGlyphPixmap(
      [&](QPainter& p) {
        p.setPen(QPen(s.onSurfaceVariant, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double apex = up ? 9 : 15, ends = up ? 15 : 9;
        p.drawLine(QPointF(6, ends), QPointF(12, apex));
        p.drawLine(QPointF(12, apex), QPointF(18, ends));
      },
      24, devicePixelRatioF())));
  const QString tip = expanded_ ? t.clipboardTab.showLess : t.clipboardTab.showMore;
  expand_->setToolTip(tip);
  expand_->setAccessibleName(tip);
  filter_->restyle();
}

QList<QWidget*> DeviceListPanel::focusOrder() const {
  QList<QWidget*> order{scan_, filter_};
  for (DeviceRow* row : visible_) order << row->card()->focusOrder();
  order << expand_;
  for (DeviceRow* row : others_) order << row->card()->focusOrder();
  order << help_;
  return order;
}

void DeviceListPanel::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  restyle();
  home_.orderTabs();
  const int full = expandable_->sizeHint().height();
  expandAnimation_->stop();
  expandAnimation_->setStartValue(expanded ? 0 : expandable_->height());
  expandAnimation_->setEndValue(expanded ? full : 0);
  expandable_->show();
  expandAnimation_->start();
  if (expanded) {
    // 200 ms later the list scrolls to its end over 1 s, easing out.
    QTimer::singleShot(200, this, [this] {
      auto* scrollAnimation = new QVariantAnimation(this);
      scrollAnimation->setDuration(1000);
      scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
      QScrollBar* bar = scroll_->verticalScrollBar();
      scrollAnimation->setStartValue(bar->value());
      scrollAnimation->setEndValue(bar->maximum());
      connect(scrollAnimation, &QVariantAnimation::valueChanged, bar, [bar, scrollAnimation](const QVariant& v) {
        // The end moves while the part grows.
        bar->setValue(std::min(v.toInt(), bar->maximum()));
        scrollAnimation->setEndValue(bar->maximum());
      });
      scrollAnimation->start(QAbstractAnimation::DeleteWhenStopped);
    });
  }
}

QList<DeviceRow*> DeviceListPanel::visibleRows() const { return visible_; }
QList<DeviceRow*> DeviceListPanel::otherRows() const { return others_; }

void DeviceListPanel::syncRows(QVBoxLayout* layout, QList<DeviceRow*>& rows, const QList<Device>& devices,
                               const HomeViewModel& model, const QElapsedTimer& pass) {
  const auto scheme = [this]() -> const ColorScheme& { return home_.scheme(); };
  QList<DeviceRow*> next;
  next.reserve(devices.size());
  for (const Device& device : devices) {
    DeviceRow* row = rowsByIp_.value(device.ip);
    if (!row) {
      // Many devices at once (after a scan) are built over several turns of the event loop, so
      // the window keeps answering; at least one card is built per turn.
      if (builtThisPass_ > 0 && pass.elapsed() >= kBuildSliceMs) {
        buildRest_.start();
        continue;
      }
      row = new DeviceRow(home_.container(), home_.texts(), scheme, layout->parentWidget());
      rowsByIp_.insert(device.ip, row);
      ++cardsBuilt_;
      ++builtThisPass_;
    }
    const bool fresh = !shown_.contains(row);
    const Shown shown{device, model.favoriteOf(device), model.shortenIp};
    if (!shown_.contains(row) || shown_.value(row) != shown) {
      QPointer<DeviceListPanel> self(this);
      row->setDevice(
          device, shown.favorite, shown.shortenIp,
          [self](const Device& d) {
            if (self && self->model_.copyAction) self->model_.copyAction(self, d);
          },
          [self](const Device& d) {
            if (self && self->model_.pasteAction) self->model_.pasteAction(self, d);
          });
      shown_.insert(row, shown);
      ++cardsUpdated_;
    }
    // Shown at once, so that the slice counts its whole cost; its place is set below.
    if (fresh) {
      layout->addWidget(row);
      row->show();
    }
    next << row;
  }
  // Put the rows in order; rows that stay in place are not touched.
  for (int i = 0; i < next.size(); ++i) {
    if (layout->indexOf(next[i]) != i) {
      layout->removeWidget(next[i]);
      layout->insertWidget(i, next[i]);
    }
    next[i]->show();
  }
  rows = next;
}

void DeviceListPanel::setModel(const HomeViewModel& model) {
  model_ = model;
  QElapsedTimer pass;
  pass.start();
  builtThisPass_ = 0;
  buildRest_.stop();
  syncRows(visibleLayout_, visible_, model.visibleDevices, model, pass);
  syncRows(otherLayout_, others_, model.otherDevices, model, pass);
  // Rows of devices that left go.
  QSet<QString> present;
  for (const Device& d : model.visibleDevices) present.insert(d.ip);
  for (const Device& d : model.otherDevices) present.insert(d.ip);
  for (auto it = rowsByIp_.begin(); it != rowsByIp_.end();) {
    if (present.contains(it.key())) {
      ++it;
      continue;
    }
    shown_.remove(it.value());
    it.value()->deleteLater();
    it.value()->hide();
    it = rowsByIp_.erase(it);
  }
  placeholder_->setVisible(model.visibleDevices.isEmpty() || model.scanning);
  placeholder_->setScanning(model.scanning);
  placeholder_->card()->setContent([&] {
    DeviceCardContent content = placeholder_->card()->content();
    content.shortenIp = model.shortenIp;
    return content;
  }());
  scan_->setScanning(model.scanning);
  filter_->setHiddenTypes(model.hiddenTypes);
  if (expanded_) expandable_->setMaximumHeight(QWIDGETSIZE_MAX);
}

// --- ClipboardSplitter ---

namespace {

class ClipboardSplitterHandle : public QSplitterHandle {
 public:
  ClipboardSplitterHandle(Qt::Orientation orientation, ClipboardSplitter* parent)
      : QSplitterHandle(orientation, parent), splitter_(parent) {
    setCursor(Qt::SplitVCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QSplitterHandle::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit splitter_->dragEnded();
  }
  // On desktop the divider draws no line.
  void paintEvent(QPaintEvent*) override {}

 private:
  ClipboardSplitter* splitter_;
};

}  // namespace

QSplitterHandle* ClipboardSplitter::createHandle() { return new ClipboardSplitterHandle(orientation(), this); }

// --- ClipboardPage ---

ClipboardPage::ClipboardPage(HomePage& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName(QStringLiteral("ClipboardPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  split_ = new ClipboardSplitter(Qt::Vertical);
  split_->setObjectName(QStringLiteral("ClipboardSplit"));
  split_->setChildrenCollapsible(false);
  split_->setHandleWidth(16);
  layout->addWidget(split_);

  top_ = new QWidget;
  auto* topLayout = new QVBoxLayout(top_);
  topLayout->setContentsMargins(15, 15, 15, 0);
  card_ = new ClipboardCard(home_);
  topLayout->addWidget(card_);
  list_ = new DeviceListPanel(home_);

  AppContainer& c = home_.container();
  connect(split_, &ClipboardSplitter::dragEnded, this, [this, &c] {
    const QList<int> sizes = split_->sizes();
    const double size = sizes.isEmpty() || sizes.front() <= 0 ? 236.0 : double(sizes.front());
    c.read(settingsProvider).set(settings::splitSize, size);
  });

  auto& model = c.read(homeViewModelProvider);
  model.listen(this, [this](const HomeViewModel& m) { showModel(m); });
  showModel(model.state());
  connect(&home_.root(), &AppRoot::restyled, this, [this, &model] {
    card_->restyle();
    list_->restyle();
    list_->forgetShownCards();
    showModel(model.state());
  });
  QTimer::singleShot(0, this, [this] { firstFrame(); });
}

void ClipboardPage::firstFrame() {
  AppContainer& c = home_.container();
  runService(c, &ShellServices::refreshUnlessScanning);
  // The two areas: the clipboard at its stored size, the list with whatever is left.
  split_->addWidget(top_);
  split_->addWidget(list_);
  top_->setMinimumHeight(leastAreaSize());
  list_->setMinimumHeight(leastAreaSize());
  split_->setStretchFactor(0, 0);
  split_->setStretchFactor(1, 1);
  const int stored = int(std::lround(c.read(settingsProvider).state().splitSize));
  const int total = std::max(split_->height(), 2 * kMinAreaSize + split_->handleWidth());
  const int first = std::clamp(stored, kMinAreaSize, std::max(kMinAreaSize, total - kMinAreaSize - split_->handleWidth()));
  split_->setSizes({first, std::max(kMinAreaSize, total - first - split_->handleWidth())});
  areas_ = true;
}

int ClipboardPage::leastAreaSize() const {
  return std::clamp((split_->height() - split_->handleWidth()) / 2, 0, int(kMinAreaSize));
}

void ClipboardPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // In a short window both areas give way evenly instead of one covering the other.
  if (!areas_) return;
  top_->setMinimumHeight(leastAreaSize());
  list_->setMinimumHeight(leastAreaSize());
}

void ClipboardPage::setProcessing(bool processing) {
  processing_ = processing;
  showModel(home_.container().read(homeViewModelProvider).state());
}

void ClipboardPage::showModel(const HomeViewModel& model) {
  card_->setClipboard(model.clipboard, processing_);
  list_->setModel(model);
  home_.orderTabs();
}

QList<QWidget*> ClipboardPage::focusOrder() const {
  QList<QWidget*> order{card_->textView(), card_->menuButton()};
  order << list_->focusOrder();
  return order;
}

QWidget* buildClipboardTab(HomePage& home) { return new ClipboardPage(home); }

void openClipboardOptions(HomePage& home) {
  AppContainer& c = home.container();
  const auto scheme = [&home]() -> const ColorScheme& { return home.scheme(); };
  pushSheetPage(home.navigator(), [&] { return new ClipboardOptionsSheet(c, home.texts(), scheme); });
}

}  // namespace qb
