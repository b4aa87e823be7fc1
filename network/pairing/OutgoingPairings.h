#pragma once

// The pair requests this device has sent, by the fingerprint of the device asked: waiting for
// that device's user, then for a while the answer, so that the device's card can show both.

#include "core/AppContainer.h"
#include "core/State.h"

#include <QMap>
#include <QString>

#include <chrono>
#include <optional>

namespace qb {

enum class PairingProgress {
  waiting,   // sent; the other side's user has not answered yet
  approved,
  declined,
  noAnswer,  // nobody answered within the wait
};

struct OutgoingPairing {
  PairingProgress progress = PairingProgress::waiting;
  // Tells one request to a device from the next, so that a late clean-up leaves a newer one alone.
  quint64 serial = 0;
  bool operator==(const OutgoingPairing&) const = default;
};

using OutgoingPairingMap = QMap<QString, OutgoingPairing>;

class OutgoingPairingsNotifier : public Store<OutgoingPairingMap> {
 public:
  // How long a request waits for the other side's user. Its page closes, declined, when the
  // request goes, so both sides end together.
  static constexpr std::chrono::milliseconds kAnswerWait{120'000};
  // How long an answer stays on the card.
  static constexpr std::chrono::milliseconds kOutcomeShown{8'000};

  std::optional<PairingProgress> progressOf(const QString& fingerprint) const;
  bool isWaiting(const QString& fingerprint) const { return progressOf(fingerprint) == PairingProgress::waiting; }

  // A request to the device starts to wait; none when one already waits. The serial goes to finish().
  std::optional<quint64> begin(const QString& fingerprint);
  // The request's end: `outcome` is shown for outcomeShown(), none forgets the request at once
  // (a failure that its message explains).
  void finish(const QString& fingerprint, quint64 serial, std::optional<PairingProgress> outcome);

  std::chrono::milliseconds answerWait() const { return answerWait_; }
  std::chrono::milliseconds outcomeShown() const { return outcomeShown_; }
  void setTimes(std::chrono::milliseconds answerWait, std::chrono::milliseconds outcomeShown) {
    answerWait_ = answerWait;
    outcomeShown_ = outcomeShown;
  }

 private:
  void forget(const QString& fingerprint, quint64 serial);

  quint64 nextSerial_ = 1;
  std::chrono::milliseconds answerWait_ = kAnswerWait;
  std::chrono::milliseconds outcomeShown_ = kOutcomeShown;
};

inline const Provider<OutgoingPairingsNotifier> outgoingPairingsProvider{
    "outgoingPairingsProvider", [](AppContainer&) { return std::make_shared<OutgoingPairingsNotifier>(); }};

}  // namespace qb
