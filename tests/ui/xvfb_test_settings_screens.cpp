// Draws the settings page and its dialogs in a real X window and keeps pictures of them: light
// and dark, narrow and wide, in Arabic (right to left), and with the keyboard focus walking the
// page. The pictures go to $QB_SCREENSHOT_DIR when it is set, else to a temporary folder.

#include <QDir>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/ui/ScreenshotFolder.h"

#include "tests/ui/SettingsTestSupport.h"
#include "locales/LocaleSettings.h"
#include "ui/pages/settings/PortDiscoveryDialog.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/pages/settings/SettingsDialogs.h"
#include "ui/widgets/FocusRing.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

class SettingsScreensTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before the first row, so the picture folder is ready before any row saves into it.
  void initTestCase() {
    shots_.prepare();
  }

  // Columns: which view to open, dark theme or not, window size, locale tag, and how many Tab
  // presses follow; the loop gives 18 rows and the lines after it add 8 more, 26 in all.
  void screens_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("tabs");
    // Wide is 1000×760 and narrow is 400×700.
    const QSize wide(1000, 760), narrow(400, 700);
    for (bool dark : {false, true}) {
      const QString mode = dark ? "dark" : "light";
      // Each row name ends in its mode, for example "page-wide-dark", so the light and dark rows
      // have different names.
      QTest::newRow(qPrintable("page-wide-" + mode)) << "page" << dark << wide << "en" << 0;
      QTest::newRow(qPrintable("page-narrow-" + mode)) << "page" << dark << narrow << "en" << 0;
      QTest::newRow(qPrintable("page-end-" + mode)) << "page-end" << dark << wide << "en" << 0;
      QTest::newRow(qPrintable("port-" + mode)) << "port" << dark << wide << "en" << 0;
      QTest::newRow(qPrintable("port-info-" + mode)) << "port-info" << dark << narrow << "en" << 0;
      QTest::newRow(qPrintable("value-" + mode)) << "value" << dark << wide << "en" << 0;
      QTest::newRow(qPrintable("theme-" + mode)) << "theme" << dark << wide << "en" << 0;
      QTest::newRow(qPrintable("language-" + mode)) << "language" << dark << wide << "en" << 0;
      QTest::newRow(qPrintable("color-" + mode)) << "color" << dark << wide << "en" << 0;
    }
    // The only row with Tab presses: five, on the plain page.
    QTest::newRow("page-focus-light") << "page" << false << wide << "en" << 5;
    QTest::newRow("port-narrow-light") << "port" << false << narrow << "en" << 0;
    QTest::newRow("page-ar-light") << "page" << false << wide << "ar" << 0;
    QTest::newRow("port-ar-dark") << "port" << true << wide << "ar" << 0;
    QTest::newRow("page-de-dark") << "page" << true << wide << "de" << 0;
    QTest::newRow("page-ja-light") << "page" << false << narrow << "ja" << 0;
    QTest::newRow("color-narrow-dark") << "color" << true << narrow << "en" << 0;
    QTest::newRow("language-ar-light") << "language" << false << wide << "ar" << 0;
  }

  void screens() {
    QFETCH(QString, frame);
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QString, locale);
    QFETCH(int, tabs);
    // The settings below are set before shell.open(), so the page is first drawn with them.
    SettingsShell shell(size);
    testing::await(shell.settings().set(settings::themeMode, dark ? ThemeMode::dark : ThemeMode::light));
    testing::await(shell.settings().set(settings::primaryColor, QColor(0xFF3F51B5)));
    testing::await(shell.settings().set(settings::deviceName, QStringLiteral("Office PC on the second floor, by the window")));
    // Every locale in the table must be a tag that appLocaleFromTag knows, because its result is
    // dereferenced here; "en" skips the call.
    if (locale != "en") testing::await(shell.container().read(localeSettingsProvider).setLocale(*appLocaleFromTag(locale)));
    SettingsPage* page = shell.open();
    QVERIFY(page);
    // Lets the page settle before any click or scroll.
    QTest::qWait(400);
    // Frame "page" matches no branch, so the page is pictured as it opened.
    if (frame == "page-end") {
      // The page's own scroll view, not the first scroll bar inside it.
      auto* body = qobject_cast<QAbstractScrollArea*>(page->body());
      QVERIFY(body);
      QScrollBar* bar = body->verticalScrollBar();
      // Fails the row when the size leaves nothing to scroll.
      QVERIFY2(bar->maximum() > 0, "the page does not scroll at this size");
      bar->setValue(bar->maximum());
      // Confirms that the scroll view is at its bottom end before the picture.
      QCOMPARE(bar->value(), bar->maximum());
    } else if (frame == "port") {
      QTest::mouseClick(page->entry(QStringLiteral("portDiscovery")), Qt::LeftButton);
    } else if (frame == "port-info") {
      // The multicast field's explanation, opened from the keyboard.
      QTest::mouseClick(page->entry(QStringLiteral("portDiscovery")), Qt::LeftButton);
      // Gives the dialog time to open, so shell.top finds it.
      QTest::qWait(400);
      auto* dialog = shell.top<PortDiscoveryDialog>();
      QVERIFY(dialog);
      // Finds the button by object names: the child "InfoButton" of the dialog's "MulticastField"
      // line edit.
      InfoButton* info = named<InfoButton>(named<QLineEdit>(dialog, "MulticastField"), "InfoButton");
      // Focus comes with a Tab reason, as if reached from the keyboard, then Space presses the
      // button.
      info->setFocus(Qt::TabFocusReason);
      QTest::keyClick(info, Qt::Key_Space);
      QVERIFY(info->bubbleShown());
    } else if (frame == "value") {
      QTest::mouseClick(page->entry(QStringLiteral("historyDepth")), Qt::LeftButton);
    } else if (frame == "language") {
      QTest::mouseClick(page->entry(QStringLiteral("language")), Qt::LeftButton);
      QTest::qWait(1500);  // every language's own name is loaded
    } else if (frame == "color") {
      QTest::mouseClick(page->entry(QStringLiteral("primaryColor")), Qt::LeftButton);
    } else if (frame == "theme") {
      QTest::mouseClick(page->entry(QStringLiteral("theme")), Qt::LeftButton);
    }
    // Lets any dialog opened above finish drawing.
    QTest::qWait(400);
    // Tabs go to the root's window handle, so they move through the window's own focus chain
    // rather than to one widget.
    for (int i = 0; i < tabs; ++i) QTest::keyClick(shell.root->windowHandle(), Qt::Key_Tab);
    // Polls until the focus ring has a target, so the picture shows it.
    if (tabs > 0) QTRY_VERIFY(shell.root->focusRing().target() != nullptr);
    QTest::qWait(100);
    // Grabs the root widget itself, not the screen.
    const QImage image = shell.root->grab().toImage();
    // A failed save fails the row.
    QVERIFY(shots_.save(image, QStringLiteral("settings-")));
  }

 private:
  ScreenshotFolder shots_;
};

// Builds the test's main, which runs screens once per row of screens_data.
QTEST_MAIN(SettingsScreensTest)
#include "xvfb_test_settings_screens.moc"
