#include "network/exchange/ExchangeIds.h"

#include <QRandomGenerator>
#include <QUuid>

namespace qb {

QString newRandomId() {
  // QUuid::createUuid() draws from the system generator as well; spelling it out keeps the
  // source of these credentials visible.
  quint8 bytes[16];
  QRandomGenerator::system()->generate(std::begin(bytes), std::end(bytes));
  bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16)).toString(QUuid::Id128);
}

}  // namespace qb
