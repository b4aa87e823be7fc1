#pragma once

// The card at the top of the clipboard tab, and how it shows a text.

#include <QFrame>
#include <QTextOption>

#include <optional>

#include "core/model/Clipboard.h"

class QLabel;
class QMenu;
class QStackedLayout;
class QTextBrowser;
class QToolButton;

namespace qb {

class ClipboardImageView;
class HomePage;

inline constexpr int kClipboardTextLimit = 20480;
// The bullets that stand for secret content, whatever its length.
inline constexpr int kSecretMaskLength = 8;

// The text as the card shows it: whole up to 20480 characters, else its first 20480 followed by
// "\n..."; the cut backs off to the start of a character that the limit would split.
QString clipboardDisplayText(const QString& text);
// How the card wraps a shown text: at word boundaries, or anywhere when the text holds a run of
// more than 1024 characters without white space. Qt measures such a run to its end again for
// every line it fills, which makes one long token cost many frames to lay out.
QTextOption::WrapMode clipboardTextWrapMode(QStringView text);
// The text as HTML with its web and e-mail addresses as links (an address without a scheme opens
// as https; a full stop or comma at its end is no part of it).
QString linkifiedHtml(const QString& text, const QColor& linkColor);

// The card at the top: the clipboard's text, image or a note, with the options menu.
class ClipboardCard : public QFrame {
  Q_OBJECT
 public:
  ClipboardCard(HomePage& home, QWidget* parent = nullptr);
  void setClipboard(const ClipboardState& clipboard, bool processing);
  // The content shown: "files", "progress", "image", "text", "secret" (masked) or "empty".
  QString shownKind() const;
  QTextBrowser* textView() const { return text_; }
  // The image shown (the home benchmark times its decoding).
  ClipboardImageView* imageView() const { return image_; }
  QToolButton* menuButton() const { return menuButton_; }
  // Content a password manager marked secret is masked until this button shows it.
  QToolButton* revealButton() const { return reveal_; }
  bool isMasked() const;
  void restyle();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showText();
  HomePage& home_;
  QStackedLayout* stack_;
  QLabel* note_;
  QWidget* progress_;
  ClipboardImageView* image_;
  QTextBrowser* text_;
  QToolButton* menuButton_;
  QToolButton* reveal_;
  QLabel* mask_;
  QMenu* menu_;
  // The secret content is shown until the content changes.
  bool revealed_ = false;
  bool processing_ = false;
  void showContent();
  void updateRevealButton();
  void placeButtons();
  ClipboardState clipboard_;
  std::optional<QString> shownText_;
};

}  // namespace qb
