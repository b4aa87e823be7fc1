#pragma once

// What every exchange feature (pairing, copy and paste, the transfers, sending) uses of the rest
// of the program; each feature's context adds what it alone needs. The network root fills them in
// (network/ExchangeWiring.h); each function reads its source when it is called, so work that runs
// across a change (new clients after a new identity) uses what is current. Tests fill in what
// they need.

#include "core/SettingsState.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace qb {

class PeerUi;
class TextCatalog;

struct ExchangeBase {
  // Null once what stands behind these functions is gone; then none of the others may be called.
  QPointer<QObject> alive;
  std::function<void(const QString& line)> addLogLine;
  std::function<const TextCatalog&()> texts;
  std::function<SettingsState()> settings;
  // The pairing page and sheet, the window, the messages and the sender's questions.
  std::function<PeerUi&()> ui;
};

}  // namespace qb
