/*
 * Pins the exact wire text and the reading rules of the protocol records. Helpers build sample
 * registrations and file parts. writtenForm compares compact JSON and a read-back, while
 * readValidity feeds raw bodies to parseJson for the record named in each row. Later tests cover
 * name length caps, how fileType text maps to FileType, which fields count for equality, and which
 * parts of a paste still need upload. The _data slots run toJson, fromJson and the comparisons
 * themselves, and the test slots only check the stored results.
 */
#include <QtTest>

#include "core/model/ProtocolDtos.h"

#include <functional>

using namespace qb;

namespace {

// Only the exact text matters: it shows up in expected JSON, toString output and Device values.
const QString kFp = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

// Sets every optional field, so its port 49282 is what toDevice prefers over a given port.
RegisterDto sampleRegister() {
  RegisterDto r;
  r.alias = "Desk";
  r.deviceModel = "Linux";
  r.deviceType = DeviceType::thisDevice;
  r.fingerprint = kFp;
  r.port = 49282;
  r.version = "Q10";
  return r;
}

// A part with a preview has size 0 and one without has 5000. In filesToUpload, preview and textId
// or htmlId decide whether a part counts as inline.
FileDto textPart(const QString& id, std::optional<QString> preview) {
  FileDto f;
  f.id = id;
  f.fileName = "txt";
  f.size = preview ? 0 : 5000;
  f.fileType = FileType::text;
  f.preview = std::move(preview);
  return f;
}

// Same as textPart but named html, which alone makes the written fileType text, as
// fileMimeTypeRoundTrip shows.
FileDto htmlPart(const QString& id, std::optional<QString> preview) {
  FileDto f = textPart(id, std::move(preview));
  f.fileName = "html";
  return f;
}

// An image part with no optional fields, written with fileType image/png.
FileDto imagePart(const QString& id) {
  FileDto f;
  f.id = id;
  f.fileName = "png";
  f.size = 2048;
  f.fileType = FileType::image;
  return f;
}

// Reads `body` as the record named `type`; true when it reads.
bool reads(const QString& type, const QByteArray& body) {
  // type must be one of these keys. value() would otherwise return an empty std::function, and
  // calling it throws std::bad_function_call.
  static const QHash<QString, std::function<bool(const QByteArray&)>> readers{
      {"RegisterDto", [](const QByteArray& b) { return parseJson<RegisterDto>(b).has_value(); }},
      {"PairDto", [](const QByteArray& b) { return parseJson<PairDto>(b).has_value(); }},
      {"CopyDto", [](const QByteArray& b) { return parseJson<CopyDto>(b).has_value(); }},
      {"PasteRequestDto", [](const QByteArray& b) { return parseJson<PasteRequestDto>(b).has_value(); }},
      {"PasteResponseDto", [](const QByteArray& b) { return parseJson<PasteResponseDto>(b).has_value(); }},
      {"NotifyDto", [](const QByteArray& b) { return parseJson<NotifyDto>(b).has_value(); }},
      {"FileDto", [](const QByteArray& b) { return parseJson<FileDto>(b).has_value(); }},
  };
  return readers.value(type)(body);
}

// The text of `record` after a write, a read of that text and another write.
template <class T>
QByteArray rewritten(const QByteArray& text) {
  // The text must parse and read as T: the optional is dereferenced unchecked, and fromJson throws
  // JsonReadError on a bad record.
  return toJsonText(T::fromJson(*parseJsonText(text)).toJson());
}

}  // namespace

class ModelProtocolTest : public QObject {
  Q_OBJECT
 private slots:
  // Every record written with keys in field order, compact, nulls written; reading the text
  // back gives the same record.
  void writtenForm_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("readBackEqual");

    const RegisterDto reg = sampleRegister();
    // Keys follow field order, and deviceType is written as its enum name.
    QTest::newRow("RegisterDto") << toJsonText(reg.toJson())
                                 << QByteArray(R"({"alias":"Desk","deviceModel":"Linux","deviceType":"thisDevice",)"
                                               R"("fingerprint":")" + kFp.toUtf8() + R"(","port":49282,"version":"Q10"})")
                                 << (RegisterDto::fromJson(reg.toJson()) == reg);

    RegisterDto bare;
    bare.alias = "A";
    bare.fingerprint = "f";
    bare.version = "Q10";
    // Unset optionals of RegisterDto are written as null, not left out, unlike FileDto's optional
    // fields.
    QTest::newRow("RegisterDto nulls")
        << toJsonText(bare.toJson())
        << QByteArray(R"({"alias":"A","deviceModel":null,"deviceType":null,"fingerprint":"f","port":null,"version":"Q10"})")
        << (RegisterDto::fromJson(bare.toJson()) == bare);

    // The nested record is written inline with the same null rules.
    PairDto pair{bare, "p1"};
    QTest::newRow("PairDto") << toJsonText(pair.toJson())
                             << QByteArray(R"({"info":{"alias":"A","deviceModel":null,"deviceType":null,"fingerprint":"f",)"
                                           R"("port":null,"version":"Q10"},"pairId":"p1"})")
                             << (PairDto::fromJson(pair.toJson()) == pair);

    CopyDto copy{"p1", "c1"};
    QTest::newRow("CopyDto") << toJsonText(copy.toJson()) << QByteArray(R"({"pairId":"p1","copyId":"c1"})")
                             << (CopyDto::fromJson(copy.toJson()) == copy);

    PasteRequestDto paste;
    paste.pairId = "p1";
    paste.textId = "t";
    paste.imageId = "i";
    // The preview holds é, a newline and a quote. They are written as UTF-8 bytes, \n and \".
    // fileType comes out as text/plain from the name txt, and size is 0 because a preview is set.
    paste.files.insert("t", textPart("t", QString("h\u00e9\n\"")));
    paste.files.insert("i", imagePart("i"));
    QTest::newRow("PasteRequestDto")
        << toJsonText(paste.toJson())
        << QByteArray(R"({"pairId":"p1","copyId":null,"textId":"t","htmlId":null,"imageId":"i","files":{)"
                      R"("t":{"id":"t","fileName":"txt","size":0,"fileType":"text/plain",)"
                      "\"preview\":\"h\xc3\xa9\\n\\\"\"},"
                      R"("i":{"id":"i","fileName":"png","size":2048,"fileType":"image/png"}}})")
        << (PasteRequestDto::fromJson(paste.toJson()) == paste);

    PasteResponseDto response;
    response.sessionId = "s";
    response.files.insert("b", "tok-b");
    response.files.insert("a", "tok-a");
    // b was inserted before a and is written first, so the files map keeps insertion order, not
    // key order.
    QTest::newRow("PasteResponseDto keeps map order")
        << toJsonText(response.toJson()) << QByteArray(R"({"sessionId":"s","files":{"b":"tok-b","a":"tok-a"}})")
        << (PasteResponseDto::fromJson(response.toJson()) == response);

    // A nullopt text is written as null.
    NotifyDto notify{"p1", 3, std::nullopt};
    QTest::newRow("NotifyDto") << toJsonText(notify.toJson()) << QByteArray(R"({"pairId":"p1","code":3,"text":null})")
                               << (NotifyDto::fromJson(notify.toJson()) == notify);

    FileDto full = imagePart("i");
    full.fileName = "photo.JPG";
    full.hash = "h";
    full.preview = "p";
    // The timestamp needs more than 32 bits and must survive unchanged.
    full.timestamp = 1700000000123;
    full.fingerprint = "fp";
    full.alias = "al";
    // The extension JPG in upper case still gives image/jpeg.
    QTest::newRow("FileDto every field")
        << toJsonText(full.toJson())
        << QByteArray(R"({"id":"i","fileName":"photo.JPG","size":2048,"fileType":"image/jpeg","hash":"h",)"
                      R"("preview":"p","timestamp":1700000000123,"fingerprint":"fp","alias":"al"})")
        << (FileDto::fromJson(full.toJson()) == full);

    FileDto unknown = imagePart("u");
    unknown.fileName = "blob.qbunknownext";
    unknown.fileType = FileType::other;
    // An extension with no known type is written as application/octet-stream and reads back as
    // FileType::other.
    QTest::newRow("FileDto unregistered extension")
        << toJsonText(unknown.toJson())
        << QByteArray(R"({"id":"u","fileName":"blob.qbunknownext","size":2048,"fileType":"application/octet-stream"})")
        << (FileDto::fromJson(unknown.toJson()) == unknown);
  }
  void writtenForm() {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QFETCH(bool, readBackEqual);
    // The texts are compared first, so a mismatch shows both texts before the bare read-back flag.
    QCOMPARE(written, expected);
    QVERIFY(readBackEqual);
  }

  // A text from a peer with unknown keys and keys in another order reads; writing it again gives
  // the canonical form.
  void readIgnoresUnknownKeysAndOrder() {
    const QByteArray body =
        R"({"version":"Q10","extra":{"deep":[1,2,3]},"port":1,"fingerprint":"f","alias":"A","download":true})";
    // Unknown keys, even nested ones, are dropped, and the known keys come out in field order.
    // Missing optionals become null.
    QCOMPARE(rewritten<RegisterDto>(body),
             QByteArray(R"({"alias":"A","deviceModel":null,"deviceType":null,"fingerprint":"f","port":1,"version":"Q10"})"));
  }

  // A peer's name and model arrive cut to 256 characters, never inside a surrogate pair.
  void peerNamesAreBoundedOnArrival() {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 255 n's, then one character of two UTF-16 units, then four million x's.
    const QString longName = QString(255, 'n') + emoji + QString(4'000'000, 'x');
    RegisterDto sent = sampleRegister();
    sent.alias = longName;
    sent.deviceModel = QString(300, 'm');
    const RegisterDto read = RegisterDto::fromJson(sent.toJson());
    // A cut at 256 would split the pair, so the alias stops at 255 characters with no dots added.
    // The 300-character model is cut to exactly 256.
    QCOMPARE(read.alias, QString(255, 'n'));
    QCOMPARE(read.deviceModel, std::optional<QString>(QString(256, 'm')));
    sent.alias = QString(256, 'a');
    // An alias of exactly 256 characters is kept whole.
    QCOMPARE(RegisterDto::fromJson(sent.toJson()).alias, sent.alias);
  }

  // Missing, null or mistyped required values fail the whole read; a body that is no object
  // fails; nullable and defaulted fields accept missing and null.
  void readValidity_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    // alias, fingerprint and version are the only required RegisterDto fields.
    const QByteArray reg = R"({"alias":"A","fingerprint":"f","version":"Q10"})";

    QTest::newRow("register minimal") << "RegisterDto" << reg << true;
    QTest::newRow("register nulls") << "RegisterDto"
                                    << QByteArray(R"({"alias":"A","deviceModel":null,"deviceType":null,"fingerprint":"f","port":null,"version":"Q10"})")
                                    << true;
    QTest::newRow("register no alias") << "RegisterDto" << QByteArray(R"({"fingerprint":"f","version":"Q10"})") << false;
    QTest::newRow("register null alias") << "RegisterDto" << QByteArray(R"({"alias":null,"fingerprint":"f","version":"Q10"})") << false;
    QTest::newRow("register numeric alias") << "RegisterDto" << QByteArray(R"({"alias":5,"fingerprint":"f","version":"Q10"})") << false;
    QTest::newRow("register no version") << "RegisterDto" << QByteArray(R"({"alias":"A","fingerprint":"f"})") << false;
    QTest::newRow("register port text") << "RegisterDto" << QByteArray(R"({"alias":"A","fingerprint":"f","version":"Q10","port":"1"})") << false;
    // An integral float is still rejected: port needs a JSON integer.
    QTest::newRow("register port float") << "RegisterDto" << QByteArray(R"({"alias":"A","fingerprint":"f","version":"Q10","port":1.0})") << false;
    // 4294967296 is 2^32, beyond the int that holds port.
    QTest::newRow("register port beyond int") << "RegisterDto" << QByteArray(R"({"alias":"A","fingerprint":"f","version":"Q10","port":4294967296})") << false;
    QTest::newRow("register port beyond int64") << "RegisterDto" << QByteArray(R"({"alias":"A","fingerprint":"f","version":"Q10","port":18446744073709551615})") << false;
    QTest::newRow("register port huge") << "RegisterDto" << QByteArray(R"({"alias":"A","fingerprint":"f","version":"Q10","port":1e400})") << false;
    // A number fails, but any string reads, as deviceTypeByExactName shows.
    QTest::newRow("register deviceType number") << "RegisterDto" << QByteArray(R"({"alias":"A","fingerprint":"f","version":"Q10","deviceType":3})") << false;
    QTest::newRow("register model bool") << "RegisterDto" << QByteArray(R"({"alias":"A","fingerprint":"f","version":"Q10","deviceModel":false})") << false;
    // These bodies are not an object or not a single document, so they fail.
    QTest::newRow("array body") << "RegisterDto" << QByteArray("[]") << false;
    QTest::newRow("string body") << "CopyDto" << QByteArray(R"("x")") << false;
    QTest::newRow("null body") << "CopyDto" << QByteArray("null") << false;
    QTest::newRow("empty body") << "CopyDto" << QByteArray() << false;
    QTest::newRow("trailing garbage") << "CopyDto" << QByteArray(R"({"pairId":"p","copyId":"c"} x)") << false;
    QTest::newRow("copy") << "CopyDto" << QByteArray(R"({"pairId":"p","copyId":"c"})") << true;
    QTest::newRow("copy no copyId") << "CopyDto" << QByteArray(R"({"pairId":"p"})") << false;
    QTest::newRow("pair") << "PairDto" << QByteArray(R"({"info":)" + reg + R"(,"pairId":"p"})") << true;
    QTest::newRow("pair info null") << "PairDto" << QByteArray(R"({"info":null,"pairId":"p"})") << false;
    QTest::newRow("pair info text") << "PairDto" << QByteArray(R"({"info":"x","pairId":"p"})") << false;
    QTest::newRow("pair info incomplete") << "PairDto" << QByteArray(R"({"info":{"alias":"A"},"pairId":"p"})") << false;
    // files may be missing or null, but an array fails.
    QTest::newRow("paste no files") << "PasteRequestDto" << QByteArray(R"({"pairId":"p"})") << true;
    QTest::newRow("paste files null") << "PasteRequestDto" << QByteArray(R"({"pairId":"p","files":null})") << true;
    QTest::newRow("paste no pairId") << "PasteRequestDto" << QByteArray(R"({"files":{}})") << false;
    QTest::newRow("paste files array") << "PasteRequestDto" << QByteArray(R"({"pairId":"p","files":[]})") << false;
    QTest::newRow("paste file not object") << "PasteRequestDto" << QByteArray(R"({"pairId":"p","files":{"a":1}})") << false;
    // One bad part fails the whole paste.
    QTest::newRow("paste file incomplete") << "PasteRequestDto" << QByteArray(R"({"pairId":"p","files":{"a":{"id":"a"}}})") << false;
    QTest::newRow("paste textId number") << "PasteRequestDto" << QByteArray(R"({"pairId":"p","textId":1})") << false;
    QTest::newRow("response") << "PasteResponseDto" << QByteArray(R"({"sessionId":"s","files":{}})") << true;
    // Unlike PasteRequestDto, the response requires files.
    QTest::newRow("response no files") << "PasteResponseDto" << QByteArray(R"({"sessionId":"s"})") << false;
    QTest::newRow("response token number") << "PasteResponseDto" << QByteArray(R"({"sessionId":"s","files":{"a":1}})") << false;
    // code accepts negative integers.
    QTest::newRow("notify") << "NotifyDto" << QByteArray(R"({"pairId":"p","code":-1})") << true;
    QTest::newRow("notify code text") << "NotifyDto" << QByteArray(R"({"pairId":"p","code":"1"})") << false;
    QTest::newRow("notify no code") << "NotifyDto" << QByteArray(R"({"pairId":"p","text":"t"})") << false;
    QTest::newRow("file minimal") << "FileDto" << QByteArray(R"({"id":"a","fileName":"txt","size":0,"fileType":"text"})") << true;
    QTest::newRow("file nulls") << "FileDto"
                                << QByteArray(R"({"id":"a","fileName":"txt","size":0,"fileType":"text","hash":null,"preview":null,"timestamp":null,"fingerprint":null,"alias":null})")
                                << true;
    QTest::newRow("file no fileType") << "FileDto" << QByteArray(R"({"id":"a","fileName":"txt","size":0})") << false;
    QTest::newRow("file fileType number") << "FileDto" << QByteArray(R"({"id":"a","fileName":"txt","size":0,"fileType":3})") << false;
    QTest::newRow("file size text") << "FileDto" << QByteArray(R"({"id":"a","fileName":"txt","size":"0","fileType":"text"})") << false;
    // size is only type-checked, so -1 reads.
    QTest::newRow("file size negative") << "FileDto" << QByteArray(R"({"id":"a","fileName":"txt","size":-1,"fileType":"text"})") << true;
    QTest::newRow("file preview number") << "FileDto" << QByteArray(R"({"id":"a","fileName":"txt","size":0,"fileType":"text","preview":1})") << false;
    QTest::newRow("file timestamp text") << "FileDto" << QByteArray(R"({"id":"a","fileName":"txt","size":0,"fileType":"text","timestamp":"1"})") << false;
    QTest::newRow("file alias object") << "FileDto" << QByteArray(R"({"id":"a","fileName":"txt","size":0,"fileType":"text","alias":{}})") << false;
  }
  void readValidity() {
    QFETCH(QString, type);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QCOMPARE(reads(type, body), ok);
  }

  void fromJsonThrowsReadError() {
    // fromJson reports every failure by throwing JsonReadError: a non-object, a mistyped field,
    // missing required fields. parseJson reports failure as an empty optional instead.
    QVERIFY_THROWS_EXCEPTION(JsonReadError, CopyDto::fromJson(Json::array()));
    QVERIFY_THROWS_EXCEPTION(JsonReadError, CopyDto::fromJson(*parseJsonText(R"({"pairId":"p","copyId":1})")));
    QVERIFY_THROWS_EXCEPTION(JsonReadError, FileDto::fromJson(*parseJsonText(R"({"id":"a"})")));
  }

  void deviceTypeByExactName_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("windows") << QByteArray(R"("windows")") << int(DeviceType::windows);
    QTest::newRow("linux") << QByteArray(R"("linux")") << int(DeviceType::linux);
    QTest::newRow("thisDevice") << QByteArray(R"("thisDevice")") << int(DeviceType::thisDevice);
    // The match is exact and case-sensitive. Any other string, the empty one included, reads as
    // DeviceType::unknown rather than failing.
    QTest::newRow("tablet") << QByteArray(R"("tablet")") << int(DeviceType::unknown);
    QTest::newRow("case differs") << QByteArray(R"("Windows")") << int(DeviceType::unknown);
    QTest::newRow("empty") << QByteArray(R"("")") << int(DeviceType::unknown);
  }
  void deviceTypeByExactName() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    const auto r = parseJson<RegisterDto>(R"({"alias":"A","fingerprint":"f","version":"Q10","deviceType":)" + value + "}");
    QVERIFY(r);
    // The optional is set even when the name is unknown.
    QVERIFY(r->deviceType);
    QCOMPARE(int(*r->deviceType), expected);
  }

  void toDevice() {
    const auto bare = parseJson<RegisterDto>(R"({"alias":"A","fingerprint":"f","version":"Q10"})");
    QVERIFY(bare);
    QVERIFY(!bare->deviceModel && !bare->deviceType && !bare->port);
    // Without its own port the given 53317 is used, and a missing deviceType becomes unknown.
    QCOMPARE(bare->toDevice("10.77.0.2", 53317), (Device{"10.77.0.2", 53317, "f", "A", std::nullopt, DeviceType::unknown}));
    // The record's own port 49282 overrides the given 1.
    QCOMPARE(sampleRegister().toDevice("10.77.0.3", 1),
             (Device{"10.77.0.3", 49282, kFp, "Desk", QString("Linux"), DeviceType::thisDevice}));
  }

  void fileTypeFromText_data() {
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<int>("expected");
    QTest::newRow("image mime") << "image/png" << int(FileType::image);
    QTest::newRow("video mime") << "video/mp4" << int(FileType::video);
    QTest::newRow("pdf mime") << "application/pdf" << int(FileType::pdf);
    // application/pdf must match whole: application/pdfx is other.
    QTest::newRow("pdf mime with suffix") << "application/pdfx" << int(FileType::other);
    QTest::newRow("text mime") << "text/html" << int(FileType::text);
    QTest::newRow("apk mime") << "application/vnd.android.package-archive" << int(FileType::apk);
    QTest::newRow("zip mime") << "application/zip" << int(FileType::other);
    QTest::newRow("bare slash") << "/" << int(FileType::other);
    // Bare names are accepted too, matched case-sensitively; document is not one of them.
    QTest::newRow("name pdf") << "pdf" << int(FileType::pdf);
    QTest::newRow("name image") << "image" << int(FileType::image);
    QTest::newRow("name apk") << "apk" << int(FileType::apk);
    QTest::newRow("name document") << "document" << int(FileType::other);
    QTest::newRow("name case differs") << "Image" << int(FileType::other);
  }
  void fileTypeFromText() {
    QFETCH(QString, fileType);
    QFETCH(int, expected);
    Json j = Json::object();
    j["id"] = "a";
    j["fileName"] = "x";
    j["size"] = 1;
    // Built as Json directly, without text. The fileName x does not override the fileType given.
    j["fileType"] = fileType.toStdString();
    QCOMPARE(int(FileDto::fromJson(j).fileType), expected);
  }

  void fileMimeTypeRoundTrip() {
    FileDto png = imagePart("i");
    const Json j = png.toJson();
    QCOMPARE(QString::fromStdString(j["fileType"].get<std::string>()), QString("image/png"));
    // Unlike RegisterDto's nulls, FileDto leaves unset optional fields out.
    for (const char* absent : {"hash", "preview", "timestamp", "fingerprint", "alias"}) QVERIFY(!j.contains(absent));
    QCOMPARE(FileDto::fromJson(j).fileType, FileType::image);
    // The enum value is not what is written: a part named "html" is text whatever its fileType.
    FileDto mislabelled = htmlPart("h", std::nullopt);
    mislabelled.fileType = FileType::video;
    // The written fileType comes from the fileName, so the video enum value is lost on the way
    // through.
    QCOMPARE(FileDto::fromJson(mislabelled.toJson()).fileType, FileType::text);
  }

  void fileEqualityLeavesOutTimestampFingerprintAlias() {
    FileDto a = textPart("t", QString("x"));
    FileDto b = a;
    b.timestamp = 5;
    b.fingerprint = "fp";
    b.alias = "al";
    // timestamp, fingerprint and alias are left out of both equality and qHash, so equal parts
    // hash alike.
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    // Every other field counts.
    const std::function<void(FileDto&)> changes[] = {
        [](FileDto& f) { f.id = "u"; },          [](FileDto& f) { f.fileName = "html"; },
        [](FileDto& f) { f.size = 1; },          [](FileDto& f) { f.fileType = FileType::other; },
        [](FileDto& f) { f.hash = "h"; },        [](FileDto& f) { f.preview = std::nullopt; },
        [](FileDto& f) { f.preview = QString(); },
    };
    for (const auto& change : changes) {
      FileDto c = a;
      change(c);
      // Each single change must break equality, and the message shows the changed part as JSON.
      QVERIFY2(!(c == a), qPrintable(QString::fromUtf8(toJsonText(c.toJson()))));
    }
    // Records holding parts use the parts' equality.
    PasteRequestDto p1{"p", {}, QString("t"), {}, {}, {{"t", a}}};
    PasteRequestDto p2{"p", {}, QString("t"), {}, {}, {{"t", b}}};
    QCOMPARE(p1, p2);
  }

  void inlineParts() {
    PasteRequestDto p;
    p.pairId = "p";
    // inlineText needs textId, an entry under that key and a preview, and then returns that
    // preview.
    QCOMPARE(p.inlineText(), std::nullopt);
    p.textId = "t";
    QCOMPARE(p.inlineText(), std::nullopt);  // names no entry
    p.files.insert("t", textPart("t", std::nullopt));
    QCOMPARE(p.inlineText(), std::nullopt);  // no preview
    // insert replaces the entry stored under the same key.
    p.files.insert("t", textPart("t", QString("hello")));
    QCOMPARE(p.inlineText(), std::optional<QString>("hello"));
    QCOMPARE(p.inlineHtml(), std::nullopt);
    p.htmlId = "h";
    p.files.insert("h", htmlPart("h", QString("<b>x</b>")));
    QCOMPARE(p.inlineHtml(), std::optional<QString>("<b>x</b>"));
  }

  void filesToUpload_data() {
    QTest::addColumn<QStringList>("parts");  // "id:preview" or "id" for a file part; map order
    QTest::addColumn<QString>("textId");
    QTest::addColumn<QString>("htmlId");
    QTest::addColumn<bool>("preserveFormatting");
    QTest::addColumn<QStringList>("expected");
    // Text with a preview travels inline. With formatting kept, the html part has no preview and
    // is uploaded; with formatting dropped it is never uploaded.
    QTest::newRow("inline text, file html, keep formatting") << QStringList{"t:x", "h"} << "t" << "h" << true << QStringList{"h"};
    QTest::newRow("inline text, file html, drop formatting") << QStringList{"t:x", "h"} << "t" << "h" << false << QStringList{};
    // The reverse case: the text part has no preview and is uploaded, while the html part travels
    // inline.
    QTest::newRow("file text, inline html, keep") << QStringList{"t", "h:y"} << "t" << "h" << true << QStringList{"t"};
    QTest::newRow("file text, file html, keep") << QStringList{"t", "h"} << "t" << "h" << true << QStringList{"t", "h"};
    QTest::newRow("image only") << QStringList{"i"} << "" << "" << true << QStringList{"i"};
    QTest::newRow("order of the map") << QStringList{"i", "t", "h"} << "t" << "h" << true << QStringList{"i", "t", "h"};
    // htmlId names no part, and the text part is inline, so nothing is uploaded.
    QTest::newRow("htmlId names nothing, keep") << QStringList{"t:x"} << "t" << "zz" << true << QStringList{};
    // textId names no part, so the text part is uploaded as a file even though it has a preview.
    QTest::newRow("textId names nothing") << QStringList{"t:x"} << "zz" << "" << true << QStringList{"t"};
    // A part stored under another key but carrying the text's id is removed as well.
    QTest::newRow("id matched, not key") << QStringList{"t:x", "other=t"} << "t" << "" << true << QStringList{};
  }
  void filesToUpload() {
    QFETCH(QStringList, parts);
    QFETCH(QString, textId);
    QFETCH(QString, htmlId);
    QFETCH(bool, preserveFormatting);
    QFETCH(QStringList, expected);
    PasteRequestDto p;
    p.pairId = "p";
    if (!textId.isEmpty()) p.textId = textId;
    if (!htmlId.isEmpty()) p.htmlId = htmlId;
    for (const QString& spec : parts) {
      // Each spec reads as key, an optional =id, then an optional :preview. The id defaults to the
      // key.
      QString key = spec.section(':', 0, 0);
      QString id = key;
      if (key.contains('=')) {
        id = key.section('=', 1);
        key = key.section('=', 0, 0);
      }
      FileDto f = textPart(id, spec.contains(':') ? std::optional<QString>(spec.section(':', 1)) : std::nullopt);
      p.files.insert(key, f);
    }
    QStringList got;
    for (const FileDto& f : p.filesToUpload(preserveFormatting)) got << f.id;
    QCOMPARE(got, expected);
  }

  void textForms() {
    QCOMPARE(CopyDto({"p", "c"}).toString(), QString("CopyDto(pairId: p, copyId: c)"));
    // nullopt prints as null, the device type as DeviceType.thisDevice, and maps as {key: value,
    // ...}.
    QCOMPARE(NotifyDto({"p", 2, std::nullopt}).toString(), QString("NotifyDto(pairId: p, code: 2, text: null)"));
    QCOMPARE(sampleRegister().toString(),
             "RegisterDto(alias: Desk, deviceModel: Linux, deviceType: DeviceType.thisDevice, fingerprint: " + kFp +
                 ", port: 49282, version: Q10)");
    PasteResponseDto r{"s", {{"a", "1"}, {"b", "2"}}};
    QCOMPARE(r.toString(), QString("PasteResponseDto(sessionId: s, files: {a: 1, b: 2})"));
  }

  // A key given twice: the last value counts (as JSON readers commonly do).
  void duplicateKeys() {
    const auto c = parseJson<CopyDto>(R"({"pairId":"a","copyId":"c","pairId":"b"})");
    QVERIFY(c);
    // The last pairId wins.
    QCOMPARE(c->pairId, QString("b"));
    // A null last value fails the read, even though an earlier value of the same key was valid.
    QVERIFY(!parseJson<CopyDto>(R"({"pairId":"a","copyId":"c","pairId":null})"));
  }
};

QTEST_GUILESS_MAIN(ModelProtocolTest)
#include "test_model_protocol.moc"
