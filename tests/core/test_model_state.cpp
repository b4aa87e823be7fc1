#include <QtTest>

#include "core/model/Model.h"

using namespace qb;

namespace {

DateTime at(int y, int mo, int d, int h, int mi, int s, int ms, int us = 0) {
  return DateTime::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC), us);
}

FavoriteDevice sampleFavorite() {
  FavoriteDevice f;
  f.id = "given";
  f.fingerprint = "fp";
  f.ip = "10.77.0.2";
  f.port = 49282;
  f.alias = "Laptop";
  f.deviceType = DeviceType::linux;
  return f;
}

}  // namespace

class ModelStateTest : public QObject {
  Q_OBJECT
 private slots:
  void storedFormsWritten_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("readBackEqual");

    FavoriteDevice fav = sampleFavorite();
    QTest::newRow("FavoriteDevice defaults")
        << toJsonText(fav.toJson())
        << QByteArray(R"({"id":"given","fingerprint":"fp","ip":"10.77.0.2","port":49282,"alias":"Laptop",)"
                      R"("deviceType":"linux","deviceModel":null,"pairId":null,"allowCopy":true,"allowPaste":true,)"
                      R"("hideDevice":false,"editedAlias":null})")
        << (FavoriteDevice::fromJson(fav.toJson()) == fav);
    fav.deviceModel = "ThinkPad";
    fav.pairId = "theirs";
    fav.allowCopy = false;
    fav.hideDevice = true;
    fav.editedAlias = "Mine";
    QTest::newRow("FavoriteDevice set")
        << toJsonText(fav.toJson())
        << QByteArray(R"({"id":"given","fingerprint":"fp","ip":"10.77.0.2","port":49282,"alias":"Laptop",)"
                      R"("deviceType":"linux","deviceModel":"ThinkPad","pairId":"theirs","allowCopy":false,)"
                      R"("allowPaste":true,"hideDevice":true,"editedAlias":"Mine"})")
        << (FavoriteDevice::fromJson(fav.toJson()) == fav);

    ClipboardEntry entry;
    entry.id = "e1";
    entry.text = "hello";
    entry.files = {"a.bin", "b.bin"};
    entry.timestamp = at(2026, 1, 2, 3, 4, 5, 6);
    entry.alias = "Laptop";
    QTest::newRow("ClipboardEntry")
        << toJsonText(entry.toJson())
        << QByteArray(R"({"id":"e1","text":"hello","textFile":null,"html":null,"htmlFile":null,"imageFile":null,)"
                      R"("files":["a.bin","b.bin"],"timestamp":"2026-01-02T03:04:05.006Z","fingerprint":null,)"
                      R"("alias":"Laptop","pasted":true})")
        << (ClipboardEntry::fromJson(entry.toJson()) == entry);
    entry.timestamp = at(2026, 1, 2, 3, 4, 5, 6, 7);
    entry.pasted = false;
    entry.files.clear();
    QTest::newRow("ClipboardEntry microseconds")
        << toJsonText(entry.toJson())
        << QByteArray(R"({"id":"e1","text":"hello","textFile":null,"html":null,"htmlFile":null,"imageFile":null,)"
                      R"("files":[],"timestamp":"2026-01-02T03:04:05.006007Z","fingerprint":null,)"
                      R"("alias":"Laptop","pasted":false})")
        << (ClipboardEntry::fromJson(entry.toJson()) == entry);

    Device device{"10.77.0.5", 1, "fp", "A", std::nullopt, DeviceType::mac};
    NearbyDevicesState nearby{{"10.77.0.9"}, {{"10.77.0.5", device}}, true};
    QTest::newRow("NearbyDevicesState")
        << toJsonText(nearby.toJson())
        << QByteArray(R"({"runningIps":["10.77.0.9"],"devices":{"10.77.0.5":{"ip":"10.77.0.5","port":1,)"
                      R"("fingerprint":"fp","alias":"A","deviceModel":null,"deviceType":"mac"}},"scanningNow":true})")
        << (NearbyDevicesState::fromJson(nearby.toJson()) == nearby);
    LogEntry log{at(2026, 5, 6, 7, 8, 9, 10), "[TCP] x"};
    QTest::newRow("LogEntry") << toJsonText(log.toJson())
                              << QByteArray(R"({"timestamp":"2026-05-06T07:08:09.010Z","log":"[TCP] x"})")
                              << (LogEntry::fromJson(log.toJson()) == log);
  }
  void storedFormsWritten() {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QFETCH(bool, readBackEqual);
    QCOMPARE(written, expected);
    QVERIFY(readBackEqual);
  }

  void favoriteDefaults() {
    const auto f = parseJson<FavoriteDevice>(
        R"({"id":"given","fingerprint":"fp","ip":"10.77.0.2","port":49282,"alias":"Laptop","deviceType":"windows"})");
    QVERIFY(f);
    QCOMPARE(f->pairId, std::nullopt);
    QVERIFY(f->allowCopy);
    QVERIFY(f->allowPaste);
    QVERIFY(!f->hideDevice);
    QCOMPARE(f->editedAlias, std::nullopt);
    QCOMPARE(f->deviceType, DeviceType::windows);
    // Null takes the default as well.
    const auto n = parseJson<FavoriteDevice>(
        R"({"id":"g","fingerprint":"fp","ip":"i","port":1,"alias":"A","deviceType":"x","allowCopy":null,"allowPaste":null})");
    QVERIFY(n && n->allowCopy && n->allowPaste);
    QCOMPARE(n->deviceType, DeviceType::unknown);
  }

  void storedReadFailures_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("body");
    const QByteArray fav = R"("id":"g","fingerprint":"fp","ip":"i","port":1,"alias":"A")";
    QTest::newRow("favorite no deviceType") << "FavoriteDevice" << QByteArray("{" + fav + "}");
    QTest::newRow("favorite allowCopy text") << "FavoriteDevice" << QByteArray("{" + fav + R"(,"deviceType":"mac","allowCopy":"no"})");
    QTest::newRow("favorite port text") << "FavoriteDevice"
                                        << QByteArray(R"({"id":"g","fingerprint":"fp","ip":"i","port":"1","alias":"A","deviceType":"mac"})");
    QTest::newRow("entry no timestamp") << "ClipboardEntry" << QByteArray(R"({"id":"e"})");
    QTest::newRow("entry null timestamp") << "ClipboardEntry" << QByteArray(R"({"id":"e","timestamp":null})");
    QTest::newRow("entry timestamp number") << "ClipboardEntry" << QByteArray(R"({"id":"e","timestamp":1700000000})");
    QTest::newRow("entry timestamp no date") << "ClipboardEntry" << QByteArray(R"({"id":"e","timestamp":"yesterday"})");
    QTest::newRow("entry files text") << "ClipboardEntry" << QByteArray(R"({"id":"e","timestamp":"2026-01-01","files":"a"})");
    QTest::newRow("entry files of numbers") << "ClipboardEntry" << QByteArray(R"({"id":"e","timestamp":"2026-01-01","files":[1]})");
    QTest::newRow("entry pasted number") << "ClipboardEntry" << QByteArray(R"({"id":"e","timestamp":"2026-01-01","pasted":1})");
  }
  void storedReadFailures() {
    QFETCH(QString, type);
    QFETCH(QByteArray, body);
    if (type == "FavoriteDevice") QVERIFY(!parseJson<FavoriteDevice>(body));
    else QVERIFY(!parseJson<ClipboardEntry>(body));
  }

  void entryDefaults() {
    const auto e = parseJson<ClipboardEntry>(R"({"id":"e","timestamp":"2026-01-02T03:04:05.006Z"})");
    QVERIFY(e);
    QVERIFY(e->files.isEmpty());
    QVERIFY(e->pasted);
    QCOMPARE(e->timestamp, at(2026, 1, 2, 3, 4, 5, 6));
  }

  void isEmpty_data() {
    QTest::addColumn<QString>("filled");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("html only") << "html" << true;
    QTest::newRow("html file only") << "htmlFile" << true;
    QTest::newRow("text") << "text" << false;
    QTest::newRow("empty text") << "emptyText" << false;
    QTest::newRow("text file") << "textFile" << false;
    QTest::newRow("image file") << "imageFile" << false;
    QTest::newRow("files") << "files" << false;
  }
  void isEmpty() {
    QFETCH(QString, filled);
    QFETCH(bool, empty);
    ClipboardEntry e;
    e.id = "e";
    if (filled == "html") e.html = "<b>x</b>";
    if (filled == "htmlFile") e.htmlFile = "a.html";
    if (filled == "text") e.text = "x";
    if (filled == "emptyText") e.text = QString();
    if (filled == "textFile") e.textFile = "a.txt";
    if (filled == "imageFile") e.imageFile = "a.png";
    if (filled == "files") e.files = {"a"};
    QCOMPARE(e.isEmpty(), empty);
  }

  void formatByteSize_data() {
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "0 B";
    QTest::newRow("1023") << qint64(1023) << "1023 B";
    QTest::newRow("1024") << qint64(1024) << "1 KB";
    QTest::newRow("1535 rounds down") << qint64(1535) << "1 KB";
    QTest::newRow("1536 rounds half up") << qint64(1536) << "2 KB";
    QTest::newRow("2560 rounds half up") << qint64(2560) << "3 KB";
    QTest::newRow("1048575") << qint64(1048575) << "1024 KB";
    QTest::newRow("1048576") << qint64(1048576) << "1.0 MB";
    QTest::newRow("1.5 MB") << qint64(1572864) << "1.5 MB";
    QTest::newRow("just below 1.05 MB") << qint64(1101004) << "1.0 MB";
    QTest::newRow("1.05 MB rounds half up") << qint64(1101005) << "1.1 MB";
    QTest::newRow("just below 1 GB") << qint64(1073741823) << "1024.0 MB";
    QTest::newRow("1 GB") << qint64(1073741824) << "1.0 GB";
    QTest::newRow("10.5 GB") << qint64(11274289152) << "10.5 GB";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "8589934592.0 GB";
    QTest::newRow("negative") << qint64(-5) << "-5 B";
  }
  void formatByteSize() {
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    QCOMPARE(qb::formatByteSize(n), expected);
  }

  void isoWritten_data() {
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("text");
    QTest::newRow("epoch") << qint64(0) << "1970-01-01T00:00:00.000Z" << "1970-01-01 00:00:00.000Z";
    QTest::newRow("ms") << qint64(1767323045006000) << "2026-01-02T03:04:05.006Z" << "2026-01-02 03:04:05.006Z";
    QTest::newRow("us") << qint64(1767323045006007) << "2026-01-02T03:04:05.006007Z" << "2026-01-02 03:04:05.006Z";
    QTest::newRow("before epoch") << qint64(-1) << "1969-12-31T23:59:59.999999Z" << "1969-12-31 23:59:59.999Z";
    QTest::newRow("year 1") << qint64(-62135596800000000) << "0001-01-01T00:00:00.000Z" << "0001-01-01 00:00:00.000Z";
    QTest::newRow("year 10000") << qint64(253402300800000000) << "+010000-01-01T00:00:00.000Z"
                                << "+010000-01-01 00:00:00.000Z";
  }
  void isoWritten() {
    QFETCH(qint64, micros);
    QFETCH(QString, iso);
    QFETCH(QString, text);
    const DateTime t = DateTime::fromMicrosSinceEpoch(micros);
    QCOMPARE(t.toIsoString(), iso);
    QCOMPARE(t.toString(), text);
    QCOMPARE(DateTime::parseIso(iso), std::optional<DateTime>(t));
  }

  void isoRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("utcMicros");  // -1: local time of 2026-01-02 03:04:05.006; -2: fails
    const qint64 base = 1767323045006000;
    QTest::newRow("Z") << "2026-01-02T03:04:05.006Z" << base;
    QTest::newRow("lower z and t") << "2026-01-02t03:04:05.006z" << base;
    QTest::newRow("blank separator") << "2026-01-02 03:04:05.006Z" << base;
    QTest::newRow("basic form") << "20260102T030405.006Z" << base;
    QTest::newRow("comma fraction") << "2026-01-02T03:04:05,006Z" << base;
    QTest::newRow("nine digits truncated") << "2026-01-02T03:04:05.006007999Z" << base + 7;
    QTest::newRow("forty digits") << "2026-01-02T03:04:05.0060079999999999999999999999999999999999Z" << base + 7;
    QTest::newRow("one digit") << "2026-01-02T03:04:05.1Z" << base - 6000 + 100000;
    QTest::newRow("offset") << "2026-01-02T05:34:05.006+02:30" << base;
    QTest::newRow("offset basic") << "2026-01-02T00:04:05.006-0300" << base;
    QTest::newRow("offset hours") << "2026-01-02T04:04:05.006+01" << base;
    QTest::newRow("minutes only") << "2026-01-02T03:04Z" << base - 5006000;
    QTest::newRow("hours only") << "2026-01-02T03Z" << base - 245006000;
    QTest::newRow("date only is local") << "2026-01-02" << qint64(-3);
    QTest::newRow("no zone is local") << "2026-01-02T03:04:05.006" << qint64(-1);
    QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << qint64(1709164800000000);
    QTest::newRow("no leap day") << "2025-02-29T00:00:00Z" << qint64(-2);
    QTest::newRow("month 13") << "2026-13-02T00:00:00Z" << qint64(-2);
    QTest::newRow("hour 25") << "2026-01-02T25:00:00Z" << qint64(-2);
    QTest::newRow("empty") << "" << qint64(-2);
    QTest::newRow("trailing") << "2026-01-02T03:04:05Zx" << qint64(-2);
    QTest::newRow("dangling colon") << "2026-01-02T03:Z" << qint64(-2);
    QTest::newRow("empty fraction") << "2026-01-02T03:04:05.Z" << qint64(-2);
    QTest::newRow("mixed dashes") << "2026-0102" << qint64(-2);
    QTest::newRow("far out of range") << "+999999-01-01T00:00:00Z" << qint64(-2);
    QTest::newRow("six-digit year") << "-000001-01-01T00:00:00Z" << qint64(-62198755200000000);
  }
  void isoRead() {
    QFETCH(QString, text);
    QFETCH(qint64, utcMicros);
    const std::optional<DateTime> t = DateTime::parseIso(text);
    if (utcMicros == -2) {
      QVERIFY(!t);
      return;
    }
    QVERIFY(t);
    if (utcMicros == -1) {
      const QDateTime local(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
      QCOMPARE(t->msecsSinceEpoch(), local.toMSecsSinceEpoch());
    } else if (utcMicros == -3) {
      QCOMPARE(t->msecsSinceEpoch(), QDateTime(QDate(2026, 1, 2), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch());
    } else {
      QCOMPARE(t->microsSinceEpoch(), utcMicros);
    }
  }

  // Without a zone the text is local time, also for years that QDate counts differently.
  void localTimeAroundYearZero() {
    const auto zero = DateTime::parseIso(u"0000-06-01T12:00:00");
    const auto zeroUtc = DateTime::parseIso(u"0000-06-01T12:00:00Z");
    QVERIFY(zero && zeroUtc);
    QVERIFY(qAbs(zero->microsSinceEpoch() - zeroUtc->microsSinceEpoch()) <= 24LL * 3600 * 1000000);
  }

  void qdateTimeConversion() {
    const DateTime t = DateTime::fromMicrosSinceEpoch(1767323045006007);
    QCOMPARE(t.microsecond(), 7);
    QCOMPARE(t.toQDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::UTC));
    QCOMPARE(t.toQDateTime().timeSpec(), Qt::UTC);
    // Any zone gives the same instant.
    const QDateTime plus2(QDate(2026, 1, 2), QTime(5, 4, 5, 6), Qt::OffsetFromUTC, 7200);
    QCOMPARE(DateTime::fromQDateTime(plus2, 7), t);
    QVERIFY(DateTime::fromMicrosSinceEpoch(1) > DateTime::fromMicrosSinceEpoch(0));
  }

  // The clipboard's text form goes into a log line: its 64-character cut keeps whole characters,
  // and a long file list shows its first three paths and how many more there are.
  void clipboardTextFormIsBounded_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("expected");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    QTest::newRow("pair across the cut") << QString(63, u'a') + emoji << 0
                                         << "text: " + QString(63, u'a') + ", html: null, image: null, imageFormat: null, files: []";
    QTest::newRow("pair before the cut") << QString(62, u'a') + emoji + "bc" << 0
                                         << "text: " + QString(62, u'a') + emoji + ", html: null, image: null, imageFormat: null, files: []";
    QTest::newRow("combining mark at the cut") << QString(63, u'a') + QStringLiteral("e\u0301") << 0
                                               << "text: " + QString(63, u'a') + ", html: null, image: null, imageFormat: null, files: []";
    QTest::newRow("three files in full") << QString() << 3
                                         << "text: null, html: null, image: null, imageFormat: null, files: [/f/0, /f/1, /f/2]";
    QTest::newRow("1,000 files") << QString() << 1000
                                 << "text: null, html: null, image: null, imageFormat: null, files: [/f/0, /f/1, /f/2, ... and 997 more]";
  }
  void clipboardTextFormIsBounded() {
    QFETCH(QString, text);
    QFETCH(int, files);
    QFETCH(QString, expected);
    ClipboardState s;
    if (!text.isEmpty()) s.text = text;
    for (int i = 0; i < files; ++i) s.files << QString("/f/%1").arg(i);
    QCOMPARE(s.toString(), "ClipboardState(" + expected + ")");
    ClipboardEntry e;
    e.text = s.text;
    e.files = s.files;
    QVERIFY(e.toString().contains("text: " + expected.section(", html:", 0, 0).mid(6) + ", textFile"));
  }

  // The log's summary names kinds and lengths, never content; a secret's text form hides its text.
  void clipboardSummary() {
    ClipboardState s;
    QCOMPARE(s.summary(), QString("empty"));
    s.image = QByteArray(2048, 'x');
    s.files = {"/a", "/b"};
    QCOMPARE(s.summary(), QString("image of 2 KB, 2 files"));
    ClipboardState secret;
    secret.text = "hunter2";
    secret.secret = true;
    QCOMPARE(secret.summary(), QString("secret text of 7 characters"));
    QVERIFY(!secret.toString().contains("hunter2"));
    ClipboardState plain = secret;
    plain.secret = false;
    QVERIFY(!(plain == secret));
  }

  // Image bytes compare by content; one shared buffer is equal only at the same length.
  void clipboardImagesCompareByContent_data() {
    QTest::addColumn<int>("other");  // 0 the same buffer, 1 a copy, 2 one byte changed, 3 its first half, 4 none
    QTest::addColumn<bool>("equal");
    QTest::newRow("same buffer") << 0 << true;
    QTest::newRow("equal bytes elsewhere") << 1 << true;
    QTest::newRow("one byte differs") << 2 << false;
    QTest::newRow("prefix of the same buffer") << 3 << false;
    QTest::newRow("no image") << 4 << false;
  }
  void clipboardImagesCompareByContent() {
    QFETCH(int, other);
    QFETCH(bool, equal);
    const QByteArray bytes(4096, 'i');
    ClipboardState a;
    a.image = bytes;
    ClipboardState b;
    if (other == 0) b.image = bytes;
    if (other == 1) b.image = QByteArray(bytes.constData(), bytes.size());
    if (other == 2) b.image = QByteArray(bytes).replace(4095, 1, "j");
    if (other == 3) b.image = QByteArray::fromRawData(bytes.constData(), bytes.size() / 2);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
  }

  void handTextForms() {
    ClipboardState empty;
    QCOMPARE(empty.toString(), QString("ClipboardState(text: null, html: null, image: null, imageFormat: null, files: [])"));

    ClipboardState s;
    s.text = QString(100, u'a');
    s.html = QString(2048, u'h');
    s.image = QByteArray(2048, 'x');
    s.imageFormat = ClipboardImageFormat::png;
    s.files = {"/tmp/a", "/tmp/b"};
    QCOMPARE(s.toString(), "ClipboardState(text: " + QString(64, u'a') +
                               ", html: 2 KB, image: 2 KB, imageFormat: png, files: [/tmp/a, /tmp/b])");
    s.imageFormat = ClipboardImageFormat::jpeg;
    QVERIFY(s.toString().contains("imageFormat: jpg,"));

    ClipboardEntry e;
    e.id = "e1";
    e.text = QString(70, u'b');
    e.html = "<p>";
    e.timestamp = DateTime::fromMicrosSinceEpoch(1767323045006007);
    QCOMPARE(e.toString(), "ClipboardEntry(id: e1, text: " + QString(64, u'b') +
                               ", textFile: null, html: 3 B, htmlFile: null, imageFile: null, files: [], timestamp: "
                               "2026-01-02 03:04:05.006Z, fingerprint: null, alias: null, pasted: true)");

    SendingFile f;
    f.file.id = "i";
    f.status = FileStatus::sending;
    f.thumbnail = QByteArray(3, 'x');
    QCOMPARE(f.toString(), QString("SendingFile(file: Instance of 'FileDto', status: FileStatus.sending, token: null, "
                                   "thumbnail: 3, path: null, bytes: null, errorMessage: null)"));

    Device target{"10.77.0.2", 7, "fp", "A", std::nullopt, DeviceType::windows};
    SendSessionState send;
    send.sessionId = "s";
    send.target = target;
    send.files.insert("i", f);
    send.startTime = 5;
    send.cancelToken = std::shared_ptr<CancelToken>(reinterpret_cast<CancelToken*>(new int(0)),
                                                     [](CancelToken* p) { delete reinterpret_cast<int*>(p); });
    QCOMPARE(send.toString(),
             "SendSessionState(sessionId: s, remoteSessionId: null, status: SessionStatus.waiting, target: Device(ip: "
             "10.77.0.2, port: 7, fingerprint: fp, alias: A, deviceModel: null, deviceType: DeviceType.windows), "
             "files: {i: " + f.toString() + "}, startTime: 5, endTime: null, cancelToken: Instance of 'CancelToken', "
             "errorMessage: null)");
  }

  void generatedTextForms() {
    QCOMPARE(sampleFavorite().toString(),
             QString("FavoriteDevice(id: given, fingerprint: fp, ip: 10.77.0.2, port: 49282, alias: Laptop, deviceType: "
                     "DeviceType.linux, deviceModel: null, pairId: null, allowCopy: true, allowPaste: true, hideDevice: "
                     "false, editedAlias: null)"));
    QCOMPARE(NetworkState({{"10.77.0.1", "10.77.1.1"}, true}).toString(),
             QString("NetworkState(localIps: [10.77.0.1, 10.77.1.1], initialized: true)"));
    QCOMPARE(LogEntry({DateTime::fromMicrosSinceEpoch(0), "x"}).toString(),
             QString("LogEntry(timestamp: 1970-01-01 00:00:00.000Z, log: x)"));
    ServerState server;
    server.alias = "A";
    server.port = 1;
    QCOMPARE(server.toString(), QString("ServerState(httpServer: null, alias: A, port: 1, session: null, "
                                        "pairFingerprint: null, pairResponseHandler: null, copyId: null)"));
  }

  // The private key never shows in a text form (which may end up in a log).
  void securityContextHidesKey() {
    StoredSecurityContext c{"-----BEGIN PRIVATE KEY-----\nsecret", "-----BEGIN CERTIFICATE-----", "fp"};
    QVERIFY(!c.toString().contains("secret"));
    QVERIFY(c.toString().contains("certificateHash: fp"));
  }

  void enumForms() {
    QCOMPARE(qb::toString(DeviceType::windows), QString("DeviceType.windows"));
    QCOMPARE(qb::toString(SessionStatus::finishedWithErrors), QString("SessionStatus.finishedWithErrors"));
    QCOMPARE(enumName(HomeTab::devices), QString("devices"));
    QCOMPARE(enumFromName<TrayEntry>(u"close"), std::optional<TrayEntry>(TrayEntry::close));
    QCOMPARE(enumFromName<TrayEntry>(u"Close"), std::nullopt);
    QCOMPARE(apiRoutePath(ApiRoute::info), QString("/velmora/quillbay/info"));
    QCOMPARE(apiRoutePath(ApiRoute::show), QString("/velmora/quillbay/show"));
    QCOMPARE(enumValues<DeviceType>().size(), std::size_t(7));
    QCOMPARE(enumValues<ClipboardImageFormat>().back(), ClipboardImageFormat::heif);
  }

  // Handles compare by identity: copies of a record are equal, an equal-looking new handle is not.
  void handlesCompareByIdentity() {
    auto channel = std::shared_ptr<BoolChannel>(reinterpret_cast<BoolChannel*>(new int(0)),
                                                [](BoolChannel* p) { delete reinterpret_cast<int*>(p); });
    auto other = std::shared_ptr<BoolChannel>(reinterpret_cast<BoolChannel*>(new int(0)),
                                              [](BoolChannel* p) { delete reinterpret_cast<int*>(p); });
    ServerState a;
    a.alias = "A";
    a.pairResponseHandler = channel;
    ServerState copy = a;
    QCOMPARE(copy, a);
    copy.pairResponseHandler = other;
    QVERIFY(!(copy == a));
    copy.pairResponseHandler = nullptr;
    QVERIFY(!(copy == a));
  }

  // Copy with changed fields: copy, then assign; nullopt empties a field, leaving it alone keeps it.
  void copyWithServerSession() {
    ReceiveSessionState session;
    session.sessionId = "s";
    session.timestamp = DateTime::fromMicrosSinceEpoch(5);
    ServerState a;
    a.port = 1;
    a.session = session;
    ServerState kept = a;
    kept.copyId = "c";
    QCOMPARE(kept.session, std::optional<ReceiveSessionState>(session));
    ServerState cleared = a;
    cleared.session = std::nullopt;
    QVERIFY(!cleared.session);
    QVERIFY(!(cleared == a));
  }

  // Maps compare by content, not by insertion order; sets likewise.
  void mapEquality() {
    Device d1{"10.77.0.1", 1, "a", "A", std::nullopt, DeviceType::mac};
    Device d2{"10.77.0.2", 1, "b", "B", std::nullopt, DeviceType::mac};
    NearbyDevicesState x{{"1", "2"}, {{d1.ip, d1}, {d2.ip, d2}}, false};
    NearbyDevicesState y{{"2", "1"}, {{d2.ip, d2}, {d1.ip, d1}}, false};
    QCOMPARE(x, y);
    y.devices.insert(d2.ip, d1);
    QVERIFY(!(x == y));
    y.devices.remove(d2.ip);
    QVERIFY(!(x == y));
    QCOMPARE(y.devices.keys(), QList<QString>{d1.ip});

    OrderedMap<QString, int> m{{"b", 1}, {"a", 2}, {"c", 3}};
    m.insert("a", 5);
    QCOMPARE(m.keys(), (QList<QString>{"b", "a", "c"}));
    QVERIFY(m.remove("b"));
    QCOMPARE(m.keys(), (QList<QString>{"a", "c"}));
    QCOMPARE(m.value("c"), std::optional<int>(3));
    m["d"] = 4;
    QCOMPARE(m.values(), (QList<int>{5, 3, 4}));
  }
};

QTEST_GUILESS_MAIN(ModelStateTest)
#include "test_model_state.moc"
