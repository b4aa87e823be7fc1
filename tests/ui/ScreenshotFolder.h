#pragma once

// Where the screenshot programs keep their pictures: $QB_SCREENSHOT_DIR when it is set (for
// looking at them), else a temporary folder. Under QT_SCALE_FACTOR a name ends in "@<factor>x".

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace qb::test {

class ScreenshotFolder {
 public:
  // For initTestCase: a test home, and a real X server (the pictures are of X windows).
  void prepare() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "needs an X server (run under xvfb-run)");
    const QString dir = qEnvironmentVariable("QB_SCREENSHOT_DIR");
    path_ = dir.isEmpty() ? temp_.path() : dir;
    QVERIFY(QDir().mkpath(path_));
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
    suffix_ = factor.isEmpty() ? QString() : u'@' + factor + u'x';
  }

  // `prefix` and the current data tag.
  QString fileFor(const QString& prefix = {}) const {
    return path_ + u'/' + prefix + QString::fromLatin1(QTest::currentDataTag()) + suffix_ + QStringLiteral(".png");
  }
  bool save(const QImage& image, const QString& prefix = {}) const { return image.save(fileFor(prefix)); }

 private:
  QTemporaryDir temp_;
  QString path_;
  QString suffix_;
};

}  // namespace qb::test
