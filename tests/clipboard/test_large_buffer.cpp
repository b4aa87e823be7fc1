// Large byte arrays: reserving and appending keep every byte, below and above the size from
// which the array is moved into a block of its own; a mapped file lives as long as its copies.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/LargeBuffer.h"

using namespace qb::platform;

namespace {

// A field of /proc/self/status in KiB; -1 where there is none.
qint64 statusKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

QByteArray pattern(qsizetype size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 31 + seed) & 0xFF);
  return bytes;
}

}  // namespace

class LargeBufferTest : public QObject {
  Q_OBJECT

 private slots:
  void reserveKeepsContent_data() {
    QTest::addColumn<qsizetype>("held");
    QTest::addColumn<qsizetype>("reserved");
    QTest::newRow("empty, small") << qsizetype(0) << qsizetype(4096);
    QTest::newRow("empty, large") << qsizetype(0) << qsizetype(40 << 20);
    QTest::newRow("small content, large room") << qsizetype(1000) << qsizetype(20 << 20);
    QTest::newRow("large content, larger room") << qsizetype(12 << 20) << qsizetype(30 << 20);
    QTest::newRow("room already there") << qsizetype(5000) << qsizetype(100);
  }

  void reserveKeepsContent() {
    QFETCH(qsizetype, held);
    QFETCH(qsizetype, reserved);
    const QByteArray expected = pattern(held, 7);
    QByteArray bytes = expected;
    bytes.detach();
    reserveLargeBuffer(bytes, reserved);
    QVERIFY(bytes.capacity() >= reserved);
    QCOMPARE(bytes, expected);
  }

  void appendsInChunksGiveTheWhole_data() {
    QTest::addColumn<qsizetype>("chunk");
    QTest::addColumn<int>("chunks");
    QTest::addColumn<qsizetype>("reservedFirst");
    QTest::newRow("small chunks past the large size") << qsizetype(300 * 1024) << 40 << qsizetype(0);
    QTest::newRow("big chunks") << qsizetype(5 << 20) << 5 << qsizetype(0);
    QTest::newRow("estimate below the whole") << qsizetype(1 << 20) << 24 << qsizetype(9 << 20);
    QTest::newRow("estimate above the whole") << qsizetype(1 << 20) << 10 << qsizetype(32 << 20);
  }

  void appendsInChunksGiveTheWhole() {
    QFETCH(qsizetype, chunk);
    QFETCH(int, chunks);
    QFETCH(qsizetype, reservedFirst);
    QByteArray bytes;
    if (reservedFirst) reserveLargeBuffer(bytes, reservedFirst);
    QByteArray expected;
    for (int i = 0; i < chunks; ++i) {
      const QByteArray piece = pattern(chunk, i);
      appendToLargeBuffer(bytes, piece.constData(), piece.size());
      expected += piece;
    }
    QCOMPARE(bytes.size(), expected.size());
    QVERIFY(bytes == expected);
  }

  // Appending without an estimate holds the content once: a larger block filled with a copy of
  // the old one, while the old one is still there, would peak at about twice the size reached
  // before the last growth.
  void growingHoldsTheContentOnce() {
#if !defined(Q_OS_LINUX)
    QSKIP("The peak resident size is read from Linux's /proc");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("The address sanitizer's realloc always copies");
#else
    fixHeapMappingThreshold();
    const QByteArray piece = pattern(1 << 20, 3);
    constexpr int kPieces = 96;
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    QVERIFY2(clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1, "cannot reset the peak resident size");
    clearRefs.close();
    const qint64 startKb = statusKb("VmRSS:");
    QVERIFY(startKb > 0);
    QByteArray bytes;
    for (int i = 0; i < kPieces; ++i) appendToLargeBuffer(bytes, piece.constData(), piece.size());
    const qint64 riseMb = (statusKb("VmHWM:") - startKb) / 1024;
    QCOMPARE(bytes.size(), qsizetype(kPieces) << 20);
    QVERIFY(bytes.endsWith(piece));
    QVERIFY2(riseMb <= kPieces + kPieces / 5, qPrintable(QStringLiteral("peak rise %1 MB").arg(riseMb)));
#endif
  }

  // Copies keep the mapping, even of a file deleted meanwhile; a changed copy is an array of its
  // own; the mapping goes once no copy holds it.
  void mappedFileLivesAsLongAsItsCopies() {
    QTemporaryDir dir;
    const QString path = dir.filePath("image.bin");
    const QByteArray expected = pattern(3 << 20, 5);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(expected), expected.size());
    out.close();
    const int before = releaseUnusedFileMappings();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray mapped = mapWholeFile(file);
    file.close();
    QVERIFY(QFile::remove(path));
    QVERIFY(mapped == expected);

    QByteArray copy = mapped;
    mapped = QByteArray();
    QCOMPARE(releaseUnusedFileMappings(), before + 1);
    QByteArray changed = copy;
    changed[0] = char(~expected[0]);
    QVERIFY(copy == expected);
    copy = QByteArray();
    QCOMPARE(releaseUnusedFileMappings(), before);
    QCOMPARE(changed.size(), expected.size());
    QCOMPARE(changed.at(0), char(~expected[0]));
    QVERIFY(changed.mid(1) == expected.mid(1));
  }

  // Another program shrinking the file reads as zeros past its new end instead of ending the
  // program (SIGBUS).
  void mappedFileShrunkByAnotherReadsZeros() {
    QTemporaryDir dir;
    const QString path = dir.filePath("image.bin");
    const QByteArray expected = pattern(1 << 20, 7);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(expected), expected.size());
    out.close();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray mapped = mapWholeFile(file);
    file.close();
    QVERIFY(!mapped.isNull());
    QVERIFY(QFile::resize(path, 4096));
    QCOMPARE(mapped.size(), expected.size());
    QVERIFY(mapped.left(4096) == expected.left(4096));
    QVERIFY(mapped.mid(4096) == QByteArray(expected.size() - 4096, '\0'));
    mapped = QByteArray();
    releaseUnusedFileMappings();
  }

  void unmappableFilesGiveNothing() {
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty.bin"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    QVERIFY(mapWholeFile(empty).isNull());
    QFile closed(dir.filePath("empty.bin"));
    QVERIFY(mapWholeFile(closed).isNull());
  }
};

QTEST_APPLESS_MAIN(LargeBufferTest)
#include "test_large_buffer.moc"
