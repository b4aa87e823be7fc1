/*
 * Builds the card as a stacked layout of five views (a note, a spinner, the image, a text browser
 * and a secret mask) with two tool buttons floating over it. setClipboard stores the state, drops
 * a reveal when the content changes and cuts the display text once per new text; showContent then
 * picks the view in this order: mask, files note, image or spinner, text, empty note. restyle
 * reapplies the colour scheme and renders the text again, since the link colour is written into
 * its HTML. The free helpers cut a long text, choose its wrap mode and turn addresses into links.
 */
#include "ui/pages/home/ClipboardCard.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QToolButton>

#include "clipboard/ClipboardOperations.h"
#include "core/model/TextForm.h"
#include "texts/TextCatalog.h"
#include "ui/pages/home/ClipboardImageView.h"
#include "ui/pages/home/ClipboardSheets.h"
#include "ui/pages/home/HomeDestinations.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/pages/home/HomePage.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/Spinner.h"

namespace qb {

QString clipboardDisplayText(const QString& text) {
  // The limit counts UTF-16 units: a text of 20480 units is returned whole, one of 20481 is cut to
  // at most 20480 and gets "\n..." appended.
  if (text.size() <= kClipboardTextLimit) return text;
  return text::leftOnGraphemes(text, kClipboardTextLimit) + QStringLiteral("\n...");
}

QTextOption::WrapMode clipboardTextWrapMode(QStringView text) {
  constexpr qsizetype kLongestWrappedRun = 1024;
  qsizetype run = 0;
  for (QChar c : text) {
    // The run counts consecutive non-space characters and any white space resets it; 1025 'a' in a
    // row switch the mode at the 1025th, while 1024 do not.
    run = c.isSpace() ? 0 : run + 1;
    if (run > kLongestWrappedRun) return QTextOption::WrapAnywhere;
  }
  return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QString linkifiedHtml(const QString& text, const QColor& linkColor) {
  static const QRegularExpression links(
      QStringLiteral(R"((?:\b(?:https?|ftp)://|\bwww\.)[^\s<>"']+|[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})"),
      QRegularExpression::CaseInsensitiveOption);
  const auto escape = [](QStringView part) { return part.toString().toHtmlEscaped(); };
  QString html;
  // A quarter extra for the tags and entities added by escaping.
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
    // Escapes the plain text between the end of the previous link and the start of this match.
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
  // pre-wrap keeps the text's own line breaks and runs of spaces in the HTML.
  return QStringLiteral("<div align=\"center\" style=\"white-space: pre-wrap;\">") + html + QStringLiteral("</div>");
}

ClipboardCard::ClipboardCard(HomePage& home, QWidget* parent) : QFrame(parent), home_(home) {
  setObjectName(QStringLiteral("ClipboardCard"));
  setAttribute(Qt::WA_StyledBackground);
  // Reads the scheme from home on every call, so the spinner and the image view paint in the
  // current colours after a restyle.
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

  // Bullets of a fixed count: the mask does not tell the secret's length.
  mask_ = new QLabel(QString(kSecretMaskLength, QChar(0x2022)));
  mask_->setObjectName(QStringLiteral("ClipboardSecretMask"));
  mask_->setAlignment(Qt::AlignCenter);
  mask_->setFont(textStyle(font(), TextRole::headlineSmall));
  stack_->addWidget(mask_);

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

  reveal_ = new QToolButton(this);
  reveal_->setObjectName(QStringLiteral("ClipboardRevealButton"));
  reveal_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  reveal_->setIconSize({20, 20});
  reveal_->setCursor(Qt::PointingHandCursor);
  reveal_->setFocusPolicy(Qt::StrongFocus);
  reveal_->hide();
  // Toggling runs showContent again, which swaps the mask for the real view or back.
  connect(reveal_, &QToolButton::clicked, this, [this] {
    revealed_ = !revealed_;
    showContent();
  });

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
    // Shared ownership keeps the prompt alive while the immediately invoked coroutine awaits the
    // edit, after this slot has returned.
    auto prompt = std::make_shared<ShellTextEditPrompt>(home_.navigator(), c);
    [](AppContainer& c, std::shared_ptr<ShellTextEditPrompt> prompt, std::shared_ptr<ClipboardUiContext> context,
       std::optional<QString> text) -> QCoro::Task<> {
      auto edit = editClipboardText(c, *prompt, std::move(context), std::move(text));
      co_await std::move(edit);
    }(c, prompt, home_.uiContext(), isMasked() ? std::nullopt : shownText_);
  });
  connect(image, &QAction::triggered, this, [this] { pickImage(home_); });
  connect(clear, &QAction::triggered, this, [this] { clearClipboard(home_.container(), home_.uiContext()); });
  connect(menuButton_, &QToolButton::clicked, this, [this] {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPoint below = menuButton_->mapToGlobal(QPoint(0, menuButton_->height()));
    // Left to right, the menu is shifted left so that its right edge lines up with the button's
    // right edge; right to left, it opens at the button's left edge.
    menu_->popup(rtl ? below : below - QPoint(menu_->sizeHint().width() - menuButton_->width(), 0));
  });
  restyle();
}

void ClipboardCard::restyle() {
  const ColorScheme& s = home_.scheme();
  // The disabled colour, as faint as it can be while it stays readable.
  const QColor disabled = readableOver(withAlpha(s.onSurface, 0.38), s.surfaceContainerLow, kTextContrast);
  setStyleSheet(QStringLiteral("QFrame#ClipboardCard { background: %1; border-radius: 16px; }\n"
                               "QLabel#ClipboardNote { color: %2; }\n"
                               "QTextBrowser#ClipboardText { background: transparent; border: none; color: %3; }\n")
                    .arg(cssColor(s.surfaceContainerLow), cssColor(disabled), cssColor(s.onSurface)));
  menu_->setStyleSheet(popupMenuStyle(s));
  const QList<QAction*> actions = menu_->actions();
  const Glyph glyphs[] = {Glyph::edit, Glyph::image, Glyph::clearAll};
  // Icons are matched by index to the actions in the order the constructor added them (text,
  // image, clear), and at most three are set.
  for (int i = 0; i < actions.size() && i < 3; ++i) actions[i]->setIcon(glyphIcon(glyphs[i], s.onSurfaceVariant));
  menuButton_->setIcon(glyphIcon(Glyph::moreVert, s.onSurfaceVariant));
  mask_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(s.onSurfaceVariant)));
  reveal_->setStyleSheet(QStringLiteral("QToolButton#ClipboardRevealButton { color: %1; padding: 6px 12px; }")
                             .arg(cssColor(s.onSurfaceVariant)));
  updateRevealButton();
  // Only a text that is currently on screen is rendered again here; any other view renders its
  // text later, in showContent.
  if (shownText_ && stack_->currentWidget() == text_) showText();
}

void ClipboardCard::showText() {
  text_->setWordWrapMode(clipboardTextWrapMode(*shownText_));
  text_->setHtml(linkifiedHtml(*shownText_, home_.scheme().primary));
}

bool ClipboardCard::isMasked() const {
  // Files take precedence: masking applies only to a secret image or text with no files, and
  // revealed_ lifts it.
  return clipboard_.secret && !revealed_ && clipboard_.files.isEmpty() && (clipboard_.image || clipboard_.text);
}

void ClipboardCard::updateRevealButton() {
  const TextCatalog& t = home_.texts();
  // The same test as isMasked without revealed_, so the button stays visible after revealing,
  // which lets the user hide the content again.
  const bool secret = clipboard_.secret && clipboard_.files.isEmpty() && (clipboard_.image || clipboard_.text);
  const QString label = revealed_ ? t.clipboardTab.hideSecret : t.clipboardTab.showSecret;
  reveal_->setText(label);
  reveal_->setAccessibleName(label);
  reveal_->setIcon(glyphIcon(revealed_ ? Glyph::visibilityOff : Glyph::visibility, home_.scheme().onSurfaceVariant));
  reveal_->setVisible(secret);
  // The label's length changes the button's size, so the buttons are placed again.
  placeButtons();
}

QString ClipboardCard::shownKind() const {
  QWidget* current = stack_->currentWidget();
  if (current == progress_) return QStringLiteral("progress");
  if (current == image_) return QStringLiteral("image");
  if (current == text_) return QStringLiteral("text");
  if (current == mask_) return QStringLiteral("secret");
  // The note view serves both the files notice and the empty notice, so the state tells them
  // apart.
  return clipboard_.files.isEmpty() ? QStringLiteral("empty") : QStringLiteral("files");
}

void ClipboardCard::setClipboard(const ClipboardState& clipboard, bool processing) {
  // Compared before clipboard_ is overwritten.
  const bool textChanged = clipboard.text != clipboard_.text;
  // New content is masked again when it is secret.
  if (!(clipboard == clipboard_)) revealed_ = false;
  clipboard_ = clipboard;
  processing_ = processing;
  // The cut is made once per text, not on every change of the device list.
  if (textChanged) {
    // The cut is made here, once per text; showText reuses shownText_.
    shownText_ = clipboard.text ? std::optional<QString>(clipboardDisplayText(*clipboard.text)) : std::nullopt;
    // An empty document makes showContent render the new text.
    text_->clear();
  }
  showContent();
}

void ClipboardCard::showContent() {
  const ClipboardState& clipboard = clipboard_;
  const bool processing = processing_;
  const TextCatalog& t = home_.texts();
  updateRevealButton();
  if (isMasked()) {
    // Nothing of the secret stays in the views behind the mask.
    text_->clear();
    stack_->setCurrentWidget(mask_);
  } else if (!clipboard.files.isEmpty()) {
    note_->setText(t.clipboardTab.filesNotSupportedCount(clipboard.files.size()));
    stack_->setCurrentWidget(note_);
  } else if (clipboard.image) {
    // While processing, the spinner stands in for the image and the bytes are not decoded.
    if (processing) {
      stack_->setCurrentWidget(progress_);
    } else {
      image_->setImageBytes(*clipboard.image);
      stack_->setCurrentWidget(image_);
    }
  } else if (clipboard.text) {
    // Rendered only when the document is empty (after a text change, a mask or a clear), so
    // updates that leave the text as it is skip the HTML layout.
    if (text_->document()->isEmpty()) showText();
    stack_->setCurrentWidget(text_);
  } else {
    note_->setText(t.clipboardTab.clipboardIsEmpty);
    stack_->setCurrentWidget(note_);
  }
  // Raised after each switch so the floating buttons stay above the current stacked view.
  menuButton_->raise();
  reveal_->raise();
}

void ClipboardCard::placeButtons() {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  menuButton_->adjustSize();
  // 6 px in from the top corner: the right one left to right, the left one right to left.
  menuButton_->move(rtl ? 6 : width() - menuButton_->width() - 6, 6);
  menuButton_->raise();
  // The show button in the other top corner.
  reveal_->adjustSize();
  reveal_->move(rtl ? width() - reveal_->width() - 6 : 6, 6);
  reveal_->raise();
}

void ClipboardCard::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The buttons are not in a layout, so they are moved by hand on every resize.
  placeButtons();
}

}  // namespace qb
