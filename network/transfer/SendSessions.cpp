/*
 * Keeps each file's transfer progress and the map of outgoing sessions; every session change
 * builds a changed copy of the map and hands it to setState, and removing a session also drops its
 * progress.
 */
#include "network/transfer/SendSessions.h"

#include "network/client/PeerClient.h"

#include <QDateTime>

namespace qb {

// An unknown session and an unknown file both give no value.
std::optional<double> TransferProgressNotifier::progressOf(const QString& sessionId, const QString& fileId) const {
  const auto session = progress_.constFind(sessionId);
  if (session == progress_.cend()) return std::nullopt;
  const auto file = session->constFind(fileId);
  if (file == session->cend()) return std::nullopt;
  return *file;
}

void TransferProgressNotifier::setTransferProgress(const QString& sessionId, const QString& fileId, double value) {
  // operator[] creates the session and file entries on first use, so no earlier registration is
  // needed.
  progress_[sessionId][fileId] = value;
  emit changed();
}

void TransferProgressNotifier::removeTransferProgress(const QString& sessionId) {
  progress_.remove(sessionId);
  emit changed();
}

void SendSessionsNotifier::put(SendSessionState session) {
  SendSessionMap next = state();
  // The id is copied before the session is moved into the map.
  const QString id = session.sessionId;
  next.insert(id, std::move(session));
  setState(std::move(next));
}

void SendSessionsNotifier::update(const QString& sessionId, const std::function<void(SendSessionState&)>& change) {
  if (!state().contains(sessionId)) return;
  SendSessionMap next = state();
  // The presence check above keeps this find from reaching the end.
  change(*next.find(sessionId));
  setState(std::move(next));
}

void SendSessionsNotifier::cancelSendSession(const QString& sessionId) {
  const auto current = session(sessionId);
  if (!current) return;
  // The token is cancelled before the status changes, so the request under way stops first.
  if (current->cancelToken) current->cancelToken->cancel();
  update(sessionId, [](SendSessionState& s) {
    s.status = SessionStatus::canceledByReceiver;
    s.endTime = QDateTime::currentMSecsSinceEpoch();
  });
}

void SendSessionsNotifier::removeSendSession(const QString& sessionId) {
  if (!state().contains(sessionId)) return;
  // The session first: with its progress gone while it still stood, a card would spin for a moment.
  SendSessionMap next = state();
  next.remove(sessionId);
  setState(std::move(next));
  progress_.removeTransferProgress(sessionId);
}

}  // namespace qb
