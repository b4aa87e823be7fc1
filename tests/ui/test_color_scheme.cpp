/*
 * Checks the HCT colour conversion and the tonal-spot scheme built on it, using Qt Test. Known
 * colours go through Hct::fromArgb and are compared with fixed hue, chroma and tone. solveToArgb
 * is checked to give back the colour fromArgb started from, and to cap a chroma that sRGB cannot
 * hold. A reference file drives a line-by-line comparison of solved tones and scheme roles. Text
 * roles of each scheme are checked against a contrast ratio of 4.5. Each test builds its own
 * values, so no state passes between tests.
 */
#include <QFile>
#include <QtTest>

#include "ui/color/ColorScheme.h"
#include "ui/color/Hct.h"

using namespace qb;

// Registers Argb with Qt's meta-type system so QTest::addColumn and QFETCH can carry it in data
// rows.
Q_DECLARE_METATYPE(qb::Argb)

class ColorSchemeTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test pairs this data function with hctOfKnownColours by the _data suffix and runs that test
  // once per row.
  void hctOfKnownColours_data() {
    QTest::addColumn<Argb>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::newRow("red") << Argb(0xFFFF0000) << 27.408 << 113.357 << 53.237;
    QTest::newRow("green") << Argb(0xFF00FF00) << 142.139 << 108.410 << 87.737;
    QTest::newRow("blue") << Argb(0xFF0000FF) << 282.788 << 87.230 << 32.302;
    // White still has a small chroma, which is why black, with none, is checked apart from this
    // table.
    QTest::newRow("white") << Argb(0xFFFFFFFF) << 209.492 << 2.869 << 100.0;
  }
  void hctOfKnownColours() {
    QFETCH(Argb, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct hct = Hct::fromArgb(argb);
    // Each component may differ by less than 0.01 in absolute terms. The message prints the value
    // got to four places, so a hue of 27.4195 against 27.408 fails with "27.4195".
    QVERIFY2(std::abs(hct.hue() - hue) < 0.01, qPrintable(QString::number(hct.hue(), 'f', 4)));
    QVERIFY2(std::abs(hct.chroma() - chroma) < 0.01, qPrintable(QString::number(hct.chroma(), 'f', 4)));
    QVERIFY2(std::abs(hct.tone() - tone) < 0.01, qPrintable(QString::number(hct.tone(), 'f', 4)));
  }

  // Only chroma and tone are checked here; black's hue is not compared, so it is left out of the
  // table above.
  void blackIsToneZeroWithoutChroma() {
    const Hct hct = Hct::fromArgb(0xFF000000);
    QVERIFY(hct.chroma() < 0.001);
    QVERIFY(hct.tone() < 0.001);
  }

  // Solving a colour from its own hue, chroma and tone gives the colour back.
  void solvingRoundTrips() {
    // Besides saturated colours, the list holds a mid grey and near-black and near-white values at
    // the two ends of the tone range.
    for (Argb argb : {0xFF2196F3u, 0xFF6750A4u, 0xFF4CAF50u, 0xFFF44336u, 0xFF123456u, 0xFFFFEB3Bu,
                      0xFF00FFFFu, 0xFF0000FFu, 0xFFFF00FFu, 0xFF808080u, 0xFF010203u, 0xFFFEFDFCu}) {
      const Hct hct = Hct::fromArgb(argb);
      // Hex strings are compared rather than integers, so a failure prints both colours in
      // readable form.
      QCOMPARE(QString::number(Hct::solveToArgb(hct.hue(), hct.chroma(), hct.tone()), 16),
               QString::number(argb, 16));
    }
  }

  // A chroma beyond what sRGB holds keeps hue and tone and gives the most colourful colour there.
  void outOfGamutKeepsHueAndTone() {
    for (double hue : {0.0, 27.0, 100.0, 142.0, 200.0, 282.0, 330.0}) {
      for (double tone : {10.0, 50.0, 90.0}) {
        // Chroma 200 is asked for at every hue and tone pair. The result must keep the tone within
        // 0.6 and come back with a lower chroma.
        const Hct hct = Hct::from(hue, 200.0, tone);
        QVERIFY2(std::abs(hct.tone() - tone) < 0.6, qPrintable(QStringLiteral("hue %1 tone %2 -> %3").arg(hue).arg(tone).arg(hct.tone())));
        QVERIFY(hct.chroma() < 200.0);
        // Asking for 3 more than the returned chroma may gain at most 1.5. This shows the first
        // result was already near the richest colour at that hue and tone. For example, a returned
        // 80 and a retry at 83 must give under 81.5.
        const Hct richer = Hct::from(hue, hct.chroma() + 3.0, tone);
        QVERIFY(richer.chroma() < hct.chroma() + 1.5);
      }
    }
  }

  // The solver and the tonal-spot scheme against reference values written by the published
  // material-color-utilities package (see color_reference/generate.mjs): every value equal.
  void matchesReference() {
    // The path comes from the QB_COLOR_REFERENCE macro; a failed open reports the file name.
    QFile file(QStringLiteral(QB_COLOR_REFERENCE));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    QString release;
    int tonesChecked = 0, rolesChecked = 0;
    QStringList mismatches;
    // With full alpha every value has eight upper-case hex digits, the form the reference fields
    // are compared against.
    auto hex = [](Argb argb) { return QString::number(argb, 16).toUpper(); };
    // Lines are split on spaces, and blank or '#' lines are skipped. The first field picks the
    // kind: "release" names the version; "tones" gives hue, chroma and 101 colours for tones 0 to
    // 100; "scheme" gives a seed, a brightness and role=hex pairs.
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine()).trimmed();
      const QStringList f = line.split(' ', Qt::SkipEmptyParts);
      if (f.isEmpty() || f[0].startsWith('#')) continue;
      if (f[0] == "release") {
        release = f.value(1);
      } else if (f[0] == "tones") {
        const double hue = f[1].toDouble(), chroma = f[2].toDouble();
        // A tones line has its keyword, hue, chroma and 101 colours, so 104 fields in all.
        QCOMPARE(f.size(), 3 + 101);
        for (int tone = 0; tone <= 100; ++tone) {
          const QString expected = f[3 + tone];
          const QString got = hex(Hct::solveToArgb(hue, chroma, tone));
          ++tonesChecked;
          // Mismatches are collected rather than failing at once, so the final report can count
          // all of them.
          if (got != expected)
            mismatches << QStringLiteral("hct(%1, %2, %3): %4, reference %5").arg(hue).arg(chroma).arg(tone).arg(got, expected);
        }
      } else if (f[0] == "scheme") {
        const Argb seed = f[1].toUInt(nullptr, 16);
        // Any brightness word other than "dark" builds the light scheme.
        const ColorScheme s = tonalSpotScheme(seed, f[2] == "dark" ? Brightness::dark : Brightness::light);
        // Maps the reference's role names to scheme fields, 35 entries. The reference's
        // inverseOnSurface is the scheme's onInverseSurface.
        const QHash<QString, QColor> roles = {
            {"primary", s.primary}, {"onPrimary", s.onPrimary}, {"primaryContainer", s.primaryContainer},
            {"onPrimaryContainer", s.onPrimaryContainer}, {"secondary", s.secondary}, {"onSecondary", s.onSecondary},
            {"secondaryContainer", s.secondaryContainer}, {"onSecondaryContainer", s.onSecondaryContainer},
            {"tertiary", s.tertiary}, {"onTertiary", s.onTertiary}, {"tertiaryContainer", s.tertiaryContainer},
            {"onTertiaryContainer", s.onTertiaryContainer}, {"error", s.error}, {"onError", s.onError},
            {"errorContainer", s.errorContainer}, {"onErrorContainer", s.onErrorContainer}, {"surface", s.surface},
            {"onSurface", s.onSurface}, {"surfaceVariant", s.surfaceVariant}, {"onSurfaceVariant", s.onSurfaceVariant},
            {"surfaceDim", s.surfaceDim}, {"surfaceBright", s.surfaceBright},
            {"surfaceContainerLowest", s.surfaceContainerLowest}, {"surfaceContainerLow", s.surfaceContainerLow},
            {"surfaceContainer", s.surfaceContainer}, {"surfaceContainerHigh", s.surfaceContainerHigh},
            {"surfaceContainerHighest", s.surfaceContainerHighest}, {"outline", s.outline},
            {"outlineVariant", s.outlineVariant}, {"inverseSurface", s.inverseSurface},
            {"inverseOnSurface", s.onInverseSurface}, {"inversePrimary", s.inversePrimary}, {"shadow", s.shadow},
            {"scrim", s.scrim}, {"surfaceTint", s.surfaceTint},
        };
        // Fields from the fourth on are role=hex pairs. An unknown role fails at once rather than
        // going unchecked.
        for (int i = 3; i < f.size(); ++i) {
          const QString role = f[i].section('=', 0, 0), expected = f[i].section('=', 1);
          QVERIFY2(roles.contains(role), qPrintable(role));
          ++rolesChecked;
          const QString got = hex(roles[role].rgba());
          if (got != expected) mismatches << QStringLiteral("%1 %2 %3: %4, reference %5").arg(f[1], f[2], role, got, expected);
        }
      }
    }
    QVERIFY(!release.isEmpty());
    // Exactly 504 tones lines (72 × 7) of 101 tones each must be present, which makes 50904
    // checks.
    QCOMPARE(tonesChecked, 72 * 7 * 101);
    // At least two scheme lines covering all 35 roles, for example one light and one dark.
    QVERIFY(rolesChecked >= 2 * 35);
    // Reports the mismatch count, the total checked and the release, then at most the first 12
    // mismatches.
    QVERIFY2(mismatches.isEmpty(), qPrintable(QStringLiteral("%1 of %2 differ from release %3, e.g.\n").arg(mismatches.size()).arg(tonesChecked + rolesChecked).arg(release) +
                                              mismatches.mid(0, 12).join('\n')));
  }

  // The values a user sees for the default seed: the dark surface and the light on-container
  // roles (tone 30 in the current release).
  void defaultSeedRoles() {
    const ColorScheme dark = tonalSpotScheme(0xFF2196F3, Brightness::dark);
    const ColorScheme light = tonalSpotScheme(0xFF2196F3, Brightness::light);
    QCOMPARE(dark.surface.name(), QStringLiteral("#111418"));
    // The expected value is tone 30 of a palette at the seed's hue with chroma 36, not a fixed
    // hex.
    QCOMPARE(light.onPrimaryContainer.rgba(), TonalPalette(Hct::fromArgb(0xFF2196F3).hue(), 36).tone(30));
  }

  // Every role pair that carries text keeps a readable contrast, for seeds of every hue.
  void foregroundsKeepContrast() {
    // Black is included as a seed with no chroma, next to seeds of several hues.
    for (Argb seed : {0xFF2196F3u, 0xFFFFEB3Bu, 0xFF4CAF50u, 0xFFF44336u, 0xFF9C27B0u, 0xFF795548u, 0xFF000000u}) {
      for (Brightness b : {Brightness::light, Brightness::dark}) {
        const ColorScheme s = tonalSpotScheme(seed, b);
        // The ratio is taken from the two colours' L* values, not from their RGB values.
        auto ratio = [](QColor x, QColor y) {
          return colorutil::contrastRatioOfTones(colorutil::lstarFromArgb(x.rgba()), colorutil::lstarFromArgb(y.rgba()));
        };
        QVERIFY(ratio(s.onPrimary, s.primary) >= 4.5);
        QVERIFY(ratio(s.onPrimaryContainer, s.primaryContainer) >= 4.5);
        QVERIFY(ratio(s.onSecondaryContainer, s.secondaryContainer) >= 4.5);
        QVERIFY(ratio(s.onSurface, s.surface) >= 4.5);
        // onSurfaceVariant is measured against surfaceContainerHigh, not against surfaceVariant.
        QVERIFY(ratio(s.onSurfaceVariant, s.surfaceContainerHigh) >= 4.5);
        QVERIFY(ratio(s.onErrorContainer, s.errorContainer) >= 4.5);
        QVERIFY(ratio(s.onInverseSurface, s.inverseSurface) >= 4.5);
      }
    }
  }
};

// Runs the tests without constructing an application object.
QTEST_APPLESS_MAIN(ColorSchemeTest)
#include "test_color_scheme.moc"
