#pragma once

// The frames of every dialog and bottom sheet: DialogFrame, ConfirmDialog, SheetPanel, MessageSheet.

#include <QFrame>
#include <QList>
#include <QMargins>
#include <QScrollArea>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qb {

class Navigator;
class TextCatalog;

// A scroll area as high as its content, so that its frame can be sized to fit and scrolls only
// when the window is too low.
class FitScrollArea : public QScrollArea {
  Q_OBJECT
 public:
  explicit FitScrollArea(QWidget* content, QWidget* parent = nullptr);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

inline constexpr int kDialogTextMaxWidth = 412;

class DialogFrame : public QFrame {
  Q_OBJECT
 public:
  DialogFrame(QWidget* title, QWidget* content, const QList<QWidget*>& actions, QWidget* parent = nullptr);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QWidget* titleBox() const { return titleBox_; }
  QWidget* contentBox() const { return contentBox_; }
  FitScrollArea* body() const { return body_; }

  // A label in the style of a dialog title or content.
  static QLabel* titleLabel(const QString& text);
  static QLabel* contentLabel(const QString& text);
  // A button of the action row; `role` is its style ("text", "filled", "filledError").
  static QPushButton* actionButton(const QString& text, const char* role);

 private:
  QWidget* titleBox_;
  QWidget* contentBox_ = nullptr;
  FitScrollArea* body_;
  QWidget* actionRow_;
};

// What a confirmation does when it is answered with "OK".
enum class ConfirmKind {
  plain,        // "OK" is the default button and has the focus
  destructive,  // deletes or resets: "Cancel" is the default button and has the focus
};

// A yes/no question: "Cancel" closes with false, "OK" with true.
class ConfirmDialog : public DialogFrame {
  Q_OBJECT
 public:
  ConfirmDialog(const TextCatalog& texts, const QString& title, std::optional<QString> content,
                ConfirmKind kind = ConfirmKind::plain, QWidget* parent = nullptr);

 private:
  QPushButton* cancel_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Opens a ConfirmDialog and gives its answer: true, false, or none when dismissed.
QCoro::Task<std::optional<bool>> showConfirmDialog(Navigator& navigator, const TextCatalog& texts, QString title,
                                                   std::optional<QString> content = std::nullopt,
                                                   ConfirmKind kind = ConfirmKind::plain);

inline constexpr int kSheetMaxWidth = 400;

class SheetPanel : public QFrame {
  Q_OBJECT
 public:
  SheetPanel(const QString& title, std::optional<QString> text, QWidget* child, bool error, QMargins padding,
             int width = kSheetMaxWidth, QWidget* parent = nullptr);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  bool isError() const { return error_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* textLabel() const { return text_; }

 private:
  FitScrollArea* body_;
  QLabel* title_;
  QLabel* text_ = nullptr;
  bool error_;
};

// A sheet with a title, a text and one wide button whose press is the result true.
class MessageSheet : public SheetPanel {
  Q_OBJECT
 public:
  MessageSheet(const QString& title, const QString& text, const QString& buttonLabel, bool error,
               QWidget* parent = nullptr);
  QPushButton* button() const { return button_; }

 private:
  QPushButton* button_;
};

// Shows a MessageSheet as a bottom sheet: true when its button was pressed, none when dismissed.
QCoro::Task<std::optional<bool>> showMessageSheet(Navigator& navigator, QString title, QString text,
                                                  QString buttonLabel, bool error);

}  // namespace qb
