#pragma once

// The crop page's rectangle driven with the mouse, in pixels of the image.

#include <QtTest>

#include "ui/pages/crop/ImageCropper.h"

namespace qb::test {

// Where an image point is drawn in the cropper.
inline QPoint onScreen(const ImageCropper* cropper, QPointF imagePoint) {
  const QRectF image = cropper->imageRect();
  return (image.topLeft() + imagePoint * (image.width() / cropper->imageSize().width())).toPoint();
}

// A press, a few moves on the way and a release.
inline void drag(QWidget* widget, QPoint from, QPoint to) {
  QTest::mousePress(widget, Qt::LeftButton, {}, from);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(widget, from + (to - from) * i / 4);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

}  // namespace qb::test
