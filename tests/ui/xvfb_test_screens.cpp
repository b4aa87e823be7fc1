// Draws the shell's screens in a real X window and keeps pictures of them. The pictures go to
// $QB_SCREENSHOT_DIR when it is set (for looking at them), else to a temporary folder.

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "UiTestSupport.h"
#include "texts/locales/LocaleSettings.h"
#include "ui/dialogs/Frames.h"
#include "ui/pages/PairingRequestPage.h"

using namespace qb;
using namespace qb::test;

class ScreensTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "needs an X server (run under xvfb-run)");
    const QString dir = qEnvironmentVariable("QB_SCREENSHOT_DIR");
    folder_ = dir.isEmpty() ? temp_.path() : dir;
    QDir().mkpath(folder_);
  }

  void screens_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::newRow("shell-light") << "shell-light" << false << QSize(900, 640);
    QTest::newRow("shell-dark") << "shell-dark" << true << QSize(900, 640);
    QTest::newRow("message-error") << "message-error" << false << QSize(900, 640);
    QTest::newRow("message-info-dark") << "message-info-dark" << true << QSize(900, 640);
    QTest::newRow("sheet-error") << "sheet-error" << false << QSize(900, 640);
    QTest::newRow("sheet-question-dark") << "sheet-question-dark" << true << QSize(600, 640);
    QTest::newRow("confirm-light") << "confirm-light" << false << QSize(900, 640);
    QTest::newRow("confirm-dark") << "confirm-dark" << true << QSize(900, 640);
    QTest::newRow("pairing-normal") << "pairing-normal" << false << QSize(900, 700);
    QTest::newRow("pairing-compact") << "pairing-compact" << false << QSize(700, 500);
    QTest::newRow("pairing-normal-dark") << "pairing-normal-dark" << true << QSize(900, 700);
    // The longest languages, one of the CJK fonts, and a mirrored one.
    for (const char* tag : {"de", "fi", "ja", "ar"}) {
      const QString name = QStringLiteral("pairing-") + QLatin1String(tag);
      QTest::newRow(qPrintable(name)) << name << false << QSize(700, 560);
    }
  }
  void screens() {
    QFETCH(QString, name);
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    Shell shell(size);
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    if (const auto locale = appLocaleFromTag(name.section(u'-', 1))) {
      auto applied = capture(shell.container->read(localeSettingsProvider).setLocale(*locale));
      QTRY_VERIFY(applied->done);
    }
    const TextCatalog& texts = shell.root->texts();
    if (name.startsWith("message-error")) {
      showMessage(shell.nav(), "Office PC: Pairing request declined", MessageAction{"Retry", [] {}});
    } else if (name.startsWith("message-info")) {
      showInfoMessage(shell.nav(), "Paired with Office PC");
    } else if (name.startsWith("sheet-error")) {
      showMessageSheet(shell.nav(), "Server could not start",
                       "Port 49282 is used by another program. Choose another port in the settings.", "OK", true);
    } else if (name.startsWith("sheet-question")) {
      showMessageSheet(shell.nav(), "Pair with Office PC?",
                       "As soon as your pairing request is approved, you will be able to copy and paste clipboard "
                       "data between devices.",
                       "Send Pairing Request", false);
    } else if (name.startsWith("confirm")) {
      showConfirmDialog(shell.nav(), texts, "Delete Office PC?", QString("This action cannot be undone."));
    } else if (name.startsWith("pairing")) {
      FavoriteDevice device;
      device.alias = "Office PC";
      device.ip = "10.77.0.2";
      device.deviceType = DeviceType::windows;
      PairingRequestActions actions;
      actions.respond = [](bool) {};
      shell.root->pairingPresenter().setDeviceEditor(
          [](Navigator&, FavoriteDevice) -> QCoro::Task<std::optional<FavoriteDevice>> { co_return std::nullopt; });
      shell.root->pairingPresenter().showPairingRequest(device, actions);
    }
    QTest::qWait(450);  // transitions finish
    const QImage image = shell.root->grab().toImage();
    QCOMPARE(image.size(), size);
    // Something is drawn besides the background.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 3);
    QVERIFY(image.save(folder_ + "/" + name + ".png"));
    shell.nav().messageBar()->dismiss();
  }

 private:
  QTemporaryDir temp_;
  QString folder_;
};

QTEST_MAIN(ScreensTest)
#include "xvfb_test_screens.moc"
