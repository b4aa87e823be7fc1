#pragma once

// A shell in its own container, shown at a chosen size, for the widget tests.

#include <QImage>
#include <QStandardPaths>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include <cmath>
#include <memory>

#include "core/AppContainer.h"
#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"

namespace qb::test {

struct Shell {
  std::unique_ptr<AppContainer> container = std::make_unique<AppContainer>();
  std::unique_ptr<AppRoot> root;

  // A shell around an empty home page; the home page's own tests build the real one. A prepared
  // container (with a settings store, say) replaces the empty one.
  explicit Shell(QSize size = {800, 600}, AppRoot::HomeBuilder home = {},
                 std::unique_ptr<AppContainer> prepared = nullptr) {
    if (prepared) container = std::move(prepared);
    if (!home) home = [](AppRoot&) { return new QWidget; };
    root = std::make_unique<AppRoot>(*container, std::move(home));
    root->resize(size);
    root->show();
    root->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    QVERIFY(QTest::qWaitForWindowActive(root.get()));
  }
  ~Shell() {
    root.reset();
    container.reset();
  }
  Navigator& nav() { return root->navigator(); }
  void pressEscape() { QTest::keyClick(root.get(), Qt::Key_Escape); }
};

// The outcome of a task, filled in when it completes.
template <class T>
struct Outcome {
  bool done = false;
  T value{};
};

template <class T>
std::shared_ptr<Outcome<T>> capture(QCoro::Task<T> task) {
  auto outcome = std::make_shared<Outcome<T>>();
  [](QCoro::Task<T> t, std::shared_ptr<Outcome<T>> o) -> QCoro::Task<> {
    o->value = co_await t;
    o->done = true;
  }(std::move(task), outcome);
  return outcome;
}

inline std::shared_ptr<Outcome<bool>> captureVoid(QCoro::Task<void> task) {
  auto outcome = std::make_shared<Outcome<bool>>();
  [](QCoro::Task<void> t, std::shared_ptr<Outcome<bool>> o) -> QCoro::Task<> {
    co_await t;
    o->done = true;
    o->value = true;
  }(std::move(task), outcome);
  return outcome;
}

// The WCAG 2 contrast ratio of two opaque colours (1 to 21).
inline double contrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of `image` within a contrast of 1.2 of `color`: how much of a ring in that colour is drawn.
inline int pixelsNear(const QImage& image, const QColor& color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (contrastRatio(image.pixelColor(x, y), color) < 1.2) ++count;
  return count;
}

// The colour at the middle of a widget as drawn.
inline QColor colorAt(QWidget* widget, QPoint point) { return widget->grab().toImage().pixelColor(point); }

}  // namespace qb::test
