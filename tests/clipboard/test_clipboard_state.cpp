/*
 * Tests clipboard reading. readClipboardOnce turns the items of a fake facility into a
 * ClipboardState of text, HTML, image bytes with their format, and local files. A
 * ClipboardNotifier store, taken from an AppContainer through clipboardProvider, reads once on
 * first use and again on RefreshClipboardAction. It retries failed reads, emits changed only when
 * the state differs, and logs a line that hides the content. startClipboardWatching connects the
 * facility's changed signal so that reported changes trigger reads. Slow and snapshotting
 * facilities check that overlapping reads end in the newest clipboard content and that a refresh
 * reuses a read that is still current.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotimer.h>

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/ImageFormats.h"
#include "tests/clipboard/FakeClipboard.h"

using namespace qb;
using namespace qb::test;
using namespace std::chrono_literals;

// QTest::addColumn and QFETCH need each column type registered as a metatype, and that includes
// the optionals.
Q_DECLARE_METATYPE(qb::test::ClipboardSpec)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::optional<qb::ClipboardImageFormat>)

namespace {

// These are not decodable images. The tests compare the bytes the reader returns with these bytes
// exactly.
const QByteArray kPng("\x89PNG fake png bytes", 19);
const QByteArray kJpeg("\xFF\xD8 fake jpeg", 11);

// Builds a (MIME type, bytes) pair. The specs nest these as items of formats; a second list inside
// an item names types that are announced but give no data.
QPair<QString, QByteArray> d(const char* type, const QByteArray& bytes) { return {QString::fromLatin1(type), bytes}; }

// The facility is overridden before anything reads clipboardProvider, so the notifier is built on
// the fake. notifier() triggers the first-use read.
struct Fixture {
  std::shared_ptr<FakeClipboardFacility> facility = std::make_shared<FakeClipboardFacility>();
  std::unique_ptr<AppContainer> container = std::make_unique<AppContainer>();
  Fixture() { container->overrideWith<ClipboardFacility>(clipboardFacilityProvider, facility); }
  ClipboardNotifier& notifier() { return container->read(clipboardProvider); }
};

// A clipboard whose every read takes a while, as another program's large image does on X11.
class SlowFacility : public FakeClipboardFacility {
 public:
  int fetches = 0;
  // Each fetch waits 50 ms, so a reported change or a refresh can arrive while a read is still
  // running.
  QCoro::Task<void> fetch() override {
    ++fetches;
    co_await QCoro::sleepFor(50ms);
  }
};

// A clipboard read in two steps, as the X11 reader does: a fetch takes what the clipboard holds
// when it starts and hands it to items() when it ends, after the delay given for it.
class SnapshotFacility : public FakeClipboardFacility {
 public:
  ClipboardSpec clipboard;
  QList<std::chrono::milliseconds> delays;  // of the next fetches, in order
  int fetched = 0;
  QCoro::Task<void> fetch() override {
    // The content is copied when the fetch starts, so a slow fetch delivers what the clipboard
    // held earlier, even if a newer change has been read in the meantime.
    const ClipboardSpec snapshot = clipboard;
    // Each fetch consumes the next delay in order. Once the list is empty, fetches finish without
    // waiting.
    const auto delay = delays.isEmpty() ? 0ms : delays.takeFirst();
    co_await QCoro::sleepFor(delay);
    set(snapshot);
    ++fetched;
  }
};

ClipboardState textState(const QString& text) {
  ClipboardState state;
  state.text = text;
  return state;
}

}  // namespace

class ClipboardStateTest : public QObject {
  Q_OBJECT

 private slots:
  void readOnce_data() {
    QTest::addColumn<ClipboardSpec>("clipboard");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<std::optional<QString>>("html");
    QTest::addColumn<std::optional<QByteArray>>("image");
    QTest::addColumn<std::optional<ClipboardImageFormat>>("format");
    QTest::addColumn<QStringList>("files");
    using F = ClipboardImageFormat;
    const std::optional<QString> none;
    const std::optional<QByteArray> noImage;
    const std::optional<F> noFormat;

    QTest::newRow("nothing") << ClipboardSpec{} << none << none << noImage << noFormat << QStringList{};
    // An item with no formats reads as an empty state, not as a failure.
    QTest::newRow("one empty item") << ClipboardSpec{{}} << none << none << noImage << noFormat << QStringList{};
    QTest::newRow("png only") << ClipboardSpec{{{d("image/png", kPng)}}} << none << none
                              << std::optional(kPng) << std::optional(F::png) << QStringList{};
    QTest::newRow("png and text") << ClipboardSpec{{{d("image/png", kPng), d("text/plain", "caption")}}}
                                  << std::optional<QString>("caption") << none << std::optional(kPng)
                                  << std::optional(F::png) << QStringList{};
    // These rows fix the preference order: JPEG is taken over BMP, and TIFF over WebP, whatever
    // order the types appear in.
    QTest::newRow("bmp and jpeg: jpeg first")
        << ClipboardSpec{{{d("image/bmp", "BMbytes"), d("image/jpeg", kJpeg)}}} << none << none
        << std::optional(kJpeg) << std::optional(F::jpeg) << QStringList{};
    QTest::newRow("webp and tiff: tiff first")
        << ClipboardSpec{{{d("image/webp", "RIFF"), d("image/tiff", "II*")}}} << none << none
        << std::optional(QByteArray("II*")) << std::optional(F::tiff) << QStringList{};
    QTest::newRow("bmp") << ClipboardSpec{{{d("image/bmp", "BMbytes")}}} << none << none
                         << std::optional(QByteArray("BMbytes")) << std::optional(F::bmp) << QStringList{};
    QTest::newRow("gif is not read") << ClipboardSpec{{{d("image/gif", "GIF89a")}}} << none << none << noImage
                                     << noFormat << QStringList{};
    // File URLs are percent-decoded into local paths. When files are present, the image that comes
    // with them is not reported.
    QTest::newRow("files from a file manager, with an icon")
        << ClipboardSpec{{{d("text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/c.png\r\n"),
                           d("image/png", kPng)}}}
        << none << none << noImage << noFormat << QStringList{"/tmp/a b.txt", "/tmp/c.png"};
    QTest::newRow("web link") << ClipboardSpec{{{d("text/uri-list", "https://example.org/page\r\n")}}} << none
                              << none << noImage << noFormat << QStringList{};
    QTest::newRow("link and file") << ClipboardSpec{{{d("text/uri-list", "https://example.org/\r\nfile:///srv/x\r\n")}}}
                                   << none << none << noImage << noFormat << QStringList{"/srv/x"};
    QTest::newRow("empty text and html count as none")
        << ClipboardSpec{{{d("text/plain", ""), d("text/html", "")}}} << none << none << noImage << noFormat
        << QStringList{};
    // HTML with no plain text still gives text: tags are removed, entities are decoded and
    // paragraphs become lines.
    QTest::newRow("html alone gives its text")
        << ClipboardSpec{{{d("text/html", "<p>Total:&nbsp;<b>5</b> &amp; more</p><p>next</p>")}}}
        << std::optional<QString>("Total: 5 & more\nnext")
        << std::optional<QString>("<p>Total:&nbsp;<b>5</b> &amp; more</p><p>next</p>") << noImage << noFormat
        << QStringList{};
    QTest::newRow("text and html") << ClipboardSpec{{{d("text/plain", "hi"), d("text/html", "<b>hi</b>")}}}
                                   << std::optional<QString>("hi") << std::optional<QString>("<b>hi</b>")
                                   << noImage << noFormat << QStringList{};
    QTest::newRow("utf-8 text") << ClipboardSpec{{{d("text/plain", QString("Grüße ✓").toUtf8())}}}
                                << std::optional<QString>("Grüße ✓") << none << noImage << noFormat
                                << QStringList{};
    // An image type that is announced but gives no data keeps its format and reports no bytes. A
    // JPEG in the same item is then not tried as a fallback.
    QTest::newRow("png not deliverable: format stays")
        << ClipboardSpec{{{}, {"image/png"}}} << none << none << noImage << std::optional(F::png) << QStringList{};
    QTest::newRow("png not deliverable, jpeg not tried")
        << ClipboardSpec{{{d("image/jpeg", kJpeg)}, {"image/png"}}} << none << none << noImage
        << std::optional(F::png) << QStringList{};
    // A later item's image is used only when the earlier image could not be delivered; otherwise
    // the first item's image wins.
    QTest::newRow("later item replaces an undeliverable image")
        << ClipboardSpec{{{}, {"image/png"}}, {{d("image/jpeg", kJpeg)}}} << none << none << std::optional(kJpeg)
        << std::optional(F::jpeg) << QStringList{};
    QTest::newRow("first item's image wins") << ClipboardSpec{{{d("image/png", kPng)}}, {{d("image/jpeg", kJpeg)}}}
                                             << none << none << std::optional(kPng) << std::optional(F::png)
                                             << QStringList{};
    QTest::newRow("text of a later item") << ClipboardSpec{{{d("image/png", kPng)}}, {{d("text/plain", "later")}}}
                                          << std::optional<QString>("later") << none << std::optional(kPng)
                                          << std::optional(F::png) << QStringList{};
    // Files found in one item also hide an image that comes in a later item.
    QTest::newRow("file in one item, image in the next")
        << ClipboardSpec{{{d("text/uri-list", "file:///tmp/f\r\n")}}, {{d("image/png", kPng)}}} << none << none
        << noImage << noFormat << QStringList{"/tmp/f"};
  }
  void readOnce() {
    QFETCH(ClipboardSpec, clipboard);
    QFETCH(std::optional<QString>, text);
    QFETCH(std::optional<QString>, html);
    QFETCH(std::optional<QByteArray>, image);
    QFETCH(std::optional<ClipboardImageFormat>, format);
    QFETCH(QStringList, files);
    FakeClipboardFacility facility;
    facility.set(clipboard);
    const std::optional<ClipboardState> state = readClipboardOnce(facility);
    QVERIFY(state);
    QCOMPARE(state->text, text);
    QCOMPARE(state->html, html);
    QCOMPARE(state->image, image);
    QCOMPARE(state->imageFormat, format);
    QCOMPARE(state->files, files);
  }

  void readOnceFailureIsLoggedAndGivesNone() {
    LogCapture log;
    FakeClipboardFacility facility;
    // With one failure queued, the single read fails, logs one warning that carries the facility's
    // message, and gives nullopt with no retry.
    facility.failuresLeft = 1;
    QCOMPARE(readClipboardOnce(facility), std::nullopt);
    QCOMPARE(log.count("Failed to read clipboard: clipboard is locked", LogLevel::Warning), 1);
  }

  void initialReadWhenFirstUsed() {
    Fixture f;
    f.facility->set({{{d("text/plain", "at start")}}});
    QCOMPARE(f.notifier().state(), textState("at start"));
    // Nothing is read before the notifier is first taken from the container, and taking it reads
    // exactly once.
    QCOMPARE(f.facility->reads, 1);
  }

  void sameTextTwiceIsNoNewState() {
    LogCapture log;
    Fixture f;
    f.facility->set({{{d("text/plain", "same")}}});
    ClipboardNotifier& notifier = f.notifier();
    QSignalSpy changes(&notifier, &StoreBase::changed);
    f.facility->set({{{d("text/plain", "same")}}});
    QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{}));
    QCOMPARE(changes.count(), 0);
    // The repeated identical read adds no log line: the only one is from the first use.
    QCOMPARE(log.count("Clipboard state: "), 1);
    f.facility->set({{{d("text/plain", "other")}}});
    QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{}));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(log.count("Clipboard state: ClipboardState(text: other, "), 1);
  }

  // At the default level the line used to carry the first 64 characters of every copied text
  // (a password among them) into the user's journal: it says what changed and how long it is;
  // the content shows with -v only, and never when a password manager marked it secret.
  void clipboardLineHidesTheContent_data() {
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("line");
    // "hunter" has 6 characters and "<b>hunter</b>" has 13. The verbose form gives the HTML size
    // in bytes.
    const QString summary = "Clipboard state: text of 6 characters, HTML of 13 characters";
    QTest::newRow("default level") << false << false << summary;
    QTest::newRow("verbose") << true << false << "Clipboard state: ClipboardState(text: hunter, html: 13 B, ";
    QTest::newRow("secret") << false << true << "Clipboard state: secret text of 6 characters, HTML of 13 characters";
    QTest::newRow("secret, verbose") << true << true
                                     << "Clipboard state: secret text of 6 characters, HTML of 13 characters";
  }
  void clipboardLineHidesTheContent() {
    QFETCH(bool, verbose);
    QFETCH(bool, secret);
    QFETCH(QString, line);
    LogCapture log;
    setRootLogLevel(verbose ? LogLevel::All : LogLevel::Info);
    Fixture f;
    QList<QPair<QString, QByteArray>> formats{d("text/plain", "hunter"), d("text/html", "<b>hunter</b>")};
    // This format marks the copy as secret. Secret text is then summarised at every log level.
    if (secret) formats << d("x-kde-passwordManagerHint", "secret");
    f.facility->set({{formats}});
    QCOMPARE(f.notifier().state().secret, secret);
    QCOMPARE(log.count(line), 1);
    // Unless the level is verbose and the text is not secret, no captured line may contain the
    // copied word.
    for (const auto& l : log.lines)
      if (secret || !verbose) QVERIFY2(!l.message.contains("hunter"), qPrintable(l.message));
  }

  void imageFormatAloneIsNoChange() {
    Fixture f;
    f.facility->set({{{d("image/png", kPng)}}});
    ClipboardNotifier& notifier = f.notifier();
    QSignalSpy changes(&notifier, &StoreBase::changed);
    // The bytes are the same and only the MIME type differs, so no change is emitted and the
    // stored format stays png. Changing the bytes by one is needed for the change to go through.
    f.facility->set({{{d("image/bmp", kPng)}}});
    QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{}));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(notifier.state().imageFormat, std::optional(ClipboardImageFormat::png));
    f.facility->set({{{d("image/bmp", kPng + "x")}}});
    QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{}));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(notifier.state().imageFormat, std::optional(ClipboardImageFormat::bmp));
  }

  void retries_data() {
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("retryLines");
    QTest::addColumn<int>("minimumMs");
    QTest::addColumn<bool>("readsText");
    QTest::newRow("first read works") << 0 << 0 << 0 << true;
    QTest::newRow("second read works") << 1 << 1 << 100 << true;
    // Reading the rows: after one failure the wait is at least 100 ms, after two the waits add up
    // to at least 400 ms, and a third failure ends the refresh with no further wait.
    QTest::newRow("third read works") << 2 << 2 << 400 << true;
    QTest::newRow("every read fails") << 3 << 2 << 400 << false;
  }
  void retries() {
    QFETCH(int, failures);
    QFETCH(int, retryLines);
    QFETCH(int, minimumMs);
    QFETCH(bool, readsText);
    Fixture f;
    // The "before" text is read on first use, before failures are queued, so that read always
    // succeeds.
    f.facility->set({{{d("text/plain", "before")}}});
    ClipboardNotifier& notifier = f.notifier();
    f.facility->set({{{d("text/plain", "after")}}});
    f.facility->failuresLeft = failures;
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    const ClipboardState result = QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{}));
    // Coarse timers may fire up to 5% early.
    QVERIFY2(timer.elapsed() >= minimumMs * 0.9, qPrintable(QString::number(timer.elapsed())));
    // When all three attempts fail, the state becomes an empty ClipboardState rather than keeping
    // "before".
    QCOMPARE(result, readsText ? textState("after") : ClipboardState{});
    QCOMPARE(notifier.state(), result);
    QCOMPARE(log.count("Failed to read clipboard: ", LogLevel::Warning), failures);
    QCOMPARE(log.count("Read clipboard: first attempt failed, trying again", LogLevel::Info), retryLines >= 1);
    QCOMPARE(log.count("Read clipboard: second attempt failed, trying again", LogLevel::Info), retryLines >= 2);
    // The first-use read is subtracted. For example, 1 failure gives 2 reads, and 3 failures give
    // 3, the limit.
    QCOMPARE(f.facility->reads - 1, std::min(failures + 1, 3));
  }

  // A refresh that waits between attempts compares with the value current when it finishes.
  void overlappingRefreshes() {
    Fixture f;
    ClipboardNotifier& notifier = f.notifier();
    QSignalSpy changes(&notifier, &StoreBase::changed);
    // The first-use read happened before this line against an empty clipboard, so the queued
    // failure hits the first refresh, which then waits 100 ms while the second refresh reads
    // "new".
    f.facility->failuresLeft = 1;
    f.facility->set({{{d("text/plain", "new")}}});
    auto slow = notifier.dispatch(RefreshClipboardAction{});  // waits 100 ms
    QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{}));
    QCOMPARE(notifier.state(), textState("new"));
    QCOMPARE(QCoro::waitFor(std::move(slow)), textState("new"));
    // When the slow refresh retries, it finds the same "new" state and does not emit a second
    // change.
    QCOMPARE(changes.count(), 1);
  }

  void changeReportsRefresh() {
    Fixture f;
    ClipboardNotifier& notifier = f.notifier();
    startClipboardWatching(*f.container);
    startClipboardWatching(*f.container);  // a second start adds no second listener
    const int readsBefore = f.facility->reads;
    auto item = std::make_unique<QMimeData>();
    item->setText("reported");
    std::vector<std::unique_ptr<QMimeData>> items;
    items.push_back(std::move(item));
    // Writing through the facility reports a change, and with watching started that report alone
    // leads to one read.
    f.facility->write(std::move(items));
    QCOMPARE(notifier.state(), textState("reported"));
    QCOMPARE(f.facility->reads - readsBefore, 1);

    // Without a new report, a refresh (the paste button's) keeps what was read: a large image is
    // not pulled from its owner a second time.
    QCOMPARE(QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{})), textState("reported"));
    QCOMPARE(f.facility->reads - readsBefore, 1);

    // Data that the owner did not deliver is asked for again.
    f.facility->set({{{}, {"image/png"}}});
    // The read finds png announced with no data, so the next refresh reads again instead of
    // reusing that state.
    emit f.facility->changed();
    QCOMPARE(f.facility->reads - readsBefore, 2);
    QCOMPARE(notifier.state().imageFormat, std::optional(ClipboardImageFormat::png));
    f.facility->set({{{d("image/png", "delivered")}}});
    QCOMPARE(QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{})).image, std::optional<QByteArray>("delivered"));
    QCOMPARE(f.facility->reads - readsBefore, 3);
  }

  // A refresh while a read runs, with no change reported since it started, takes that read's
  // result; one after a newer change reads again.
  void refreshDuringAReadTakesItsResult() {
    auto facility = std::make_shared<SlowFacility>();
    AppContainer container;
    container.overrideWith<ClipboardFacility>(clipboardFacilityProvider, facility);
    ClipboardNotifier& notifier = container.read(clipboardProvider);
    // The first-use read is waited for and allowed to finish (50 ms) before watching starts, so it
    // does not overlap with the checks below.
    QTRY_COMPARE(facility->fetches, 1);  // the first use's read
    QTest::qWait(100);
    startClipboardWatching(container);
    const int before = facility->fetches;

    facility->set({{{d("image/png", kPng)}}});
    emit facility->changed();
    auto button = notifier.dispatch(RefreshClipboardAction{});
    const ClipboardState fromButton = QCoro::waitFor(std::move(button));
    QCOMPARE(fromButton.image, std::optional<QByteArray>(kPng));
    QTRY_COMPARE(notifier.state().image, std::optional<QByteArray>(kPng));
    // The refresh dispatched during the change's read added no fetch of its own.
    QCOMPARE(facility->fetches - before, 1);

    facility->set({{{d("image/png", kJpeg)}}});
    emit facility->changed();
    facility->set({{{d("text/plain", "newer")}}});
    emit facility->changed();
    // Two changes come in quick succession. A refresh after the newer one gets "newer", and the
    // total of 3 fetches (png, jpeg, text) shows that the refresh reused the newest read.
    QCOMPARE(QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{})), textState("newer"));
    QTRY_COMPARE(notifier.state(), textState("newer"));
    QCOMPARE(facility->fetches - before, 3);
  }

  void readOfAnEarlierChangeEndingLastKeepsTheNewerState_data() {
    QTest::addColumn<QString>("slowRead");
    QTest::newRow("the emptied clipboard's read") << "emptied";
    QTest::newRow("a refresh waiting for that read") << "waited for";
    QTest::newRow("the first use's read, before changes are reported") << "first use";
  }
  void readOfAnEarlierChangeEndingLastKeepsTheNewerState() {
    QFETCH(QString, slowRead);
    auto facility = std::make_shared<SnapshotFacility>();
    AppContainer container;
    container.overrideWith<ClipboardFacility>(clipboardFacilityProvider, facility);
    // Set before the container is read, so the first-use fetch takes 200 ms and captures the
    // still-empty clipboard.
    if (slowRead == "first use") facility->delays = {200ms};
    ClipboardNotifier& notifier = container.read(clipboardProvider);
    std::optional<QCoro::Task<ClipboardState>> waiting;
    if (slowRead == "first use") {
      startClipboardWatching(container);
    } else {
      QTRY_COMPARE(facility->fetched, 1);  // the first use's read
      startClipboardWatching(container);
      // The clipboard is emptied and its read is slow; an image follows and its read is quick.
      facility->delays = {200ms, 10ms};
      facility->clipboard = {};
      emit facility->changed();
      // A refresh asked for before the image's change waits for the slow read.
      if (slowRead == "waited for") waiting.emplace(notifier.dispatch(RefreshClipboardAction{}));
    }
    facility->clipboard = {{{d("image/png", kPng)}}};
    emit facility->changed();
    // First use plus the image's read makes 2. The other rows add the first-use read, which
    // already finished, to the emptied and image reads, making 3.
    const int reads = slowRead == "first use" ? 2 : 3;
    QTRY_COMPARE(facility->fetched, reads);
    if (waiting) QCOMPARE(QCoro::waitFor(std::move(*waiting)).image, std::optional<QByteArray>(kPng));
    // Waiting past the slower read's delivery shows that its older snapshot did not replace the
    // image, and that it caused no extra fetch.
    QTest::qWait(20);
    QCOMPARE(notifier.state().image, std::optional<QByteArray>(kPng));
    QCOMPARE(facility->fetched, reads);
    // And a later refresh reads nothing new.
    QCOMPARE(QCoro::waitFor(notifier.dispatch(RefreshClipboardAction{})).image, std::optional<QByteArray>(kPng));
  }

  void imageFormatExtensions_data() {
    QTest::addColumn<ClipboardImageFormat>("format");
    QTest::addColumn<QString>("extension");
    using F = ClipboardImageFormat;
    // JPEG maps to "jpg"; every other format in the table uses its own name as the extension.
    const QList<QPair<F, QString>> table{{F::png, "png"},   {F::jpeg, "jpg"}, {F::gif, "gif"},   {F::tiff, "tiff"},
                                         {F::webp, "webp"}, {F::svg, "svg"},  {F::bmp, "bmp"},   {F::ico, "ico"},
                                         {F::heic, "heic"}, {F::heif, "heif"}};
    for (const auto& [format, extension] : table)
      QTest::newRow(qPrintable(extension)) << format << extension;
  }
  void imageFormatExtensions() {
    QFETCH(ClipboardImageFormat, format);
    QFETCH(QString, extension);
    QCOMPARE(imageFormatExtension(format), extension);
  }
};

QTEST_MAIN(ClipboardStateTest)
#include "test_clipboard_state.moc"
