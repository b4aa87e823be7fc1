#pragma once

// Prints every message the window of a test node shows, as it appears: "MESSAGE <text>" for the
// error form, "INFO <text>" for a confirmation.

#include <QEvent>
#include <QObject>

#include "tests/e2e/NodeIo.h"
#include "ui/nav/MessageBar.h"

namespace qb::e2e {

class MessagePrinter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* bar = qobject_cast<qb::MessageBar*>(watched))
        say((bar->kind() == qb::MessageKind::error ? QStringLiteral("MESSAGE ") : QStringLiteral("INFO ")) + bar->text());
    }
    return false;
  }
};

}  // namespace qb::e2e
