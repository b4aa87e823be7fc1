#pragma once

// The locale steps of start-up and storing the user's choice of language.

#include "core/AppContainer.h"
#include "locales/LocaleSettings.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace qb {

class PersistenceService;

// Opening the store: the stored "locale" text (parsed, so a tag that no longer matches gives en),
// or, when none is stored, the device locale, followed from then on.
QCoro::Task<void> applyStoredOrDeviceLocale(LocaleSettings& locales, PersistenceService& persistence);

// Writes "locale" with the choice's tag; none (follow the system) removes the key.
QCoro::Task<void> saveLocaleSetting(PersistenceService& persistence, std::optional<AppLocale> choice);

}  // namespace qb
