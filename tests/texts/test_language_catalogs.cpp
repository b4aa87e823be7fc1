// The 21 language catalogs against their table: which keys each replaces, the values every text
// keeps, the rows and rules that are fixed per language, and the plural forms under CLDR rules.

#include "texts/CatalogEntries.h"
#include "texts/PluralRules.h"
#include "texts/TextCatalog.h"
#include "texts/languages/Languages.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <map>

using namespace qb;
using namespace Qt::StringLiterals;

namespace {

// The keys that only some languages translate; every language translates every other key but the
// three camera-access texts and the texts on images that cannot go on the clipboard.
const QStringList kPartialKeys = {"systemDefault", "networkLogAndInfo", "emptyLabel", "copiedToClipboard",
                                  "photo",         "peerBusy",          "pasteAction", "copyLog",
                                  "clearLog",      "copyInfo",          "resetSettings", "quit"};
// Keys that no language replaces. Together with the twelve partial keys they are left out of the
// set every language must replace, so the English catalog's entry count minus 12 minus 7 must come
// to 171, which tableAddsUp checks.
const QStringList kEnglishOnlyKeys = {"cameraAccessTitle", "cameraAccessMessage", "openSettings",
                                      "imageUnreadable",   "imageTooLarge",       "receivedImageUnreadable",
                                      "receivedImageTooLarge"};

// One row of the expected-results table per language. Its count must equal the 171 keys every
// language replaces plus the length of its partial list. For example, ar lists two partial keys,
// so 171 + 2 = 173.
struct Language {
  AppLocale locale;
  int count;                 // keys replaced
  QStringList partial;       // its keys of the partial set
  QString ownName;           // languageName
  QString preserveFormatting;
  QString pairWithQuestion;  // the pattern, "<device>" in place
};

// The table is a function-local static, built on the first call and shared by every test after
// that. Its 21 counts sum to 3664, which both tableAddsUp and totalAcrossLanguages check.
const std::vector<Language>& languages() {
  static const std::vector<Language> table = {
      {AppLocale::ar, 173, {"emptyLabel", "quit"}, u"العربية"_s, u"الحفاظ على تنسيق النص"_s, u"اقتران مع <device>؟"_s},
      {AppLocale::cs, 175, {"systemDefault", "emptyLabel", "photo", "quit"}, u"Čeština"_s,
       u"Zachovat formátování textu"_s, u"Spárovat s <device>?"_s},
      {AppLocale::de, 173, {"photo", "quit"}, u"Deutsch"_s, u"Textformatierung beibehalten"_s,
       u"Mit <device> koppeln?"_s},
      {AppLocale::el, 173, {"networkLogAndInfo", "photo"}, u"Ελληνικά"_s, u"Διατήρηση μορφοποίησης κειμένου"_s,
       u"Σύζευξη με <device>;"_s},
      {AppLocale::es, 174, {"networkLogAndInfo", "photo", "quit"}, u"Español"_s, u"Preservar formato de texto"_s,
       u"¿Emparejar con <device>?"_s},
      {AppLocale::fi, 175, {"networkLogAndInfo", "photo", "resetSettings", "quit"}, u"Suomi"_s,
       u"Säilytä tekstin muotoilu"_s, u"Parita laitteen kanssa <device>?"_s},
      {AppLocale::fr, 174, {"networkLogAndInfo", "photo", "quit"}, u"Français"_s,
       u"Préserver la mise en forme du texte"_s, u"Appairer avec <device> ?"_s},
      {AppLocale::id, 175, {"networkLogAndInfo", "copiedToClipboard", "photo", "quit"}, u"Indonesian"_s,
       u"Pertahankan format teks"_s, u"Pasangkan dengan <device>?"_s},
      {AppLocale::it, 175, {"networkLogAndInfo", "photo", "peerBusy", "quit"}, u"Italiano"_s,
       u"Conserva formattazione testo"_s, u"Associa con <device>?"_s},
      {AppLocale::ja, 174, {"systemDefault", "photo", "quit"}, u"日本語"_s, u"テキストの書式を保持"_s,
       u"<device>とペアリングしますか？"_s},
      {AppLocale::ko, 175, {"photo", "copyInfo", "resetSettings", "quit"}, u"한국어"_s, u"텍스트 형식 보존"_s,
       u"<device>와 페어링하시겠습니까?"_s},
      {AppLocale::nl, 176, {"networkLogAndInfo", "photo", "copyLog", "copyInfo", "quit"}, u"Nederlands"_s,
       u"Behoud tekstopmaak"_s, u"Koppelen met <device>?"_s},
      {AppLocale::pl, 174, {"emptyLabel", "photo", "quit"}, u"Polski"_s, u"Zachowaj formatowanie tekstu"_s,
       u"Sparować z <device>?"_s},
      {AppLocale::pt, 174, {"networkLogAndInfo", "photo", "quit"}, u"Português"_s, u"Preservar formatação de texto"_s,
       u"Emparelhar com <device>?"_s},
      {AppLocale::ro, 177, {"networkLogAndInfo", "copiedToClipboard", "photo", "pasteAction", "copyInfo", "quit"},
       u"Română"_s, u"Păstrează formatarea textului"_s, u"Împerechează cu <device>?"_s},
      {AppLocale::ru, 175, {"systemDefault", "photo", "resetSettings", "quit"}, u"Русский"_s,
       u"Сохранять форматирование текста"_s, u"Сопряжение с <device>?"_s},
      {AppLocale::sv, 174, {"networkLogAndInfo", "photo", "quit"}, u"Svenska"_s, u"Bevara textformatering"_s,
       u"Par med <device>?"_s},
      {AppLocale::tr, 174, {"networkLogAndInfo", "photo", "quit"}, u"Türkçe"_s, u"Metin biçimlendirmesini koru"_s,
       u"<device> ile eşleştirmek ister misiniz?"_s},
      {AppLocale::uk, 174, {"copiedToClipboard", "photo", "quit"}, u"Українська"_s, u"Зберігати форматування тексту"_s,
       u"Парування з <device>?"_s},
      {AppLocale::zhHans, 176, {"photo", "copyLog", "clearLog", "copyInfo", "quit"}, u"简体中文"_s, u"保持文本格式"_s,
       u"与 <device> 配对？"_s},
      {AppLocale::zhHant, 174, {"systemDefault", "photo", "quit"}, u"繁體中文"_s, u"保留文字格式"_s,
       u"與 <device> 配對？"_s},
  };
  return table;
}

// A linear search over 21 rows. A locale with no row ends the whole test program through qFatal
// instead of returning, so a new AppLocale needs a row here before replacedKeys or givenRows can
// run for it.
const Language& languageOf(AppLocale locale) {
  for (const Language& l : languages())
    if (l.locale == locale) return l;
  qFatal("no table row");
}

// Entries by key name (key names are unique across sections).
std::map<QString, CatalogEntry> entriesByKey(const TextCatalog& catalog) {
  std::map<QString, CatalogEntry> out;
  // Each entry is keyed by the last dot-separated part of its path, so "pairing.pairWithQuestion"
  // becomes "pairWithQuestion". emplace keeps the first entry when a key repeats. Moving out of
  // the entries is fine because the range-for keeps the returned container alive only for this
  // loop.
  for (CatalogEntry& e : catalogEntries(catalog)) out.emplace(e.path.section(u'.', -1), std::move(e));
  return out;
}

// Every piece of text an entry holds: the text or pattern, each plural form, each list item.
QStringList piecesOf(const CatalogEntry& e) {
  // Text and values entries hold a single string and lists hold their items. Plural entries yield
  // only the forms that are present.
  switch (e.kind) {
    case CatalogEntry::Kind::text:
    case CatalogEntry::Kind::values: return {e.text};
    case CatalogEntry::Kind::list: return e.list;
    case CatalogEntry::Kind::plural: {
      QStringList out;
      // The forms are visited in the fixed order zero, one, two, few, many, other, and absent
      // optionals are skipped. A plural entry with only one and other therefore gives two pieces.
      for (const auto& f : {e.forms.zero, e.forms.one, e.forms.two, e.forms.few, e.forms.many, e.forms.other})
        if (f) out << *f;
      return out;
    }
  }
  // Reached only for a kind value outside the four cases handled above.
  return {};
}

// The value places of a text, sorted: "<device>", "<error>", ...
QStringList placesOf(const QString& text) {
  // Only these value names are counted, and other angle-bracketed words are ignored. The static
  // regex is compiled once.
  static const QRegularExpression place(
      u"<(device|name|error|version|code|port|selected|total|n)>"_s);
  QStringList out;
  for (auto it = place.globalMatch(text); it.hasNext();) out << it.next().captured(0);
  // Sorting makes the comparison ignore order, since languages may move values around, while
  // keeping duplicates. For example, "<error> for <device>" and "<device>: <error>" both give
  // ["<device>", "<error>"], but a text using "<device>" twice would differ from one using it
  // once.
  out.sort();
  return out;
}

const QList<PluralCategory> kCategories = {PluralCategory::zero, PluralCategory::one,  PluralCategory::two,
                                           PluralCategory::few,  PluralCategory::many, PluralCategory::other};

// The array is indexed by the category's integer value, so its order must match the integer values
// of PluralCategory. That is what makes the failure messages in pluralForms name the right form.
const char* categoryName(PluralCategory c) {
  const char* names[] = {"zero", "one", "two", "few", "many", "other"};
  return names[static_cast<int>(c)];
}

// How many whole numbers of 0..1000 (and a million) fall into each category of a language's rule.
QMap<PluralCategory, int> integerCategories(AppLocale locale) {
  QMap<PluralCategory, int> out;
  // The loop counts 1001 numbers plus one million, 1002 in all. A category that no number reaches
  // is absent from the map. A count of 1, for example when only n = 1 lands in one, lets
  // pluralForms accept a form that omits the number.
  for (long long n = 0; n <= 1000; ++n) ++out[cldrPluralCategory(locale, n)];
  ++out[cldrPluralCategory(locale, 1000000)];
  return out;
}

// One data row per table language, named by its locale tag. Every per-language test whose _data
// slot calls this receives the locale column.
void addLanguageRows() {
  QTest::addColumn<AppLocale>("locale");
  for (const Language& l : languages()) QTest::newRow(qPrintable(localeTag(l.locale))) << l.locale;
}

}  // namespace

// Registers AppLocale with the meta-type system so it can be a QTest column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(qb::AppLocale)

class LanguageCatalogsTest : public QObject {
  Q_OBJECT

 private slots:
  void tableAddsUp() {
    int sum = 0;
    for (const Language& l : languages()) {
      // Ties each row's count to its own partial list, so the count field and the partial list
      // cannot drift apart.
      QCOMPARE(l.count, 171 + int(l.partial.size()));
      sum += l.count;
    }
    QCOMPARE(sum, 3664);
    QCOMPARE(int(languages().size()), 21);
    const auto english = entriesByKey(TextCatalog());
    // The English catalog is measured directly. A key added to English without being sorted into a
    // list changes this total from 171.
    QCOMPARE(int(english.size()) - kPartialKeys.size() - kEnglishOnlyKeys.size(), 171);
  }

  // Exactly the table's keys are the language's own; every other text is the English one.
  void replacedKeys_data() { addLanguageRows(); }
  void replacedKeys() {
    QFETCH(AppLocale, locale);
    const Language& row = languageOf(locale);
    const auto english = entriesByKey(TextCatalog());
    const auto catalog = buildTextCatalog(locale);
    QSet<QString> expected;
    // The expected set is every English key outside the partial and English-only lists, plus this
    // row's own partial keys.
    for (const auto& [key, e] : english)
      if (!kPartialKeys.contains(key) && !kEnglishOnlyKeys.contains(key)) expected.insert(key);
    for (const QString& key : row.partial) expected.insert(key);

    QSet<QString> replaced;
    for (const auto& [key, e] : entriesByKey(*catalog)) {
      if (e.replaced) {
        replaced.insert(key);
      } else {
        // at() throws std::out_of_range if the built catalog holds a key English lacks. An entry
        // that is not replaced must match English in text, forms and list alike.
        const CatalogEntry& en = english.at(key);
        QVERIFY2(e.text == en.text && e.forms == en.forms && e.list == en.list, qPrintable(key));
      }
    }
    // The count is compared first. The two inclusion loops then name the exact key that is missing
    // or extra.
    QCOMPARE(replaced.size(), row.count);
    for (const QString& key : expected) QVERIFY2(replaced.contains(key), qPrintable(u"not replaced: "_s + key));
    for (const QString& key : replaced) QVERIFY2(expected.contains(key), qPrintable(u"replaced: "_s + key));
  }

  // A text keeps the values of its English text, each once; plain texts and lists hold none.
  void valuesKept_data() { addLanguageRows(); }
  void valuesKept() {
    QFETCH(AppLocale, locale);
    const auto english = entriesByKey(TextCatalog());
    for (const auto& [key, e] : entriesByKey(*buildTextCatalog(locale))) {
      const QString where = localeTag(locale) + u' ' + key;
      switch (e.kind) {
        case CatalogEntry::Kind::values:
          // For values entries, the sorted places must equal English's. A translation may reorder
          // values but may not drop, add or repeat one.
          QCOMPARE(placesOf(e.text), placesOf(english.at(key).text));
          break;
        case CatalogEntry::Kind::plural:
          // The other form must exist and hold "<n>" exactly once. The remaining forms may hold it
          // once or spell the number out, but may hold no other value.
          QVERIFY2(e.forms.other && placesOf(*e.forms.other) == QStringList{u"<n>"_s}, qPrintable(where));
          for (const QString& form : piecesOf(e))
            QVERIFY2(placesOf(form).isEmpty() || placesOf(form) == QStringList{u"<n>"_s}, qPrintable(where));
          break;
        case CatalogEntry::Kind::text:
        case CatalogEntry::Kind::list:
          for (const QString& piece : piecesOf(e)) QVERIFY2(placesOf(piece).isEmpty(), qPrintable(where));
          break;
      }
      // Each piece is checked against the two-character sequence backslash n and against leading
      // or trailing whitespace.
      for (const QString& piece : piecesOf(e))
        QVERIFY2(!piece.contains(u"\\n"_s) && piece == piece.trimmed(),
                 qPrintable(where + u" has stray blanks or an escaped line break"_s));
    }
  }

  void givenRows_data() { addLanguageRows(); }
  void givenRows() {
    QFETCH(AppLocale, locale);
    const Language& row = languageOf(locale);
    const auto c = buildTextCatalog(locale);
    QCOMPARE(c->settings.translation.languageName, row.ownName);
    QCOMPARE(c->settings.preserveTextFormatting, row.preserveFormatting);
    // pattern() returns the raw text with "<device>" still in place. Calling the text fills it in,
    // so the Laptop check below expects, for de, "Mit Laptop koppeln?".
    QCOMPARE(c->pairing.pairWithQuestion.pattern(), row.pairWithQuestion);
    QCOMPARE(c->appName, u"Quillbay"_s);
    QCOMPARE(c->pairing.pairWithQuestion(u"Laptop"_s), QString(row.pairWithQuestion).replace(u"<device>"_s, u"Laptop"_s));

    // The human-translation marker: empty but for the two checked languages.
    const QString checked = locale == AppLocale::it ? u"Yes"_s : locale == AppLocale::ru ? u"Да"_s : QString();
    QCOMPARE(c->settings.translation.translationChecked, checked);

    // Italian credits its translator and a date; every other language names the machine translation.
    const QString credit = c->settings.translation.translatedByMachine;
    if (locale == AppLocale::it) {
      // The credit must name a year 2000–2099 as a whole word and must not mention GPT.
      QVERIFY2(!credit.contains(u"GPT"_s) && credit.contains(QRegularExpression(u"\\b20\\d\\d\\b"_s)),
               qPrintable(credit));
    } else {
      QVERIFY2(credit.contains(u"GPT-4"_s), qPrintable(credit));
    }
  }

  // Platform names stay English; the two last items are translated (Arabic translates all seven,
  // Simplified Chinese also "Android", Korean only "This Device").
  void deviceTypes_data() { addLanguageRows(); }
  void deviceTypes() {
    QFETCH(AppLocale, locale);
    const QStringList english = TextCatalog().deviceEdit.deviceTypes;
    const QStringList types = buildTextCatalog(locale)->deviceEdit.deviceTypes;
    // Arabic's list is compared whole and the test returns early, so the keep-English rule below
    // never applies to it.
    QCOMPARE(types.size(), 7);
    if (locale == AppLocale::ar) {
      QCOMPARE(types, (QStringList{u"أندرويد"_s, u"iOS"_s, u"ماك"_s, u"ويندوز"_s, u"لينكس"_s, u"غير معروف"_s,
                                   u"هذا الجهاز"_s}));
      return;
    }
    // Korean keeps indices 0–5 in English and translates only index 6. The other languages keep
    // 0–4 and translate 5 and 6. For zhHans, index 0 is caught by the first branch even though it
    // is below 5.
    const int keptEnglish = locale == AppLocale::ko ? 6 : 5;
    for (int i = 0; i < 7; ++i) {
      if (i == 0 && locale == AppLocale::zhHans)
        QCOMPARE(types[0], u"安卓"_s);
      else if (i < keptEnglish)
        QCOMPARE(types[i], english[i]);
      else
        QVERIFY2(!types[i].isEmpty() && types[i] != english[i], qPrintable(types[i]));
    }
    if (locale == AppLocale::ko) QCOMPARE(types[6], u"이 장치"_s);
  }

  // Four numbered bold headings, each with the English number of bullets. Arabic indents bullets
  // with three blanks instead of a tab; Italian breaks its third line in two.
  void helpText_data() { addLanguageRows(); }
  void helpText() {
    QFETCH(AppLocale, locale);
    QStringList lines = buildTextCatalog(locale)->helpPage.helpText.split(u'\n');
    const QString bullet = locale == AppLocale::ar ? u"   - "_s : u"\t- "_s;
    // Italian has 19 lines. Removing the continuation at index 3, the second half of its third
    // line, shifts the rest so that the 18-line layout below applies to it too.
    if (locale == AppLocale::it) {
      QCOMPARE(lines.size(), 19);
      const QString continued = lines.takeAt(3);
      QVERIFY2(!continued.trimmed().isEmpty() && !continued.startsWith(bullet) && !continued.front().isDigit(),
               qPrintable(continued));
    }
    QCOMPARE(lines.size(), 18);
    // With headings at 0, 3, 8 and 15, the bullets fall into groups of 2, 4, 6 and 2 lines, giving
    // 18 lines in all.
    const QList<int> headings = {0, 3, 8, 15};
    for (int i = 0; i < lines.size(); ++i) {
      const QString& line = lines[i];
      if (const int h = int(headings.indexOf(i)); h >= 0) {
        // For heading h the pattern requires "h+1. **Title**", with a title that starts with
        // neither an asterisk nor a blank, then an optional blank and an ASCII or full-width
        // colon.
        const QRegularExpression heading(u"^%1\\. \\*\\*[^*\\s][^*]*\\*\\*\\s?[:：]$"_s.arg(h + 1));
        QVERIFY2(heading.match(line).hasMatch(), qPrintable(line));
      } else {
        // Every non-heading line must be a bullet with more than ten characters after the bullet.
        QVERIFY2(line.startsWith(bullet) && line.size() > bullet.size() + 10, qPrintable(line));
      }
    }
    QVERIFY(lines[1].contains(u"Quillbay"_s));
  }

  // Values are never translated and stand in the language's order: a device that English puts at
  // the start stays there; the selected count comes before the total; the device before the code
  // or the error.
  void valueOrder_data() { addLanguageRows(); }
  void valueOrder() {
    QFETCH(AppLocale, locale);
    const auto english = entriesByKey(TextCatalog());
    const auto entries = entriesByKey(*buildTextCatalog(locale));
    for (const auto& [key, e] : entries)
      if (e.kind == CatalogEntry::Kind::values && english.at(key).text.startsWith(u"<device>"_s))
        QVERIFY2(e.text.startsWith(u"<device>"_s), qPrintable(key + u": "_s + e.text));

    const auto before = [&](const QString& key, const QString& first, const QString& second) {
      const QString& p = entries.at(key).text;
      // The result is true only when both values occur and the first comes earlier. A missing
      // second value gives indexOf −1, which no position is below.
      return p.indexOf(first) >= 0 && p.indexOf(first) < p.indexOf(second);
    };
    // The expected result flips for Korean, which puts the total first, as givenTexts also fixes
    // word for word.
    QCOMPARE(before(u"selectedCount"_s, u"<selected>"_s, u"<total>"_s), locale != AppLocale::ko);
    QVERIFY(before(u"pairingFailedWithError"_s, u"<device>"_s, u"<code>"_s));
    for (const QString& key : {u"pasteFailed"_s, u"copyFailed"_s}) {
      QVERIFY2(before(key, u"<device>"_s, u"<error>"_s), qPrintable(key));
      // Japanese, Korean and Turkish must also open these two texts with the device itself.
      if (locale == AppLocale::ja || locale == AppLocale::ko || locale == AppLocale::tr)
        QVERIFY2(entries.at(key).text.startsWith(u"<device>"_s), qPrintable(entries.at(key).text));
    }
  }

  // Texts that are given word for word.
  void givenTexts_data() {
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Each row is named "<tag> <key>", for example "de pastedToClipboard", so a failure names both
    // the language and the text.
    const auto row = [](AppLocale l, const char* key, const QString& text) {
      QTest::addRow("%s %s", qPrintable(localeTag(l)), key) << l << QString::fromLatin1(key) << text;
    };
    row(AppLocale::de, "pastedToClipboard", u"<device>: In die Zwischenablage eingefügt"_s);
    row(AppLocale::fr, "pastedToClipboard", u"<device> : Collé dans le presse-papiers"_s);
    row(AppLocale::zhHans, "pastedToClipboard", u"<device>：已粘贴到剪贴板"_s);
    row(AppLocale::ja, "pasteFailed", u"<device>へのペーストに失敗しました: <error>"_s);
    row(AppLocale::ko, "selectedCount", u"<total> 중 <selected>개 선택됨"_s);
    row(AppLocale::zhHans, "selectedCount", u"已选择 <selected> 个，共 <total> 个"_s);
    row(AppLocale::zhHant, "selectedCount", u"已選擇 <selected> 個，共 <total> 個"_s);
    row(AppLocale::ko, "pairingFailedWithError", u"<device>: 오류 #<code>로 페어링 실패"_s);
    row(AppLocale::ro, "copyInfo", u"Copiază"_s);
  }
  void givenTexts() {
    QFETCH(AppLocale, locale);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // at() throws if the built catalog has no such key.
    QCOMPARE(entriesByKey(*buildTextCatalog(locale)).at(key).text, expected);
  }

  // French puts a blank before a colon that ends a phrase and before a question mark; the Chinese
  // messages that begin with a device continue with a full-width colon (Simplified) or a colon
  // and a blank (Traditional).
  void punctuation_data() {
    QTest::addColumn<AppLocale>("locale");
    for (AppLocale l : {AppLocale::fr, AppLocale::zhHans, AppLocale::zhHant})
      QTest::newRow(qPrintable(localeTag(l))) << l;
  }
  void punctuation() {
    QFETCH(AppLocale, locale);
    // A blank here is an ordinary space, a no-break space (U+00A0) or a narrow no-break space
    // (U+202F).
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\u00a0' || c == u'\u202f'; };
    const auto english = entriesByKey(TextCatalog());
    for (const auto& [key, e] : entriesByKey(*buildTextCatalog(locale))) {
      if (locale == AppLocale::fr) {
        // Only replaced entries are checked, because entries that keep the English text have no
        // blank before their punctuation.
        if (!e.replaced) continue;
        for (const QString& piece : piecesOf(e)) {
          for (qsizetype i = 0; i < piece.size(); ++i) {
            // A colon counts only at the end of a piece or before whitespace, so a colon inside a
            // word is not checked. A question mark is always checked. For example, "Appairer avec
            // <device> ?" passes because a space precedes the "?".
            const bool endsPhrase = i + 1 == piece.size() || piece[i + 1].isSpace();
            if ((piece[i] == u'?' || (piece[i] == u':' && endsPhrase)) && !(i > 0 && isBlank(piece[i - 1])))
              QFAIL(qPrintable(key + u": "_s + piece));
          }
        }
      } else if (e.replaced && english.at(key).text.startsWith(u"<device>: "_s)) {
        // Only texts whose English form opens with "<device>: " are checked here.
        const QString next = locale == AppLocale::zhHans ? u"<device>："_s : u"<device>: "_s;
        QVERIFY2(e.text.startsWith(next), qPrintable(key + u": "_s + e.text));
      }
    }
  }

  // Each plural text gives the forms its language's rule produces for whole numbers (besides one
  // and other), so that every count reads right: the text holds the count, or the count is the
  // only number of its form (1 for "Deleted permanently").
  void pluralForms_data() { addLanguageRows(); }
  void pluralForms() {
    QFETCH(AppLocale, locale);
    const auto categories = integerCategories(locale);
    const auto builtIn = buildTextCatalog(locale);
    // Both the built-in plural choice and the one the CLDR resolver installs must pass the same
    // checks.
    const auto installed = buildTextCatalog(locale, cldrPluralResolver(locale));
    for (const TextCatalog* c : {builtIn.get(), installed.get()}) {
      const std::pair<const char*, const PluralText*> texts[] = {
          {"deletedPermanently", &c->history.deletedPermanently},
          {"filesNotSupportedCount", &c->clipboardTab.filesNotSupportedCount}};
      for (const auto& [key, text] : texts) {
        const PluralForms& forms = text->forms();
        QVERIFY2(forms.one && forms.other, key);
        for (auto it = categories.begin(); it != categories.end(); ++it) {
          // German is exempt from needing a zero form even when its rule yields zero for some
          // whole number.
          const bool englishRuleZero = locale == AppLocale::de && it.key() == PluralCategory::zero;
          QVERIFY2(englishRuleZero || forms.form(it.key()),
                   qPrintable(u"%1 has no %2 form"_s.arg(key, categoryName(it.key()))));
        }
        // The sample numbers reach different CLDR categories in the various languages, such as 1
        // against 21, 2–4 against 5, 11–14, and one million.
        for (long long n : {0, 1, 2, 3, 5, 11, 21, 22, 25, 101, 111, 1000000}) {
          const QString result = (*text)(n);
          const PluralCategory category = cldrPluralCategory(locale, n);
          // A result may omit its number only when the category's form covers a single number in
          // the counted range. For example, where only 1 falls in one, a word-only "Deleted
          // permanently" is still unambiguous.
          const bool onlyNumberOfItsForm = categories.value(category) == 1;
          QVERIFY2(result.contains(QString::number(n)) || onlyNumberOfItsForm,
                   qPrintable(u"%1(%2) = %3"_s.arg(key).arg(n).arg(result)));
          // A result must never show an unfilled "<n>".
          QVERIFY2(!result.contains(u"<n>"_s), qPrintable(result));
        }
      }
    }
  }

  // Russian: one, few and many forms of its own; the one form holds 21 and 31 as well.
  void russianPlurals() {
    // Built with the CLDR resolver, so 21 takes the same form as 1, 3 takes the few form, and 5
    // and 11 take the many form.
    const auto c = buildTextCatalog(AppLocale::ru, cldrPluralResolver(AppLocale::ru));
    const auto& files = c->clipboardTab.filesNotSupportedCount;
    QCOMPARE(files(1), u"1 файл (пока не поддерживается)"_s);
    QCOMPARE(files(21), u"21 файл (пока не поддерживается)"_s);
    QCOMPARE(files(3), u"3 файла (пока не поддерживается)"_s);
    QCOMPARE(files(5), u"5 файлов (пока не поддерживается)"_s);
    QCOMPARE(files(11), u"11 файлов (пока не поддерживается)"_s);
    const PluralForms& deleted = c->history.deletedPermanently.forms();
    QVERIFY(deleted.one && deleted.one->startsWith(u"Удалено безвозвратно"_s));
    // The other form puts the count in parentheses at the start, while the one form begins with
    // the words.
    QCOMPARE(deleted.other, std::optional(u"(<n>) удалено безвозвратно"_s));
  }

  // Rows come from kAppLocales rather than from the table, so every locale's file is checked even
  // if it has no table row.
  void languageFiles_data() {
    QTest::addColumn<AppLocale>("locale");
    for (AppLocale locale : kAppLocales) QTest::newRow(qPrintable(localeTag(locale))) << locale;
  }
  // The build writes one file per locale, the catalog's texts by section.
  void languageFiles() {
    QFETCH(AppLocale, locale);
    // QB_I18N_DIR is a string macro supplied at compile time and joined to the file name as a
    // literal.
    QFile file(QStringLiteral(QB_I18N_DIR "/") + localeTag(locale) + QStringLiteral(".json"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    const auto catalog = buildTextCatalog(locale);
    // The file must equal the serializer's output byte for byte, so any change to the texts or to
    // languageFileBytes requires the files to be rebuilt.
    QCOMPARE(bytes, languageFileBytes(*catalog));
    // Parsing the bytes as ordered JSON checks that they are valid JSON. Each at() call throws if
    // a section or key is missing.
    const auto json = nlohmann::ordered_json::parse(bytes.toStdString());
    QCOMPARE(QString::fromStdString(json.at("appName")), QStringLiteral("Quillbay"));
    QCOMPARE(QString::fromStdString(json.at("settings").at("translation").at("languageName")),
             catalog->settings.translation.languageName);
    QCOMPARE(QString::fromStdString(json.at("history").at("deletedPermanently").at("other")),
             catalog->history.deletedPermanently.forms().other.value());
    QCOMPARE(json.at("deviceEdit").at("deviceTypes").size(), std::size_t(7));
    QCOMPARE(QString::fromStdString(json.at("pairing").at("pairingFailedWithError")),
             catalog->pairing.pairingFailedWithError.pattern());
  }

  void totalAcrossLanguages() {
    int sum = 0;
    for (const Language& l : languages())
      for (const auto& [key, e] : entriesByKey(*buildTextCatalog(l.locale))) sum += e.replaced ? 1 : 0;
    QCOMPARE(sum, 3664);
  }
};

// The main function creates a core application without a GUI, which is enough here because these
// tests build catalogs and read files and open no widgets.
QTEST_GUILESS_MAIN(LanguageCatalogsTest)
#include "test_language_catalogs.moc"
