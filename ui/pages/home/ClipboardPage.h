#pragma once

// The clipboard tab: a card with this device's clipboard above the list of devices on the local
// network, split by a divider whose position is stored; and TextPreview, the four-line text view.

#include <QElapsedTimer>
#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <optional>

#include "core/model/Clipboard.h"
#include "ui/pages/home/HomeViewModel.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace qb {

class DevicePlaceholderCard;
class DeviceRow;
class DeviceTypeFilterButton;
class HomePage;
class ResponsiveLayout;
class ScanButton;
struct ColorScheme;

inline constexpr int kClipboardTextLimit = 20480;
inline constexpr int kClipboardImageWidth = 500;

// The text as the card shows it: whole up to 20480 characters, else its first 20480 followed by
// "\n..."; the cut backs off to the start of a character that the limit would split.
QString clipboardDisplayText(const QString& text);
// The text as HTML with its web and e-mail addresses as links (an address without a scheme opens
// as https; a full stop or comma at its end is no part of it).
QString linkifiedHtml(const QString& text, const QColor& linkColor);
// What TextPreview shows at `width`: when the fourth line ends with a line break of the text, that
// line break becomes "…" and a line break.
QString textPreviewOf(const QString& text, const QFont& font, int width);

// The lines that TextPreview draws at `width`, the fourth cut with "…" when more follow.
QStringList textPreviewLines(const QString& text, const QFont& font, int width);

// A text of at most four lines, word-wrapped, with an ellipsis where a line is cut.
class TextPreview : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 4;
  explicit TextPreview(QString text = {}, QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return text_; }
  // The text with the "…" rule applied at the current width.
  QString shownText() const;
  // The lines as drawn at the current width.
  QStringList shownLines() const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

// The clipboard's image decoded on a worker at 500 x the pixel ratio in width; the previous image
// stays until the next is ready; an image that does not decode shows an error icon.
class ClipboardImageView : public QWidget {
  Q_OBJECT
 public:
  explicit ClipboardImageView(std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  void setImageBytes(const QByteArray& bytes);
  bool isDecoding() const { return pending_ > 0; }
  bool hasError() const { return error_; }
  QSize decodedSize() const { return image_.isNull() ? QSize() : image_.size(); }
  // Where the image is drawn.
  QRect imageRect() const;

 signals:
  void clicked();
  void decoded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<const ColorScheme&()> scheme_;
  QByteArray bytes_;
  QPixmap image_;
  bool error_ = false;
  int generation_ = 0;
  int pending_ = 0;
  QVariantAnimation* grow_;
};

// The card at the top: the clipboard's text, image or a note, with the options menu.
class ClipboardCard : public QFrame {
  Q_OBJECT
 public:
  ClipboardCard(HomePage& home, QWidget* parent = nullptr);
  void setClipboard(const ClipboardState& clipboard, bool processing);
  // The content shown: "files", "progress", "image", "text" or "empty".
  QString shownKind() const;
  QTextBrowser* textView() const { return text_; }
  QLabel* noteLabel() const { return note_; }
  ClipboardImageView* imageView() const { return image_; }
  QToolButton* menuButton() const { return menuButton_; }
  QMenu* optionsMenu() const { return menu_; }
  void restyle();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  HomePage& home_;
  QStackedLayout* stack_;
  QLabel* note_;
  QWidget* progress_;
  ClipboardImageView* image_;
  QTextBrowser* text_;
  QToolButton* menuButton_;
  QMenu* menu_;
  ClipboardState clipboard_;
  std::optional<QString> shownText_;
};

// The list under the card: header with the scan button and the type filter, the placeholder,
// a row per listed device, "Show More" and the devices behind it.
class DeviceListPanel : public QWidget {
  Q_OBJECT
 public:
  explicit DeviceListPanel(HomePage& home, QWidget* parent = nullptr);
  void setModel(const HomeViewModel& model);
  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  // The rows in the order shown, listed ones first.
  QList<DeviceRow*> visibleRows() const;
  QList<DeviceRow*> otherRows() const;
  DevicePlaceholderCard* placeholder() const { return placeholder_; }
  ScanButton* scanButton() const { return scan_; }
  DeviceTypeFilterButton* filterButton() const { return filter_; }
  QToolButton* expandButton() const { return expand_; }
  QWidget* expandable() const { return expandable_; }
  QPushButton* helpButton() const { return help_; }
  ResponsiveLayout* scrollArea() const { return scroll_; }
  // How many cards were built since the panel was made (cards are kept and updated in place).
  int cardsBuilt() const { return cardsBuilt_; }
  // How many times a card was given a changed device.
  int cardsUpdated() const { return cardsUpdated_; }
  void restyle();
  // Its controls in the order that Tab visits them: the header, the cards, Show More, the rest.
  QList<QWidget*> focusOrder() const;
  // The next model gives every card its content again (a new theme changes their colours).
  void forgetShownCards() { shown_.clear(); }

 private:
  // Cards are built for at most this long in one turn of the event loop.
  static constexpr int kBuildSliceMs = 16;
  void syncRows(QVBoxLayout* layout, QList<DeviceRow*>& rows, const QList<Device>& devices,
                const HomeViewModel& model, const QElapsedTimer& pass);
  HomePage& home_;
  ResponsiveLayout* scroll_;
  QLabel* title_;
  ScanButton* scan_;
  DeviceTypeFilterButton* filter_;
  DevicePlaceholderCard* placeholder_;
  QVBoxLayout* visibleLayout_;
  QToolButton* expand_;
  QWidget* expandable_;
  QVBoxLayout* otherLayout_;
  QLabel* hint_;
  QPushButton* help_;
  QVariantAnimation* expandAnimation_;
  QList<DeviceRow*> visible_;
  QList<DeviceRow*> others_;
  QHash<QString, DeviceRow*> rowsByIp_;
  struct Shown {
    Device device;
    std::optional<FavoriteDevice> favorite;
    bool shortenIp = false;
    bool operator==(const Shown&) const = default;
  };
  QHash<DeviceRow*, Shown> shown_;
  HomeViewModel model_;
  bool expanded_ = false;
  int cardsBuilt_ = 0;
  int cardsUpdated_ = 0;
  int builtThisPass_ = 0;
  QTimer buildRest_;
};

// A splitter whose handle reports the end of a drag.
class ClipboardSplitter : public QSplitter {
  Q_OBJECT
 public:
  using QSplitter::QSplitter;

 signals:
  void dragEnded();

 protected:
  QSplitterHandle* createHandle() override;
};

class ClipboardPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinAreaSize = 128;
  explicit ClipboardPage(HomePage& home, QWidget* parent = nullptr);

  ClipboardCard* card() const { return card_; }
  DeviceListPanel* deviceList() const { return list_; }
  ClipboardSplitter* splitter() const { return split_; }
  bool hasAreas() const { return areas_; }
  // A cropped image is being written to the clipboard.
  void setProcessing(bool processing);
  bool isProcessing() const { return processing_; }
  // Its controls in the order that Tab visits them: the clipboard card, then the device list.
  QList<QWidget*> focusOrder() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The areas' least size: 128, or half the height where two of 128 do not fit.
  int leastAreaSize() const;
  void firstFrame();
  void showModel(const HomeViewModel& model);
  HomePage& home_;
  ClipboardSplitter* split_;
  QWidget* top_;
  ClipboardCard* card_;
  DeviceListPanel* list_;
  bool processing_ = false;
  bool areas_ = false;
};

}  // namespace qb
