#pragma once

// Width-limited page bodies and the narrow/wide switch of the window.

#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace qb {

inline constexpr int kNarrowBelowWidth = 700;
inline constexpr int kPageBodyMaxWidth = 540;

inline bool isNarrowWidth(int windowWidth) { return windowWidth < kNarrowBelowWidth; }

// Calls the builder with narrow = true while the window is less than 700 wide, and builds again
// when that changes.
class NarrowLayoutBuilder : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(bool narrow)>;
  explicit NarrowLayoutBuilder(Builder builder, QWidget* parent = nullptr);
  bool isNarrow() const { return narrow_; }
  QWidget* child() const { return child_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void update(bool force);
  Builder builder_;
  QPointer<QWidget> watchedWindow_;
  QWidget* child_ = nullptr;
  bool narrow_ = false;
  bool built_ = false;
};

// A vertically scrolling page body: content centred, at most 540 wide and at least as high as the
// view; the padding depends on the window's width.
class ResponsiveLayout : public QScrollArea {
  Q_OBJECT
 public:
  ResponsiveLayout(QMargins narrowPadding, QMargins widePadding, QWidget* parent = nullptr);
  void addChild(QWidget* child, Qt::Alignment alignment = Qt::AlignHCenter, int stretch = 0);
  void addSpacing(int size);
  void addStretch();
  // Replaces the bottom padding of both widths (room for what floats over the page's end).
  void setBottomPadding(int padding);
  QWidget* column() const { return column_; }
  bool isNarrow() const { return narrow_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void updatePadding();
  QMargins narrowPadding_, widePadding_;
  QWidget* column_;
  QVBoxLayout* columnLayout_;
  QPointer<QWidget> watchedWindow_;
  bool narrow_ = false;
};

}  // namespace qb
