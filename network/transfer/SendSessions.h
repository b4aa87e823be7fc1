#pragma once

// Outgoing transfers and the progress of the files of transfers in both directions.

#include "core/AppContainer.h"
#include "core/State.h"
#include "core/model/OrderedMap.h"
#include "core/model/Sessions.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

// Per session id, per file id, a progress from 0 to 1. Every change notifies; there is no state
// value to compare.
class TransferProgressNotifier : public QObject {
  Q_OBJECT
 public:
  using ProgressMap = QMap<QString, QMap<QString, double>>;

  const ProgressMap& progress() const { return progress_; }
  std::optional<double> progressOf(const QString& sessionId, const QString& fileId) const;

  void setTransferProgress(const QString& sessionId, const QString& fileId, double value);
  void removeTransferProgress(const QString& sessionId);

 signals:
  void changed();

 private:
  ProgressMap progress_;
};

using SendSessionMap = OrderedMap<QString, SendSessionState>;

// The outgoing sessions by their id. Every change replaces the map with a changed copy.
class SendSessionsNotifier : public Store<SendSessionMap> {
 public:
  explicit SendSessionsNotifier(TransferProgressNotifier& progress) : progress_(progress) {}

  std::optional<SendSessionState> session(const QString& sessionId) const { return state().value(sessionId); }

  void put(SendSessionState session);
  // Changes the session in place of a copy; nothing happens when it is gone.
  void update(const QString& sessionId, const std::function<void(SendSessionState&)>& change);
  // The receiver cancelled: the request under way stops, the session stays until its upload loop
  // ends it.
  void cancelSendSession(const QString& sessionId);
  // Drops the session and its progress.
  void removeSendSession(const QString& sessionId);

 private:
  TransferProgressNotifier& progress_;
};

inline const Provider<TransferProgressNotifier> transferProgressProvider{
    "transferProgressProvider", [](AppContainer&) { return std::make_shared<TransferProgressNotifier>(); }};

inline const Provider<SendSessionsNotifier> sendSessionsProvider{
    "sendSessionsProvider", [](AppContainer& c) {
      return std::make_shared<SendSessionsNotifier>(c.read(transferProgressProvider));
    }};

}  // namespace qb
