// Sending the clipboard: the parts of a paste, the uploads after it, cancels from either side,
// the messages of every outcome, and the copy request between two peers over loopback.

#include "tests/network/SendFixture.h"

#include "network/copypaste/CopyPaste.h"
#include "tests/support/Files.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

using namespace qb;
using namespace qb::test;
using qb::testing::await;
using qb::testing::readFile;

namespace {

// Starts the task without waiting for it. The returned outcome is shared, so the test can poll its
// `done` flag while QTRY macros run the event loop.
template <class T>
std::shared_ptr<testing::TaskOutcome<bool>> startTask(QCoro::Task<T> task) {
  auto out = std::make_shared<testing::TaskOutcome<bool>>();
  testing::runToEndVoid(std::move(task), out);
  return out;
}

// Lists every file under `folder`, including subfolders, as sorted relative paths; a folder that
// does not exist gives an empty list. An empty result shows that nothing was left behind anywhere
// in the history folder.
QStringList filesIn(const QString& folder) {
  QStringList names;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) names << QDir(folder).relativeFilePath(it.next());
  names.sort();
  return names;
}

ClipboardState textClipboard(const QString& text, std::optional<QString> html = std::nullopt) {
  ClipboardState c;
  c.text = text;
  c.html = html;
  return c;
}

// An image of `bytes` bytes in a format that is sent as it is (never re-encoded).
ClipboardState gifClipboard(qsizetype bytes) {
  ClipboardState c;
  // The bytes are filler and not a real GIF; the tests that use this only look at sizes and at
  // whether an upload happens.
  c.image = QByteArray(bytes, '\x7f');
  c.imageFormat = ClipboardImageFormat::gif;
  return c;
}

// A noisy image, so that its encoded forms are not trivially small.
QImage noisyImage(int w, int h) {
  // The red channel is random for each pixel, while green and blue follow the coordinates (for x =
  // 100, green is 300 & 255 = 44). This makes PNG, BMP and JPEG encodings of real size.
  QImage image(w, h, QImage::Format_RGB32);
  auto* rng = QRandomGenerator::global();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(rng->bounded(256), (x * 3) & 255, (y * 5) & 255));
  return image;
}

// Encodes into memory through a QBuffer; the result is empty if Qt cannot write `format`.
QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Limits the size of the files this process writes while it lives; a write beyond the limit
// fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored before the soft limit is lowered, so no write in between can kill the
  // process. Only rlim_cur changes; the hard limit stays as it was.
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The old limit is restored before the old handler, so no write in between can go over a limit
  // while the signal is still able to act.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

// Returns the first key of the send-session map, or an empty string when there is none; the caller
// uses it while a single session is open.
QString sessionIdOf(ExchangePeer& peer) {
  const auto& map = peer.container->read(sendSessionsProvider).state();
  return map.isEmpty() ? QString() : map.keys().first();
}

}  // namespace

class SendTest : public QObject {
  Q_OBJECT

  // The sender with the real sending side, and the receiver of the test's own.
  struct Sender {
    FakeSendUi ui;
    ExchangePeer peer{QStringLiteral("Sender"), 0, false};
    // The real send side is wired in before the peer starts, and every test here builds its
    // senders the same way.
    Sender() {
      useRealSendSide(peer, ui);
      peer.start();
    }
    // Awaits the whole send, so the checks that follow see its final outcome: requests, history,
    // messages and sessions.
    void send(const ClipboardState& clipboard, const FakeReceiver& to, std::optional<QString> copyId = std::nullopt) {
      await(sendClipboard(*peer.container, clipboard, to.favorite(), to.device(), copyId));
    }
    SendSessionsNotifier& sessions() { return peer.container->read(sendSessionsProvider); }
  };

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The rows sit on both sides of a 1024-character limit for text and for HTML; HTML is dropped
  // when preserveFormatting is off, and in the last row both parts go as files.
  void textParts_data() {
    QTest::addColumn<int>("textLength");
    QTest::addColumn<int>("htmlLength");  // 0: no HTML on the clipboard
    QTest::addColumn<bool>("preserveFormatting");
    QTest::addColumn<bool>("textInline");
    QTest::addColumn<int>("htmlState");  // 0 not sent, 1 inline, 2 file
    QTest::newRow("1024 characters inline") << 1024 << 0 << true << true << 0;
    QTest::newRow("1025 characters as a file") << 1025 << 0 << true << false << 0;
    QTest::newRow("HTML left out without formatting") << 10 << 10 << false << true << 0;
    QTest::newRow("short HTML inline") << 10 << 1024 << true << true << 1;
    QTest::newRow("long HTML as a file") << 2000 << 1100 << true << false << 2;
  }
  void textParts() {
    QFETCH(int, textLength);
    QFETCH(int, htmlLength);
    QFETCH(bool, preserveFormatting);
    QFETCH(bool, textInline);
    QFETCH(int, htmlState);
    Sender sender;
    await(sender.peer.settings().set(settings::preserveFormatting, preserveFormatting));
    FakeReceiver receiver;
    // Characters outside ASCII: the limit counts characters, the file holds UTF-8 bytes.
    const QString text = QString(textLength - 1, QLatin1Char('t')) + QChar(0x00e9);
    const std::optional<QString> html =
        htmlLength ? std::optional<QString>(QString(htmlLength, QLatin1Char('h'))) : std::nullopt;
    sender.send(textClipboard(text, html), receiver);

    // The fake receiver records each request, so the paste body can be inspected after the send is
    // over.
    const PasteRequestDto paste = receiver.paste();
    QCOMPARE(paste.pairId, QStringLiteral("theirs"));
    QVERIFY(!paste.imageId && !paste.copyId);
    QCOMPARE(paste.files.size(), htmlState ? 2 : 1);
    const FileDto textPart = *paste.files.find(*paste.textId);
    QCOMPARE(textPart.fileName, QStringLiteral("txt"));
    QCOMPARE(textPart.fileType, FileType::text);
    // The id of the text part is 32 lowercase hex digits.
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(textPart.id).hasMatch());
    QCOMPARE(textPart.preview.has_value(), textInline);
    // A part sent inline reports size 0, and a file part reports its UTF-8 byte count: 1024 't'
    // plus 'é' is 1025 characters but 1026 bytes.
    QCOMPARE(textPart.size, textInline ? 0 : text.toUtf8().size());
    if (textInline) QCOMPARE(*textPart.preview, text);
    QCOMPARE(paste.htmlId.has_value(), htmlState != 0);
    if (htmlState) {
      const FileDto htmlPart = *paste.files.find(*paste.htmlId);
      QCOMPARE(htmlPart.fileName, QStringLiteral("html"));
      QCOMPARE(htmlPart.preview.has_value(), htmlState == 1);
    }

    // Each part travelling as a file is uploaded once, with its size, type and token.
    const auto uploads = receiver.of("upload");
    // One upload for each part that travels as a file: in the last row the text and the HTML both
    // do, giving 2.
    QCOMPARE(uploads.size(), int(!textInline) + int(htmlState == 2));
    for (const auto& upload : uploads) {
      const QString fileId = upload.query.queryItemValue("fileId");
      const FileDto part = *paste.files.find(fileId);
      QCOMPARE(upload.query.queryItemValue("sessionId"), QStringLiteral("remote-1"));
      QCOMPARE(upload.query.queryItemValue("token"), QStringLiteral("token-") + fileId);
      // The declared length, the body and the size in the paste must all agree, and the body must
      // decode back to the source string.
      QCOMPARE(upload.contentLength, part.size);
      QCOMPARE(upload.body.size(), part.size);
      QCOMPARE(upload.contentType, part.fileName == "html" ? QByteArray("text/html") : QByteArray("text/plain"));
      QCOMPARE(QString::fromUtf8(upload.body), fileId == paste.textId ? text : *html);
    }

    // The history entry names the files that now belong to it.
    const QList<ClipboardEntry> history = sender.peer.history();
    QCOMPARE(history.size(), 1);
    const ClipboardEntry& entry = history.first();
    QVERIFY(entry.pasted);
    QCOMPARE(entry.alias, std::optional<QString>("Receiver"));
    // The history keeps the whole text when it was sent inline. Otherwise it keeps only the first
    // 512 units and stores the full text in a TXT_….txt file in the history folder.
    QCOMPARE(*entry.text, textInline ? text : text.left(512));
    QCOMPARE(entry.textFile.has_value(), !textInline);
    if (entry.textFile) {
      QVERIFY2(QRegularExpression("^TXT_.*\\.txt$").match(*entry.textFile).hasMatch(), qPrintable(*entry.textFile));
      QCOMPARE(QString::fromUtf8(readFile(sender.peer.historyPath() + "/" + *entry.textFile)), text);
    }
    QCOMPARE(entry.html.has_value(), htmlState == 1);
    QCOMPARE(entry.htmlFile.has_value(), htmlState == 2);
    if (entry.htmlFile) QVERIFY(QRegularExpression("^HTML_.*\\.txt$").match(*entry.htmlFile).hasMatch());

    // After uploads the message names the target device, after an inline paste the favourite.
    QCOMPARE(sender.peer.ui->page->infos,
             QStringList{uploads.isEmpty() ? "Edited receiver: Pasted to clipboard" : "Receiver: Pasted to clipboard"});
    QVERIFY(sender.peer.ui->page->errors.isEmpty());
    // The session is removed once the send has finished.
    QVERIFY(sender.sessions().state().isEmpty());
  }

  // The history keeps the first 512 units of a long text, less a character that the cut would split.
  void historyTextKeepsWholeCharacters() {
    Sender sender;
    FakeReceiver receiver;
    // Trace: 511 't' fill units 0–510, and the emoji is a surrogate pair in units 511–512. A cut
    // at 512 would split the pair, so only the 511 't' are kept.
    const QString text = QString(511, QLatin1Char('t')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(600, 'u');
    sender.send(textClipboard(text, std::nullopt), receiver);
    const QList<ClipboardEntry> history = sender.peer.history();
    QCOMPARE(history.size(), 1);
    QCOMPARE(*history.first().text, QString(511, QLatin1Char('t')));
  }

  // Content a password manager marked secret goes to the peer, inline or as a file, and leaves
  // nothing in this side's history: no entry, no file.
  void secretIsSentButNotKept_data() {
    // 10 characters go inline, while 2000 pass the 1024 limit and go as an upload.
    QTest::addColumn<int>("length");
    QTest::newRow("inline") << 10;
    QTest::newRow("as a file") << 2000;
  }
  void secretIsSentButNotKept() {
    QFETCH(int, length);
    Sender sender;
    FakeReceiver receiver;
    ClipboardState clipboard = textClipboard(QString(length, QLatin1Char('s')));
    clipboard.secret = true;
    sender.send(clipboard, receiver);
    QCOMPARE(receiver.of("paste").size(), 1);
    QCOMPARE(receiver.of("upload").size(), length > 1024 ? 1 : 0);
    QVERIFY(sender.peer.history().isEmpty());
    // Only the top level of the history folder is listed here; the entry itself is checked on the
    // line above.
    QVERIFY(QDir(sender.peer.historyPath()).entryList(QDir::Files).isEmpty());
  }

  // The image goes alone, prepared, under the extension of the bytes that are sent.
  void imageParts_data() {
    // The same picture in three encodings; the checks accept PNG or JPEG on the wire, so a BMP
    // must not reach the peer as it is.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ClipboardImageFormat>("format");
    const QImage image = noisyImage(64, 48);
    QTest::newRow("png") << encoded(image, "PNG") << ClipboardImageFormat::png;
    QTest::newRow("bmp") << encoded(image, "BMP") << ClipboardImageFormat::bmp;
    QTest::newRow("jpeg as it is") << encoded(image, "JPG") << ClipboardImageFormat::jpeg;
  }
  void imageParts() {
    QFETCH(QByteArray, bytes);
    QFETCH(ClipboardImageFormat, format);
    Sender sender;
    FakeReceiver receiver;
    // Text and HTML sit beside the image, and the paste carries only the image.
    ClipboardState clipboard = textClipboard("text beside the image", QStringLiteral("<b>html</b>"));
    clipboard.image = bytes;
    clipboard.imageFormat = format;
    sender.send(clipboard, receiver);

    const PasteRequestDto paste = receiver.paste();
    QVERIFY(paste.imageId && !paste.textId && !paste.htmlId);
    QCOMPARE(paste.files.size(), 1);
    const FileDto part = *paste.files.find(*paste.imageId);
    QCOMPARE(part.fileType, FileType::image);
    const auto uploads = receiver.of("upload");
    QCOMPARE(uploads.size(), 1);
    const QByteArray sent = uploads.first().body;
    QCOMPARE(sent.size(), part.size);
    const bool isPng = sent.startsWith("\x89PNG");
    const bool isJpeg = sent.startsWith("\xff\xd8");
    QVERIFY(isPng || isJpeg);
    QCOMPARE(part.fileName, isPng ? QStringLiteral("png") : QStringLiteral("jpg"));
    QCOMPARE(uploads.first().contentType, isPng ? QByteArray("image/png") : QByteArray("image/jpeg"));
    // JPEG bytes are sent unchanged; the other formats are only required to come out as PNG or
    // JPEG.
    if (format == ClipboardImageFormat::jpeg) QCOMPARE(sent, bytes);

    const ClipboardEntry entry = sender.peer.history().value(0);
    QVERIFY(entry.imageFile && !entry.text && !entry.html);
    QVERIFY(entry.imageFile->startsWith("IMG_") && entry.imageFile->endsWith("." + part.fileName));
    // The history file is named IMG_…, ends in the extension of the bytes that were sent, and
    // holds exactly those bytes.
    QCOMPARE(readFile(sender.peer.historyPath() + "/" + *entry.imageFile), sent);
  }

  void nothingToSend_data() {
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<bool>("answersCopy");
    QTest::newRow("files, user paste") << true << false;
    QTest::newRow("files, copy answer") << true << true;
    QTest::newRow("empty, user paste") << false << false;
    QTest::newRow("empty, copy answer") << false << true;
  }
  // Files on the clipboard, or an empty clipboard, make the sender send nothing and record
  // nothing. Which message appears depends on whether this was a user paste or an answer to a
  // copy.
  void nothingToSend() {
    QFETCH(bool, withFiles);
    QFETCH(bool, answersCopy);
    Sender sender;
    FakeReceiver receiver;
    ClipboardState clipboard;
    if (withFiles) clipboard = textClipboard("text"), clipboard.files = QStringList{"/tmp/a.txt"};
    sender.send(clipboard, receiver, answersCopy ? std::optional<QString>("copy-1") : std::nullopt);

    QVERIFY(receiver.requests.isEmpty());
    QVERIFY(sender.sessions().state().isEmpty());
    QVERIFY(sender.peer.history().isEmpty());
    const QStringList errors = sender.peer.ui->page->errors;
    if (answersCopy) {
      // Answering a copy stays silent, with no page error and no action message.
      QVERIFY(errors.isEmpty() && sender.ui.actionMessages.isEmpty());
    } else if (withFiles) {
      QCOMPARE(errors, QStringList{"Copy/paste for files is not supported yet"});
    } else {
      QCOMPARE(sender.ui.actionMessages, QStringList{"Clipboard is empty|Text"});
    }
  }

  // Each status maps to the error text the user sees; -1 closes the fake server so the connection
  // itself fails, and 200 with an unreadable body fails while parsing.
  void failedPaste_data() {
    QTest::addColumn<int>("status");  // -1: nobody listens
    QTest::addColumn<bool>("answersCopy");
    QTest::addColumn<QString>("message");
    QTest::newRow("401") << 401 << false << "Edited receiver: Unpaired devices";
    QTest::newRow("403") << 403 << false << "Edited receiver: No paste permission";
    QTest::newRow("403 answering a copy") << 403 << true << "Edited receiver: No paste permission";
    QTest::newRow("409") << 409 << false << "Edited receiver: Busy with another request";
    QTest::newRow("500") << 500 << false << "[500] Refused";
    QTest::newRow("unreadable answer") << 200 << false << "";
    QTest::newRow("offline") << -1 << true << "Edited receiver is offline";
  }
  void failedPaste() {
    QFETCH(int, status);
    QFETCH(bool, answersCopy);
    QFETCH(QString, message);
    Sender sender;
    await(sender.peer.settings().set(settings::saveHistory, true));
    // Declines the re-pairing question that a 401 raises, so no pairing starts.
    sender.peer.ui->confirmAnswer = false;  // the re-pairing question after a 401
    FakeReceiver receiver;
    receiver.pasteStatus = status;
    // The 200 row depends on this body not being a valid paste answer; it is set for every row.
    receiver.pasteBodyOverride = "[\"not an answer\"]";
    if (status == -1) receiver.server->close();
    // 2000 characters would need an upload if the paste succeeded; saveHistory is turned on, so an
    // empty history shows that the failure cleaned up.
    sender.send(textClipboard(QString(2000, 'x')), receiver, answersCopy ? std::optional<QString>("c") : std::nullopt);

    const QStringList errors = sender.peer.ui->page->errors;
    QCOMPARE(errors.size(), 1);
    if (!message.isEmpty()) QCOMPARE(errors.first(), message);
    QVERIFY(sender.peer.ui->page->infos.isEmpty());
    QVERIFY(receiver.of("upload").isEmpty());
    QVERIFY(sender.sessions().state().isEmpty());
    // Nothing reached the history, so the file written for the paste is gone.
    QVERIFY(sender.peer.history().isEmpty());
    QCOMPARE(filesIn(sender.peer.historyPath()), QStringList{});
    const QStringList log = sender.peer.log();
    QVERIFY(log.contains("[TCP] Sending /PASTE to Receiver, 127.0.0.1"));
    if (status == 200) {
      QVERIFY(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.startsWith("[TCP] Error parsing /PASTE response: "); }));
    } else {
      QVERIFY(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.startsWith("[TCP] Error /PASTE Receiver: "); }));
    }
    if (status == 401) {
      // Two seconds later the pairing is offered again.
      QTRY_COMPARE_WITH_TIMEOUT(sender.peer.ui->confirmQuestions, QStringList{"Receiver"}, 5000);
    }
  }

  void historyOff_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("success") << 0;
    QTest::newRow("failure") << 403;
  }
  // With saveHistory off, nothing reaches the history folder, whether the paste succeeds or is
  // refused with 403.
  void historyOff() {
    QFETCH(int, status);
    Sender sender;
    await(sender.peer.settings().set(settings::saveHistory, false));
    FakeReceiver receiver;
    if (status) receiver.pasteStatus = status;
    ClipboardState clipboard = textClipboard(QString(3000, 'x'));
    clipboard.image = encoded(noisyImage(16, 16), "JPG");
    clipboard.imageFormat = ClipboardImageFormat::jpeg;
    sender.send(clipboard, receiver);
    // The image is the only part, since the text beside an image is not sent, so a success gives
    // exactly one upload.
    QCOMPARE(receiver.of("upload").size(), status ? 0 : 1);
    QVERIFY(sender.peer.history().isEmpty());
    QCOMPARE(filesIn(sender.peer.historyPath()), QStringList{});
  }

  // Two answers to copy requests: the short text goes inline and the 1500-character text as one
  // upload. The copy id travels in the paste body, and neither send shows a message.
  void answersCopySilently() {
    Sender sender;
    FakeReceiver receiver;
    sender.send(textClipboard("short"), receiver, QStringLiteral("copy-7"));
    sender.send(textClipboard(QString(1500, 'y')), receiver, QStringLiteral("copy-8"));
    QCOMPARE(receiver.of("paste").size(), 2);
    QCOMPARE(receiver.of("upload").size(), 1);
    QCOMPARE(PasteRequestDto::fromJson(*parseJsonText(receiver.of("paste")[0].body)).copyId,
             std::optional<QString>("copy-7"));
    QVERIFY(sender.peer.ui->page->infos.isEmpty());
    QVERIFY(sender.peer.ui->page->errors.isEmpty());
  }

  // A favourite without a pairId, no favourite at all, and a copy request without a favourite each
  // ask to pair with the device. Because the question is declined, no request goes out.
  void unpairedTargetGetsPairingRequest() {
    Sender sender;
    sender.peer.ui->confirmAnswer = false;
    FakeReceiver receiver;
    FavoriteDevice unpaired = receiver.favorite();
    unpaired.pairId = std::nullopt;
    await(sendClipboard(*sender.peer.container, textClipboard("x"), unpaired, receiver.device(), std::nullopt));
    await(sendClipboard(*sender.peer.container, textClipboard("x"), std::nullopt, receiver.device(), std::nullopt));
    await(sendCopyRequest(*sender.peer.container, std::nullopt, receiver.device()));
    QCOMPARE(sender.peer.ui->confirmQuestions, (QStringList{"Receiver", "Receiver", "Receiver"}));
    QVERIFY(receiver.requests.isEmpty());
  }

  // A second paste to an address with a paste under way asks first and starts nothing.
  void secondPasteAsksToCancel_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("declined") << false;
    QTest::newRow("confirmed") << true;
  }
  void secondPasteAsksToCancel() {
    QFETCH(bool, confirm);
    Sender sender;
    FakeReceiver receiver;
    // The receiver holds back its answer to the first paste, so that paste stays open while the
    // second one is tried.
    receiver.holdPaste = true;
    auto first = startTask(sendClipboard(*sender.peer.container, textClipboard("first"), receiver.favorite(),
                                         receiver.device(), std::nullopt));
    QTRY_COMPARE(receiver.of("paste").size(), 1);
    QCOMPARE(sender.sessions().state().size(), 1);

    sender.ui.answer = confirm;
    sender.send(textClipboard("second"), receiver);
    QCOMPARE(sender.ui.questions, QStringList{"Cancel paste?"});
    QCOMPARE(receiver.of("paste").size(), 1);
    // Declined: the first paste carries on, and releasing the held answer lets it finish with the
    // usual success message.
    if (!confirm) {
      QCOMPARE(sender.sessions().state().size(), 1);
      QVERIFY(!first->done);
      receiver.release->add(true);
      QTRY_VERIFY(first->done);
      QCOMPARE(sender.peer.ui->page->infos, QStringList{"Edited receiver: Pasted to clipboard"});
      return;
    }
    QVERIFY(sender.sessions().state().isEmpty());
    QVERIFY(sender.peer.ui->page->infos.contains("Edited receiver: Paste canceled"));
    QTRY_VERIFY(first->done);
    QTRY_COMPARE(receiver.of("cancel").size(), 1);
    // The held paste never answered, and the cancel that follows carries no sessionId, unlike the
    // cancel during an upload below, which names remote-1.
    QVERIFY(!receiver.of("cancel").first().query.hasQueryItem("sessionId"));
    QVERIFY(sender.peer.log().contains("[TCP] Sending /CANCEL to Receiver, 127.0.0.1"));
    QVERIFY(!sender.peer.ui->page->infos.contains("Edited receiver: Pasted to clipboard"));
  }

  // A cancel while the first of two files is uploading: the second is never sent.
  void cancelDuringUpload_data() {
    QTest::addColumn<bool>("byReceiver");
    QTest::newRow("receiver cancels") << true;
    QTest::newRow("sender cancels") << false;
  }
  // The text and the HTML are each 5000 characters with formatting kept, so two files are due; the
  // receiver holds the first upload open.
  void cancelDuringUpload() {
    QFETCH(bool, byReceiver);
    Sender sender;
    await(sender.peer.settings().set(settings::preserveFormatting, true));
    FakeReceiver receiver;
    receiver.holdUploads = true;
    auto clip = textClipboard(QString(5000, 'a'), QString(5000, 'b'));
    std::optional<FavoriteDevice> fav = receiver.favorite();
    Device dev = receiver.device();
    auto paste = startTask(sendClipboard(*sender.peer.container, clip, fav, dev, std::nullopt));
    QTRY_COMPARE(receiver.of("upload").size(), 1);
    const QString sessionId = sessionIdOf(sender.peer);
    QCOMPARE(sender.sessions().session(sessionId)->remoteSessionId, std::optional<QString>("remote-1"));
    // The receiver's path goes through the send side's cancelSendSession. The sender's own
    // sendCancel removes the session at once and then sends /CANCEL with the remote session id.
    if (byReceiver) {
      sender.peer.container->read(sendSideProvider).cancelSendSession(sessionId);
    } else {
      sendCancel(*sender.peer.container, sessionId);
      QVERIFY(sender.sessions().state().isEmpty());
    }
    QTRY_VERIFY(paste->done);
    QVERIFY(sender.sessions().state().isEmpty());
    // Closing the release ends the held upload; the short wait gives a second upload the chance to
    // show up, and it must not.
    receiver.release->close();
    QTest::qWait(100);
    QCOMPARE(receiver.of("upload").size(), 1);
    QVERIFY(sender.peer.ui->page->infos.isEmpty());
    QVERIFY(sender.peer.ui->page->errors.isEmpty());
    const QStringList log = sender.peer.log();
    QVERIFY(log.contains("[TCP] Uploading txt to Receiver, 127.0.0.1"));
    QVERIFY(!log.contains("[TCP] Uploading html to Receiver, 127.0.0.1"));
    // The "Uploading was canceled" log line appears only when the receiver cancels.
    QCOMPARE(log.contains("[TCP] Uploading was canceled"), byReceiver);
    if (!byReceiver) {
      QTRY_COMPARE(receiver.of("cancel").size(), 1);
      QCOMPARE(receiver.of("cancel").first().query.queryItemValue("sessionId"), QStringLiteral("remote-1"));
    }
  }

  // Progress of a large upload stays within 0..1, rises, ends at 1, and is dropped with the session.
  void uploadProgress() {
    Sender sender;
    FakeReceiver receiver;
    const ClipboardState clipboard = gifClipboard(24 << 20);
    auto& progress = sender.peer.container->read(transferProgressProvider);
    QList<double> seen;
    bool dropped = false;
    // The connection is tied to this local object, so it ends when the test function returns.
    QObject context;
    connect(&progress, &TransferProgressNotifier::changed, &context, [&] {
      // An empty progress map after values were seen means the session's progress was dropped.
      if (progress.progress().isEmpty()) {
        dropped = !seen.isEmpty();
        return;
      }
      for (const auto& files : progress.progress())
        for (double v : files) seen.append(v);
    });
    sender.send(clipboard, receiver);
    QCOMPARE(receiver.of("upload").value(0).body.size(), 24 << 20);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), 1.0);
    // Sorted ascending means that the progress, taken over all files, never went down.
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(seen.first() >= 0.0);
    QVERIFY(dropped);
  }

  // A file that disappeared before its upload fails that part only and names the error.
  void missingFileFailsUpload() {
    Sender sender;
    await(sender.peer.settings().set(settings::preserveFormatting, true));
    FakeReceiver receiver;
    // The history folder becomes a file: nothing can be written there.
    QDir(sender.peer.historyPath()).removeRecursively();
    QFile blocker(sender.peer.historyPath());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // 1100 characters make the text a file, while the 20-character HTML stays inline. The paste
    // still goes out, but no upload follows and one error names the receiver.
    sender.send(textClipboard(QString(1100, 'q'), QString(20, 'h')), receiver);
    QCOMPARE(receiver.of("paste").size(), 1);
    QVERIFY(receiver.of("upload").isEmpty());
    QCOMPARE(sender.peer.ui->page->errors, QStringList{"Paste to Receiver: Error"});
    QVERIFY(sender.peer.log().contains("[TCP] Uploading finished with errors"));
  }

  // An image file cut short while it is written (here by the file size limit) is not uploaded as
  // the image: it is removed and the part fails.
  void shortImageWriteFailsUpload() {
    Sender sender;
    FakeReceiver receiver;
    // A 1 MiB image against a 256 KiB limit, so the write is cut short.
    const ClipboardState clipboard = gifClipboard(1 << 20);
    {
      // The limit holds only inside this block, so later writes by the test are not affected.
      FileSizeLimit limit(256 << 10);
      sender.send(clipboard, receiver);
    }
    QCOMPARE(receiver.of("paste").size(), 1);
    QVERIFY(receiver.of("upload").isEmpty());
    QCOMPARE(sender.peer.ui->page->errors, QStringList{"Paste to Receiver: Error"});
    // The partial image file is removed, and nothing is left in the history folder.
    QCOMPARE(filesIn(sender.peer.historyPath()), QStringList{});
  }

  // A copy request to the device whose paste is being received asks to cancel that instead.
  void copyWhileReceivingAsksToCancel_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("declined") << false;
    QTest::newRow("confirmed") << true;
  }
  void copyWhileReceivingAsksToCancel() {
    QFETCH(bool, confirm);
    Sender sender;
    FakeReceiver receiver;
    // Puts a receive session from the receiver's device, in the sending state, into the server
    // state.
    ReceiveSessionState incoming;
    incoming.sessionId = QStringLiteral("incoming");
    incoming.status = SessionStatus::sending;
    incoming.sender = receiver.device();
    // The update dereferences `current`, so the server state must already exist; only the session
    // is replaced.
    sender.peer.context().update([&](const std::optional<ServerState>& current) -> std::optional<ServerState> {
      ServerState next = *current;
      next.session = incoming;
      return next;
    });
    sender.ui.answer = confirm;
    await(sendCopyRequest(*sender.peer.container, receiver.favorite(), receiver.device()));
    QCOMPARE(sender.ui.questions, QStringList{"Cancel copy?"});
    QVERIFY(receiver.requests.isEmpty());
    // Confirming clears the incoming session and shows "Copy canceled". Either way the copy
    // request itself is never sent.
    QCOMPARE(sender.peer.session().has_value(), !confirm);
    QCOMPARE(sender.peer.ui->page->infos.contains("Edited receiver: Copy canceled"), confirm);
  }

  // The copy request between two real peers: B answers with a paste that A accepts.
  void copyBetweenPeers_data() {
    QTest::addColumn<QString>("clipboardText");  // empty: nothing on B's clipboard
    QTest::addColumn<bool>("allowCopy");
    QTest::addColumn<QString>("error");
    QTest::newRow("inline text") << "from B" << true << "";
    QTest::newRow("long text") << QString(3000, 'L') << true << "";
    QTest::newRow("empty clipboard") << "" << true << "B: Clipboard is empty";
    QTest::newRow("no permission") << "x" << false << "B: No copy permission";
  }
  void copyBetweenPeers() {
    QFETCH(QString, clipboardText);
    QFETCH(bool, allowCopy);
    QFETCH(QString, error);
    FakeSendUi uiA, uiB;
    ExchangePeer a(QStringLiteral("A"), 0, false), b(QStringLiteral("B"), 1, false);
    useRealSendSide(a, uiA);
    useRealSendSide(b, uiB);
    a.start();
    b.start();
    pairPeers(a, b);
    // The favourite is saved again under the same fingerprint, which replaces B's entry for A in
    // place with copying turned off.
    if (!allowCopy) {
      FavoriteDevice f = b.favorites().first();
      f.allowCopy = false;
      b.addFavorite(f);
    }
    b.container->read(clipboardProvider).setState(clipboardText.isEmpty() ? ClipboardState{} : textClipboard(clipboardText));

    await(sendCopyRequest(*a.container, a.favorites().first(), b.asDevice()));
    const QStringList logA = a.log();
    // On failure, A shows B's error and its copy id is cleared; the 200 ms wait gives a late paste
    // time to land in A's history, and none must.
    if (!error.isEmpty()) {
      QCOMPARE(a.ui->page->errors, QStringList{error});
      QVERIFY(!a.server().state()->copyId);
      QTest::qWait(200);
      QVERIFY(a.history().isEmpty());
      return;
    }
    QVERIFY(logA.contains("[TCP] Copy response from B: 200"));
    QTRY_COMPARE(a.history().size(), 1);
    QTRY_VERIFY(!a.session());
    const ClipboardEntry received = a.history().first();
    QVERIFY(!received.pasted);
    // A long text is shortened in the history, so only a prefix of B's clipboard is required.
    if (received.text) QVERIFY(clipboardText.startsWith(*received.text));
    QTRY_COMPARE(b.history().size(), 1);
    QVERIFY(b.history().first().pasted);
    QTRY_VERIFY(b.container->read(sendSessionsProvider).state().isEmpty());
    // B answered a copy: it shows no success; A's copy id is used up.
    QVERIFY(b.ui->page->infos.isEmpty());
    QVERIFY(b.ui->page->errors.isEmpty());
    // After the paste arrives, A's copy id is cleared, so the same answer cannot be taken twice.
    QTRY_VERIFY(!a.server().state()->copyId);
  }

  // A paste between two real peers with an upload: the receiver's file holds the text.
  void pasteBetweenPeers() {
    FakeSendUi uiA, uiB;
    ExchangePeer a(QStringLiteral("A"), 0, false), b(QStringLiteral("B"), 1, false);
    useRealSendSide(a, uiA);
    useRealSendSide(b, uiB);
    a.start();
    b.start();
    pairPeers(a, b);
    // 4000 CJK characters are 12000 UTF-8 bytes, far past the inline limit, so the text travels as
    // an upload.
    const QString text = QString(4000, QChar(0x4e2d));
    await(sendClipboard(*a.container, textClipboard(text), a.favorites().first(), b.asDevice(), std::nullopt));
    QCOMPARE(a.ui->page->infos, QStringList{"B: Pasted to clipboard"});
    QTRY_COMPARE(b.history().size(), 1);
    const ClipboardEntry entry = b.history().first();
    QVERIFY(entry.textFile);
    // The receiver's history file holds the full text, decoded from UTF-8.
    QCOMPARE(QString::fromUtf8(readFile(b.historyPath() + "/" + *entry.textFile)), text);
  }
};

QTEST_MAIN(SendTest)
#include "test_send.moc"
