/*
 * Tests parseJsonText, the strict reader under the protocol records, and the text that toJsonText
 * writes. The documents rows pair raw bytes with whether they form exactly one well-formed
 * document. Other tests parse text and compare the dumped or decoded result, covering duplicate
 * keys, many parts, UTF-8 output and 64-bit integer fields. kMaxJsonDepth is the nesting limit
 * that the depth rows probe from both sides.
 */
#include <QtTest>

#include "core/model/ProtocolDtos.h"

using namespace qb;

namespace {

// nested(3) gives [[[]]]: depth counts the open brackets.
QByteArray nested(int depth, const QByteArray& open = "[", const QByteArray& close = "]") {
  return open.repeated(depth) + close.repeated(depth);
}

}  // namespace

class ModelJsonTest : public QObject {
  Q_OBJECT
 private slots:
  void documents_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("object") << QByteArray(R"({"a":[1,2,{"b":null}]})") << true;
    QTest::newRow("scalar") << QByteArray("5") << true;
    QTest::newRow("blank around") << QByteArray(" \n{} \t") << true;
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbf{}") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("two documents") << QByteArray("{}{}") << false;
    QTest::newRow("truncated") << QByteArray(R"({"a":)") << false;
    QTest::newRow("comment") << QByteArray("{} // x") << false;
    QTest::newRow("nan") << QByteArray("NaN") << false;
    QTest::newRow("single quotes") << QByteArray("{'a':1}") << false;
    // The explicit length keeps the bytes after the NUL, which would otherwise end the literal.
    // Here the NUL is trailing content after the object.
    QTest::newRow("nul after document") << QByteArray("{\"a\":1}\0x", 9) << false;
    QTest::newRow("nul in string") << QByteArray("{\"a\":\"\0\"}", 9) << false;
    // The depth limit is inclusive: kMaxJsonDepth levels read, and one more fails.
    QTest::newRow("deep arrays at limit") << nested(kMaxJsonDepth) << true;
    QTest::newRow("deep arrays over limit") << nested(kMaxJsonDepth + 1) << false;
    QTest::newRow("deep objects over limit") << QByteArray(R"({"a":)").repeated(kMaxJsonDepth + 1) + "1" +
                                                    QByteArray("}").repeated(kMaxJsonDepth + 1)
                                             << false;
    // Very deep input must fail, whether or not it is closed.
    QTest::newRow("very deep") << nested(200000) << false;
    QTest::newRow("very deep unclosed") << QByteArray(200000, '[') << false;
    // Each of these rows puts bytes that are not valid UTF-8 into a string or a key. Any one of
    // them rejects the whole document.
    QTest::newRow("invalid utf-8 byte") << QByteArray("{\"a\":\"\xff\"}") << false;
    QTest::newRow("overlong utf-8") << QByteArray("{\"a\":\"\xc0\xaf\"}") << false;
    QTest::newRow("encoded surrogate") << QByteArray("{\"a\":\"\xed\xa0\x80\"}") << false;
    QTest::newRow("truncated utf-8") << QByteArray("{\"a\":\"\xe2\x82\"}") << false;
    QTest::newRow("invalid utf-8 in key") << QByteArray("{\"\xfe\":1}") << false;
    // A high surrogate escape with no low partner fails, while a complete escaped pair reads.
    QTest::newRow("lone escaped surrogate") << QByteArray(R"({"a":"\ud800"})") << false;
    QTest::newRow("escaped pair") << QByteArray(R"({"a":"\ud83d\ude00"})") << true;
    QTest::newRow("raw control char") << QByteArray("{\"a\":\"\x01\"}") << false;
    // An integer too wide for 64 bits still forms a document. Record fields reject it, as
    // integerLimits shows.
    QTest::newRow("huge integer") << QByteArray("123456789012345678901234567890") << true;
    // A number beyond the range of a double makes the document unreadable.
    QTest::newRow("huge exponent") << QByteArray("1e999999") << false;
  }
  void documents() {
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QCOMPARE(parseJsonText(text).has_value(), ok);
  }

  // A repeated key keeps the first one's place and takes the last value; the reader's hash
  // per object must agree with the object's own lookup.
  void duplicateKeys() {
    // Each repeated key keeps the place of its first occurrence and the last value. Here b stays
    // first with 2, and a's object is replaced by "z".
    const auto doc = parseJsonText(R"({"b":1,"a":{"x":1},"b":2,"a":"z","c":3})");
    QVERIFY(doc);
    QCOMPARE(QByteArray::fromStdString(doc->dump()), QByteArray(R"({"b":2,"a":"z","c":3})"));
    QCOMPARE((*doc)["b"].get<int>(), 2);
    // Duplicates are tracked per object, so k in the first element does not touch the second.
    const auto nestedDup = parseJsonText(R"([{"k":1,"k":2},{"k":3}])");
    QVERIFY(nestedDup);
    QCOMPARE(QByteArray::fromStdString(nestedDup->dump()), QByteArray(R"([{"k":2},{"k":3}])"));
  }

  // Many distinct keys and many duplicates both read, and the record keeps every part in order.
  void manyParts() {
    QByteArray body = R"({"pairId":"p","files":{)";
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      if (i) body += ',';
      // Each entry's key, id and size all equal its index.
      body += QStringLiteral(R"("%1":{"id":"%1","fileName":"txt","size":%1,"fileType":"text"})").arg(i).toUtf8();
    }
    body += "}}";
    const auto paste = parseJson<PasteRequestDto>(body);
    QVERIFY(paste);
    QCOMPARE(paste->files.size(), n);
    QCOMPARE(paste->files.keys().first(), QString("0"));
    // Document order is kept. A sorted map would end with "9999", not "19999".
    QCOMPARE(paste->files.keys().last(), QString::number(n - 1));
    QCOMPARE(paste->files.find("777")->size, 777);
    // filesToUpload returns all 20000 parts.
    QCOMPARE(paste->filesToUpload(true).size(), n);

    QByteArray dups = "{";
    // The same key appears 20000 times, and only the last value, "19999", survives.
    for (int i = 0; i < n; ++i) dups += "\"pairId\":\"" + QByteArray::number(i) + "\",";
    dups += R"("copyId":"c"})";
    const auto copy = parseJson<CopyDto>(dups);
    QVERIFY(copy);
    QCOMPARE(copy->pairId, QString::number(n - 1));
  }

  // Text is UTF-8 on the wire, written unescaped except for the characters JSON requires.
  void textEncoding() {
    CopyDto c{QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"), QString("tab\there\x01/\\")};
    const QByteArray text = toJsonText(c.toJson());
    QCOMPARE(text, QByteArray("{\"pairId\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\",\"copyId\":\"tab\\there\\u0001/\\\\\"}"));
    QCOMPARE(parseJson<CopyDto>(text), std::optional<CopyDto>(c));
    // Escaped forms read as the same text.
    QCOMPARE(parseJson<CopyDto>("{\"pairId\":\"\\u00e9\\u20ac\\ud83d\\ude00\",\"copyId\":\"tab\\there\\u0001\\/\\\\\"}"),
             std::optional<CopyDto>(c));
  }

  // A QString may hold a lone surrogate; its JSON text is still valid UTF-8 that reads back.
  void loneSurrogateWrittenSafely() {
    // QChar 0xD800 alone cannot be encoded as UTF-8. The check pins only that the text parses and
    // the following x survives.
    CopyDto c{QString(QChar(0xD800)) + "x", "c"};
    const QByteArray text = toJsonText(c.toJson());
    const auto back = parseJson<CopyDto>(text);
    QVERIFY2(back, text.constData());
    QVERIFY(back->pairId.endsWith("x"));
  }

  void readersNeverThrow() {
    // tryFromJson on values of every JSON type.
    for (const char* text : {"null", "true", "1", "-1", "1.5", "\"s\"", "[]", "{}", R"({"files":{"a":[]}})"}) {
      // Every text here parses. The check is that each record type's tryFromJson returns empty for
      // every JSON type instead of throwing.
      const Json value = *parseJsonText(text);
      QVERIFY(!tryFromJson<RegisterDto>(value));
      QVERIFY(!tryFromJson<PairDto>(value));
      QVERIFY(!tryFromJson<PasteRequestDto>(value));
      QVERIFY(!tryFromJson<PasteResponseDto>(value));
      QVERIFY(!tryFromJson<NotifyDto>(value));
      QVERIFY(!tryFromJson<FileDto>(value));
    }
  }

  void integerLimits_data() {
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<bool>("ok");
    // size takes the full signed 64-bit range, and one past either end fails. 1e3 and 1.0 fail
    // although their values are whole numbers.
    QTest::newRow("int64 max") << QByteArray("9223372036854775807") << true;
    QTest::newRow("int64 min") << QByteArray("-9223372036854775808") << true;
    QTest::newRow("above int64") << QByteArray("9223372036854775808") << false;
    QTest::newRow("below int64") << QByteArray("-9223372036854775809") << false;
    QTest::newRow("exponent") << QByteArray("1e3") << false;
    QTest::newRow("fraction") << QByteArray("1.0") << false;
    QTest::newRow("bool") << QByteArray("true") << false;
  }
  void integerLimits() {
    QFETCH(QByteArray, size);
    QFETCH(bool, ok);
    const auto f = parseJson<FileDto>(R"({"id":"a","fileName":"txt","fileType":"text","size":)" + size + "}");
    QCOMPARE(f.has_value(), ok);
    // Writing the read value back gives the exact input digits, so nothing is rounded.
    if (ok) QCOMPARE(QByteArray::number(f->size), size);
  }
};

QTEST_GUILESS_MAIN(ModelJsonTest)
#include "test_model_json.moc"
