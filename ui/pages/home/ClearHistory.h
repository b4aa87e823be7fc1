#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qb {

class AppContainer;

// Asks before clearing the history: of every device without a fingerprint, else of that device
// (named `name`, or the fingerprint when no name is given).
QCoro::Task<void> confirmClearHistory(QWidget* context, AppContainer& container,
                                      std::optional<QString> fingerprint = std::nullopt,
                                      std::optional<QString> name = std::nullopt);

}  // namespace qb
