/*
 * Converts HTML to plain text with one left-to-right scan and no DOM. plainTextOfHtml skips
 * comments and the content of script, style and title. It turns br and block tags into line breaks
 * and table cells into tabs, and decodes numeric and a few named references. PlainText folds
 * whitespace runs into one space, written only before the next visible character, and trims
 * trailing newlines and tabs.
 */
#include "clipboard/HtmlText.h"

#include <QStringView>

#include <array>

namespace qb {

namespace {

constexpr std::array<QStringView, 22> kBlockTags{
    u"p",  u"div", u"li",    u"ul",    u"ol",    u"tr",      u"table",   u"h1",      u"h2", u"h3", u"h4",
    u"h5", u"h6",  u"pre",   u"hr",    u"dt",    u"dd",      u"section", u"article", u"header", u"footer",
    u"blockquote"};

bool isBlockTag(QStringView name) {
  for (QStringView tag : kBlockTags)
    if (name.compare(tag, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The character of a reference such as "amp", "#233" or "#x1F600"; none when unknown.
QString decodeReference(QStringView name) {
  if (name.startsWith(u'#')) {
    bool ok = false;
    const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
    const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
    // Refuses zero, values above U+10FFFF and the surrogate range D800–DFFF. The empty result
    // makes the caller keep the '&' as text.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    const char32_t c = code;
    return QString::fromUcs4(&c, 1);
  }
  static const std::array<std::pair<QStringView, QChar>, 8> named{{{u"amp", u'&'},
                                                                    {u"lt", u'<'},
                                                                    {u"gt", u'>'},
                                                                    {u"quot", u'"'},
                                                                    {u"apos", u'\''},
                                                                    {u"nbsp", QChar(0xA0)},
                                                                    {u"ndash", QChar(0x2013)},
                                                                    {u"mdash", QChar(0x2014)}}};
  for (const auto& [key, c] : named)
    if (name == key) return QString(c);
  return {};
}

class PlainText {
 public:
  void text(QChar c) {
    if (c.isSpace() && c != QChar(0xA0)) {
      // A space is only pending, and is dropped at the start of the output or of a line. A later
      // line break clears it, so lines carry no trailing spaces.
      pendingSpace_ = !out_.isEmpty() && !out_.endsWith(u'\n');
      return;
    }
    if (pendingSpace_) out_ += u' ';
    pendingSpace_ = false;
    // A no-break space is never folded into a run, but it is written as an ordinary space.
    out_ += c == QChar(0xA0) ? QChar(u' ') : c;
  }
  void text(const QString& s) {
    for (QChar c : s) text(c);
  }
  void lineBreak(bool block) {
    pendingSpace_ = false;
    // A block starts on a line of its own, but blocks in a row leave no empty lines.
    if (block && (out_.isEmpty() || out_.endsWith(u'\n'))) return;
    out_ += u'\n';
  }
  void cell() {
    pendingSpace_ = false;
    // A cell at the start of a line adds no tab. For example, "<tr><td>a<td>b" gives "a\tb", with
    // the first cell flush.
    if (!out_.isEmpty() && !out_.endsWith(u'\n')) out_ += u'\t';
  }
  QString result() {
    while (out_.endsWith(u'\n') || out_.endsWith(u'\t')) out_.chop(1);
    return out_;
  }

 private:
  QString out_;
  bool pendingSpace_ = false;
};

}  // namespace

QString plainTextOfHtml(const QString& html) {
  PlainText out;
  const qsizetype n = html.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = html[i];
    if (c == u'<') {
      if (QStringView(html).mid(i, 4) == u"<!--") {
        const qsizetype end = html.indexOf(u"-->", i + 4);
        i = end < 0 ? n : end + 3;
        continue;
      }
      const qsizetype end = html.indexOf(u'>', i + 1);
      // A '<' with no later '>' ends the scan, dropping the rest of the input.
      if (end < 0) break;
      QStringView tag = QStringView(html).mid(i + 1, end - i - 1);
      const bool closing = tag.startsWith(u'/');
      if (closing) tag = tag.mid(1);
      qsizetype nameEnd = 0;
      while (nameEnd < tag.size() && (tag[nameEnd].isLetterOrNumber())) ++nameEnd;
      const QStringView name = tag.left(nameEnd);
      i = end + 1;
      if (!closing && (name.compare(u"script", Qt::CaseInsensitive) == 0 ||
                       name.compare(u"style", Qt::CaseInsensitive) == 0 ||
                       name.compare(u"title", Qt::CaseInsensitive) == 0)) {
        // Their content is no text of the page.
        const QString close = QStringLiteral("</") + name.toString();
        const qsizetype after = html.indexOf(close, i, Qt::CaseInsensitive);
        if (after < 0) break;
        const qsizetype closeEnd = html.indexOf(u'>', after);
        i = closeEnd < 0 ? n : closeEnd + 1;
      } else if (name.compare(u"br", Qt::CaseInsensitive) == 0) {
        out.lineBreak(false);
      } else if (name.compare(u"td", Qt::CaseInsensitive) == 0 || name.compare(u"th", Qt::CaseInsensitive) == 0) {
        if (!closing) out.cell();
      } else if (isBlockTag(name)) {
        out.lineBreak(true);
      }
      continue;
    }
    if (c == u'&') {
      const qsizetype semicolon = html.indexOf(u';', i + 1);
      // A reference is tried only when the semicolon is 2 to 10 characters after the '&'. "&amp;"
      // (distance 4) decodes; "& x;" is unknown, so its '&' is written as text.
      if (semicolon > i + 1 && semicolon - i <= 10) {
        const QString decoded = decodeReference(QStringView(html).mid(i + 1, semicolon - i - 1));
        if (!decoded.isEmpty()) {
          out.text(decoded);
          i = semicolon + 1;
          continue;
        }
      }
    }
    out.text(c);
    ++i;
  }
  return out.result();
}

}  // namespace qb
