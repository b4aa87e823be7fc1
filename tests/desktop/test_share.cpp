/*
 * Tests DesktopShareFacility on a private D-Bus session bus. FakeFileManager exports the file
 * manager interface's ShowItems on a connection named "manager", and the facility gets its own
 * connection named "share" plus a folder-opener callback whose calls are recorded. Each test
 * registers the fake and runs a share to its end with await. It then unregisters the fake and
 * drops both named connections before comparing. shareFiles walks the fallback from file manager
 * to folder opener, noBusAtAll uses a connection that never reached a bus, and shareText checks
 * the file written for a shared text.
 */
#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>

#include "platform/ShareFacility.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/PrivateBus.h"

using namespace qb::platform;

// A stand-in file manager on a private session bus: records the items it was asked to show, or
// answers with an error when told to.
class FakeFileManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
 public:
  // Each ShowItems call appends its URI list, so size() counts the calls.
  QList<QStringList> shown;
  bool fail = false;

 public slots:
  // With fail set, sendErrorReply from QDBusContext turns the call into a D-Bus error on the
  // caller's side, and nothing is recorded.
  void ShowItems(const QStringList& uris, const QString&) {
    if (fail) {
      sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show"));
      return;
    }
    shown << uris;
  }
};

// Registers ShareResult as a metatype, which addColumn and QFETCH need for a column of that type.
Q_DECLARE_METATYPE(ShareResult)

class TestShare : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<qb::testing::PrivateBus> bus_;
  QString address_;
  QString fileA_, fileB_;

  // Writes a one-byte file in the shared temporary folder and returns its full path. A write
  // failure stops the whole run, since the helper has no test of its own to fail.
  QString writeFile(const QString& name) {
    QFile f(dir_.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(f.fileName()));
    f.write("x");
    return f.fileName();
  }

 private slots:
  void initTestCase() {
    bus_ = std::make_unique<qb::testing::PrivateBus>("session");
    address_ = bus_->address();
    QVERIFY2(!address_.isEmpty(), "the private session bus did not start");
    // The space in the name lets shareFiles check that URIs reach the file manager
    // percent-encoded.
    fileA_ = writeFile("a b.png");
    fileB_ = writeFile("c.txt");
  }
  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus("share");
    QDBusConnection::disconnectFromBus("manager");
    bus_.reset();
  }

  // Files go to the file manager when one answers, else to the folder opener.
  void shareFiles_data() {
    QTest::addColumn<bool>("managerRuns");
    QTest::addColumn<bool>("managerFails");
    QTest::addColumn<bool>("folderOpens");
    QTest::addColumn<bool>("missingFile");
    QTest::addColumn<ShareResult>("expected");
    QTest::addColumn<bool>("managerShows");
    QTest::addColumn<bool>("folderAsked");
    QTest::newRow("file manager shows them") << true << false << true << false << ShareResult::success << true << false;
    QTest::newRow("no file manager: folder") << false << false << true << false << ShareResult::success << false << true;
    QTest::newRow("manager error: folder") << true << true << true << false << ShareResult::success << false << true;
    // With neither, the folder opener is still asked before the result becomes unavailable. With a
    // missing file, neither the manager nor the opener is reached at all.
    QTest::newRow("nothing can show them") << false << false << false << false << ShareResult::unavailable << false
                                           << true;
    QTest::newRow("a missing file") << true << false << true << true << ShareResult::unavailable << false << false;
  }
  void shareFiles() {
    QFETCH(bool, managerRuns);
    QFETCH(bool, managerFails);
    QFETCH(bool, folderOpens);
    QFETCH(bool, missingFile);
    QFETCH(ShareResult, expected);
    QFETCH(bool, managerShows);
    QFETCH(bool, folderAsked);

    // connectToBus returns the existing connection while a name is still in use, which is why each
    // row ends by disconnecting "manager" and "share".
    QDBusConnection managerBus = QDBusConnection::connectToBus(address_, "manager");
    QVERIFY(managerBus.isConnected());
    FakeFileManager manager;
    manager.fail = managerFails;
    if (managerRuns) {
      QVERIFY(managerBus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
      QVERIFY(managerBus.registerService("org.freedesktop.FileManager1"));
    }
    QStringList folders;
    DesktopShareFacility share(
        QDBusConnection::connectToBus(address_, "share"), QString(), [&](const QString& folder) {
          folders << folder;
          return folderOpens;
        });
    QStringList paths{fileA_, fileB_};
    if (missingFile) paths << dir_.filePath("gone.png");
    const ShareResult result = qb::testing::await(share.shareFiles(paths, QStringLiteral("text"), {}));
    // This is done before the checks, since a failing QCOMPARE returns at once and would leave the
    // service registered for the next row.
    managerBus.unregisterService("org.freedesktop.FileManager1");
    managerBus.unregisterObject("/org/freedesktop/FileManager1");
    QDBusConnection::disconnectFromBus("manager");
    QDBusConnection::disconnectFromBus("share");

    QCOMPARE(result, expected);
    if (managerShows) {
      QCOMPARE(manager.shown.size(), 1);
      QCOMPARE(manager.shown[0], (QStringList{QUrl::fromLocalFile(fileA_).toString(QUrl::FullyEncoded),
                                              QUrl::fromLocalFile(fileB_).toString(QUrl::FullyEncoded)}));
      QVERIFY(manager.shown[0][0].contains("a%20b.png"));
    } else {
      QVERIFY(manager.shown.isEmpty());
    }
    // Both files sit in one folder, and the opener is asked once, with that folder.
    QCOMPARE(folders, folderAsked ? QStringList{QFileInfo(fileA_).absolutePath()} : QStringList{});
  }

  void noBusAtAll() {
    // A connection made from a name that was never connected is not connected, so both kinds of
    // share report unavailable without any opener.
    DesktopShareFacility share(QDBusConnection(QStringLiteral("none")), QString(), nullptr);
    QCOMPARE(qb::testing::await(share.shareFiles({fileA_}, std::nullopt, {})), ShareResult::unavailable);
    QCOMPARE(qb::testing::await(share.shareText(QStringLiteral("t"), {})), ShareResult::unavailable);
  }

  // A text becomes a file of its own in the text folder, shown like any file; the file of the
  // text shared before goes. A folder that cannot be written is no share.
  void shareText() {
    QDBusConnection managerBus = QDBusConnection::connectToBus(address_, "manager");
    FakeFileManager manager;
    QVERIFY(managerBus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
    QVERIFY(managerBus.registerService("org.freedesktop.FileManager1"));
    const QString folder = dir_.filePath("texts");
    QVERIFY(QDir().mkpath(folder));
    // An earlier text file in the folder, which the share is expected to remove.
    QFile before(folder + "/Text_2026-01-01_10.00.00.txt");
    QVERIFY(before.open(QIODevice::WriteOnly));
    before.close();
    DesktopShareFacility share(QDBusConnection::connectToBus(address_, "share"), folder, nullptr);
    const ShareResult result = qb::testing::await(share.shareText(QString::fromUtf8("one\ntwo ü"), {}));
    // A plain file used as the parent folder, so the text folder beneath it cannot be created.
    QFile blocker(dir_.filePath("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DesktopShareFacility blocked(QDBusConnection::connectToBus(address_, "share"), blocker.fileName() + "/texts",
                                 nullptr);
    const ShareResult unwritable = qb::testing::await(blocked.shareText(QStringLiteral("t"), {}));
    managerBus.unregisterService("org.freedesktop.FileManager1");
    managerBus.unregisterObject("/org/freedesktop/FileManager1");
    QDBusConnection::disconnectFromBus("manager");
    QDBusConnection::disconnectFromBus("share");

    QCOMPARE(result, ShareResult::success);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].startsWith("Text_") && files[0].endsWith(".txt"));
    QFile written(folder + "/" + files[0]);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), QString::fromUtf8("one\ntwo ü"));
    QCOMPARE(manager.shown, (QList<QStringList>{{QUrl::fromLocalFile(written.fileName()).toString(QUrl::FullyEncoded)}}));
    QCOMPARE(unwritable, ShareResult::unavailable);
  }
};

QTEST_MAIN(TestShare)
#include "test_share.moc"
