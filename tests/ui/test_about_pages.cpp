// The about, help and licence pages: layout, version line, maker's line and where each link goes.

#include <QDate>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QScrollBar>
#include <QTextLayout>
#include <QtTest>

#include <qcoro/qcorotimer.h>

#include "UiTestSupport.h"
#include "texts/TextCatalog.h"
#include "ui/pages/about/AboutPages.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;
using namespace std::chrono_literals;

// Stands in for the browser: records every address handed to the system.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // Addresses in the order they reached the handler; init() empties the list before every test
  // function and data row, so each check sees only that test's clicks.
  QList<QUrl> opened;
 public slots:
  // QDesktopServices::setUrlHandler names this member by the string "handle", so it has to stay a
  // slot taking a const QUrl&, or opened links never get here.
  void handle(const QUrl& url) { opened << url; }
};

namespace {

// Builds a container whose app-version store runs `body` in place of the build's own version.
// Shell takes it as its prepared container, so the About page shows whatever the task returns or
// throws.
std::unique_ptr<AppContainer> containerWithVersion(std::function<QCoro::Task<QString>()> body) {
  auto container = std::make_unique<AppContainer>();
  container->overrideWith(appVersionProvider, std::make_shared<FutureStore<QString>>(std::move(body)));
  return container;
}

}  // namespace

class AboutPagesTest : public QObject {
  Q_OBJECT
  UrlRecorder recorder_;

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Sends openUrl calls for both web schemes to the recorder, so clicking a link records it and
    // starts no browser; cleanupTestCase removes both handlers.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder_, "handle");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder_, "handle");
  }
  void cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
  }
  void init() { recorder_.opened.clear(); }

  // The column is capped at 540 and centred: a 1000 window leaves (1000 - 540) / 2 = 230 on each
  // side. A 500 window is too narrow for the cap, so the column keeps 15 each side and gets 500 -
  // 2 × 15 = 470.
  void columnIsAtMost540WithAtLeast15Aside_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("side");
    for (const char* page : {"about", "help"}) {
      QTest::addRow("%s 1000", page) << page << 1000 << 540 << 230;
      QTest::addRow("%s 500", page) << page << 500 << 470 << 15;
    }
  }
  void columnIsAtMost540WithAtLeast15Aside() {
    QFETCH(QString, page);
    QFETCH(int, windowWidth);
    QFETCH(int, columnWidth);
    QFETCH(int, side);
    // High enough that no scroll bar takes width away.
    Shell shell(QSize(windowWidth, 3000));
    CenteredPage* shown = nullptr;
    if (page == "about") shown = new AboutPage(*shell.container, shell.root->texts());
    else shown = new HelpPage(shell.root->texts());
    shell.nav().pushPage(shown);
    // Polled, as the pushed page only gets its final width once layout has run.
    QTRY_COMPARE(shown->column()->width(), columnWidth);
    // The column's left edge in the page's coordinates, which is the space beside it.
    QCOMPARE(shown->column()->mapTo(shown, QPoint(0, 0)).x(), side);
  }

  void makersLineHasTheLocalYear() {
    // The expected line is built from the local date, so the test checks the current year rather
    // than a fixed one.
    QCOMPARE(makerLine(), QStringLiteral("© %1 Quillbay Labs").arg(QDate::currentDate().year()));
    Shell shell;
    auto* page = new AboutPage(*shell.container, shell.root->texts());
    shell.nav().pushPage(page);
    QCOMPARE(named<QLabel>(page, "MakerLine")->text(), makerLine());
  }

  void versionLineWaitsForTheVersion() {
    Shell shell(QSize(800, 600), {}, containerWithVersion([]() -> QCoro::Task<QString> {
                  co_await QCoro::sleepFor(200ms);
                  co_return QStringLiteral("1.2.3");
                }));
    auto* page = new AboutPage(*shell.container, shell.root->texts());
    shell.nav().pushPage(page);
    // The provider's task sleeps 200 ms, so right after the push no version is known yet and the
    // label is still empty; the poll below then waits for the task to finish.
    QCOMPARE(named<QLabel>(page, "VersionLine")->text(), QString());
    QTRY_COMPARE(named<QLabel>(page, "VersionLine")->text(), QStringLiteral("Version: 1.2.3"));
  }

  void unreadableVersionLeavesTheLineEmpty() {
    Shell shell(QSize(800, 600), {}, containerWithVersion([]() -> QCoro::Task<QString> {
                  co_await QCoro::sleepFor(10ms);
                  // The throw leaves the store in an error state (checked below) instead of giving
                  // a value, and the label must then stay empty, with no error text.
                  throw std::runtime_error("no version");
                }));
    auto* page = new AboutPage(*shell.container, shell.root->texts());
    shell.nav().pushPage(page);
    // 100 ms is well past the task's 10 ms sleep, so the failure has happened before the checks
    // run.
    QTest::qWait(100);
    QVERIFY(shell.container->read(appVersionProvider).state().error());
    QCOMPARE(named<QLabel>(page, "VersionLine")->text(), QString());
  }

  void buildVersionIsTheProjects() {
    Shell shell;
    auto* page = new AboutPage(*shell.container, shell.root->texts());
    shell.nav().pushPage(page);
    // With no prepared container the default version store is used, and it has to agree with
    // buildVersionText.
    QTRY_COMPARE(named<QLabel>(page, "VersionLine")->text(), QStringLiteral("Version: ") + buildVersionText());
    // If the build version were empty, the label would read just "Version: " and the comparison
    // above would still pass; this rules that out.
    QVERIFY(!buildVersionText().isEmpty());
  }

  // Three links leave for the browser; "Licenses" stays inside the program.
  void linksGoWhereTheyShould_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("address");
    QTest::newRow("maker") << "maker" << links::kMakerSite;
    QTest::newRow("terms") << "terms" << links::kTermsOfUse;
    QTest::newRow("privacy") << "privacy" << links::kPrivacyPolicy;
    QTest::newRow("website") << "website" << links::kProductPage;
    // An empty address marks the one link that has to stay in the program and open a page instead.
    QTest::newRow("licenses") << "licenses" << "";
  }
  void linksGoWhereTheyShould() {
    QFETCH(QString, button);
    QFETCH(QString, address);
    Shell shell;
    QPushButton* target = nullptr;
    // The website link is on the help page and the other links are on the about page; the button
    // is looked up by object name before the page is pushed.
    if (button == "website") {
      auto* help = new HelpPage(shell.root->texts());
      target = named<QPushButton>(help, "WebsiteLink");
      shell.nav().pushPage(help);
    } else {
      auto* about = new AboutPage(*shell.container, shell.root->texts());
      target = button == "maker"     ? named<QPushButton>(about, "MakerLink")
               : button == "terms"   ? named<QPushButton>(about, "TermsLink")
               : button == "privacy" ? named<QPushButton>(about, "PrivacyLink")
                                     : named<QPushButton>(about, "LicensesLink");
      shell.nav().pushPage(about);
    }
    QTest::mouseClick(target, Qt::LeftButton);
    if (address.isEmpty()) {
      QVERIFY(recorder_.opened.isEmpty());
      QCOMPARE(shell.nav().topRouteName(), QStringLiteral("LicensesPage"));
    } else {
      // Exactly one address was handed to the system, and the route count stays at two (home plus
      // this page), so the click pushed nothing.
      QCOMPARE(recorder_.opened, QList<QUrl>{QUrl(address)});
      QCOMPARE(shell.nav().routeCount(), 2);
    }
  }

  void unopenableAddressChangesNothing() {
    // openUrl has to refuse an address with a blank in the host and a bad percent escape before
    // any handler is called.
    QVERIFY(!openUrl(QStringLiteral("https://exa mple.com/%zz")));
    QVERIFY(recorder_.opened.isEmpty());
  }

  // Every library the program links and its icon font, with the copyright text of its installed package.
  void licencesListTheLinkedLibraries() {
    const QList<LibraryLicense> licenses = linkedLibraryLicenses();
    QStringList names;
    for (const auto& license : licenses) {
      names << license.name;
      // Each library needs a real licence text and a version; the failure message names the
      // library.
      QVERIFY2(license.text.size() > 100, qPrintable(license.name));
      QVERIFY2(!license.version.isEmpty(), qPrintable(license.name));
    }
    for (const char* expected :
         {"qt6-base", "qcoro", "openssl", "icu", "nlohmann-json3", "http-parser", "libpng1.6", "zlib", "glibc",
          "fonts-material-design-icons-iconfont"}) {
      // On failure, prints every name found so the missing one is easy to see.
      QVERIFY2(names.contains(QLatin1StringView(expected)), qPrintable(names.join(u' ')));
    }
    // QVERIFY2 returns from the test on failure, so when this line runs the loop above has already
    // found qt6-base and the iterator is valid.
    const auto qt = std::find_if(licenses.begin(), licenses.end(), [](const auto& l) { return l.name == "qt6-base"; });
    QVERIFY(qt->text.contains(QStringLiteral("LGPL")));
  }

  void licencePageOpensALibrarysText() {
    Shell shell;
    // Two made-up licences keep the page independent of what the machine has installed; the second
    // version string is shown exactly as given.
    QList<LibraryLicense> licenses{{"alpha", "1.0", "Alpha licence text"}, {"beta", "2:3.4-1", "Beta text"}};
    auto* page = new LicensesPage(shell.root->texts(), licenses);
    shell.nav().pushPage(page);
    QCOMPARE(page->list()->count(), 2);
    // A row shows the name and the version on two lines.
    QCOMPARE(page->list()->item(1)->text(), QStringLiteral("beta\n2:3.4-1"));
    // Clicks the middle of row 1's rectangle in viewport coordinates, which opens that library's
    // text page.
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                      page->list()->visualItemRect(page->list()->item(1)).center());
    auto* text = qobject_cast<LicenseTextPage*>(shell.nav().topRoute());
    QVERIFY(text);
    QCOMPARE(text->textView()->toPlainText(), QStringLiteral("Beta text"));
    QCOMPARE(text->title(), QStringLiteral("beta"));
    // Escape pops the text page and returns to the list.
    shell.pressEscape();
    QCOMPARE(shell.nav().topRoute(), page);
    // The keyboard opens the current row as well.
    page->list()->setFocus();
    page->list()->setCurrentRow(0);
    QTest::keyClick(page->list(), Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<LicenseTextPage*>(shell.nav().topRoute()));
  }

  // A licence's fixed-width lines are not wrapped: each stays one line, and the view scrolls
  // sideways to its end.
  void licenceTextKeepsItsLines() {
    // A narrow window, so the wide line is longer than the view.
    Shell shell(QSize(400, 500));
    const QString wide = QStringLiteral("THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR "
                                        "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY.");
    auto* page = new LicenseTextPage({"gamma", "1", wide + u'\n' + wide});
    // No transition, so the page is in place once the short wait lets layout run.
    shell.nav().pushPage(page, PageTransition::none());
    QTest::qWait(20);
    QPlainTextEdit* view = page->textView();
    // Each block is one paragraph of the text, and a line count of 1 means it was not wrapped.
    for (QTextBlock block = view->document()->firstBlock(); block.isValid(); block = block.next())
      QCOMPARE(block.layout()->lineCount(), 1);
    QScrollBar* sideways = view->horizontalScrollBar();
    // A maximum above zero shows that the text is wider than the viewport, so there is something
    // to scroll to.
    QVERIFY(sideways->maximum() > 0);
    sideways->setValue(sideways->maximum());
    QCOMPARE(sideways->value(), sideways->maximum());
  }

  void parseCollectedLicences_data() {
    QTest::addColumn<QString>("collected");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastText");
    // Records are split by a form feed; each has a name line, a version line, and then its text.
    // The last text keeps its trailing newline, brackets and semicolons pass through unchanged,
    // and a record with only a name and a version gives an empty text.
    QTest::newRow("two") << "a\n1\ntext a; with [brackets]\f\nb\n2\nline 1\nline 2\n" << 2 << "line 1\nline 2\n";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("no text") << "a\n1" << 1 << "";
  }
  void parseCollectedLicences() {
    QFETCH(QString, collected);
    QFETCH(int, count);
    QFETCH(QString, lastText);
    const auto licenses = parseLibraryLicenses(collected);
    QCOMPARE(licenses.size(), count);
    // The last text is only compared when at least one licence was parsed.
    if (count) QCOMPARE(licenses.last().text, lastText);
  }

  void helpTextRendersItsHeadingsAndBullets() {
    Shell shell;
    auto* page = new HelpPage(shell.root->texts());
    shell.nav().pushPage(page);
    QCOMPARE(named<QLabel>(page, "HelpText")->textFormat(), Qt::RichText);
    // No interaction flags means the help text can't be selected and has no clickable links.
    QCOMPARE(named<QLabel>(page, "HelpText")->textInteractionFlags(), Qt::NoTextInteraction);
    // What the label shows, read back as a document.
    QTextDocument doc;
    // Parses the label's HTML into blocks so its lists and formats can be inspected.
    doc.setHtml(named<QLabel>(page, "HelpText")->text());
    int numbered = 0, bullets = 0, codeBlocks = 0;
    bool boldHeading = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      // A block counts as code if it has a code fence or a fixed-pitch font; the help text must
      // have none.
      if (b.blockFormat().hasProperty(QTextFormat::BlockCodeFence) || b.charFormat().fontFixedPitch()) ++codeBlocks;
      if (!b.textList()) continue;
      const auto style = b.textList()->format().style();
      if (style == QTextListFormat::ListDecimal) {
        // A gap above every section but the first.
        QCOMPARE(b.blockFormat().topMargin() > 0, numbered > 0);
        ++numbered;
        // The first fragment of the Installation heading has to be bold.
        if (b.text().startsWith(QStringLiteral("Installation"))) boldHeading = b.begin().fragment().charFormat().fontWeight() >= QFont::Bold;
      } else {
        ++bullets;
        // Bulleted items are indented at least two levels, which sets them under their section.
        QVERIFY(b.textList()->format().indent() >= 2);
      }
    }
    // Four numbered sections and fourteen bullets in all.
    QCOMPARE(numbered, 4);
    QCOMPARE(bullets, 14);
    QCOMPARE(codeBlocks, 0);
    QVERIFY(boldHeading);
  }
};

QTEST_MAIN(AboutPagesTest)
#include "test_about_pages.moc"
