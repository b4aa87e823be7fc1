// The text form of an HTML-only clipboard.

#include <QtTest>

#include "clipboard/HtmlText.h"

using namespace qb;

class HtmlTextTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs an HTML fragment with the plain text plainTextOfHtml must give for it.
  void plainText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // Runs of spaces and newlines collapse into one space, and inline tags leave no break.
    QTest::newRow("inline tags and spaces") << "<b>bold</b>   and\n <i>italic</i>" << "bold and italic";
    QTest::newRow("blocks and breaks") << "<div><p>one</p><p>two<br>three</p></div>" << "one\ntwo\nthree";
    // Cells in a row are joined by a tab and rows by a newline.
    QTest::newRow("table cells") << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"
                                 << "a\tb\nc";
    // Named, decimal and hexadecimal references are decoded, including one outside the basic
    // plane, while an unknown name and a lone ampersand stay as written.
    QTest::newRow("references") << "&lt;x&gt; &amp; &quot;y&quot; &#233;&#x1F600; &bogus; & alone"
                                << QString::fromUtf8("<x> & \"y\" é\xF0\x9F\x98\x80 &bogus; & alone");
    QTest::newRow("no content of scripts, styles, titles, comments")
        << "<html><head><title>T</title><style>p{}</style></head><body><!--StartFragment-->"
           "<script>var a = '<p>';</script>kept<!--EndFragment--></body></html>"
        << "kept";
    QTest::newRow("tag left open") << "text <b" << "text";
    QTest::newRow("nothing but markup") << "<p></p><br>" << "";
  }
  void plainText() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(plainTextOfHtml(html), text);
  }
};

QTEST_MAIN(HtmlTextTest)
#include "test_html_text.moc"
