#include <QtTest>

#include "ui/color/ColorScheme.h"
#include "ui/color/Hct.h"

using namespace qb;

Q_DECLARE_METATYPE(qb::Argb)

class ColorSchemeTest : public QObject {
  Q_OBJECT
 private slots:
  void hctOfKnownColours_data() {
    QTest::addColumn<Argb>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::newRow("red") << Argb(0xFFFF0000) << 27.408 << 113.357 << 53.237;
    QTest::newRow("green") << Argb(0xFF00FF00) << 142.139 << 108.410 << 87.737;
    QTest::newRow("blue") << Argb(0xFF0000FF) << 282.788 << 87.230 << 32.302;
    QTest::newRow("white") << Argb(0xFFFFFFFF) << 209.492 << 2.869 << 100.0;
  }
  void hctOfKnownColours() {
    QFETCH(Argb, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct hct = Hct::fromArgb(argb);
    QVERIFY2(std::abs(hct.hue() - hue) < 0.01, qPrintable(QString::number(hct.hue(), 'f', 4)));
    QVERIFY2(std::abs(hct.chroma() - chroma) < 0.01, qPrintable(QString::number(hct.chroma(), 'f', 4)));
    QVERIFY2(std::abs(hct.tone() - tone) < 0.01, qPrintable(QString::number(hct.tone(), 'f', 4)));
  }

  void blackIsToneZeroWithoutChroma() {
    const Hct hct = Hct::fromArgb(0xFF000000);
    QVERIFY(hct.chroma() < 0.001);
    QVERIFY(hct.tone() < 0.001);
  }

  // Solving a colour from its own hue, chroma and tone gives the colour back.
  void solvingRoundTrips() {
    for (Argb argb : {0xFF2196F3u, 0xFF6750A4u, 0xFF4CAF50u, 0xFFF44336u, 0xFF123456u, 0xFFFFEB3Bu,
                      0xFF00FFFFu, 0xFF0000FFu, 0xFFFF00FFu, 0xFF808080u, 0xFF010203u, 0xFFFEFDFCu}) {
      const Hct hct = Hct::fromArgb(argb);
      QCOMPARE(QString::number(Hct::solveToArgb(hct.hue(), hct.chroma(), hct.tone()), 16),
               QString::number(argb, 16));
    }
  }

  // A chroma beyond what sRGB holds keeps hue and tone and gives the most colourful colour there.
  void outOfGamutKeepsHueAndTone() {
    for (double hue : {0.0, 27.0, 100.0, 142.0, 200.0, 282.0, 330.0}) {
      for (double tone : {10.0, 50.0, 90.0}) {
        const Hct hct = Hct::from(hue, 200.0, tone);
        QVERIFY2(std::abs(hct.tone() - tone) < 0.6, qPrintable(QStringLiteral("hue %1 tone %2 -> %3").arg(hue).arg(tone).arg(hct.tone())));
        QVERIFY(hct.chroma() < 200.0);
        const Hct richer = Hct::from(hue, hct.chroma() + 3.0, tone);
        QVERIFY(richer.chroma() < hct.chroma() + 1.5);
      }
    }
  }

  void tonalPaletteOfBlue_data() {
    QTest::addColumn<double>("tone");
    QTest::addColumn<Argb>("expected");
    QTest::newRow("100") << 100.0 << Argb(0xFFFFFFFF);
    QTest::newRow("95") << 95.0 << Argb(0xFFF1EFFF);
    QTest::newRow("90") << 90.0 << Argb(0xFFE0E0FF);
    QTest::newRow("80") << 80.0 << Argb(0xFFBEC2FF);
    QTest::newRow("70") << 70.0 << Argb(0xFF9DA3FF);
    QTest::newRow("60") << 60.0 << Argb(0xFF7C84FF);
    QTest::newRow("50") << 50.0 << Argb(0xFF5A64FF);
    QTest::newRow("40") << 40.0 << Argb(0xFF343DFF);
    QTest::newRow("30") << 30.0 << Argb(0xFF0000EF);
    QTest::newRow("20") << 20.0 << Argb(0xFF0001AC);
    QTest::newRow("10") << 10.0 << Argb(0xFF00006E);
    QTest::newRow("0") << 0.0 << Argb(0xFF000000);
  }
  void tonalPaletteOfBlue() {
    QFETCH(double, tone);
    QFETCH(Argb, expected);
    const Hct blue = Hct::fromArgb(0xFF0000FF);
    const TonalPalette palette(blue.hue(), blue.chroma());
    QCOMPARE(QString::number(palette.tone(tone), 16), QString::number(expected, 16));
  }

  // Roles of the tonal-spot scheme for the seed 0xFF0000FF.
  void tonalSpotRoles_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("role");
    QTest::addColumn<Argb>("expected");
    QTest::newRow("light primary") << false << "primary" << Argb(0xFF555992);
    QTest::newRow("light primaryContainer") << false << "primaryContainer" << Argb(0xFFE0E0FF);
    QTest::newRow("light onPrimaryContainer") << false << "onPrimaryContainer" << Argb(0xFF11144B);
    QTest::newRow("light surface") << false << "surface" << Argb(0xFFFBF8FF);
    QTest::newRow("light onSurface") << false << "onSurface" << Argb(0xFF1B1B21);
    QTest::newRow("light onSecondary") << false << "onSecondary" << Argb(0xFFFFFFFF);
    QTest::newRow("light error") << false << "error" << Argb(0xFFBA1A1A);
    QTest::newRow("light onError") << false << "onError" << Argb(0xFFFFFFFF);
    QTest::newRow("light errorContainer") << false << "errorContainer" << Argb(0xFFFFDAD6);
    QTest::newRow("light onErrorContainer") << false << "onErrorContainer" << Argb(0xFF410002);
    QTest::newRow("dark primary") << true << "primary" << Argb(0xFFBEC2FF);
    QTest::newRow("dark primaryContainer") << true << "primaryContainer" << Argb(0xFF3E4278);
    QTest::newRow("dark onPrimaryContainer") << true << "onPrimaryContainer" << Argb(0xFFE0E0FF);
    QTest::newRow("dark onTertiaryContainer") << true << "onTertiaryContainer" << Argb(0xFFFFD8EE);
    QTest::newRow("dark surface") << true << "surface" << Argb(0xFF131318);
    QTest::newRow("dark onSurface") << true << "onSurface" << Argb(0xFFE4E1E9);
    QTest::newRow("dark onSecondary") << true << "onSecondary" << Argb(0xFF2E2F42);
    QTest::newRow("dark onTertiary") << true << "onTertiary" << Argb(0xFF46263B);
    QTest::newRow("dark error") << true << "error" << Argb(0xFFFFB4AB);
    QTest::newRow("dark onError") << true << "onError" << Argb(0xFF690005);
    QTest::newRow("dark errorContainer") << true << "errorContainer" << Argb(0xFF93000A);
  }
  void tonalSpotRoles() {
    QFETCH(bool, dark);
    QFETCH(QString, role);
    QFETCH(Argb, expected);
    const ColorScheme s = tonalSpotScheme(0xFF0000FF, dark ? Brightness::dark : Brightness::light);
    const QHash<QString, QColor> roles = {
        {"primary", s.primary},         {"primaryContainer", s.primaryContainer},
        {"onPrimaryContainer", s.onPrimaryContainer}, {"surface", s.surface},
        {"onSurface", s.onSurface},     {"onSecondary", s.onSecondary},
        {"onTertiary", s.onTertiary},   {"onTertiaryContainer", s.onTertiaryContainer},
        {"error", s.error},             {"onError", s.onError},
        {"errorContainer", s.errorContainer}, {"onErrorContainer", s.onErrorContainer},
    };
    QVERIFY(roles.contains(role));
    QCOMPARE(QString::number(roles[role].rgba(), 16), QString::number(expected, 16));
  }

  // Every role pair that carries text keeps a readable contrast, for seeds of every hue.
  void foregroundsKeepContrast() {
    for (Argb seed : {0xFF2196F3u, 0xFFFFEB3Bu, 0xFF4CAF50u, 0xFFF44336u, 0xFF9C27B0u, 0xFF795548u, 0xFF000000u}) {
      for (Brightness b : {Brightness::light, Brightness::dark}) {
        const ColorScheme s = tonalSpotScheme(seed, b);
        auto ratio = [](QColor x, QColor y) {
          return colorutil::contrastRatioOfTones(colorutil::lstarFromArgb(x.rgba()), colorutil::lstarFromArgb(y.rgba()));
        };
        QVERIFY(ratio(s.onPrimary, s.primary) >= 4.5);
        QVERIFY(ratio(s.onPrimaryContainer, s.primaryContainer) >= 4.5);
        QVERIFY(ratio(s.onSecondaryContainer, s.secondaryContainer) >= 4.5);
        QVERIFY(ratio(s.onSurface, s.surface) >= 4.5);
        QVERIFY(ratio(s.onSurfaceVariant, s.surfaceContainerHigh) >= 4.5);
        QVERIFY(ratio(s.onErrorContainer, s.errorContainer) >= 4.5);
        QVERIFY(ratio(s.onInverseSurface, s.inverseSurface) >= 4.5);
      }
    }
  }
};

QTEST_APPLESS_MAIN(ColorSchemeTest)
#include "test_color_scheme.moc"
