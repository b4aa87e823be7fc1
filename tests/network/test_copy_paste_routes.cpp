// The copy and paste routes of a peer on 127.0.0.1: their checks in order, inline pastes reaching
// history and clipboard, the receive session of a paste with uploads, and the awaited copy id.

#include "network/copypaste/CopyPaste.h"
#include "tests/network/ExchangeFixture.h"
#include "tests/support/SmallDisk.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace qb;
using namespace qb::test;
using qb::testing::await;

namespace {

const QString kCopyPath = QStringLiteral("/velmora/quillbay/copy");
const QString kPastePath = QStringLiteral("/velmora/quillbay/paste");

// A part that has a preview carries its content inline and gets no upload token. A part without
// one must be uploaded, so its size matters, as in the pastes that open a session.
FileDto part(const QString& id, const QString& fileName, std::optional<QString> preview = std::nullopt,
             qint64 size = 0) {
  FileDto f;
  f.id = id;
  f.fileName = fileName;
  f.size = size;
  f.preview = preview;
  return f;
}

// The default pairId equals alpha_.id, which is b_'s id for the caller. A paste built with the
// defaults therefore passes the pairing check. It has no parts, so on its own it is answered with
// 204.
PasteRequestDto paste(const QString& pairId = "b-gave-a", std::optional<QString> copyId = std::nullopt) {
  PasteRequestDto dto;
  dto.pairId = pairId;
  dto.copyId = copyId;
  return dto;
}

// Text and HTML both go inline: their content is in the preview and their size is 0. The ids "t"
// and "h" are also set as textId and htmlId, so the receiver knows which part is which.
PasteRequestDto textPaste(const QString& text, std::optional<QString> html = std::nullopt) {
  PasteRequestDto dto = paste();
  dto.textId = "t";
  dto.files.insert("t", part("t", "txt", text, 0));
  if (html) {
    dto.htmlId = "h";
    dto.files.insert("h", part("h", "html", html, 0));
  }
  return dto;
}

// Reads only the first item the fake clipboard holds. The result is an empty string until
// something has been written, so a QTRY on it waits for the asynchronous write.
QString clipboardText(FakeClipboardFacility& clipboard) {
  return clipboard.content.empty() ? QString() : clipboard.content[0]->text();
}
QString clipboardHtml(FakeClipboardFacility& clipboard) {
  return clipboard.content.empty() ? QString() : clipboard.content[0]->html();
}

}  // namespace

// Each test gets a fresh peer, Beta, with the caller stored as its favourite Alpha. Requests go
// through ExchangePeer::post with client identity 3, and their answers, log lines, clipboard
// writes and history are checked.
class CopyPasteRoutesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ExchangePeer> b_;
  // Its fingerprint is that of testIdentity(3), the identity post uses by default, so posted
  // requests are recognised as this favourite. Its stored ip differs from loopback on purpose: the
  // tests show that answers go to the request's address but use this port, 50000.
  FavoriteDevice alpha_;  // the caller as b_ stores it

  // Changes a copy and saves it under the same id. alpha_ itself stays as init set it, so later
  // checks still compare with the original fields.
  void setAlpha(const std::function<void(FavoriteDevice&)>& change) {
    FavoriteDevice f = alpha_;
    change(f);
    b_->addFavorite(f);
  }
  // Dereferences the server state, so call it only while the server runs;
  // expectedCopyIdNeedsARunningServer restarts it first.
  std::optional<QString> awaitedCopyId() { return b_->server().state()->copyId; }

 private slots:
  // Qt's test mode keeps standard locations apart from the user's real ones for the whole run.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Identity 1 for the server and 3 for the client keep the two sides apart. The default
  // constructor arguments give b_ a FakeSendSide, so sendSide is never null here.
  void init() {
    b_ = std::make_unique<ExchangePeer>("Beta", 1);
    b_->start();
    alpha_ = FavoriteDevice{};
    alpha_.id = "b-gave-a";
    alpha_.pairId = "a-gave-b";
    alpha_.fingerprint = testIdentity(3).certificateHash;
    alpha_.ip = "10.77.0.3";
    alpha_.port = 50000;
    alpha_.alias = "Alpha";
    alpha_.editedAlias = "My Alpha";
    b_->addFavorite(alpha_);
  }

  // Destroying the peer stops its server, so the next init starts on a fresh port and fresh
  // storage.
  void cleanup() { b_.reset(); }

  // ---- copy route

  void copyRefusals_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("favorite");  // 0 complete, 1 without pairId, 2 copy not allowed
    QTest::addColumn<QString>("clipboardText");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // A well-formed copy request that names Alpha's id; the rows that use it fail only because of
    // the favourite or the clipboard.
    const QByteArray good = jsonText(CopyDto{"b-gave-a", "copy-1"}.toJson());
    // pairId is a number instead of a string, which counts as malformed just like text that is not
    // JSON.
    QTest::newRow("malformed") << QByteArray("{\"pairId\":1}") << 0 << "x" << 400 << "Request body malformed";
    QTest::newRow("not JSON") << QByteArray("pairId") << 0 << "x" << 400 << "Request body malformed";
    QTest::newRow("unknown pair id") << jsonText(CopyDto{"nobody", "c"}.toJson()) << 0 << "x" << 401
                                     << "Unpaired devices";
    QTest::newRow("favourite without pairId") << good << 1 << "x" << 401 << "Unpaired devices";
    QTest::newRow("copy not allowed") << good << 2 << "x" << 403 << "No permission to copy";
    // With nothing on the clipboard there is nothing to send: 204 with no message, and no send
    // call.
    QTest::newRow("clipboard empty") << good << 0 << "" << 204 << "";
  }

  void copyRefusals() {
    QFETCH(QByteArray, body);
    QFETCH(int, favorite);
    QFETCH(QString, clipboardText);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Rows 1 and 2 weaken the stored favourite before the request; row 0 keeps it complete.
    if (favorite == 1) setAlpha([](FavoriteDevice& f) { f.pairId = std::nullopt; });
    if (favorite == 2) setAlpha([](FavoriteDevice& f) { f.allowCopy = false; });
    if (!clipboardText.isEmpty()) b_->clipboard->set({{{{"text/plain", clipboardText.toUtf8()}}, {}}});
    // The refresh makes the clipboard state read the fake contents; without it the copy route
    // would not see the text just set.
    await(b_->container->read(clipboardProvider).dispatch(RefreshClipboardAction{}));
    const auto answer = b_->post(kCopyPath, body);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.message(), message);
    // The short wait gives a send started after the answer time to show up before checking that
    // none did.
    QTest::qWait(20);
    QVERIFY(b_->sendSide->sends.isEmpty());
    // Every refusal, the empty clipboard included, logs only the receipt, whereas an accepted copy
    // also logs "Allowed copy".
    QCOMPARE(b_->log(), QStringList{"[TCP] Received /COPY from 127.0.0.1"});
  }

  // HTML alone is content: it is sent, with the text it reads as.
  void copyOfHtmlAloneSendsIt() {
    // Only an HTML entry is set, with no plain text; the expected send carries the text read from
    // the markup, "x y".
    b_->clipboard->set({{{{"text/html", QByteArray("<b>x</b> y")}}, {}}});
    await(b_->container->read(clipboardProvider).dispatch(RefreshClipboardAction{}));
    QCOMPARE(b_->post(kCopyPath, jsonText(CopyDto{"b-gave-a", "c"}.toJson())).status, 200);
    // The send happens after the answer, so the count is polled instead of read at once.
    QTRY_COMPARE(b_->sendSide->sends.size(), 1);
    QCOMPARE(b_->sendSide->sends[0].clipboard.html, std::optional<QString>("<b>x</b> y"));
    QCOMPARE(b_->sendSide->sends[0].clipboard.text, std::optional<QString>("x y"));
  }

  void acceptedCopyAnswersWithAPaste() {
    b_->clipboard->set({{{{"text/plain", QByteArray("hello")}}, {}}});
    await(b_->container->read(clipboardProvider).dispatch(RefreshClipboardAction{}));
    const auto answer = b_->post(kCopyPath, jsonText(CopyDto{"b-gave-a", "copy-7"}.toJson()));
    QCOMPARE(answer.status, 200);
    // The copy's answer is an empty JSON object; the clipboard travels in the separate send, which
    // then answers as a paste.
    QCOMPARE(answer.body, QByteArray("{}"));
    QTRY_COMPARE(b_->sendSide->sends.size(), 1);
    const auto& call = b_->sendSide->sends[0];
    QCOMPARE(call.clipboard.text, std::optional<QString>("hello"));
    QCOMPARE(call.copyId, std::optional<QString>("copy-7"));
    QCOMPARE(call.favorite.id, QString("b-gave-a"));
    // The answer goes to the address the request came from, at the favourite's port.
    QCOMPARE(call.target.ip, QString("127.0.0.1"));
    QCOMPARE(call.target.port, 50000);
    QCOMPARE(call.target.fingerprint, alpha_.fingerprint);
    QCOMPARE(call.target.alias, QString("Alpha"));
    QCOMPARE(b_->log(), (QStringList{"[TCP] Received /COPY from 127.0.0.1", "[TCP] Allowed copy from Alpha, 127.0.0.1"}));
  }

  // ---- paste route: refusals

  void pasteRefusals_data() {
    QTest::addColumn<std::optional<QString>>("awaited");
    QTest::addColumn<std::optional<QString>>("copyId");
    QTest::addColumn<QString>("pairId");
    QTest::addColumn<int>("favorite");  // 0 complete, 1 without pairId, 2 paste not allowed
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    using O = std::optional<QString>;
    // The rows also fix the order of the checks: the copy id is checked first, then the pairing,
    // then paste permission. The third row gets 403 even though its pair id is unknown.
    QTest::newRow("copy id while none awaited") << O() << O("c1") << "b-gave-a" << 0 << 403 << "No permission to copy";
    QTest::newRow("other copy id") << O("c1") << O("c2") << "b-gave-a" << 0 << 403 << "No permission to copy";
    QTest::newRow("copy id checked before the pairing") << O() << O("c1") << "nobody" << 0 << 403
                                                        << "No permission to copy";
    QTest::newRow("unknown pair id") << O() << O() << "nobody" << 0 << 401 << "Unpaired devices";
    QTest::newRow("favourite without pairId") << O() << O() << "b-gave-a" << 1 << 401 << "Unpaired devices";
    QTest::newRow("paste not allowed") << O() << O() << "b-gave-a" << 2 << 403 << "No permission to paste";
    QTest::newRow("paste not allowed while a copy is awaited") << O("c1") << O() << "b-gave-a" << 2 << 403
                                                               << "No permission to paste";
    // A paste that carries exactly the awaited copy id skips the paste permission and is accepted
    // with 204.
    QTest::newRow("the awaited copy's answer needs no paste permission") << O("c1") << O("c1") << "b-gave-a" << 2
                                                                          << 204 << "";
  }

  void pasteRefusals() {
    QFETCH(std::optional<QString>, awaited);
    QFETCH(std::optional<QString>, copyId);
    QFETCH(QString, pairId);
    QFETCH(int, favorite);
    QFETCH(int, status);
    QFETCH(QString, message);
    if (favorite == 1) setAlpha([](FavoriteDevice& f) { f.pairId = std::nullopt; });
    if (favorite == 2) setAlpha([](FavoriteDevice& f) { f.allowPaste = false; });
    // Sets the copy id b_ awaits, or none, before the paste.
    setExpectedCopyId(b_->context(), awaited);
    PasteRequestDto body = textPaste("hi");
    body.pairId = pairId;
    body.copyId = copyId;
    const auto answer = b_->post(kPastePath, jsonText(body.toJson()));
    QCOMPARE(answer.status, status);
    // A refusal leaves the awaited id, clipboard and log as they were. The accepted row writes
    // "hi" and clears the awaited id it answered.
    if (status != 204) {
      QCOMPARE(answer.message(), message);
      QCOMPARE(awaitedCopyId(), awaited);  // a refusal changes nothing
      QTest::qWait(20);
      QCOMPARE(b_->clipboard->writes, 0);
      QCOMPARE(b_->log(), QStringList{"[TCP] Received /PASTE from 127.0.0.1"});
    } else {
      QTRY_COMPARE(clipboardText(*b_->clipboard), QString("hi"));
      QCOMPARE(awaitedCopyId(), std::nullopt);
    }
  }

  void pasteWhileASessionIsOpen() {
    // An image part without a preview must be uploaded, so this paste opens a receive session and
    // answers 200.
    PasteRequestDto upload = paste();
    upload.imageId = "i";
    upload.files.insert("i", part("i", "png", std::nullopt, 10));
    QCOMPARE(b_->post(kPastePath, jsonText(upload.toJson())).status, 200);
    QVERIFY(b_->session());
    // 409 even for a malformed body, which is not read.
    const auto malformed = b_->post(kPastePath, "not json");
    // While a session is open, every paste is refused with 409, whatever its body: malformed text,
    // an inline text or an empty object alike.
    QCOMPARE(malformed.status, 409);
    QCOMPARE(malformed.message(), QString("Blocked by another session"));
    QCOMPARE(b_->post(kPastePath, jsonText(textPaste("x").toJson())).status, 409);
    QCOMPARE(b_->post(kPastePath, "{}").status, 409);
  }

  void malformedPaste() {
    // "files" as a number is malformed; so is an empty body, which gives the same message as the
    // copy route.
    QCOMPARE(b_->post(kPastePath, "{\"pairId\": \"b-gave-a\", \"files\": 3}").status, 400);
    QCOMPARE(b_->post(kPastePath, "").message(), QString("Request body malformed"));
  }

  // ---- inline pastes

  void inlinePaste_data() {
    QTest::addColumn<bool>("saveHistory");
    QTest::addColumn<bool>("preserveFormatting");
    QTest::addColumn<std::optional<QString>>("html");
    QTest::newRow("text, no history") << false << false << std::optional<QString>();
    QTest::newRow("text, history") << true << false << std::optional<QString>();
    QTest::newRow("text and HTML, formatting dropped") << true << false << std::optional<QString>("<b>hi</b>");
    QTest::newRow("text and HTML, formatting kept") << true << true << std::optional<QString>("<b>hi</b>");
  }

  void inlinePaste() {
    QFETCH(bool, saveHistory);
    QFETCH(bool, preserveFormatting);
    QFETCH(std::optional<QString>, html);
    await(b_->settings().set(settings::saveHistory, saveHistory));
    await(b_->settings().set(settings::preserveFormatting, preserveFormatting));
    const auto answer = b_->post(kPastePath, jsonText(textPaste("hi", html).toJson()));
    QCOMPARE(answer.status, 204);
    QVERIFY(answer.body.isEmpty());  // a 204 carries no body
    QTRY_COMPARE(clipboardText(*b_->clipboard), QString("hi"));
    // HTML reaches the clipboard and the history only when preserveFormatting is on. The notice
    // uses the edited alias "My Alpha", while the history entry keeps the plain alias "Alpha".
    const bool keepsHtml = html && preserveFormatting;
    QCOMPARE(clipboardHtml(*b_->clipboard), keepsHtml ? *html : QString());
    QCOMPARE(b_->ui->page->infos, QStringList{"My Alpha: Copied to clipboard"});
    QTRY_COMPARE(b_->history().size(), saveHistory ? 1 : 0);
    if (saveHistory) {
      const ClipboardEntry entry = b_->history()[0];
      QCOMPARE(entry.text, std::optional<QString>("hi"));
      QCOMPARE(entry.html, keepsHtml ? html : std::nullopt);
      QCOMPARE(entry.alias, std::optional<QString>("Alpha"));
      QCOMPARE(entry.fingerprint, std::optional(alpha_.fingerprint));
      QVERIFY(!entry.pasted);
      QVERIFY(!entry.textFile && !entry.htmlFile && !entry.imageFile);
    }
    // An inline paste never opens a receive session.
    QVERIFY(!b_->session());
  }

  void pasteWithoutPartsChangesNothingButTheCopyId() {
    setExpectedCopyId(b_->context(), QString("awaited"));
    // No parts: 204 and the awaited copy id is cleared, but the clipboard, history and notices
    // stay untouched.
    QCOMPARE(b_->post(kPastePath, jsonText(paste().toJson())).status, 204);
    QTRY_COMPARE(awaitedCopyId(), std::nullopt);
    QCOMPARE(b_->clipboard->writes, 0);
    QVERIFY(b_->history().isEmpty());
    QVERIFY(b_->ui->page->infos.isEmpty());
  }

  // Inline parts longer than a sender puts inline used to be kept whole in the settings file
  // with the history (100 pastes of 4 M characters made it 400 MB).
  void inlineLimit_data() {
    QTest::addColumn<int>("textLength");
    QTest::addColumn<int>("htmlLength");  // 0: no HTML
    QTest::addColumn<int>("status");
    // 1,024 characters is the largest accepted inline part; one more in either the text or the
    // HTML gives 413.
    QTest::newRow("1,024 characters") << 1024 << 1024 << 204;
    QTest::newRow("a text of 1,025") << 1025 << 0 << 413;
    QTest::newRow("an HTML of 1,025") << 10 << 1025 << 413;
  }
  void inlineLimit() {
    QFETCH(int, textLength);
    QFETCH(int, htmlLength);
    QFETCH(int, status);
    const auto html = htmlLength ? std::optional<QString>(QString(htmlLength, 'h')) : std::nullopt;
    const auto answer = b_->post(kPastePath, jsonText(textPaste(QString(textLength, 't'), html).toJson()));
    QCOMPARE(answer.status, status);
    // The history is written after the answer, on a worker.
    if (status == 204) {
      QTRY_COMPARE(b_->history().size(), 1);
    } else {
      // The wait covers the worker that would write the history, so an empty history means nothing
      // was written at all.
      QTest::qWait(50);
      QCOMPARE(b_->history().size(), 0);
      QCOMPARE(b_->clipboard->writes, 0);
    }
  }

  // Kept in the history, an inline paste writes the settings file: on a nearly full disk it is
  // refused like an upload that would leave less than the margin, also while the history folder
  // is not made yet (the disk is the one of the nearest folder above it). Needs root for a small tmpfs.
  void inlinePasteKeepsTheDiskMargin_data() {
    QTest::addColumn<QString>("below");
    QTest::newRow("folder made") << QString();
    QTest::newRow("folder not made yet") << QStringLiteral("/History/inner");
  }
  void inlinePasteKeepsTheDiskMargin() {
    QFETCH(QString, below);
    // A 1 MiB disk. The "below" row points the history at a folder that does not exist yet, so the
    // free space is measured on the disk of the nearest existing folder above it.
    qb::testing::SmallDisk disk(1024 * 1024);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    await(b_->settings().set(settings::historyPath, disk.path() + below));
    const auto refused = b_->post(kPastePath, jsonText(textPaste("hi").toJson()));
    QCOMPARE(refused.status, 507);
    QCOMPARE(refused.message(), QString("Could not save file"));
    QTest::qWait(50);
    QVERIFY(b_->history().isEmpty());
    // With history off, nothing is written to disk, so the same paste is accepted and reaches the
    // clipboard.
    await(b_->settings().set(settings::saveHistory, false));
    QCOMPARE(b_->post(kPastePath, jsonText(textPaste("hi").toJson())).status, 204);
    QTRY_COMPARE(clipboardText(*b_->clipboard), QString("hi"));
  }

  // The end of an inline paste leaves alone what another paste or copy request set up meanwhile.
  void inlinePasteEndsOnlyItsOwn_data() {
    QTest::addColumn<std::optional<QString>>("awaitedAtPaste");
    QTest::addColumn<std::optional<QString>>("awaitedNow");
    QTest::addColumn<std::optional<QString>>("awaitedAfter");
    const std::optional<QString> none;
    QTest::newRow("nothing awaited") << none << none << none;
    // The awaited copy id is cleared only while it still equals the one the inline paste answered.
    // A newer id, or one recorded after a paste that answered none, is kept.
    QTest::newRow("the answered copy id") << std::optional<QString>("c1") << std::optional<QString>("c1") << none;
    QTest::newRow("a copy id recorded since") << none << std::optional<QString>("c2") << std::optional<QString>("c2");
    QTest::newRow("a newer copy id") << std::optional<QString>("c1") << std::optional<QString>("c2")
                                     << std::optional<QString>("c2");
  }
  void inlinePasteEndsOnlyItsOwn() {
    QFETCH(std::optional<QString>, awaitedAtPaste);
    QFETCH(std::optional<QString>, awaitedNow);
    QFETCH(std::optional<QString>, awaitedAfter);
    // Another peer's paste with an upload opened a session after the inline one was answered.
    PasteRequestDto body = paste();
    body.imageId = "i";
    body.files.insert("i", part("i", "png", std::nullopt, 3));
    // Opens a real receive session through an upload, so the check below can show that finishing
    // the inline paste does not close it.
    QCOMPARE(b_->post(kPastePath, jsonText(body.toJson())).status, 200);
    const QString sessionId = b_->session()->sessionId;
    setExpectedCopyId(b_->context(), awaitedNow);
    ClipboardEntry entry;
    entry.id = "inline";
    entry.text = "hi";
    // Calls the end step of an inline paste directly, with the copy id it answered, instead of
    // posting a request.
    await(finishInlinePaste(b_->context(), containerCopyPasteContext(*b_->container), entry, awaitedAtPaste, false, "Alpha"));
    QVERIFY(b_->session());
    QCOMPARE(b_->session()->sessionId, sessionId);
    QCOMPARE(awaitedCopyId(), awaitedAfter);
  }

  void withoutWindowTheClipboardStaysAsItIs() {
    // Without a root context the clipboard write is skipped, but the history entry is still saved.
    b_->ui->hasRoot = false;
    QCOMPARE(b_->post(kPastePath, jsonText(textPaste("hi").toJson())).status, 204);
    QTest::qWait(50);
    QCOMPARE(b_->clipboard->writes, 0);
    QCOMPARE(b_->history().size(), 1);  // the history still has it
  }

  // ---- pastes with uploads

  void pasteWithUploadsOpensASession() {
    // Formatting is kept, so the 300-byte HTML part is taken and uploaded. The short text has a
    // preview and stays inline: it is stored as session text and gets no textId.
    await(b_->settings().set(settings::preserveFormatting, true));
    PasteRequestDto body = paste();
    body.textId = "t";
    body.htmlId = "h";
    body.files.insert("t", part("t", "txt", "short", 5));
    body.files.insert("h", part("h", "html", std::nullopt, 300));
    // These file names try to leave the history folder; only their last name component is kept.
    // "dir/.." has none left, so the part's id is used as its name.
    body.files.insert("f1", part("f1", "../../outside.txt", std::nullopt, 4));
    body.files.insert("f2", part("f2", "C:\\Users\\x\\..\\doc.pdf", std::nullopt, 4));
    body.files.insert("f3", part("f3", "dir/..", std::nullopt, 4));
    const auto answer = b_->post(kPastePath, jsonText(body.toJson()));
    QCOMPARE(answer.status, 200);
    const auto response = parseJson<PasteResponseDto>(answer.body);
    QVERIFY(response);
    const auto session = b_->session();
    QVERIFY(session);
    QCOMPARE(response->sessionId, session->sessionId);
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(session->sessionId).hasMatch());
    // One token per uploaded part; the inline text gets none.
    QCOMPARE(response->files.keys(), (QList<QString>{"h", "f1", "f2", "f3"}));
    QSet<QString> tokens;
    for (const auto& [id, token] : response->files) {
      QCOMPARE(session->files.find(id)->token, std::optional(token));
      tokens.insert(token);
    }
    QCOMPARE(tokens.size(), 4);
    QCOMPARE(session->status, SessionStatus::sending);
    QCOMPARE(session->sender.ip, QString("127.0.0.1"));
    QCOMPARE(session->sender.port, 50000);
    QCOMPARE(session->sender.fingerprint, alpha_.fingerprint);
    QCOMPARE(session->destinationDirectory, b_->historyPath());
    QCOMPARE(session->text, std::optional<QString>("short"));
    QCOMPARE(session->textId, std::nullopt);
    QCOMPARE(session->htmlId, std::optional<QString>("h"));
    QVERIFY(QRegularExpression("^HTML_\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.html$")
                .match(*session->files.find("h")->desiredName)
                .hasMatch());
    // Other parts keep only their last name component, inside the session's sub-folder.
    const QString sub = session->sessionId + "/";
    QCOMPARE(session->files.find("f1")->desiredName, std::optional(sub + "outside.txt"));
    QCOMPARE(session->files.find("f2")->desiredName, std::optional(sub + "doc.pdf"));
    QCOMPARE(session->files.find("f3")->desiredName, std::optional(sub + "f3"));
    // The log lists the names as the sender gave them, before they are cut down.
    QCOMPARE(b_->log().last(), QString("[TCP] Confirming upload from Alpha, 127.0.0.1 of html, ../../outside.txt, "
                                       "C:\\Users\\x\\..\\doc.pdf, dir/.."));
  }

  void receiveSessionNames_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("image") << "image" << "png" << "IMG_";
    QTest::newRow("long text") << "text" << "txt" << "TXT_";
    // The extension is the last component of the file name, so "a/b\jpg" gives "jpg".
    QTest::newRow("image extension with folders") << "image" << "a/b\\jpg" << "IMG_";
  }

  void receiveSessionNames() {
    QFETCH(QString, kind);
    QFETCH(QString, fileName);
    QFETCH(QString, prefix);
    // Calls newReceiveSession directly with a fixed timestamp. The desired name is the prefix,
    // then the date and time with dots in the time, then the extension.
    ReceiveSessionRequest input;
    input.sessionId = "s";
    input.request = paste();
    if (kind == "image") input.request.imageId = "p";
    if (kind == "text") input.request.textId = "p";
    input.request.files.insert("p", part("p", fileName, std::nullopt, 9));
    input.partsToUpload = {part("p", fileName, std::nullopt, 9)};
    input.favorite = alpha_;
    // The caller's address becomes the sender address, not the favourite's stored ip.
    input.callerIp = "10.77.0.4";
    input.historyPath = "/h";
    input.timestamp = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    const ReceiveSessionState session = newReceiveSession(input);
    const QString ext = lastPathComponent(fileName);
    QCOMPARE(session.files.find("p")->desiredName, std::optional(prefix + "2026-03-04_05.06.07." + ext));
    QCOMPARE(session.sender.ip, QString("10.77.0.4"));
    QCOMPARE(session.textId, kind == "text" ? std::optional<QString>("p") : std::nullopt);
    QCOMPARE(session.imageId, kind == "image" ? std::optional<QString>("p") : std::nullopt);
    // No server: the update changes nothing.
    QCOMPARE(buildReceiveSession(std::nullopt, session), std::nullopt);
  }

  void answerToOwnCopyUsesTheCopyIdAsSession() {
    // Paste is forbidden, but the paste carries the awaited copy id, so it is accepted. Its
    // session takes the copy id as its id instead of a random 32-hex one.
    setAlpha([](FavoriteDevice& f) { f.allowPaste = false; });
    setExpectedCopyId(b_->context(), QString("copy-42"));
    PasteRequestDto body = paste("b-gave-a", QString("copy-42"));
    body.imageId = "i";
    body.files.insert("i", part("i", "png", std::nullopt, 3));
    const auto answer = b_->post(kPastePath, jsonText(body.toJson()));
    QCOMPARE(answer.status, 200);
    QCOMPARE(parseJson<PasteResponseDto>(answer.body)->sessionId, QString("copy-42"));
    QCOMPARE(b_->session()->sessionId, QString("copy-42"));
  }

  void expectedCopyIdNeedsARunningServer() {
    b_->server().stopServer();
    // Set while the server is stopped, the id is not kept: after the restart none is awaited.
    // Afterwards the last value set wins, and none clears it.
    setExpectedCopyId(b_->context(), QString("x"));
    QVERIFY(!b_->server().state());
    b_->start();
    QCOMPARE(awaitedCopyId(), std::nullopt);
    setExpectedCopyId(b_->context(), QString("a"));
    setExpectedCopyId(b_->context(), QString("b"));
    QCOMPARE(awaitedCopyId(), std::optional<QString>("b"));
    setExpectedCopyId(b_->context(), std::nullopt);
    QCOMPARE(awaitedCopyId(), std::nullopt);
  }
};

// Builds the application object and runs every private slot in order, with init and cleanup around
// each test.
QTEST_MAIN(CopyPasteRoutesTest)
#include "test_copy_paste_routes.moc"
