/*
 * Pairs each record's field names with its members to build the text and JSON forms the header
 * declares; only the private key goes through a display filter.
 */
#include "core/model/States.h"

#include "core/model/RecordFields.h"

namespace qb {

using record::field;

namespace {

// Renders the private key in text: an unset key stays empty, and any other key shows only the
// placeholder.
QString hiddenKey(const QString& key) { return key.isEmpty() ? QString() : QStringLiteral("<hidden>"); }

}  // namespace

auto LogEntry::fields() { return std::tuple{field("timestamp", &LogEntry::timestamp), field("log", &LogEntry::log)}; }

QB_RECORD_FORMS(LogEntry)

auto StoredSecurityContext::fields() {
  using R = StoredSecurityContext;
  return std::tuple{field("privateKey", &R::privateKey).shownAs(hiddenKey), field("certificate", &R::certificate),
                    field("certificateHash", &R::certificateHash)};
}

// Only the text macro here, matching the header, which gives this record toString but no JSON
// forms.
QB_RECORD_TEXT(StoredSecurityContext)

auto NetworkState::fields() {
  return std::tuple{field("localIps", &NetworkState::localIps), field("initialized", &NetworkState::initialized)};
}

QB_RECORD_FORMS(NetworkState)

auto NearbyDevicesState::fields() {
  using R = NearbyDevicesState;
  return std::tuple{field("runningIps", &R::runningIps), field("devices", &R::devices),
                    field("scanningNow", &R::scanningNow)};
}

QB_RECORD_FORMS(NearbyDevicesState)

}  // namespace qb
