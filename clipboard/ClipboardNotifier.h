#pragma once

// The clipboard container: the local clipboard as last read, refreshed on every change report.

#include <optional>

#include <qcoro/qcorotask.h>

#include "clipboard/ClipboardFacility.h"
#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/State.h"
#include "core/model/Clipboard.h"

namespace qb {

class ClipboardNotifier;

// Re-reads the system clipboard.
struct RefreshClipboardAction {
  QCoro::Task<ClipboardState> reduce(ClipboardNotifier& notifier);
};

class ClipboardNotifier : public ActionStore<ClipboardNotifier, ClipboardState> {
 public:
  explicit ClipboardNotifier(ClipboardFacility& facility) : facility_(facility) {}

  ClipboardFacility& facility() { return facility_; }

 private:
  ClipboardFacility& facility_;
};

// Starts empty and reads the clipboard as soon as it is first used.
inline const Provider<ClipboardNotifier> clipboardProvider{
    "clipboardProvider",
    [](AppContainer& container) {
      return std::make_shared<ClipboardNotifier>(container.read(clipboardFacilityProvider));
    },
    [](AppContainer&, ClipboardNotifier& notifier) { notifier.dispatch(RefreshClipboardAction{}); }};

const Logger& clipboardLogger();

// One read of the clipboard; none (after a warning) when reading fails.
std::optional<ClipboardState> readClipboardOnce(ClipboardFacility& facility);

// The reduction of RefreshClipboardAction: up to three reads 100 and 300 ms apart, an empty
// clipboard when all fail; the current value itself when the content did not change.
QCoro::Task<ClipboardState> readClipboard(ClipboardNotifier& notifier);

// Equal text, HTML, image bytes and file list; the image format is not compared.
bool sameClipboardContent(const ClipboardState& a, const ClipboardState& b);

// The change listener: dispatches a refresh and waits for it.
QCoro::Task<> onClipboardChanged(AppContainer& container);

// Registers onClipboardChanged for the facility's change reports and starts them (once).
void startClipboardWatching(AppContainer& container);

}  // namespace qb
