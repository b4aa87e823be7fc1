// The glyphs of the icon font: each one the font's codepoint list names, drawn centred and whole in
// the colour asked for at every pixel ratio, and a quiet stand-in when the font is missing.

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include "core/Logger.h"
#include "ui/pages/settings/SettingsIcons.h"
#include "ui/widgets/Icons.h"

using namespace qb;

namespace {

// The codepoint list that ships with the font: `"name": hex,` per line.
QHash<QString, uint> fontCodepoints() {
  const QString name = QStringLiteral("fonts-material-design-icons-iconfont/scss/_variables.scss");
  QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, name);
  if (path.isEmpty()) path = QStringLiteral("/usr/share/") + name;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QHash<QString, uint> codepoints;
  static const QRegularExpression entry(QStringLiteral("^\\s*\"([a-z0-9_]+)\": ([0-9a-f]+),?$"),
                                        QRegularExpression::MultilineOption);
  for (auto it = entry.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!codepoints.contains(m.captured(1))) codepoints.insert(m.captured(1), m.captured(2).toUInt(nullptr, 16));
  }
  return codepoints;
}

QList<std::pair<QString, FontGlyph>> everyGlyph() {
  QList<std::pair<QString, FontGlyph>> all;
  for (int i = 0; i < kGlyphCount; ++i) all.append({QStringLiteral("Glyph %1").arg(i), fontGlyph(Glyph(i))});
  for (int i = 0; i < kSettingsGlyphCount; ++i)
    all.append({QStringLiteral("SettingsGlyph %1").arg(i), fontGlyph(SettingsGlyph(i))});
  return all;
}

// The smallest rectangle of the pixels with any ink, and the strongest alpha.
QRect inkBounds(const QImage& image, int* strongest = nullptr) {
  QRect bounds;
  int top = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(image.pixel(x, y));
      if (alpha > 0) bounds |= QRect(x, y, 1, 1);
      top = std::max(top, alpha);
    }
  if (strongest) *strongest = top;
  return bounds;
}

int inkSum(const QImage& image) {
  int sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
  return sum;
}

}  // namespace

Q_DECLARE_METATYPE(FontGlyph)

class IconsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(IconFont::system().isLoaded(), "the Material icon font (fonts-material-design-icons-iconfont) is missing");
  }

  void glyphIsTheFontsOwn_data() {
    QTest::addColumn<FontGlyph>("glyph");
    for (const auto& [tag, glyph] : everyGlyph()) QTest::newRow(qPrintable(tag + u' ' + QLatin1String(glyph.name))) << glyph;
  }
  void glyphIsTheFontsOwn() {
    static const QHash<QString, uint> codepoints = fontCodepoints();
    QVERIFY2(!codepoints.isEmpty(), "the icon font's codepoint list is missing");
    QFETCH(FontGlyph, glyph);
    const QString name = QLatin1String(glyph.name);
    QVERIFY2(codepoints.contains(name), qPrintable(name));
    QCOMPARE(uint(glyph.codepoint), codepoints.value(name));
    QVERIFY(IconFont::system().hasGlyph(glyph));
  }

  // Light and dark ink, at the ratios of common screens.
  void glyphIsDrawnWholeAndCentred_data() {
    QTest::addColumn<FontGlyph>("glyph");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<qreal>("ratio");
    const QColor light(0x49, 0x45, 0x4f), dark(0xca, 0xc4, 0xd0);
    for (const auto& [tag, glyph] : everyGlyph())
      for (qreal ratio : {1.0, 1.5, 2.0, 3.0})
        for (const auto& [theme, ink] : {std::pair{"light", light}, std::pair{"dark", dark}})
          QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3 @%4x").arg(tag, QLatin1String(glyph.name),
                                                                       QLatin1String(theme)).arg(ratio)))
              << glyph << ink << ratio;
  }
  void glyphIsDrawnWholeAndCentred() {
    QFETCH(FontGlyph, glyph);
    QFETCH(QColor, ink);
    QFETCH(qreal, ratio);
    // Nothing cut off: the whole outline lies on the square (some glyphs fill it edge to edge).
    const QRectF outline = IconFont::system().outline(glyph).boundingRect();
    QVERIFY(!outline.isEmpty());
    QVERIFY2(QRectF(-0.01, -0.01, 24.02, 24.02).contains(outline),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(outline.x()).arg(outline.y()).arg(outline.width()).arg(outline.height())));
    // Both ways the program draws an icon: a pixmap, and an icon that the style asks for a pixmap.
    const QIcon icon = fontGlyphIcon(glyph, ink, 24);
    for (const QPixmap& pixmap : {fontGlyphPixmap(glyph, ink, 24, ratio), icon.pixmap(QSize(24, 24), ratio)}) {
      // Drawn at the screen's own resolution, not scaled up from a smaller picture.
      QCOMPARE(pixmap.devicePixelRatio(), ratio);
      const int side = qRound(24 * ratio);
      QCOMPARE(pixmap.size(), QSize(side, side));
      const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
      int strongest = 0;
      const QRect ink_ = inkBounds(image, &strongest);
      QVERIFY(!ink_.isEmpty());
      QCOMPARE(strongest, 255);
      // About the middle, and as large as a 24-pixel glyph is.
      QVERIFY(std::abs(ink_.center().x() - side / 2.0) <= 3 * ratio);
      QVERIFY(std::abs(ink_.center().y() - side / 2.0) <= 3 * ratio);
      QVERIFY(std::max(ink_.width(), ink_.height()) >= 10 * ratio);
      // In the colour asked for.
      bool inked = false;
      for (int y = ink_.top(); y <= ink_.bottom() && !inked; ++y)
        for (int x = ink_.left(); x <= ink_.right() && !inked; ++x)
          if (qAlpha(image.pixel(x, y)) == 255) {
            QCOMPARE(QColor(image.pixel(x, y)).rgb(), ink.rgb());
            inked = true;
          }
    }
  }

  void disabledIconIsFaint() {
    const QIcon icon = glyphIcon(Glyph::add, Qt::black);
    int normal = 0, disabled = 0;
    inkBounds(icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage(), &normal);
    inkBounds(icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage(), &disabled);
    QCOMPARE(normal, 255);
    QVERIFY2(disabled > 0 && disabled < 128, qPrintable(QString::number(disabled)));
  }

  // A tab's selected icon is its plain one filled in: it holds more ink.
  void selectedTabIconsAreFilledIn_data() {
    QTest::addColumn<Glyph>("plain");
    QTest::addColumn<Glyph>("selected");
    QTest::newRow("clipboard") << Glyph::clipboard << Glyph::clipboardFilled;
    QTest::newRow("history") << Glyph::history << Glyph::historyFilled;
    QTest::newRow("devices") << Glyph::devices << Glyph::devicesFilled;
  }
  void selectedTabIconsAreFilledIn() {
    QFETCH(Glyph, plain);
    QFETCH(Glyph, selected);
    const QImage a = glyphPixmap(plain, Qt::black, 48).toImage();
    const QImage b = glyphPixmap(selected, Qt::black, 48).toImage();
    QVERIFY2(inkSum(b) > inkSum(a), qPrintable(QStringLiteral("%1 <= %2").arg(inkSum(b)).arg(inkSum(a))));
  }

  void missingFontDrawsDotsAndSaysSoOnce() {
    QList<LogRecord> records;
    setRootLogListener([&records](const LogRecord& r) { records.append(r); });
    IconFont font({QStringLiteral("/nonexistent/MaterialIcons-Regular.ttf"), QString()});
    QVERIFY(!font.isLoaded());
    for (int i = 0; i < kGlyphCount; ++i) {
      QVERIFY(!font.hasGlyph(fontGlyph(Glyph(i))));
      const QRectF dot = font.outline(fontGlyph(Glyph(i))).boundingRect();
      QVERIFY(!dot.isEmpty());
      QVERIFY(QRectF(0, 0, 24, 24).contains(dot));
    }
    setRootLogListener(printLogRecord);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().level, LogLevel::Warning);
    QCOMPARE(records.first().loggerName, QStringLiteral("IconFont"));
  }

  void glyphTheFontLacksIsADotAndSaidOnce() {
    QList<LogRecord> records;
    setRootLogListener([&records](const LogRecord& r) { records.append(r); });
    IconFont font(IconFont::systemFiles());
    QVERIFY(font.isLoaded());
    const FontGlyph unknown{"no_such_icon", 0x0378};  // not a character at all
    for (int i = 0; i < 3; ++i) QVERIFY(!font.outline(unknown).isEmpty());
    setRootLogListener(printLogRecord);
    QCOMPARE(records.size(), 1);
    QVERIFY(records.first().message.contains(QStringLiteral("no_such_icon")));
  }
};

QTEST_MAIN(IconsTest)
#include "test_icons.moc"
