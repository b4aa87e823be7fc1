/*
 * Tracks outgoing pair requests in the store's map. Each change copies state(), edits the copy and
 * passes it to setState(). begin() hands out a serial, and finish() records an outcome and
 * schedules its removal. forget() removes an entry only when its serial still matches, so a late
 * timer leaves a newer request to the same device alone.
 */
#include "network/pairing/OutgoingPairings.h"

#include <QPointer>
#include <QTimer>

namespace qb {

std::optional<PairingProgress> OutgoingPairingsNotifier::progressOf(const QString& fingerprint) const {
  const auto found = state().constFind(fingerprint);
  if (found == state().constEnd()) return std::nullopt;
  return found->progress;
}

std::optional<quint64> OutgoingPairingsNotifier::begin(const QString& fingerprint) {
  if (isWaiting(fingerprint)) return std::nullopt;
  OutgoingPairingMap next = state();
  // Serials start at 1 and grow with each request on this notifier, so no two requests share one.
  const quint64 serial = nextSerial_++;
  next.insert(fingerprint, OutgoingPairing{PairingProgress::waiting, serial});
  setState(std::move(next));
  return serial;
}

void OutgoingPairingsNotifier::finish(const QString& fingerprint, quint64 serial,
                                      std::optional<PairingProgress> outcome) {
  const auto found = state().constFind(fingerprint);
  if (found == state().constEnd() || found->serial != serial) return;
  // With no outcome, or a waiting one, the entry is dropped at once instead of being shown.
  if (!outcome || *outcome == PairingProgress::waiting) {
    forget(fingerprint, serial);
    return;
  }
  OutgoingPairingMap next = state();
  next.insert(fingerprint, OutgoingPairing{*outcome, serial});
  setState(std::move(next));
  QTimer::singleShot(outcomeShown_, this, [this, fingerprint, serial] { forget(fingerprint, serial); });
}

void OutgoingPairingsNotifier::forget(const QString& fingerprint, quint64 serial) {
  const auto found = state().constFind(fingerprint);
  if (found == state().constEnd() || found->serial != serial) return;
  OutgoingPairingMap next = state();
  next.remove(fingerprint);
  setState(std::move(next));
}

}  // namespace qb
