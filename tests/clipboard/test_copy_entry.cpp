/*
 * Drives copyEntryToClipboard through a table of entries and settings and checks what reaches each
 * fake. Each row writes the preserve-formatting flag and a history folder path into a fresh
 * persistence service in a temporary directory. It also puts two fixture files in that folder and
 * installs a fake clipboard facility, a recording image channel and a fake page in the container.
 * Afterwards it compares the full image paths given to the channel, the facility's write count,
 * the plain text and HTML of the first written item, and the page's info and error messages.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "clipboard/ClipboardOperations.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "tests/clipboard/FakeClipboard.h"

using namespace qb;
using namespace qb::test;

Q_DECLARE_METATYPE(qb::ClipboardEntry)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Image channel double that records each path passed to prepare and hands back an empty prepared
// image. With fail set it throws before recording, so the failing row expects no paths and the
// exception's message as the page error.
struct RecordingImageChannel : platform::ClipboardImageChannel {
  QStringList paths;
  bool fail = false;
  QCoro::Task<std::shared_ptr<const platform::PreparedImage>> prepare(QString imagePath) override {
    if (fail) throw std::runtime_error("image channel failed");
    paths.append(imagePath);
    co_return std::make_shared<platform::PreparedImage>();
  }
  // Always reports success, so the failing row depends on prepare throwing.
  bool write(const platform::PreparedImage&) override { return true; }
};

// Builds an entry with the fixed id "entry"; arguments left out stay empty, so entryOf(hi) is a
// text-only entry.
ClipboardEntry entryOf(std::optional<QString> text, std::optional<QString> html = std::nullopt,
                       std::optional<QString> textFile = std::nullopt, std::optional<QString> htmlFile = std::nullopt,
                       std::optional<QString> imageFile = std::nullopt, QStringList files = {}) {
  ClipboardEntry e;
  e.id = "entry";
  e.text = std::move(text);
  e.html = std::move(html);
  e.textFile = std::move(textFile);
  e.htmlFile = std::move(htmlFile);
  e.imageFile = std::move(imageFile);
  e.files = std::move(files);
  return e;
}

}  // namespace

class CopyEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void copy_data() {
    QTest::addColumn<ClipboardEntry>("entry");
    QTest::addColumn<bool>("preserveFormatting");
    QTest::addColumn<bool>("pageShown");
    QTest::addColumn<bool>("channelFails");
    QTest::addColumn<QStringList>("imagePaths");     // relative to the history folder
    QTest::addColumn<int>("writes");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<std::optional<QString>>("html");
    QTest::addColumn<QStringList>("infos");
    QTest::addColumn<QString>("errorPrefix");        // empty: no error
    const std::optional<QString> none;
    const QStringList done{"Copied to clipboard"};
    const std::optional<QString> hi("hi");
    const std::optional<QString> bold("<b>hi</b>");

    // An image entry goes to the channel with its path resolved against the history folder, and
    // the facility gets no write even though the entry also has text.
    QTest::newRow("image") << entryOf(hi, none, none, none, QString("IMG_1.png")) << false << true << false
                           << QStringList{"IMG_1.png"} << 0 << none << none << done << "";
    QTest::newRow("image, channel fails") << entryOf(none, none, none, none, QString("IMG_1.png")) << false << true
                                          << true << QStringList{} << 0 << none << none << QStringList{}
                                          << "image channel failed";
    QTest::newRow("html dropped without preserved formatting")
        << entryOf(hi, bold) << false << true << false << QStringList{} << 1 << hi << none << done << "";
    QTest::newRow("html kept with preserved formatting")
        << entryOf(hi, bold) << true << true << false << QStringList{} << 1 << hi << bold << done << "";
    // The stored text "beginning" is replaced on the clipboard by the whole content of TXT_1.txt,
    // including the non-ASCII character written as UTF-8 below.
    QTest::newRow("text from its file") << entryOf(QString("beginning"), none, QString("TXT_1.txt")) << false << true
                                        << false << QStringList{} << 1 << std::optional<QString>("whole text ü")
                                        << none << done << "";
    QTest::newRow("html from its file") << entryOf(hi, none, none, QString("HTML_1.txt")) << true << true << false
                                        << QStringList{} << 1 << hi << std::optional<QString>("<p>from file</p>")
                                        << done << "";
    // Without preserved formatting the HTML file is not opened at all, so its absence costs
    // nothing; a missing text file in the next row instead aborts the copy with an error.
    QTest::newRow("missing html file not read without formatting")
        << entryOf(hi, none, none, QString("missing.txt")) << false << true << false << QStringList{} << 1 << hi
        << none << done << "";
    QTest::newRow("missing text file") << entryOf(QString("beginning"), none, QString("missing.txt")) << false << true
                                       << false << QStringList{} << 0 << none << none << QStringList{}
                                       << "Cannot open ";
    // An entry with only other files writes nothing and posts neither info nor error.
    QTest::newRow("only other files") << entryOf(none, none, none, none, none, {"a.bin"}) << false << true << false
                                      << QStringList{} << 0 << none << none << QStringList{} << "";
    // With the page not shown the clipboard is still written but no info is posted.
    QTest::newRow("page closed") << entryOf(hi) << false << false << false << QStringList{} << 1 << hi << none
                                 << QStringList{} << "";
  }
  void copy() {
    QFETCH(ClipboardEntry, entry);
    QFETCH(bool, preserveFormatting);
    QFETCH(bool, pageShown);
    QFETCH(bool, channelFails);
    QFETCH(QStringList, imagePaths);
    QFETCH(int, writes);
    QFETCH(std::optional<QString>, text);
    QFETCH(std::optional<QString>, html);
    QFETCH(QStringList, infos);
    QFETCH(QString, errorPrefix);

    QTemporaryDir dir;
    const QString folder = dir.filePath("History");
    QVERIFY(QDir().mkpath(folder));
    // Fixture files named by the text-file and HTML-file rows; the 'ü' checks that file content is
    // decoded as UTF-8.
    for (const auto& [name, content] : {std::pair{"TXT_1.txt", QString("whole text ü")},
                                        std::pair{"HTML_1.txt", QString("<p>from file</p>")}}) {
      QFile file(QDir(folder).filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content.toUtf8());
    }
    // Settings are stored through a real persistence service in the temporary directory, which the
    // container then serves in place of its default.
    auto persistence = QCoro::waitFor(PersistenceService::open(dir.path()));
    QCoro::waitFor(persistence->setValue(settings::historyPath, folder));
    QCoro::waitFor(persistence->setValue(settings::preserveFormatting, preserveFormatting));

    AppContainer container;
    container.overrideWith(persistenceProvider, persistence);
    auto facility = std::make_shared<FakeClipboardFacility>();
    container.overrideWith<ClipboardFacility>(clipboardFacilityProvider, facility);
    auto channel = std::make_shared<RecordingImageChannel>();
    channel->fail = channelFails;
    container.overrideWith<platform::ClipboardImageChannel>(clipboardImageChannelProvider, channel);
    auto page = std::make_shared<FakePage>();
    page->shown = pageShown;

    QCoro::waitFor(copyEntryToClipboard(container, entry, page, "Copied to clipboard"));

    QStringList expectedPaths;
    for (const QString& name : imagePaths) expectedPaths.append(QDir(folder).filePath(name));
    QCOMPARE(channel->paths, expectedPaths);
    QCOMPARE(facility->writes, writes);
    if (writes) {
      const QMimeData& item = *facility->content.front();
      // An absent text/plain format maps to nullopt, so a row expecting none fails if any plain
      // text was offered.
      QCOMPARE(item.hasFormat("text/plain") ? std::optional(item.text()) : std::nullopt, text);
      QCOMPARE(item.hasHtml() ? std::optional(item.html()) : std::nullopt, html);
    }
    QCOMPARE(page->infos, infos);
    if (errorPrefix.isEmpty()) {
      QCOMPARE(page->errors, QStringList{});
    } else {
      // Exactly one error is expected, matched by prefix only; QVERIFY2 prints the full message
      // when it does not match.
      QCOMPARE(page->errors.size(), 1);
      QVERIFY2(page->errors.front().startsWith(errorPrefix), qPrintable(page->errors.front()));
    }
  }
};

QTEST_MAIN(CopyEntryTest)
#include "test_copy_entry.moc"
