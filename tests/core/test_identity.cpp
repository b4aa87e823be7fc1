// The identity is checked with the real `openssl` tool and a real TLS handshake, not only by our own code.

#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "core/Identity.h"
#include "core/IdentityMaking.h"
#include "core/Persistence.h"
#include "core/Providers.h"

#include <openssl/asn1.h>

#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

namespace {

struct ToolResult {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

ToolResult runOpenssl(const QStringList& arguments, const QByteArray& input) {
  QProcess process;
  process.start(QStringLiteral("openssl"), arguments);
  if (!process.waitForStarted(10000)) return {-1, {}, "openssl could not be started (install the openssl tool)"};
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(30000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
          process.readAllStandardError()};
}

// The string types asn1parse reports for the values of a name, in order of appearance.
QStringList asn1ParseLines(const QByteArray& der) {
  ToolResult parsed = runOpenssl({"asn1parse", "-inform", "DER"}, der);
  if (parsed.exitCode != 0) return {QString::fromLatin1("asn1parse failed: " + parsed.err)};
  return QString::fromUtf8(parsed.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// For each name attribute in order: "<object>=<string type>:<value>", as asn1parse lists them.
QStringList nameEntries(const QStringList& asn1Lines) {
  static const QRegularExpression object(QStringLiteral(":(commonName|organizationName|organizationalUnitName|"
                                                        "localityName|stateOrProvinceName|countryName)\\s*$"));
  static const QRegularExpression value(QStringLiteral("prim:\\s*(\\w+)\\s*(?::(.*))?$"));
  QStringList entries;
  for (int i = 0; i + 1 < asn1Lines.size(); ++i) {
    const auto o = object.match(asn1Lines[i]);
    if (!o.hasMatch()) continue;
    const auto v = value.match(asn1Lines[i + 1]);
    entries << o.captured(1) + QLatin1Char('=') + v.captured(1) + QLatin1Char(':') + v.captured(2).trimmed();
  }
  return entries;
}

QString bodyOfLength(int length) {
  QString body;
  const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  for (int i = 0; i < length; ++i) body += alphabet[i % alphabet.size()];
  return body;
}

QString errorText(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return QStringLiteral("<no error>");
}

}  // namespace

class IdentityTest : public QObject {
  Q_OBJECT

  // One identity made at a fixed moment, shared by the checks that only read it.
  StoredSecurityContext identity_;
  QDateTime generatedAt_;

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(runOpenssl({"version"}, {}).exitCode == 0, "the openssl command-line tool is required");
    generatedAt_ = QDateTime::currentDateTimeUtc();
    generatedAt_.setTime(QTime(generatedAt_.time().hour(), generatedAt_.time().minute(), generatedAt_.time().second()));
    identity_ = generateSecurityContext(QStringLiteral("Quillbay"), generatedAt_);
  }

  void storedTextsAreSingleLines() {
    for (const QString& text : {identity_.privateKey, identity_.certificate}) {
      QVERIFY(!text.isEmpty());
      QVERIFY(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')));
      QVERIFY(!text.contains(QStringLiteral("-----")));
      QCOMPARE(QByteArray::fromBase64(text.toLatin1()).toBase64(), text.toLatin1());  // padded standard alphabet
    }
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(identity_.certificateHash).hasMatch());
  }

  void certificateAsOpensslSeesIt() {
    ToolResult text = runOpenssl({"x509", "-noout", "-text"}, certificatePem(identity_.certificate).toUtf8());
    QVERIFY2(text.exitCode == 0, text.err.constData());
    const QString out = QString::fromLatin1(text.out);
    QVERIFY2(out.contains(QStringLiteral("Version: 3 (0x2)")), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Serial Number: 1 (0x1)")));
    QCOMPARE(out.count(QStringLiteral("Signature Algorithm: sha256WithRSAEncryption")), 2);
    QVERIFY(out.contains(QStringLiteral("Public Key Algorithm: rsaEncryption")));
    QVERIFY(out.contains(QStringLiteral("Public-Key: (2048 bit)")));
    QVERIFY(out.contains(QStringLiteral("Exponent: 65537 (0x10001)")));
    QVERIFY(!out.contains(QStringLiteral("X509v3 extensions")));
    QVERIFY2(out.contains(QStringLiteral("Issuer: CN = Quillbay, O = , OU = , L = , ST = , C = ")), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Subject: CN = Quillbay, O = , OU = , L = , ST = , C = ")));

    ToolResult dates = runOpenssl({"x509", "-noout", "-startdate", "-enddate", "-dateopt", "iso_8601"},
                                  certificatePem(identity_.certificate).toUtf8());
    QVERIFY2(dates.exitCode == 0, dates.err.constData());
    const QString notBefore = generatedAt_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'"));
    const QString notAfter = generatedAt_.addDays(15330).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'"));
    QCOMPARE(QString::fromLatin1(dates.out).trimmed(),
             QStringLiteral("notBefore=%1\nnotAfter=%2").arg(notBefore, notAfter));
    QVERIFY(generatedAt_.date().year() >= 2050 || generatedAt_.addDays(15330).date().year() >= 2050);
  }

  void certificateEncoding() {
    const QByteArray der = QByteArray::fromBase64(identity_.certificate.toLatin1());
    const QStringList lines = asn1ParseLines(der);
    // Issuer and subject: every value a PrintableString, empty ones included.
    const QStringList name = {"commonName=PRINTABLESTRING:Quillbay", "organizationName=PRINTABLESTRING:",
                              "organizationalUnitName=PRINTABLESTRING:", "localityName=PRINTABLESTRING:",
                              "stateOrProvinceName=PRINTABLESTRING:", "countryName=PRINTABLESTRING:"};
    QCOMPARE(nameEntries(lines), name + name);
    // Six attributes, each in a SET of its own, per name.
    QCOMPARE(lines.filter(QStringLiteral("cons: SET")).size(), 12);
    // Validity: the start as UTCTime, the end past 2049 as GeneralizedTime.
    const QStringList times = lines.filter(QRegularExpression(QStringLiteral("prim: (UTCTIME|GENERALIZEDTIME)")));
    QCOMPARE(times.size(), 2);
    QVERIFY2(times[0].contains(QStringLiteral("UTCTIME")), qPrintable(times[0]));
    QVERIFY2(times[1].contains(QStringLiteral("GENERALIZEDTIME")), qPrintable(times[1]));
    // No extensions block ([3] in the TBSCertificate).
    QVERIFY(lines.filter(QStringLiteral("cont [ 3 ]")).isEmpty());
  }

  void privateKeyAsOpensslSeesIt() {
    const QByteArray pem = privateKeyPem(identity_.privateKey).toUtf8();
    ToolResult check = runOpenssl({"rsa", "-check", "-noout", "-text"}, pem);
    QVERIFY2(check.exitCode == 0, check.err.constData());
    const QString out = QString::fromLatin1(check.out);
    QVERIFY2(out.contains(QStringLiteral("RSA key ok")), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Private-Key: (2048 bit, 2 primes)")));
    QVERIFY(out.contains(QStringLiteral("publicExponent: 65537 (0x10001)")));

    // PKCS#1 RSAPrivateKey: a SEQUENCE of nine INTEGERs, the first being version 0.
    const QStringList lines = asn1ParseLines(QByteArray::fromBase64(identity_.privateKey.toLatin1()));
    const QStringList integers = lines.filter(QStringLiteral("prim: INTEGER"));
    QCOMPARE(integers.size(), 9);
    QVERIFY2(integers[0].trimmed().endsWith(QStringLiteral(":00")), qPrintable(integers[0]));
    QVERIFY(lines[0].contains(QStringLiteral("cons: SEQUENCE")));

    // The key belongs to the certificate.
    ToolResult keyModulus = runOpenssl({"rsa", "-noout", "-modulus"}, pem);
    ToolResult certModulus =
        runOpenssl({"x509", "-noout", "-modulus"}, certificatePem(identity_.certificate).toUtf8());
    QCOMPARE(keyModulus.out, certModulus.out);
  }

  void fingerprintIsSha1OfTheDer() {
    ToolResult der = runOpenssl({"x509", "-outform", "der"}, certificatePem(identity_.certificate).toUtf8());
    QVERIFY2(der.exitCode == 0, der.err.constData());
    ToolResult sha1 = runOpenssl({"dgst", "-sha1", "-r"}, der.out);
    QCOMPARE(QString::fromLatin1(sha1.out).section(QLatin1Char(' '), 0, 0), identity_.certificateHash);
  }

  void certificationRequest() {
    const QByteArray der = detail::certificationRequestDer(QStringLiteral("Quillbay"));
    ToolResult verify = runOpenssl({"req", "-inform", "DER", "-noout", "-verify", "-text"}, der);
    QVERIFY2(verify.exitCode == 0, verify.err.constData());
    QVERIFY(QString::fromLatin1(verify.out + verify.err).contains(QStringLiteral("verify OK")));
    QVERIFY(QString::fromLatin1(verify.out).contains(QStringLiteral("sha256WithRSAEncryption")));
    QCOMPARE(nameEntries(asn1ParseLines(der)),
             QStringList({"commonName=UTF8STRING:Quillbay", "organizationName=UTF8STRING:",
                          "organizationalUnitName=UTF8STRING:", "localityName=UTF8STRING:",
                          "stateOrProvinceName=UTF8STRING:", "countryName=PRINTABLESTRING:"}));
  }

  void commonNameStringType_data() {
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain ascii") << "Quill bay-2" << "commonName=PRINTABLESTRING:Quill bay-2";
    QTest::newRow("non-ascii") << QStringLiteral("Quillbäy") << QStringLiteral("commonName=UTF8STRING:Quillbäy");
    // '@' is ASCII but outside PrintableString's character set.
    QTest::newRow("ascii outside printable") << "Quill@bay" << "commonName=UTF8STRING:Quill@bay";
  }
  void commonNameStringType() {
    QFETCH(QString, commonName);
    QFETCH(QString, expected);
    const StoredSecurityContext texts = generateSecurityContext(commonName, QDateTime::currentDateTimeUtc());
    const QStringList entries = nameEntries(asn1ParseLines(QByteArray::fromBase64(texts.certificate.toLatin1())));
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.first(), expected);
  }

  void timeEncoding_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("2026") << QDateTime(QDate(2026, 12, 16), QTime(3, 4, 5), Qt::UTC) << int(V_ASN1_UTCTIME)
                          << QByteArray("261216030405Z");
    QTest::newRow("last UTCTime second") << QDateTime(QDate(2049, 12, 31), QTime(23, 59, 59), Qt::UTC)
                                         << int(V_ASN1_UTCTIME) << QByteArray("491231235959Z");
    QTest::newRow("first GeneralizedTime second")
        << QDateTime(QDate(2050, 1, 1), QTime(0, 0), Qt::UTC) << int(V_ASN1_GENERALIZEDTIME)
        << QByteArray("20500101000000Z");
    QTest::newRow("2068") << QDateTime(QDate(2068, 11, 29), QTime(3, 4, 5), Qt::UTC) << int(V_ASN1_GENERALIZEDTIME)
                          << QByteArray("20681129030405Z");
    QTest::newRow("local time is converted to UTC")
        << QDateTime(QDate(2030, 6, 1), QTime(12, 0), QTimeZone(2 * 3600)) << int(V_ASN1_UTCTIME)
        << QByteArray("300601100000Z");
  }
  void timeEncoding() {
    QFETCH(QDateTime, moment);
    QFETCH(int, tag);
    QFETCH(QByteArray, text);
    const QByteArray der = detail::asn1TimeDer(moment);
    QCOMPARE(int(der[0]), tag);
    QCOMPARE(int(der[1]), int(text.size()));
    QCOMPARE(der.mid(2), text);
  }

  void pemLines_data() {
    QTest::addColumn<int>("bodyLength");
    QTest::addColumn<QList<int>>("lineLengths");
    QTest::newRow("1000") << 1000 << (QList<int>(15, 64) << 40);
    QTest::newRow("128") << 128 << QList<int>{64, 64};
    QTest::newRow("64") << 64 << QList<int>{64};
    QTest::newRow("65") << 65 << QList<int>{64, 1};
    QTest::newRow("1") << 1 << QList<int>{1};
  }
  void pemLines() {
    QFETCH(int, bodyLength);
    QFETCH(QList<int>, lineLengths);
    const QString body = bodyOfLength(bodyLength);

    const QString cert = certificatePem(body);
    QVERIFY(cert.startsWith(QStringLiteral("-----BEGIN CERTIFICATE-----\n")));
    QVERIFY(cert.endsWith(QStringLiteral("\n-----END CERTIFICATE-----")));
    const QString certInner = cert.section(QLatin1Char('\n'), 1, -2);
    QList<int> lengths;
    for (const QString& line : certInner.split(QStringLiteral("\r\n"))) lengths << int(line.size());
    QCOMPARE(lengths, lineLengths);
    QCOMPARE(certInner.count(QLatin1Char('\r')), int(lineLengths.size()) - 1);
    QCOMPARE(stripPemArmour(cert), body);

    const QString key = privateKeyPem(body);
    QVERIFY(key.startsWith(QStringLiteral("-----BEGIN RSA PRIVATE KEY-----\n")));
    QVERIFY(key.endsWith(QStringLiteral("\n-----END RSA PRIVATE KEY-----")));
    QVERIFY(!key.contains(QLatin1Char('\r')));
    lengths.clear();
    for (const QString& line : key.split(QLatin1Char('\n')).mid(1, lineLengths.size())) lengths << int(line.size());
    QCOMPARE(lengths, lineLengths);
    QCOMPARE(key.count(QLatin1Char('\n')), int(lineLengths.size()) + 1);
    QCOMPARE(stripPemArmour(key), body);
  }

  void lineEndsDoNotChangeBodyOrFingerprint() {
    const QString crlf = certificatePem(identity_.certificate);
    QString lf = crlf;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QVERIFY(lf != crlf);
    const QString withTrailingLineEnd = lf + QStringLiteral("\n");
    for (const QString& text : {crlf, lf, withTrailingLineEnd, identity_.certificate}) {
      QCOMPARE(stripPemArmour(text), identity_.certificate);
      QCOMPARE(certificateFingerprint(text), identity_.certificateHash);
    }
  }

  // Seeding replaces the identity whole when any of its three keys is missing or holds no text.
  void seeding_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("numberAsCert");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("empty store") << QStringList{} << false << true;
    QTest::newRow("no cert") << QStringList{"fingerprint", "key"} << false << true;
    QTest::newRow("no key") << QStringList{"fingerprint", "cert"} << false << true;
    QTest::newRow("no fingerprint") << QStringList{"key", "cert"} << false << true;
    QTest::newRow("cert is no text") << QStringList{"fingerprint", "key"} << true << true;
    QTest::newRow("complete") << QStringList{"fingerprint", "key", "cert"} << false << false;
  }
  void seeding() {
    QFETCH(QStringList, present);
    QFETCH(bool, numberAsCert);
    QFETCH(bool, replaced);
    QTemporaryDir folder;
    auto persistence = await(PersistenceService::open(folder.path()));
    const StoredSecurityContext old{"OLDKEY", "OLDCERT", "0123456789012345678901234567890123456789"};
    if (present.contains("key")) await(persistence->setPrivateKey(old.privateKey));
    if (present.contains("cert")) await(persistence->setCertificate(old.certificate));
    if (present.contains("fingerprint")) await(persistence->setFingerprint(old.certificateHash));
    if (numberAsCert) await(persistence->setInt(keys::certificate, 7));

    await(seedSecurityContext(*persistence));
    const StoredSecurityContext now = loadSecurityContext(*persistence);
    if (!replaced) {
      QCOMPARE(now, old);
      return;
    }
    QVERIFY(now.privateKey != old.privateKey);
    QVERIFY(now.certificate != old.certificate);
    QCOMPARE(now.certificateHash, certificateFingerprint(now.certificate));
    QVERIFY(!identityCertificate(now).isNull());
    QVERIFY(!identityPrivateKey(now).isNull());
    // The same identity is on disk, not only in memory.
    auto reopened = await(PersistenceService::open(folder.path()));
    QCOMPARE(loadSecurityContext(*reopened), now);
  }

  // A first start's identity is made on a worker: the seeding returns at once, what asks for the
  // identity meanwhile gets the one being made, and that one is stored.
  void seedingOnAWorker() {
    QTemporaryDir folder;
    auto persistence = await(PersistenceService::open(folder.path()));
    await(seedSecurityContextOnWorker(*persistence));
    QVERIFY(identityBeingMade(*persistence));
    const StoredSecurityContext early = loadSecurityContext(*persistence);
    QCOMPARE(early.certificateHash, certificateFingerprint(early.certificate));
    await(identityReady(*persistence));
    QTRY_VERIFY(!identityBeingMade(*persistence));
    QCOMPARE(loadSecurityContext(*persistence), early);
    auto reopened = await(PersistenceService::open(folder.path()));
    QCOMPARE(loadSecurityContext(*reopened), early);
    // A store that holds an identity keeps it.
    await(seedSecurityContextOnWorker(*reopened));
    QVERIFY(!identityBeingMade(*reopened));
    QCOMPARE(loadSecurityContext(*reopened), early);
  }

  void loadingNeedsEveryKey_data() {
    QTest::addColumn<QString>("missing");
    QTest::newRow("key") << "key";
    QTest::newRow("cert") << "cert";
    QTest::newRow("fingerprint") << "fingerprint";
  }
  void loadingNeedsEveryKey() {
    QFETCH(QString, missing);
    QTemporaryDir folder;
    auto persistence = await(PersistenceService::open(folder.path()));
    await(seedSecurityContext(*persistence));
    await(persistence->removeSettingsKey(missing));
    QCOMPARE(errorText([&] { loadSecurityContext(*persistence); }),
             QStringLiteral("missing identity key \"%1\"").arg(missing));
  }

  // A first start stores an identity that the real tools accept, and the container serves it.
  void firstStartStoresAValidIdentity() {
    QTemporaryDir folder;
    PersistenceInitSteps steps;
    steps.supportFolder = folder.path();
    auto persistence = await(initPersistence(steps));
    const StoredSecurityContext stored = loadSecurityContext(*persistence);

    ToolResult cert = runOpenssl({"x509", "-noout", "-subject"}, certificatePem(stored.certificate).toUtf8());
    QVERIFY2(cert.exitCode == 0, cert.err.constData());
    QCOMPARE(QString::fromLatin1(cert.out).trimmed(), QStringLiteral("subject=CN = Quillbay, O = , OU = , L = , ST = , C ="));
    ToolResult key = runOpenssl({"rsa", "-check", "-noout"}, privateKeyPem(stored.privateKey).toUtf8());
    QVERIFY2(key.exitCode == 0 && key.out.contains("RSA key ok"), key.err.constData());
    ToolResult der = runOpenssl({"x509", "-outform", "der"}, certificatePem(stored.certificate).toUtf8());
    QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(der.out, QCryptographicHash::Sha1).toHex()),
             stored.certificateHash);

    auto container = createAppContainer({.persistence = persistence});
    QCOMPARE(container->read(securityContextProvider).state(), stored);
  }

  void handshakePresentsTheIdentity() {
    const QSslCertificate certificate = identityCertificate(identity_.certificate);
    const QSslKey key = identityPrivateKey(identity_.privateKey);
    QVERIFY(!certificate.isNull());
    QVERIFY(!key.isNull());
    QCOMPARE(key.length(), 2048);

    QSslServer server;
    QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
    serverConfig.setLocalCertificate(certificate);
    serverConfig.setPrivateKey(key);
    serverConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(serverConfig);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    QSslSocket client;
    QSslConfiguration clientConfig = QSslConfiguration::defaultConfiguration();
    clientConfig.setCaCertificates({});
    clientConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.setSslConfiguration(clientConfig);
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_VERIFY2_WITH_TIMEOUT(client.isEncrypted(), qPrintable(client.errorString()), 10000);
    const QByteArray presented = client.peerCertificate().toDer();
    QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(presented, QCryptographicHash::Sha1).toHex()),
             identity_.certificateHash);
  }
};

QTEST_GUILESS_MAIN(IdentityTest)
#include "test_identity.moc"
