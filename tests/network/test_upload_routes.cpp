// The upload and cancel routes of a peer on 127.0.0.1, driven by an outside peer in Python and
// by a second peer over loopback: checks in order, streamed saving, completion of a session into
// history and clipboard, broken streams, cancels from either side, and the stream writer.

#include "network/copypaste/CopyPaste.h"
#include "network/transfer/FileSaver.h"
#include "network/transfer/ReceiveSessions.h"
#include "tests/network/ExchangeFixture.h"
#include "tests/support/Files.h"
#include "tests/support/SmallDisk.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <limits>

using namespace qb;

// Registers platform::ImageProblem as a metatype so QTest data columns and QFETCH in
// imageThatCannotGoOnTheClipboard can carry it.
Q_DECLARE_METATYPE(qb::platform::ImageProblem)
using namespace qb::test;
using qb::testing::await;
using qb::testing::readFile;

namespace {

// Built from QT_TESTCASE_SOURCEDIR at compile time, so the script is found from the source tree
// wherever the test binary is run from.
const QString kPeerScript = QStringLiteral(QT_TESTCASE_SOURCEDIR "/peers/exchange_peer.py");

// Builds one declared part of a paste. A preview, when given, carries the part's content inline:
// in inlineTextWithUploadedHtml a "txt" part of size 0 with preview "short" receives no upload
// token.
FileDto part(const QString& id, const QString& fileName, qint64 size, std::optional<QString> preview = std::nullopt) {
  FileDto f;
  f.id = id;
  f.fileName = fileName;
  f.size = size;
  f.preview = preview;
  return f;
}

// Byte i is i mod 256, so the sequence runs 0..255 and then repeats. For example, pattern(1000)
// ends with byte 231, because 999 % 256 = 231. The tests compare saved files with this, so the
// Python peer's upload body must follow the same sequence.
QByteArray pattern(qint64 size) {
  QByteArray out(size, Qt::Uninitialized);
  for (qint64 i = 0; i < size; ++i) out[i] = char(i % 256);
  return out;
}

// The outside peer, run without blocking the event loop.
class PythonPeer {
 public:
  // Waits up to 10 s for python3 to start. If it does not, the failure is recorded with a hint
  // that the interpreter is required.
  void start(const QStringList& args) {
    process_.start("python3", QStringList{kPeerScript} + args);
    QVERIFY2(process_.waitForStarted(10000), "python3 is needed for this test");
  }
  // qWaitFor keeps processing events while it polls, so Beta's server in this same process can
  // answer the peer. The wait lasts at most 60 s. On a timeout an empty object comes back, whose
  // status reads as 0. Otherwise the peer's whole stdout is parsed as one JSON object.
  QJsonObject result() {
    if (!QTest::qWaitFor([this] { return process_.state() == QProcess::NotRunning; }, 60000)) return {};
    return QJsonDocument::fromJson(process_.readAllStandardOutput()).object();
  }

 private:
  // If a PythonPeer goes out of scope while the script is still running, QProcess's destructor
  // kills the process. This happens to the trickling uploader at the end of its test.
  QProcess process_;
};

// The peer reports the HTTP body as a string. It is parsed again as JSON and its "message" field
// is returned. The result is an empty string when the body is not a JSON object or has no message.
QString messageOf(const QJsonObject& answer) {
  return QJsonDocument::fromJson(answer.value("body").toString().toUtf8()).object().value("message").toString();
}

// A stream of chunks from a list; `failAt` throws instead of handing out that chunk.
QCoro::Task<std::optional<QByteArray>> nextOf(std::shared_ptr<QList<QByteArray>> chunks, std::shared_ptr<int> at,
                                              int failAt, std::function<void()> beforeEach) {
  // Runs before every request for a chunk, including the last request that ends the stream.
  // saveFlushesEveryTenMebibytes uses this to look at the file between chunks.
  if (beforeEach) beforeEach();
  // Compares against the index of the chunk about to be handed out. With failAt = 2, chunks 0 and
  // 1 are delivered and the third request throws. The default of -1 never matches.
  if (*at == failAt) throw std::runtime_error("stream broke off");
  // nullopt marks the end of the stream once every chunk has been handed out.
  if (*at >= chunks->size()) co_return std::nullopt;
  // Post-increment hands out the current chunk, then moves the shared cursor on to the next one.
  co_return chunks->at((*at)++);
}

// Wraps a list as a ByteStream in which each call starts one nextOf task. The list and the cursor
// sit behind shared_ptrs, so copies of the callable advance the same position. Each coroutine
// frame also keeps them alive while it is suspended.
ByteStream listStream(QList<QByteArray> list, int failAt = -1, std::function<void()> beforeEach = {}) {
  auto chunks = std::make_shared<QList<QByteArray>>(std::move(list));
  auto at = std::make_shared<int>(0);
  return [chunks, at, failAt, beforeEach] { return nextOf(chunks, at, failAt, beforeEach); };
}

}  // namespace

// Each test gets a fresh Beta (identity 1) from init, with Alpha (identity 3) added as a
// favourite. Beta is destroyed in cleanup. scratch_ lives for the whole run and holds Alpha's
// certificate and key files, plus per-test scratch files.
class UploadRoutesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ExchangePeer> b_;
  // The favourite Beta keeps for Alpha. Its fingerprint ties connections presenting alpha.crt to
  // this entry.
  FavoriteDevice alpha_;
  QTemporaryDir scratch_;

  // Posts a paste declaration to Beta and returns the session id and per-part upload tokens. A
  // non-200 answer is logged. An answer that cannot be parsed yields a default-constructed
  // response.
  PasteResponseDto openSession(const PasteRequestDto& request) {
    const auto answer = b_->post("/velmora/quillbay/paste", jsonText(request.toJson()));
    if (answer.status != 200) qWarning() << "paste answered" << answer.status << answer.body;
    return parseJson<PasteResponseDto>(answer.body).value_or(PasteResponseDto{});
  }
  // Substitutes the three values into the query as they are given, without percent-encoding them.
  static QString uploadPath(const QString& session, const QString& file, const QString& token) {
    return QStringLiteral("/velmora/quillbay/upload?sessionId=%1&fileId=%2&token=%3").arg(session, file, token);
  }
  // The port, and the key of Alpha (identity 3), which the python peer presents as Alpha does.
  QStringList portArgs() {
    // Both files are written once in initTestCase from test identity 3, so every Python connection
    // presents Alpha's key.
    return {"--port", QString::number(b_->port()), "--cert", scratch_.filePath("alpha.crt"), "--key",
            scratch_.filePath("alpha.key")};
  }

  // Runs the peer's "upload" command, which sends size bytes to path. extra adds options such as
  // --chunk, --pause, --source or --break-after. The call returns the peer's JSON report once it
  // exits.
  QJsonObject upload(const QString& path, qint64 size, const QStringList& extra = {}) {
    PythonPeer peer;
    peer.start(QStringList{"upload", path, "--size", QString::number(size)} + portArgs() + extra);
    return peer.result();
  }

  // The paste names Alpha's favourite by its id, "b-gave-a", as set in init. Parts are keyed by
  // id, so a repeated id replaces the earlier part. imageId, textId and htmlId mark which parts
  // hold the image, text and html.
  PasteRequestDto pasteOf(QList<FileDto> parts, std::optional<QString> imageId = std::nullopt,
                          std::optional<QString> textId = std::nullopt, std::optional<QString> htmlId = std::nullopt) {
    PasteRequestDto dto;
    dto.pairId = "b-gave-a";
    dto.imageId = imageId;
    dto.textId = textId;
    dto.htmlId = htmlId;
    for (const FileDto& p : parts) dto.files.insert(p.id, p);
    return dto;
  }

 private slots:
  // Test mode redirects QStandardPaths' writable locations to test folders, so history files stay
  // out of the user's real folders.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QFile cert(scratch_.filePath("alpha.crt")), key(scratch_.filePath("alpha.key"));
    // Both PEM files must open before anything is written. Failing that, the whole test case stops
    // here.
    QVERIFY(cert.open(QIODevice::WriteOnly) && key.open(QIODevice::WriteOnly));
    cert.write(identityCertificate(testIdentity(3)).toPem());
    key.write(identityPrivateKey(testIdentity(3)).toPem());
  }

  void init() {
    // A new Beta for every test keeps sessions, history, logs and stub records from leaking
    // between tests.
    b_ = std::make_unique<ExchangePeer>("Beta", 1);
    b_->start();
    alpha_ = FavoriteDevice{};
    alpha_.id = "b-gave-a";
    alpha_.pairId = "a-gave-b";
    // Identity 3's certificate hash is what Beta matches the connection's key against.
    // anotherKeyIsRefused presents identity 4 to see that match fail.
    alpha_.fingerprint = testIdentity(3).certificateHash;
    // The address and port are not where uploads come from: uploads arrive from 127.0.0.1.
    // localCancelTellsTheSender replaces the port with Alpha's real server port.
    alpha_.ip = "10.77.0.3";
    alpha_.port = 50000;
    alpha_.alias = "Alpha";
    // The tests show the two names used differently: history entries carry alias ("Alpha"), while
    // the infos and errors shown to the user use editedAlias ("My Alpha").
    alpha_.editedAlias = "My Alpha";
    b_->addFavorite(alpha_);
  }

  // Destroying Beta after each test stops its server before init builds the next one.
  void cleanup() { b_.reset(); }

  void imageAndFileArriveInHistoryAndClipboard() {
    // 3 MiB + 17 = 3,145,745 bytes. In chunks of 100,000 that is 31 full chunks and a short last
    // one of 45,745 bytes, so the final partial write is exercised.
    const qint64 imageSize = 3 * 1024 * 1024 + 17;
    // Passing "i" as imageId makes part i the image. Part f's name carries a folder, notes/, to
    // check how paths in names are handled.
    const auto tokens = openSession(pasteOf({part("i", "png", imageSize), part("f", "notes/readme.txt", 1000)}, "i"));
    const QString sid = tokens.sessionId;
    const auto image = upload(uploadPath(sid, "i", *tokens.files.value("i")), imageSize, {"--chunk", "100000"});
    QCOMPARE(image.value("status").toInt(), 200);
    QCOMPARE(image.value("body").toString(), QString("{}"));
    // Part f is still outstanding, so the session has to survive the first completed part.
    QVERIFY(b_->session());  // one part still to come
    // The finished part's progress is reported as exactly 1.0.
    QCOMPARE(b_->sendSide->progress[sid]["i"], 1.0);

    const auto file = upload(uploadPath(sid, "f", *tokens.files.value("f")), 1000);
    QCOMPARE(file.value("status").toInt(), 200);
    // The last part completes the session. Its progress record is then removed from the sending
    // side.
    QTRY_VERIFY(!b_->session());
    QVERIFY(b_->sendSide->removedProgress.contains(sid));

    // The history follows the answer.
    QTRY_COMPARE(b_->history().size(), 1);
    const QList<ClipboardEntry> history = b_->history();
    const ClipboardEntry entry = history[0];
    QCOMPARE(entry.id, sid);
    QVERIFY(entry.imageFile);
    // The image is saved under a generated IMG_date_time.png name, not under its declared name
    // "png".
    QVERIFY(QRegularExpression("^IMG_\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.png$").match(*entry.imageFile).hasMatch());
    QCOMPARE(readFile(b_->historyPath() + "/" + *entry.imageFile), pattern(imageSize));
    // Files are listed relative to the history folder, inside a folder named after the session.
    // The notes/ folder of the declared name is dropped.
    QCOMPARE(entry.files, QStringList{sid + "/readme.txt"});
    QCOMPARE(readFile(b_->historyPath() + "/" + sid + "/readme.txt"), pattern(1000));
    QCOMPARE(entry.alias, std::optional<QString>("Alpha"));
    QVERIFY(!entry.pasted);

    // The image stub records the absolute path it was asked to copy: the saved history file.
    QTRY_COMPARE(b_->images->copied, QStringList{b_->historyPath() + "/" + *entry.imageFile});
    QCOMPARE(b_->ui->pops, 1);
    // The name the user gave the sender, as for a pasted text; the history keeps the alias.
    QCOMPARE(b_->ui->page->infos, QStringList{"My Alpha: Copied to clipboard"});
    const QStringList log = b_->log();
    // Log lines name the declared part names ("png", "notes/readme.txt"), not the generated file
    // names.
    QVERIFY(log.contains("[TCP] Received /UPLOAD from 127.0.0.1"));
    QVERIFY(log.contains("[TCP] Saving png to " + b_->historyPath() + "/" + *entry.imageFile));
    QVERIFY(log.contains("[TCP] png saved"));
    QVERIFY(log.contains("[TCP] notes/readme.txt saved"));
  }

  // The last upload's answer says whether the content reached the clipboard; the history keeps
  // what arrived either way.
  void imageThatCannotGoOnTheClipboard_data() {
    // Each row pairs an image problem forced on the stub with the error the user is shown for it.
    QTest::addColumn<platform::ImageProblem>("problem");
    QTest::addColumn<QString>("message");
    QTest::newRow("unreadable") << platform::ImageProblem::unreadable
                                << "My Alpha: The image received cannot be read, so it is not on the clipboard";
    QTest::newRow("too large") << platform::ImageProblem::tooLarge
                               << "My Alpha: The image received is too large for the clipboard";
  }
  void imageThatCannotGoOnTheClipboard() {
    // The stub reports this problem when copying. The last upload then answers 500, though its
    // bytes were saved.
    QFETCH(platform::ImageProblem, problem);
    QFETCH(QString, message);
    b_->images->problem = problem;
    const auto tokens = openSession(pasteOf({part("i", "jpg", 5000)}, "i"));
    const auto answer = upload(uploadPath(tokens.sessionId, "i", *tokens.files.value("i")), 5000);
    QCOMPARE(answer.value("status").toInt(), 500);
    QCOMPARE(messageOf(answer), QString("Could not save file"));
    QTRY_VERIFY(!b_->session());
    // Copying is attempted exactly once. The entry still reaches history with its image file.
    QCOMPARE(b_->images->copied.size(), 1);
    QTRY_COMPARE(b_->ui->page->errors, QStringList{message});
    QVERIFY(b_->ui->page->infos.isEmpty());
    QTRY_COMPARE(b_->history().size(), 1);
    QVERIFY(b_->history()[0].imageFile);
  }

  void uploadRefusals_data() {
    QTest::addColumn<QString>("query");  // s = session, t = token of part p, u = used token of part q
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("other IP with a valid token") << "?sessionId=s&fileId=p&token=t" << "127.0.0.2" << 403
                                                 << "Invalid IP address: 127.0.0.2";
    QTest::newRow("no session id") << "?fileId=p&token=t" << "" << 400 << "Missing parameters";
    QTest::newRow("no file id") << "?sessionId=s&token=t" << "" << 400 << "Missing parameters";
    QTest::newRow("no token") << "?sessionId=s&fileId=p" << "" << 400 << "Missing parameters";
    QTest::newRow("wrong session id") << "?sessionId=other&fileId=p&token=t" << "" << 403 << "Invalid session id";
    QTest::newRow("wrong token") << "?sessionId=s&fileId=p&token=nope" << "" << 403 << "Invalid token";
    QTest::newRow("token of another part") << "?sessionId=s&fileId=p&token=u" << "" << 403 << "Invalid token";
    // An unknown part id gets the same answer as a wrong token.
    QTest::newRow("unknown part") << "?sessionId=s&fileId=zz&token=t" << "" << 403 << "Invalid token";
    // Part q's token was consumed by its successful upload just before, so a second upload with it
    // is refused.
    QTest::newRow("used token") << "?sessionId=s&fileId=q&token=u" << "" << 403 << "Invalid token";
  }

  void uploadRefusals() {
    QFETCH(QString, query);
    QFETCH(QString, source);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Three parts, so that the one successful upload of q still leaves the session open for the
    // refused request.
    const auto tokens = openSession(pasteOf({part("p", "a.bin", 10), part("q", "b.bin", 10), part("r", "c.bin", 10)}));
    // Part q is uploaded once, which uses its token.
    const QString used = *tokens.files.value("q");
    QCOMPARE(upload(uploadPath(tokens.sessionId, "q", used), 10).value("status").toInt(), 200);
    // Swaps the placeholders in the query for real values. "token=t" cannot match "token=u", and
    // "sessionId=other" is left as it is.
    query.replace("sessionId=s", "sessionId=" + tokens.sessionId)
        .replace("token=t", "token=" + *tokens.files.value("p"))
        .replace("token=u", "token=" + used);
    QStringList extra;
    if (!source.isEmpty()) extra << "--source" << source;
    const auto answer = upload("/velmora/quillbay/upload" + query, 10, extra);
    QCOMPARE(answer.value("status").toInt(), status);
    QCOMPARE(messageOf(answer), message);
    // Nothing changed: part p still waits with its token.
    const auto session = b_->session();
    QVERIFY(session);
    // A refusal leaves part p waiting in the queue, still holding its original token.
    QCOMPARE(session->files.find("p")->status, FileStatus::queue);
    QCOMPARE(session->files.find("p")->token, tokens.files.value("p"));
  }

  // A part declared as 10 bytes used to accept any body (512 MiB in a test): now the upload is
  // refused with 413 as soon as the body is longer, and its partial file is deleted.
  void uploadLongerThanItsPart_data() {
    // Two ways to send too much: a declared Content-Length, or chunked framing where the length
    // only shows while the body is read.
    QTest::addColumn<QString>("framing");
    QTest::newRow("content-length") << "length";
    QTest::newRow("chunked") << "chunked";
  }

  void uploadLongerThanItsPart() {
    QFETCH(QString, framing);
    const auto tokens = openSession(pasteOf({part("p", "a.bin", 10), part("q", "b.bin", 10)}));
    const QString path = uploadPath(tokens.sessionId, "p", *tokens.files.value("p"));
    QJsonObject answer;
    if (framing == "length") {
      // 100,000 bytes against a declared 10.
      answer = upload(path, 100000);
    } else {
      QProcess process;
      // The other script streams 20 chunks of 5,000 bytes, which again makes 100,000 bytes.
      process.start("python3", QStringList{QT_TESTCASE_SOURCEDIR "/peers/http_peer.py", "stream", path, "--chunks",
                                           "20", "--chunk-size", "5000"} + portArgs());
      QVERIFY(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000));
      answer = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    }
    QCOMPARE(answer.value("status").toInt(), 413);
    QCOMPARE(messageOf(answer), QString("Could not save file"));
    // Only part p fails; the session itself stays open.
    QCOMPARE(b_->session()->files.find("p")->status, FileStatus::failed);
    // The session folder holds no file, so the partial write was deleted.
    QVERIFY(QDir(b_->historyPath() + "/" + tokens.sessionId).entryList(QDir::Files).isEmpty());
    // The other part still arrives.
    QCOMPARE(upload(uploadPath(tokens.sessionId, "q", *tokens.files.value("q")), 10).value("status").toInt(), 200);
  }

  // A body shorter than its part's declared size used to be saved as the whole part (200, a
  // truncated or empty file): now the part fails and leaves no file behind.
  void uploadShorterThanItsPart_data() {
    QTest::addColumn<qint64>("sent");
    QTest::newRow("10 of 100,000 bytes") << qint64(10);
    QTest::newRow("an empty body") << qint64(0);
  }

  void uploadShorterThanItsPart() {
    QFETCH(qint64, sent);
    // Part q keeps the session open, so p's failed status can still be read afterwards.
    const auto tokens = openSession(pasteOf({part("p", "a.bin", 100000), part("q", "b.bin", 10)}));
    const auto answer = upload(uploadPath(tokens.sessionId, "p", *tokens.files.value("p")), sent);
    QCOMPARE(answer.value("status").toInt(), 500);
    QCOMPARE(messageOf(answer), QString("Could not save file"));
    QCOMPARE(b_->session()->files.find("p")->status, FileStatus::failed);
    QVERIFY(QDir(b_->historyPath() + "/" + tokens.sessionId).entryList(QDir::Files).isEmpty());
  }

  // A paste may declare at most 1,000 parts, and no more bytes than the history folder's disk has free.
  void pasteLimits_data() {
    QTest::addColumn<int>("parts");
    QTest::addColumn<qint64>("partSize");
    QTest::addColumn<int>("status");
    // 1,000 parts is the largest count accepted; one more gives 413.
    QTest::newRow("1,000 parts") << 1000 << qint64(10) << 200;
    QTest::newRow("1,001 parts") << 1001 << qint64(10) << 413;
    // Two parts of 2^50 bytes each, far beyond any disk the test runs on.
    QTest::newRow("more than the disk holds") << 2 << (qint64(1) << 50) << 507;
    // Three halves of the qint64 maximum add up past that maximum. The expected 507 shows the
    // total is not allowed to wrap around into a small or negative value.
    QTest::newRow("sizes that overflow together") << 3 << std::numeric_limits<qint64>::max() / 2 << 507;
    // A negative size is rejected as a bad request, before any disk check.
    QTest::newRow("negative size") << 1 << qint64(-5) << 400;
  }

  void pasteLimits() {
    QFETCH(int, parts);
    QFETCH(qint64, partSize);
    QFETCH(int, status);
    QList<FileDto> files;
    for (int i = 0; i < parts; ++i) files << part(QString::number(i), QString("f%1.bin").arg(i), partSize);
    const auto answer = b_->post("/velmora/quillbay/paste", jsonText(pasteOf(files).toJson()));
    QCOMPARE(answer.status, status);
    // A session exists only when the paste was accepted.
    QCOMPARE(b_->session().has_value(), status == 200);
    // The 400 answer's message is not checked; only the 413 and 507 answers share this one.
    if (status == 413 || status == 507) QCOMPARE(answer.message(), QString("Could not save file"));
  }

  // A session whose parts never arrive used to block every other paste ("Blocked by another
  // session") for ever; after the idle time-out (5 s here) it ends as cancelled. An upload that
  // keeps flowing for longer (7 s) is not cut off.
  void abandonedSessionIsCancelled() {
    // Replaces the fixture's Beta with one whose fourth constructor argument sets a 5,000 ms idle
    // time-out, matching the comment above. Assigning destroys the previous Beta first.
    b_ = std::make_unique<ExchangePeer>("Beta", 1, true, 5000);
    b_->start();
    b_->addFavorite(alpha_);
    const auto flowing = openSession(pasteOf({part("p", "a.bin", 700000)}));
    // 70 chunks of 10,000 bytes with 0.1 s pauses take about 7 s. That is past the 5 s time-out,
    // but the steady progress has to keep the session alive.
    const auto answer = upload(uploadPath(flowing.sessionId, "p", *flowing.files.value("p")), 700000,
                               {"--chunk", "10000", "--pause", "0.1"});
    QCOMPARE(answer.value("status").toInt(), 200);
    QTRY_VERIFY(!b_->session());

    // One part arrives at once (from this process: no interpreter to start), the other never.
    const auto abandoned = openSession(pasteOf({part("p", "a.bin", 10), part("q", "b.bin", 10)}));
    // This upload comes from this process's own client, which sends the 10 bytes at once.
    QCOMPARE(b_->post(uploadPath(abandoned.sessionId, "p", *abandoned.files.value("p")), "0123456789",
                      "application/octet-stream")
                 .status,
             200);
    QVERIFY(b_->session());
    // Part q never arrives. The 5 s time-out must end the session within the 10 s allowed.
    QTRY_VERIFY_WITH_TIMEOUT(!b_->session(), 10000);
    // Exactly one time-out line appears: the flowing session above never timed out.
    QVERIFY(b_->log().filter("timed out").size() == 1);
    QCOMPARE(b_->history().size(), 1);  // the flowing session's entry only
    // Once the abandoned session has ended, a new paste is accepted.
    QCOMPARE(b_->post("/velmora/quillbay/paste", jsonText(pasteOf({part("p", "a.bin", 10)}).toJson())).status, 200);
  }

  // An upload that brings a byte now and then used to hold the session for ever, every byte
  // counting as activity: progress is what counts, so it ends after the idle time-out (2 s here).
  void tricklingUploadEndsTheSession() {
    // Same rebuild as above, with a 2,000 ms idle time-out.
    b_ = std::make_unique<ExchangePeer>("Beta", 1, true, 2000);
    b_->start();
    b_->addFavorite(alpha_);
    const auto tokens = openSession(pasteOf({part("p", "a.bin", 200)}));
    PythonPeer trickle;
    // 200 one-byte chunks, 0.2 s apart, would take about 40 s. The session must end long before
    // that, within the 8 s allowed below.
    trickle.start(QStringList{"upload", uploadPath(tokens.sessionId, "p", *tokens.files.value("p")), "--size", "200",
                              "--chunk", "1", "--pause", "0.2"} +
                  portArgs());
    QTRY_VERIFY_WITH_TIMEOUT(!b_->session(), 8000);
    QCOMPARE(b_->log().filter("timed out").size(), 1);
    // The partly received part never becomes a history entry.
    QVERIFY(b_->history().isEmpty());
  }

  // Received files used to be 0644 in 0755 folders, readable by every local user: now 0600, in
  // folders made 0700.
  void receivedFilesAreTheUsersOnly() {
    const auto tokens = openSession(pasteOf({part("p", "a.bin", 3)}));
    QCOMPARE(upload(uploadPath(tokens.sessionId, "p", *tokens.files.value("p")), 3).value("status").toInt(), 200);
    const QString folder = b_->historyPath() + "/" + tokens.sessionId;
    const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // QTRY waits in case the file appears only after the answer has been sent.
    QTRY_VERIFY(QFileInfo::exists(folder + "/a.bin"));
    // Qt's User flags describe the current user's access and duplicate the Owner flags for one's
    // own files, so they are masked out. What remains must be exactly owner read and write, with
    // no group or other bits.
    QCOMPARE(QFileInfo(folder + "/a.bin").permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), own);
    // Folders keep the owner's execute bit so they can be entered, and nothing else beyond owner
    // read and write.
    QCOMPARE(QFileInfo(folder).permissions() &
                 ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             own | QFileDevice::ExeOwner);
  }

  // A NUL in a name used to end it at the file system ("a\0b.txt" saved as "a").
  void controlCharactersInNamesAreReplaced() {
    // The name is "a", a NUL, "b", a 0x01 and ".txt". Each control character is expected to become
    // "_", giving "a_b_.txt".
    const QString name = QString("a") + QChar(0) + QString("b\x01.txt");
    const auto tokens = openSession(pasteOf({part("p", name, 3)}));
    QCOMPARE(upload(uploadPath(tokens.sessionId, "p", *tokens.files.value("p")), 3).value("status").toInt(), 200);
    QTRY_COMPARE(b_->history().size(), 1);
    QCOMPARE(b_->history()[0].files, QStringList{tokens.sessionId + "/a_b_.txt"});
    QVERIFY(QFileInfo::exists(b_->historyPath() + "/" + tokens.sessionId + "/a_b_.txt"));
  }

  // Uploads and pastes are taken only from the connection that presents the paired favourite's key.
  void anotherKeyIsRefused() {
    // post's fourth argument selects the test identity whose key the client presents; identity 4
    // is not Alpha's.
    const auto other = b_->post("/velmora/quillbay/paste", jsonText(pasteOf({part("p", "a.bin", 10)}).toJson()),
                                "application/json", 4);
    QCOMPARE(other.status, 401);
    QVERIFY(!b_->session());
    const auto tokens = openSession(pasteOf({part("p", "a.bin", 10)}));
    // An upload with a valid token is still refused when it comes with the other key.
    QCOMPARE(b_->post(uploadPath(tokens.sessionId, "p", *tokens.files.value("p")), "0123456789",
                      "application/octet-stream", 4)
                 .status,
             401);
    // The refused upload did not touch the part, which is still queued.
    QCOMPARE(b_->session()->files.find("p")->status, FileStatus::queue);
    // The cancel route answers 403 rather than 401 for the unknown key, and the session survives.
    QCOMPARE(b_->post("/velmora/quillbay/cancel?sessionId=" + tokens.sessionId, "", "application/json", 4).status, 403);
    QVERIFY(b_->session());
  }

  void uploadWithoutSessionOrInTheWrongState() {
    // With no session at all, any upload is answered 409.
    QCOMPARE(b_->post(uploadPath("s", "p", "t"), "x").status, 409);
    QCOMPARE(b_->post(uploadPath("s", "p", "t"), "x").message(), QString("No session"));
    const auto tokens = openSession(pasteOf({part("p", "a.bin", 1)}));
    // Forces the open session into the finished state. The update receives the current state and
    // returns the next one. Dereferencing s relies on openSession having just created state with a
    // session.
    b_->context().update([](const std::optional<ServerState>& s) {
      ServerState next = *s;
      next.session->status = SessionStatus::finished;
      return std::optional(next);
    });
    // The token is valid, so the refusal comes from the session's state alone.
    const auto answer = b_->post(uploadPath(tokens.sessionId, "p", *tokens.files.value("p")), "x");
    QCOMPARE(answer.status, 409);
    QCOMPARE(answer.message(), QString("Recipient is in wrong state"));
  }

  void brokenStreamLeavesNoFile() {
    const auto tokens = openSession(pasteOf({part("i", "png", 2'000'000), part("f", "x.txt", 5)}, "i"));
    // The peer sends 300,000 of the declared 2,000,000 bytes in 50,000-byte chunks and then cuts
    // the connection. Its report carries "broken" instead of a status.
    const auto answer = upload(uploadPath(tokens.sessionId, "i", *tokens.files.value("i")), 2'000'000,
                               {"--break-after", "300000", "--chunk", "50000"});
    QVERIFY(answer.value("broken").toBool());
    // The broken stream is noticed asynchronously, so the test polls until the part is marked
    // failed.
    QTRY_COMPARE(b_->session()->files.find("i")->status, FileStatus::failed);
    const ReceivingFile failed = *b_->session()->files.find("i");
    QVERIFY(failed.errorMessage && !failed.errorMessage->isEmpty());
    // A failed part records an error message but no saved path.
    QVERIFY(!failed.path);
    // The failure is logged under the part's declared name, "png".
    QTRY_VERIFY(b_->log().last().startsWith("[TCP] Failed to save file png: "));
    // Nothing of the part is left in the history folder.
    QCOMPARE(QDir(b_->historyPath()).entryList(QDir::Files), QStringList{});
    // The last part completes the session with errors; only what was saved is listed.
    QCOMPARE(upload(uploadPath(tokens.sessionId, "f", *tokens.files.value("f")), 5).value("status").toInt(), 200);
    // The session ends even though one part failed.
    QTRY_VERIFY(!b_->session());
    QTRY_COMPARE(b_->history().size(), 1);
    // The failed image leaves the entry without an image file.
    QCOMPARE(b_->history()[0].imageFile, std::nullopt);
    QCOMPARE(b_->history()[0].files, QStringList{tokens.sessionId + "/x.txt"});
  }

  void lastFailedPartAnswers500() {
    const auto tokens = openSession(pasteOf({part("i", "png", 100)}, "i"));
    // The history folder cannot take the file: a plain file stands where it should be.
    QDir(b_->historyPath()).removeRecursively();
    QFile blocker(b_->historyPath());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto answer = upload(uploadPath(tokens.sessionId, "i", *tokens.files.value("i")), 100);
    // The only part failed, so the last answer is 500.
    QCOMPARE(answer.value("status").toInt(), 500);
    QCOMPARE(messageOf(answer), QString("Could not save file"));
    QTRY_VERIFY(!b_->session());
    // Nothing was saved, so nothing reaches history or the clipboard.
    QVERIFY(b_->history().isEmpty());
    QCOMPARE(b_->images->copied, QStringList{});
  }

  void textPartGivesTheEntryItsText_data() {
    // The order in which text and html arrive must not change the resulting entry.
    QTest::addColumn<bool>("textFirst");
    QTest::newRow("text arrives first") << true;
    QTest::newRow("text arrives last") << false;
  }

  void textPartGivesTheEntryItsText() {
    QFETCH(bool, textFirst);
    // With formatting preserved, the clipboard is expected to carry the uploaded html next to the
    // text.
    await(b_->settings().set(settings::preserveFormatting, true));
    // 510 ASCII bytes, then a three-byte character cut by the 512-byte limit.
    const QString text = QString(510, 'a') + QString::fromUtf8("\u20ac") + QString(600, 'b');
    // 510 + 3 + 600 = 1,113 bytes.
    const QByteArray textBytes = text.toUtf8();
    // 2,007 bytes of html.
    const QByteArray htmlBytes = "<p>" + QByteArray(2000, 'h') + "</p>";
    const auto tokens = openSession(pasteOf({part("t", "txt", textBytes.size()), part("h", "html", htmlBytes.size())},
                                            std::nullopt, QString("t"), QString("h")));
    // Python sends a pattern, so the bytes come from this process's client instead.
    auto send = [&](const QString& id, const QByteArray& bytes) {
      // The content type is text/plain for both parts; the test does not vary it.
      return b_->post(uploadPath(tokens.sessionId, id, *tokens.files.value(id)), bytes, "text/plain").status;
    };
    if (textFirst) {
      QCOMPARE(send("t", textBytes), 200);
      QCOMPARE(send("h", htmlBytes), 200);
    } else {
      QCOMPARE(send("h", htmlBytes), 200);
      QCOMPARE(send("t", textBytes), 200);
    }
    QTRY_VERIFY(!b_->session());
    QTRY_COMPARE(b_->history().size(), 1);
    const ClipboardEntry entry = b_->history().at(0);
    // Bytes 0 to 509 are 'a' and bytes 510 to 512 are the three-byte character. The first 512
    // bytes therefore end two bytes into it, and decodeTextPrefix drops that incomplete tail,
    // leaving 510 'a'.
    QCOMPARE(entry.text, std::optional(QString(510, 'a')));
    // The full text is kept in a TXT_ file beside the shortened entry text.
    QVERIFY(entry.textFile && entry.textFile->startsWith("TXT_") && entry.textFile->endsWith(".txt"));
    QVERIFY(entry.htmlFile && entry.htmlFile->startsWith("HTML_"));
    // The emptiness guard keeps QTRY from indexing an empty clipboard while it waits. The
    // clipboard gets the whole text, not the 510-character prefix.
    QTRY_COMPARE(b_->clipboard->content.empty() ? QString() : b_->clipboard->content[0]->text(), text);
    QCOMPARE(b_->clipboard->content[0]->html(), QString::fromUtf8(htmlBytes));
  }

  void inlineTextWithUploadedHtml() {
    await(b_->settings().set(settings::preserveFormatting, true));
    const QByteArray html = "<i>" + QByteArray(3000, 'x') + "</i>";
    // Part t has size 0 and its content inline as a preview.
    const auto tokens = openSession(pasteOf({part("t", "txt", 0, QString("short")), part("h", "html", html.size())},
                                            std::nullopt, QString("t"), QString("h")));
    // Only the html part receives an upload token; the inline text part gets none.
    QCOMPARE(tokens.files.keys(), QList<QString>{"h"});
    QCOMPARE(b_->post(uploadPath(tokens.sessionId, "h", *tokens.files.value("h")), html, "text/html").status, 200);
    QTRY_VERIFY(!b_->session());
    QTRY_COMPARE(b_->history().size(), 1);
    // The entry and the clipboard take the text straight from the preview.
    QCOMPARE(b_->history().at(0).text, std::optional<QString>("short"));
    QTRY_COMPARE(b_->clipboard->content.empty() ? QString() : b_->clipboard->content[0]->text(), QString("short"));
    QCOMPARE(b_->clipboard->content[0]->html(), QString::fromUtf8(html));
  }

  void emptyPartGetsOnlyTheFinalProgress() {
    // A part declared with 0 bytes.
    const auto tokens = openSession(pasteOf({part("f", "empty.txt", 0)}));
    QCOMPARE(b_->post(uploadPath(tokens.sessionId, "f", *tokens.files.value("f")), "").status, 200);
    // An empty body produces a single progress report of 1.0, with no intermediate values.
    QCOMPARE(b_->sendSide->progressSeen, QList<double>{1.0});
    QTRY_VERIFY(!b_->session());
    // The empty file is still created in the session folder.
    QVERIFY(QFileInfo::exists(b_->historyPath() + "/" + tokens.sessionId + "/empty.txt"));
  }

  void sameNameGetsTheNextNumber() {
    const auto tokens = openSession(pasteOf({part("i", "png", 4)}, "i"));
    // The image name Beta has already chosen for the part, before any bytes arrive.
    const QString desired = *b_->session()->files.find("i")->desiredName;
    // Occupies that name in the history folder.
    QFile taken(b_->historyPath() + "/" + desired);  // an image received a moment before
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("old");
    taken.close();
    QCOMPARE(b_->post(uploadPath(tokens.sessionId, "i", *tokens.files.value("i")), "new!").status, 200);
    QTRY_VERIFY(!b_->session());
    // The new save gets "-2" before the extension. For example, IMG_x.png becomes IMG_x-2.png.
    const QString expected = QString(desired).replace(".png", "-2.png");
    QTRY_COMPARE(b_->history().size(), 1);
    QCOMPARE(b_->history().at(0).imageFile, std::optional(expected));
    QCOMPARE(readFile(b_->historyPath() + "/" + expected), QByteArray("new!"));
    // The file that was already there is left unchanged.
    QCOMPARE(readFile(taken.fileName()), QByteArray("old"));
  }

  void sessionEndedWhileStreaming() {
    const qint64 size = 1'000'000;
    const auto tokens = openSession(pasteOf({part("f", "big.bin", size)}));
    const QString gate = scratch_.filePath("go");
    PythonPeer peer;
    // --pause-file makes the peer hold back the end of its upload until the gate file exists. This
    // lets the test cancel while the part is streaming.
    peer.start(QStringList{"upload", uploadPath(tokens.sessionId, "f", *tokens.files.value("f")), "--size",
                           QString::number(size), "--pause-file", gate} +
               portArgs());
    // Polls until the upload has begun, shown by the part's status turning to sending.
    QTRY_COMPARE(b_->session()->files.find("f")->status, FileStatus::sending);
    // The sender cancels; the next paste from anyone is accepted at once.
    const auto cancel = b_->post("/velmora/quillbay/cancel?sessionId=" + tokens.sessionId, "");
    QCOMPARE(cancel.status, 200);
    // The session is gone as soon as the cancel is answered, not when the stream ends.
    QVERIFY(!b_->session());
    QVERIFY(b_->sendSide->removedProgress.contains(tokens.sessionId));
    // Creating the gate file lets the paused peer finish its upload.
    QFile(gate).open(QIODevice::WriteOnly);
    const auto answer = peer.result();
    // The upload finishes into a session that no longer exists and gets 500.
    QCOMPARE(answer.value("status").toInt(), 500);
    QCOMPARE(messageOf(answer), QString("Server is in invalid state"));
    // The fully written file stays.
    QCOMPARE(QFileInfo(b_->historyPath() + "/" + tokens.sessionId + "/big.bin").size(), size);
    QVERIFY(b_->history().isEmpty());
    // A new paste is accepted straight away.
    QCOMPARE(b_->post("/velmora/quillbay/paste", jsonText(pasteOf({part("g", "g.bin", 1)}).toJson())).status, 200);
  }

  void cancelOfTheReceiveSession_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("completing");
    QTest::addColumn<int>("status");
    // Each row gives the cancel query, an optional source address, whether the session is made
    // finished first, and the expected status.
    QTest::newRow("the sender, right id") << "?sessionId=s" << "" << false << 200;
    QTest::newRow("wrong id") << "?sessionId=other" << "" << false << 403;
    QTest::newRow("no id") << "" << "" << false << 403;
    QTest::newRow("another IP") << "?sessionId=s" << "127.0.0.2" << false << 403;
    // A session already marked finished can no longer be cancelled.
    QTest::newRow("session completing") << "?sessionId=s" << "" << true << 403;
  }

  void cancelOfTheReceiveSession() {
    QFETCH(QString, query);
    QFETCH(QString, source);
    QFETCH(bool, completing);
    QFETCH(int, status);
    // Sets a copy id Beta is waiting for. A successful cancel clears it; a refused one leaves it
    // in place.
    setExpectedCopyId(b_->context(), QString("awaited"));
    const auto tokens = openSession(pasteOf({part("f", "a.bin", 3)}));
    if (completing) {
      b_->context().update([](const std::optional<ServerState>& s) {
        ServerState next = *s;
        next.session->status = SessionStatus::finished;
        return std::optional(next);
      });
    }
    query.replace("sessionId=s", "sessionId=" + tokens.sessionId);
    PythonPeer peer;
    // The peer's "post" command sends a request with an empty body.
    QStringList args{"post", "/velmora/quillbay/cancel" + query};
    if (!source.isEmpty()) args << "--source" << source;
    peer.start(args + portArgs());
    const auto answer = peer.result();
    QCOMPARE(answer.value("status").toInt(), status);
    // Every row, refused or not, logs the incoming cancel with the address it came from.
    QCOMPARE(b_->log().last(), "[TCP] Received /CANCEL from " + (source.isEmpty() ? QString("127.0.0.1") : source));
    if (status == 200) {
      QCOMPARE(answer.value("body").toString(), QString("{}"));
      QVERIFY(!b_->session());
      QCOMPARE(b_->server().state()->copyId, std::nullopt);
    } else {
      QCOMPARE(messageOf(answer), QString("No permission"));
      QVERIFY(b_->session());
      QCOMPARE(b_->server().state()->copyId, std::optional<QString>("awaited"));
    }
  }

  void cancelOfAnOutgoingTransfer_data() {
    QTest::addColumn<QString>("targetIp");
    QTest::addColumn<SessionStatus>("sessionStatus");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    // Data for cancelling a transfer Beta is sending out.
    QTest::addColumn<int>("key");  // the test identity the caller presents; the target is identity 3
    // The caller names the transfer by the id the target gave it ("remote"). Beta's own id
    // ("local") is not accepted in the query.
    QTest::newRow("its target while sending") << "127.0.0.1" << SessionStatus::sending << "?sessionId=remote" << 200 << 3;
    QTest::newRow("another address") << "10.77.0.9" << SessionStatus::sending << "?sessionId=remote" << 403 << 3;
    QTest::newRow("another key") << "127.0.0.1" << SessionStatus::sending << "?sessionId=remote" << 403 << 4;
    // A transfer that is waiting rather than sending cannot be cancelled this way.
    QTest::newRow("not sending") << "127.0.0.1" << SessionStatus::waiting << "?sessionId=remote" << 403 << 3;
    QTest::newRow("unknown id") << "127.0.0.1" << SessionStatus::sending << "?sessionId=local" << 403 << 3;
    QTest::newRow("no id") << "127.0.0.1" << SessionStatus::sending << "" << 403 << 3;
  }

  void cancelOfAnOutgoingTransfer() {
    QFETCH(QString, targetIp);
    QFETCH(SessionStatus, sessionStatus);
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(int, key);
    SendSessionState outgoing;
    outgoing.sessionId = "local";
    outgoing.remoteSessionId = "remote";
    outgoing.status = sessionStatus;
    outgoing.target.ip = targetIp;
    outgoing.target.fingerprint = testIdentity(3).certificateHash;
    b_->sendSide->sessions = {outgoing};
    const auto answer = b_->post("/velmora/quillbay/cancel" + query, "", "application/json", key);
    QCOMPARE(answer.status, status);
    // The stub records cancelled transfers by Beta's local id.
    QCOMPARE(b_->sendSide->cancelled, status == 200 ? QStringList{"local"} : QStringList{});
  }

  void localCancelTellsTheSender() {
    // Alpha is a second peer; Beta's favourite for it points at Alpha's server.
    ExchangePeer a("Alpha", 3);
    a.start();
    FavoriteDevice alpha = alpha_;
    // Beta's favourite now leads to Alpha's real server port.
    alpha.port = a.port();
    b_->addFavorite(alpha);
    const auto tokens = openSession(pasteOf({part("f", "a.bin", 3)}));
    SendSessionState outgoing;
    outgoing.sessionId = "alpha-local";
    outgoing.remoteSessionId = tokens.sessionId;
    outgoing.status = SessionStatus::sending;
    outgoing.target.ip = "127.0.0.1";
    // Alpha's outgoing transfer targets Beta's key, so Alpha accepts a cancel that Beta sends.
    outgoing.target.fingerprint = b_->identity.certificateHash;
    a.sendSide->sessions = {outgoing};

    // Ends Beta's receive session at once and tells the sender. The notice reaches Alpha
    // asynchronously, hence the QTRY below.
    cancelReceiveSession(b_->context(), containerTransferContext(*b_->container));
    QVERIFY(!b_->session());
    QTRY_COMPARE(a.sendSide->cancelled, QStringList{"alpha-local"});
    QVERIFY(a.log().contains("[TCP] Received /CANCEL from 127.0.0.1"));
    // Without a session there is nothing to cancel and nothing is sent.
    cancelReceiveSession(b_->context(), containerTransferContext(*b_->container));
    // Gives any stray second request time to arrive before the count is checked.
    QTest::qWait(100);
    QCOMPARE(a.log().count("[TCP] Received /CANCEL from 127.0.0.1"), 1);
  }

  // ---- the stream writer

  void saveWritesEveryChunk() {
    // Tests of saveStreamToFile with in-memory streams follow.
    const QString path = scratch_.filePath("whole.bin");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'z'));  // a longer file that is there already is emptied first
    old.close();
    QList<qint64> reports;
    // The empty chunk in the middle must write nothing and must not end the stream.
    await(saveStreamToFile(path, [&](qint64 n) { reports.append(n); }, listStream({"abc", "", "defg"})));
    QCOMPARE(readFile(path), QByteArray("abcdefg"));
    // The last report is the total, 3 + 0 + 4 = 7 bytes.
    QCOMPARE(reports.last(), 7);
  }

  void saveFlushesEveryTenMebibytes() {
    const QString path = scratch_.filePath("big.bin");
    const QByteArray mebibyte(1024 * 1024, 'm');
    QList<QByteArray> chunks;
    // Twelve chunks of 1 MiB each.
    for (int i = 0; i < 12; ++i) chunks.append(mebibyte);
    qint64 onDiskAfterTen = -1;
    // Counts requests for chunks, including the final one that ends the stream.
    int asked = 0;
    // Before handing out the 12th chunk, 11 MiB have been given: at least 10 MiB must be on disk.
    auto check = [&] {
      // The 12th request comes after 11 MiB have been handed out. The file's size at that moment
      // shows what has reached the disk. It stays -1 if the check never ran.
      if (++asked == 12) onDiskAfterTen = QFileInfo(path).size();
    };
    await(saveStreamToFile(path, {}, listStream(chunks, -1, check)));
    QVERIFY2(onDiskAfterTen >= kSaveFlushBytes, qPrintable(QString::number(onDiskAfterTen)));
    // 12 × 1,048,576 = 12,582,912 bytes in the end.
    QCOMPARE(QFileInfo(path).size(), 12 * mebibyte.size());
  }

  void saveReportsProgressAtMostEvery100ms() {
    const QString path = scratch_.filePath("progress.bin");
    QList<QByteArray> chunks;
    // 2,000 chunks of 4,096 bytes, 8,192,000 bytes in all.
    for (int i = 0; i < 2000; ++i) chunks.append(QByteArray(4096, 'p'));
    QList<qint64> reports;
    QElapsedTimer clock;
    clock.start();
    await(saveStreamToFile(path, [&](qint64 n) { reports.append(n); }, listStream(chunks)));
    const qint64 elapsed = clock.elapsed();
    // The bound is the elapsed time divided by the interval, plus one. For example, 250 ms with a
    // 100 ms interval allows at most 3 reports.
    QVERIFY(reports.size() <= elapsed / kSaveProgressIntervalMs + 1);
    // The last report always gives the full total. Reports never go down.
    QCOMPARE(reports.last(), 2000 * 4096);
    QVERIFY(std::is_sorted(reports.begin(), reports.end()));
  }

  void failedStreamDeletesThePartialFile() {
    const QString path = scratch_.filePath("partial.bin");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             await(saveStreamToFile(path, {}, listStream({QByteArray(1000, 'a'), "b", "c"}, 2))));
    // The partly written file is removed after the failure.
    QVERIFY(!QFileInfo::exists(path));
  }

  // A full disk used to read "Could not write ...: Unknown error". Small chunks fail only when the
  // write buffer is flushed, large ones at once; both give the system's reason and leave no file.
  // Mounts a small tmpfs (CTest runs the test with mounts of its own).
  void fullDiskSaysSo_data() {
    QTest::addColumn<int>("chunkSize");
    // 1,000-byte chunks, 100 of them.
    QTest::newRow("chunks that sit in the write buffer") << 1000;
    // One chunk of 100,000 bytes.
    QTest::newRow("chunks larger than the buffer") << 100000;
  }

  void fullDiskSaysSo() {
    QFETCH(int, chunkSize);
    // A 256 KiB tmpfs.
    qb::testing::SmallDisk disk(256 * 1024);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    // Only 20,000 bytes are left free, so writing 100,000 bytes must run out of space.
    QVERIFY(disk.fillLeaving(20000));
    const QString path = disk.path() + "/big.bin";
    QList<QByteArray> chunks;
    // 100,000 / chunkSize chunks: 100 of 1,000 bytes or 1 of 100,000 bytes.
    for (int i = 0; i < 100000 / chunkSize; ++i) chunks.append(QByteArray(chunkSize, 'f'));
    try {
      await(saveStreamToFile(path, {}, listStream(chunks)));
      // Reached only if the save returned without throwing.
      QFAIL("a write to a full disk succeeded");
    } catch (const std::runtime_error& e) {
      // The exception text must carry the system's reason for the failure.
      QVERIFY2(QString::fromUtf8(e.what()).contains("No space left on device"), e.what());
    }
    QVERIFY(!QFileInfo::exists(path));
  }

  void unwritablePathFails() {
    // None of the parent folders exist. The throw shows saveStreamToFile does not create them.
    const QString path = scratch_.filePath("no/such/folder/x.bin");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(saveStreamToFile(path, {}, listStream({"a"}))));
    QVERIFY(!QFileInfo::exists(path));
  }

  void textPrefix_data() {
    // truncated says the bytes are the start of a longer text. Only then may an incomplete
    // character at the end be dropped.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<std::optional<QString>>("text");
    using O = std::optional<QString>;
    QTest::newRow("plain") << QByteArray("hello") << false << O("hello");
    QTest::newRow("cut two-byte character") << QByteArray("ab\xC3") << true << O("ab");
    QTest::newRow("cut three-byte character") << QByteArray("ab\xE2\x82") << true << O("ab");
    QTest::newRow("cut four-byte character") << QByteArray("ab\xF0\x9F\x98") << true << O("ab");
    QTest::newRow("whole character at the end") << QByteArray("ab\xE2\x82\xAC") << true << O(QString::fromUtf8("ab\u20ac"));
    // The same cut bytes, not marked truncated, give no text.
    QTest::newRow("incomplete end of a short file") << QByteArray("ab\xC3") << false << O();
    // Bytes that are not valid UTF-8 give no text even when truncated.
    QTest::newRow("not UTF-8") << QByteArray("a\xFF\xFE b") << true << O();
  }

  void textPrefix() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, truncated);
    QFETCH(std::optional<QString>, text);
    // The result must equal the expected text, or nullopt, exactly.
    QCOMPARE(decodeTextPrefix(bytes, truncated), text);
  }
};

// The .moc include below is needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(UploadRoutesTest)
#include "test_upload_routes.moc"
