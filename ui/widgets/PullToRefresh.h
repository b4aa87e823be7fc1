#pragma once

// Pull to refresh for a vertically scrolling view:
//
//   enablePullToRefresh(area, scheme, [] { refresh(); });
//
// Dragging the content down with the left mouse button while it is at its top (touch input
// arrives as the same mouse events), or scrolling up past the top on a touchpad, pulls a round
// indicator down from the view's top edge; let go beyond the threshold and `refresh` runs. The
// refresh is not waited for: the indicator goes as soon as it has run. A mouse wheel, whose
// steps are no pull, never refreshes.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "ui/color/ColorScheme.h"

class QAbstractScrollArea;

namespace qb {

// The round indicator: an arc that grows with the pull and closes at the threshold.
class PullIndicator : public QWidget {
 public:
  static constexpr int kSize = 40;
  PullIndicator(std::function<const ColorScheme&()> scheme, QWidget* parent);
  // 0 (nothing pulled) to 1 (a release refreshes) and beyond.
  void setProgress(double progress);
  double progress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const ColorScheme&()> scheme_;
  double progress_ = 0;
};

class PullToRefresh : public QObject {
  Q_OBJECT
 public:
  // How far the content is pulled, in pixels of pointer travel past the top, for a refresh.
  static constexpr int kThreshold = 120;
  // The indicator moves half as far as the pointer, down to at most this far below the top.
  static constexpr int kMaxTravel = 96;
  // A touchpad's scroll counts as one pull until it rests this long.
  static constexpr int kWheelRestMs = 250;

  PullToRefresh(QAbstractScrollArea* area, std::function<const ColorScheme&()> scheme, std::function<void()> refresh);
  PullIndicator* indicator() const { return indicator_; }
  // Pixels pulled past the top now (0 while nothing is pulled).
  int pulled() const { return pulled_; }

 signals:
  void refreshed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool inArea(QWidget* widget) const;
  bool atTop() const;
  bool scrolls() const;
  void setPulled(int pixels);
  void release();

  QAbstractScrollArea* area_;
  std::function<void()> refresh_;
  PullIndicator* indicator_;
  bool pressed_ = false;
  bool pulling_ = false;      // a press became a pull that this object answers for
  bool sendingRelease_ = false;
  QPointer<QWidget> pressedWidget_;
  QPoint start_;
  int startOffset_ = 0;  // how far the content was scrolled from its top at the press
  int pulled_ = 0;
  int wheelPull_ = 0;
  bool wheelDone_ = false;
  QTimer wheelRest_;
};

// Adds pull to refresh to `area`; the returned object lives as long as the area.
PullToRefresh* enablePullToRefresh(QAbstractScrollArea* area, std::function<const ColorScheme&()> scheme,
                                   std::function<void()> refresh);

}  // namespace qb
