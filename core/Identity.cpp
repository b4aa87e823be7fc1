#include "core/Identity.h"

#include "core/IdentityMaking.h"
#include "core/Logger.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "texts/TextCatalog.h"

#include <QCryptographicHash>
#include <QFuture>
#include <QHash>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

namespace qb {

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

using PKey = Owned<EVP_PKEY, EVP_PKEY_free>;
using PKeyCtx = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using Bignum = Owned<BIGNUM, BN_free>;
using Name = Owned<X509_NAME, X509_NAME_free>;
using Request = Owned<X509_REQ, X509_REQ_free>;
using Certificate = Owned<X509, X509_free>;
using Time = Owned<ASN1_TIME, ASN1_TIME_free>;
using Integer = Owned<ASN1_INTEGER, ASN1_INTEGER_free>;
using Bio = Owned<BIO, BIO_free_all>;

constexpr int kModulusBits = 2048;
constexpr unsigned long kPublicExponent = 65537;
constexpr int kPemLineLength = 64;

[[noreturn]] void fail(const char* step) {
  unsigned long code = ERR_get_error();
  char reason[256] = {};
  if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
  ERR_clear_error();
  throw IdentityError(std::string(step) + (code != 0 ? std::string(": ") + reason : std::string()));
}

void check(int result, const char* step) {
  if (result <= 0) fail(step);
}

template <class P>
P* check(P* pointer, const char* step) {
  if (pointer == nullptr) fail(step);
  return pointer;
}

PKey generateRsaKey() {
  // OpenSSL's DRBG draws its seed from the operating system's secure source (getrandom,
  // BCryptGenRandom); refuse to make a key if it could not be seeded.
  if (RAND_status() != 1) fail("random generator not seeded");
  PKeyCtx ctx(check(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), "key context"));
  check(EVP_PKEY_keygen_init(ctx.get()), "key generation init");
  check(EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), kModulusBits), "key size");
  Bignum exponent(check(BN_new(), "exponent"));
  check(BN_set_word(exponent.get(), kPublicExponent), "exponent");
  check(EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), exponent.get()), "public exponent");
  check(EVP_PKEY_CTX_set_rsa_keygen_primes(ctx.get(), 2), "prime count");
  EVP_PKEY* key = nullptr;
  check(EVP_PKEY_keygen(ctx.get(), &key), "key generation");
  return PKey(key);
}

// Characters of the ASN.1 PrintableString type.
bool isPrintableStringText(const QByteArray& utf8) {
  for (char c : utf8) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    QByteArrayView(" '()+,-./:=?").contains(c);
    if (!ok) return false;
  }
  return true;
}

struct NameAttribute {
  int nid;
  QByteArray value;
};

// CN, O, OU, L, ST, C, each in a relative distinguished name of its own.
std::vector<NameAttribute> nameAttributes(const QString& commonName) {
  return {{NID_commonName, commonName.toUtf8()},         {NID_organizationName, {}},
          {NID_organizationalUnitName, {}},              {NID_localityName, {}},
          {NID_stateOrProvinceName, {}},                 {NID_countryName, {}}};
}

Name buildName(const QString& commonName, bool forRequest) {
  Name name(check(X509_NAME_new(), "name"));
  for (const NameAttribute& attribute : nameAttributes(commonName)) {
    int type;
    if (forRequest) {
      // The request carries the country as PrintableString and the other five as UTF8String.
      type = attribute.nid == NID_countryName ? V_ASN1_PRINTABLESTRING : V_ASN1_UTF8STRING;
    } else {
      // A value that PrintableString can hold is written as one (the empty ones too), else UTF8String.
      type = isPrintableStringText(attribute.value) ? V_ASN1_PRINTABLESTRING : V_ASN1_UTF8STRING;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(attribute.value.constData());
    check(X509_NAME_add_entry_by_NID(name.get(), attribute.nid, type, bytes, int(attribute.value.size()), -1, 0),
          "name attribute");
  }
  return name;
}

Request buildRequest(EVP_PKEY* key, const QString& commonName) {
  Request request(check(X509_REQ_new(), "request"));
  check(X509_REQ_set_version(request.get(), 0), "request version");
  Name subject = buildName(commonName, true);
  check(X509_REQ_set_subject_name(request.get(), subject.get()), "request subject");
  check(X509_REQ_set_pubkey(request.get(), key), "request key");
  check(X509_REQ_sign(request.get(), key, EVP_sha256()), "request signature");
  return request;
}

Time asn1Time(const QDateTime& moment) {
  const QDateTime utc = moment.toUTC();
  // RFC 5280 4.1.2.5: UTCTime through 2049, GeneralizedTime from 2050 (UTCTime "68" reads as 1968).
  const bool generalized = utc.date().year() >= 2050 || utc.date().year() < 1950;
  const QByteArray text = generalized ? utc.toString(QStringLiteral("yyyyMMddHHmmss'Z'")).toLatin1()
                                      : utc.toString(QStringLiteral("yyMMddHHmmss'Z'")).toLatin1();
  Time time(check(ASN1_TIME_new(), "time"));
  const int ok = generalized ? ASN1_GENERALIZEDTIME_set_string(time.get(), text.constData())
                             : ASN1_UTCTIME_set_string(time.get(), text.constData());
  check(ok, "time");
  return time;
}

Certificate buildCertificate(X509_REQ* request, EVP_PKEY* key, const QString& commonName, const QDateTime& now) {
  // The request proves possession of the key; its public key becomes the certificate's.
  EVP_PKEY* requestKey = check(X509_REQ_get0_pubkey(request), "request key");
  check(X509_REQ_verify(request, requestKey), "request verification");

  Certificate certificate(check(X509_new(), "certificate"));
  check(X509_set_version(certificate.get(), X509_VERSION_3), "certificate version");
  Integer serial(check(ASN1_INTEGER_new(), "serial"));
  check(ASN1_INTEGER_set(serial.get(), 1), "serial");
  check(X509_set_serialNumber(certificate.get(), serial.get()), "serial");
  Name name = buildName(commonName, false);
  check(X509_set_subject_name(certificate.get(), name.get()), "subject");
  check(X509_set_issuer_name(certificate.get(), name.get()), "issuer");
  const QDateTime notBefore = now.toUTC();
  Time start = asn1Time(notBefore);
  Time end = asn1Time(notBefore.addDays(kCertificateValidityDays));
  check(X509_set1_notBefore(certificate.get(), start.get()), "validity start");
  check(X509_set1_notAfter(certificate.get(), end.get()), "validity end");
  check(X509_set_pubkey(certificate.get(), requestKey), "certificate key");
  check(X509_sign(certificate.get(), key, EVP_sha256()), "certificate signature");
  return certificate;
}

QString bioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return QString::fromLatin1(data, size);
}

QString certificatePemFromLibrary(X509* certificate) {
  Bio bio(check(BIO_new(BIO_s_mem()), "buffer"));
  check(PEM_write_bio_X509(bio.get(), certificate), "certificate PEM");
  return bioText(bio.get());
}

// "BEGIN RSA PRIVATE KEY": the PKCS#1 RSAPrivateKey structure.
QString privateKeyPemFromLibrary(EVP_PKEY* key) {
  Bio bio(check(BIO_new(BIO_s_mem()), "buffer"));
  check(PEM_write_bio_PrivateKey_traditional(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr),
        "private key PEM");
  return bioText(bio.get());
}

QStringList cutIntoLines(const QString& body) {
  QStringList lines;
  for (qsizetype at = 0; at < body.size(); at += kPemLineLength) lines << body.mid(at, kPemLineLength);
  return lines;
}

}  // namespace

StoredSecurityContext generateSecurityContext(const QString& commonName, const QDateTime& now) {
  ERR_clear_error();
  PKey key = generateRsaKey();
  Request request = buildRequest(key.get(), commonName);
  Certificate certificate = buildCertificate(request.get(), key.get(), commonName, now);
  const QString certificateText = certificatePemFromLibrary(certificate.get());
  StoredSecurityContext identity;
  identity.certificateHash = certificateFingerprint(certificateText);
  identity.privateKey = stripPemArmour(privateKeyPemFromLibrary(key.get()));
  identity.certificate = stripPemArmour(certificateText);
  return identity;
}

StoredSecurityContext generateSecurityContext() {
  return generateSecurityContext(appName(), QDateTime::currentDateTimeUtc());
}

namespace {

// Identities being made on a worker, by the store they go to; an entry goes once stored.
QHash<const PersistenceService*, QFuture<StoredSecurityContext>>& identitiesBeingMade() {
  static QHash<const PersistenceService*, QFuture<StoredSecurityContext>> making;
  return making;
}

bool holdsIdentity(const PersistenceService& persistence) {
  // A key that holds no text counts as missing: the identity could never be loaded from it.
  return persistence.getFingerprint() && persistence.getPrivateKey() && persistence.getCertificate();
}

QCoro::Task<void> storeIdentity(PersistenceService& persistence, const StoredSecurityContext& identity) {
  if (persistence.contains(keys::fingerprint)) co_await persistence.removeSettingsKey(keys::fingerprint);
  co_await persistence.setPrivateKey(identity.privateKey);
  co_await persistence.setCertificate(identity.certificate);
  co_await persistence.setFingerprint(identity.certificateHash);
}

QCoro::Task<void> storeWhenMade(PersistenceService& persistence, QFuture<StoredSecurityContext> making) {
  try {
    co_await making;
    const StoredSecurityContext identity = making.result();
    co_await storeIdentity(persistence, identity);
  } catch (const std::exception& e) {
    Logger(QStringLiteral("Init")).warning(QStringLiteral("The identity could not be made or stored"),
                                           QString::fromUtf8(e.what()));
  }
  identitiesBeingMade().remove(&persistence);
}

}  // namespace

StoredSecurityContext loadSecurityContext(const PersistenceService& persistence) {
  if (!holdsIdentity(persistence)) {
    const auto making = identitiesBeingMade().constFind(&persistence);
    if (making != identitiesBeingMade().constEnd()) return making->result();
  }
  auto required = [](std::optional<QString> value, const char* key) {
    if (!value) throw IdentityError(std::string("missing identity key \"") + key + "\"");
    return *value;
  };
  StoredSecurityContext identity;
  identity.privateKey = required(persistence.getPrivateKey(), keys::privateKey);
  identity.certificate = required(persistence.getCertificate(), keys::certificate);
  identity.certificateHash = required(persistence.getFingerprint(), keys::fingerprint);
  return identity;
}

QCoro::Task<void> seedSecurityContext(PersistenceService& persistence) {
  if (holdsIdentity(persistence)) co_return;
  const StoredSecurityContext identity = generateSecurityContext();
  co_await storeIdentity(persistence, identity);
}

QCoro::Task<void> seedSecurityContextOnWorker(PersistenceService& persistence) {
  if (holdsIdentity(persistence) || identitiesBeingMade().contains(&persistence)) co_return;
  QFuture<StoredSecurityContext> making = QtConcurrent::run([] { return generateSecurityContext(); });
  identitiesBeingMade().insert(&persistence, making);
  storeWhenMade(persistence, making);
}

bool identityBeingMade(const PersistenceService& persistence) {
  return identitiesBeingMade().contains(&persistence) && !holdsIdentity(persistence);
}

QCoro::Task<void> identityReady(const PersistenceService& persistence) {
  const auto making = identitiesBeingMade().constFind(&persistence);
  if (making == identitiesBeingMade().constEnd()) co_return;
  QFuture<StoredSecurityContext> future = *making;
  try {
    co_await future;
  } catch (...) {
    // loadSecurityContext reports it.
  }
  // Stored too: a server that listens presents an identity that a second start finds in the
  // store, so that its probe reaches this instance instead of starting a second one.
  while (identitiesBeingMade().contains(&persistence)) co_await QCoro::sleepFor(std::chrono::milliseconds(10));
}

const Provider<SecurityContextStore> securityContextProvider{
    "securityContextProvider", [](AppContainer& container) {
      return std::make_shared<SecurityContextStore>(loadSecurityContext(container.read(persistenceProvider)));
    }};

QString certificatePem(const QString& body) {
  return QStringLiteral("-----BEGIN CERTIFICATE-----\n") + cutIntoLines(body).join(QStringLiteral("\r\n")) +
         QStringLiteral("\n-----END CERTIFICATE-----");
}

QString privateKeyPem(const QString& body) {
  return QStringLiteral("-----BEGIN RSA PRIVATE KEY-----\n") + cutIntoLines(body).join(QLatin1Char('\n')) +
         QStringLiteral("\n-----END RSA PRIVATE KEY-----");
}

QString stripPemArmour(const QString& text) {
  QString normalized = text;
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QString body;
  for (const QString& line : normalized.split(QLatin1Char('\n'))) {
    if (line.isEmpty() || line.startsWith(QStringLiteral("-----"))) continue;
    body += line;
  }
  return body;
}

QString certificateFingerprint(const QString& text) {
  const QByteArray der = QByteArray::fromBase64(stripPemArmour(text).toLatin1());
  return QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha1).toHex());
}

QSslCertificate identityCertificate(const QString& certificateBody) {
  return QSslCertificate(certificatePem(certificateBody).toUtf8(), QSsl::Pem);
}

QSslKey identityPrivateKey(const QString& privateKeyBody) {
  return QSslKey(privateKeyPem(privateKeyBody).toUtf8(), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
}

namespace detail {

QByteArray certificationRequestDer(const QString& commonName) {
  ERR_clear_error();
  PKey key = generateRsaKey();
  Request request = buildRequest(key.get(), commonName);
  unsigned char* der = nullptr;
  const int size = i2d_X509_REQ(request.get(), &der);
  if (size <= 0) fail("request encoding");
  QByteArray result(reinterpret_cast<const char*>(der), size);
  OPENSSL_free(der);
  return result;
}

QByteArray asn1TimeDer(const QDateTime& moment) {
  Time time = asn1Time(moment);
  unsigned char* der = nullptr;
  const int size = i2d_ASN1_TIME(time.get(), &der);
  if (size <= 0) fail("time encoding");
  QByteArray result(reinterpret_cast<const char*>(der), size);
  OPENSSL_free(der);
  return result;
}

}  // namespace detail

}  // namespace qb
