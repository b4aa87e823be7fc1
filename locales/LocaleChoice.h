#pragma once

// The user's choice in the language dialog: stored, then applied.

#include "core/AppContainer.h"
#include "texts/AppLocale.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace qb {

// Stores the choice ("locale" and the settings state's locale field; none for System), then
// follows the device locale for none, else applies the chosen locale. Returns the applied locale.
// A failed store write ends it with that error before anything is applied.
QCoro::Task<AppLocale> chooseLocale(AppContainer& container, std::optional<AppLocale> choice);

}  // namespace qb
