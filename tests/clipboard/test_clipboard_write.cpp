/*
 * Tests writing to the clipboard through an AppContainer whose facility is a fake that starts with
 * the text "old". writeClipboardText puts one item holding the given text and HTML.
 * editClipboardText shows a prompt with the current text and then writes the answer, clears the
 * clipboard on an empty answer, or does nothing on cancel. It reports the result on the page as an
 * info or error message, and gives no message, and skips the clearing, when the page closed while
 * the prompt was open. clearClipboard empties the clipboard and reports it.
 */
#include <QtTest>

#include "clipboard/ClipboardOperations.h"
#include "tests/clipboard/FakeClipboard.h"

using namespace qb;
using namespace qb::test;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

struct FakePrompt : TextEditPrompt {
  std::optional<QString> answer;
  std::optional<QString> given;
  bool closePageWhileOpen = false;
  // Records the text the prompt was opened with. It can mark the page as closed while it is
  // "open", which relies on the context passed in being the FakePage. An empty answer means the
  // user cancelled.
  QCoro::Task<std::optional<QString>> editText(ClipboardUiContext& context, std::optional<QString> text) override {
    given = text;
    if (closePageWhileOpen) static_cast<FakePage&>(context).shown = false;
    co_return answer;
  }
};

struct Fixture {
  std::shared_ptr<FakeClipboardFacility> facility = std::make_shared<FakeClipboardFacility>();
  std::shared_ptr<FakePage> page = std::make_shared<FakePage>();
  AppContainer container;
  Fixture() {
    container.overrideWith<ClipboardFacility>(clipboardFacilityProvider, facility);
    facility->set({{{{"text/plain", "old"}}}});
  }
  // Reads the first item's text, or gives none when the clipboard is empty or that item has no
  // text, as after a clear.
  std::optional<QString> clipboardText() const {
    if (facility->content.empty() || !facility->content.front()->hasText()) return std::nullopt;
    return facility->content.front()->text();
  }
};

}  // namespace

class ClipboardWriteTest : public QObject {
  Q_OBJECT

 private slots:
  void writeText_data() {
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<std::optional<QString>>("html");
    QTest::newRow("text and html") << std::optional<QString>("plain") << std::optional<QString>("<b>rich</b>");
    QTest::newRow("text only") << std::optional<QString>("plain") << std::optional<QString>();
    QTest::newRow("html only") << std::optional<QString>() << std::optional<QString>("<i>x</i>");
  }
  void writeText() {
    QFETCH(std::optional<QString>, text);
    QFETCH(std::optional<QString>, html);
    Fixture f;
    writeClipboardText(f.container, text, html);
    QCOMPARE(f.facility->content.size(), size_t(1));
    const QMimeData& item = *f.facility->content.front();
    // A format that is not given is left out of the item, not written as an empty string.
    QCOMPARE(item.hasFormat("text/plain"), text.has_value());
    QCOMPARE(item.hasHtml(), html.has_value());
    if (text) QCOMPARE(item.text(), *text);
    if (html) QCOMPARE(item.html(), *html);
  }

  void edit_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<bool>("pageCloses");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<int>("writes");
    QTest::addColumn<std::optional<QString>>("clipboardAfter");
    QTest::addColumn<QStringList>("infos");
    QTest::addColumn<QStringList>("errors");
    const std::optional<QString> none;
    const std::optional<QString> old("old");
    QTest::newRow("cancelled") << none << false << false << 0 << old << QStringList{} << QStringList{};
    QTest::newRow("empty text clears") << std::optional<QString>("") << false << false << 1 << none
                                       << QStringList{"Clipboard cleared"} << QStringList{};
    QTest::newRow("text is copied") << std::optional<QString>(" two\nlines ") << false << false << 1
                                    << std::optional<QString>(" two\nlines ") << QStringList{"Copied to clipboard"}
                                    << QStringList{};
    // If the page closed during the prompt, text is still copied but no message is shown. An empty
    // answer then also leaves the clipboard as it was, with no clear.
    QTest::newRow("text, page closed meanwhile") << std::optional<QString>("abc") << true << false << 1
                                                 << std::optional<QString>("abc") << QStringList{} << QStringList{};
    QTest::newRow("empty, page closed meanwhile") << std::optional<QString>("") << true << false << 0 << old
                                                  << QStringList{} << QStringList{};
    // A failed write or clear leaves "old" in place, leaves the fake's count of writes at 0, and
    // shows the facility's error on the page.
    QTest::newRow("text, write fails") << std::optional<QString>("abc") << false << true << 0 << old
                                       << QStringList{} << QStringList{"cannot open the clipboard"};
    QTest::newRow("empty, clearing fails") << std::optional<QString>("") << false << true << 0 << old
                                           << QStringList{} << QStringList{"cannot open the clipboard"};
  }
  void edit() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(bool, pageCloses);
    QFETCH(bool, writeFails);
    QFETCH(int, writes);
    QFETCH(std::optional<QString>, clipboardAfter);
    QFETCH(QStringList, infos);
    QFETCH(QStringList, errors);
    Fixture f;
    FakePrompt prompt;
    prompt.answer = answer;
    prompt.closePageWhileOpen = pageCloses;
    f.facility->failWrites = writeFails;
    QCoro::waitFor(editClipboardText(f.container, prompt, f.page, QString("current")));
    QCOMPARE(prompt.given, std::optional<QString>("current"));
    QCOMPARE(f.facility->writes, writes);
    QCOMPARE(f.clipboardText(), clipboardAfter);
    QCOMPARE(f.page->infos, infos);
    QCOMPARE(f.page->errors, errors);
  }

  void editWithoutTextOpensAnEmptyField() {
    Fixture f;
    FakePrompt prompt;
    // Set in advance, so that seeing nullopt afterwards proves editText ran and received no text.
    prompt.given = QString("not called");
    QCoro::waitFor(editClipboardText(f.container, prompt, f.page, std::nullopt));
    QCOMPARE(prompt.given, std::nullopt);
  }

  void clearEmptiesTheClipboard() {
    Fixture f;
    QCoro::waitFor(clearClipboard(f.container, f.page));
    QVERIFY(f.facility->content.empty());
    QCOMPARE(f.page->infos, QStringList{"Clipboard cleared"});
  }
};

QTEST_MAIN(ClipboardWriteTest)
#include "test_clipboard_write.moc"
