#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <exception>
#include <optional>

#include "core/FileNames.h"

#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

namespace {

void touch(const QString& path) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}

}  // namespace

class TestFileNames : public QObject {
  Q_OBJECT

 private slots:
  void timestamped_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded fields") << "IMG" << "png" << QDateTime(QDate(2025, 3, 5), QTime(9, 7, 3))
                                   << "IMG_2025-03-05_09.07.03.png";
    QTest::newRow("24-hour clock") << "TXT" << "txt" << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))
                                   << "TXT_2024-12-31_23.59.58.txt";
    QTest::newRow("midnight") << "HTML" << "txt" << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0))
                              << "HTML_2025-01-01_00.00.00.txt";
    QTest::newRow("year unpadded") << "IMG" << "jpg" << QDateTime(QDate(999, 7, 10), QTime(10, 11, 12))
                                   << "IMG_999-07-10_10.11.12.jpg";
    // The fields are taken as they are, not converted to another zone.
    QTest::newRow("utc time as given") << "IMG" << "gif" << QDateTime(QDate(2025, 6, 1), QTime(1, 2, 3), Qt::UTC)
                                       << "IMG_2025-06-01_01.02.03.gif";
  }
  void timestamped() {
    QFETCH(QString, prefix);
    QFETCH(QString, extension);
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);
    QCOMPARE(timestampedFileName(prefix, extension, time), expected);
  }

  void numbered_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("time stamp kept") << "IMG_2025-03-05_09.07.03.png" << 2 << "IMG_2025-03-05_09.07.03-2.png";
    QTest::newRow("renumbered, ext lowered") << "report-3.PDF" << 4 << "report-4.pdf";
    QTest::newRow("no extension") << "notes" << 2 << "notes-2";
    QTest::newRow("only last ending") << "a-1-2.txt" << 3 << "a-1-3.txt";
    QTest::newRow("renumbered not extended") << "photo-2.png" << 3 << "photo-3.png";
    QTest::newRow("dash without digits") << "photo-.png" << 2 << "photo--2.png";
    QTest::newRow("digits without dash") << "photo2.png" << 2 << "photo2-2.png";
    QTest::newRow("last dot splits") << "archive.tar.GZ" << 2 << "archive.tar-2.gz";
    QTest::newRow("trailing dot") << "name." << 2 << "name-2";
    QTest::newRow("large n") << "x.bin" << 1234 << "x-1234.bin";
  }
  void numbered() {
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(numberedFileName(name, n), expected);
  }

  void mimeType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("png") << "IMG_2025-03-05_09.07.03.png" << "image/png";
    QTest::newRow("jpg") << "photo.jpg" << "image/jpeg";
    QTest::newRow("upper-case extension") << "PHOTO.JPG" << "image/jpeg";
    QTest::newRow("txt") << "TXT_x.txt" << "text/plain";
    QTest::newRow("html") << "page.html" << "text/html";
    QTest::newRow("bare extension") << "png" << "image/png";
    QTest::newRow("bare txt") << "txt" << "text/plain";
    QTest::newRow("last dot counts") << "a.png.txt" << "text/plain";
    QTest::newRow("unregistered") << "data.qbunknownext" << "application/octet-stream";
    QTest::newRow("no extension, unknown") << "README" << "application/octet-stream";
    QTest::newRow("trailing dot") << "file." << "application/octet-stream";
    QTest::newRow("empty") << "" << "application/octet-stream";
  }
  void mimeType() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(fileMimeType(name), expected);
  }

  // Successive saves under one desired name: unchanged, then -2, -3; upper-case extension kept for
  // the first and lowered for the numbered ones.
  void firstFreeCountsUp() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.filePath("history");
    QStringList got;
    for (int i = 0; i < 3; ++i) {
      const QString path = await(firstFreeFilePath(folder, "Shot.PNG"));
      got << QFileInfo(path).fileName();
      QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
      touch(path);
    }
    QCOMPARE(got, (QStringList{"Shot.PNG", "Shot-2.png", "Shot-3.png"}));
  }

  // A gap in the numbering is filled; a directory or dangling link occupies a name too.
  void firstFreeSkipsOccupiedNames() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    touch(tmp.filePath("a.txt"));
    QVERIFY(QDir(tmp.path()).mkdir("a-2.txt"));
    QVERIFY(QFile::link(tmp.filePath("missing-target"), tmp.filePath("a-3.txt")));
    touch(tmp.filePath("a-5.txt"));
    QCOMPARE(await(firstFreeFilePath(tmp.path(), "a.txt")), QDir(tmp.path()).filePath("a-4.txt"));
  }

  void uniquePathPlacesSubFolders_data() {
    QTest::addColumn<QString>("desired");
    QTest::addColumn<QString>("expectedRelative");
    QTest::newRow("plain name") << "IMG_1.png" << "IMG_1.png";
    QTest::newRow("session sub-folder") << "5f1c/report.pdf" << "5f1c/report.pdf";
    QTest::newRow("backslash separator") << "5f1c\\report.pdf" << "5f1c/report.pdf";
    QTest::newRow("nested") << "a/b/c.txt" << "a/b/c.txt";
    QTest::newRow("empty and dot parts") << "a//./c.txt" << "a/c.txt";
  }
  void uniquePathPlacesSubFolders() {
    QFETCH(QString, desired);
    QFETCH(QString, expectedRelative);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString path = await(uniqueFilePath(desired, tmp.path()));
    QCOMPARE(QDir(tmp.path()).relativeFilePath(path), expectedRelative);
    QVERIFY(QFileInfo(path).dir().exists());
    QVERIFY(!QFileInfo::exists(path));
  }

  void uniquePathNumbersInsideSubFolder() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString first = await(uniqueFilePath("s1/photo-2.png", tmp.path()));
    touch(first);
    const QString second = await(uniqueFilePath("s1/photo-2.png", tmp.path()));
    QCOMPARE(QDir(tmp.path()).relativeFilePath(second), QString("s1/photo-3.png"));
  }

  void uniquePathRefusesEscapes_data() {
    QTest::addColumn<QString>("desired");
    QTest::newRow("parent folder") << "../evil.txt";
    QTest::newRow("parent inside") << "a/../../evil.txt";
    QTest::newRow("backslash parent") << "..\\evil.txt";
    QTest::newRow("name is parent") << "a/..";
    QTest::newRow("empty name") << "a/";
  }
  void uniquePathRefusesEscapes() {
    QFETCH(QString, desired);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString inner = tmp.filePath("inner");
    QVERIFY_THROWS_EXCEPTION(FileSystemError, await(uniqueFilePath(desired, inner)));
    QVERIFY(!QFileInfo::exists(tmp.filePath("evil.txt")));
  }

  // A folder that cannot be created (a file stands in its way) fails the operation.
  void folderCreationFailureThrows() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    touch(tmp.filePath("blocker"));
    QVERIFY_THROWS_EXCEPTION(FileSystemError, await(firstFreeFilePath(tmp.filePath("blocker/sub"), "a.txt")));
    QVERIFY_THROWS_EXCEPTION(FileSystemError, await(uniqueFilePath("blocker/a.txt", tmp.path())));
  }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_file_names.moc"
