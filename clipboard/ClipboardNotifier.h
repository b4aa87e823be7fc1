#pragma once

// The clipboard container: the local clipboard as last read, refreshed on every change report.

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "clipboard/ClipboardFacility.h"
#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/State.h"
#include "core/model/Clipboard.h"

namespace qb {

class ClipboardNotifier;

// A read of the clipboard under way, started at a count of change reports. A refresh that comes
// while it runs, with no change reported since, takes its result instead of pulling the whole
// clipboard (a large image from another program) a second time.
class PendingClipboardRead : public QObject {
  Q_OBJECT
 public:
  explicit PendingClipboardRead(quint64 changes) : changes(changes) {}

  // The state the read gave; none when it failed or was not whole.
  void finish(std::optional<ClipboardState> state) {
    if (done) return;
    done = true;
    result = std::move(state);
    emit finished();
  }

  const quint64 changes;
  bool done = false;
  std::optional<ClipboardState> result;

 signals:
  void finished();
};

// Re-reads the system clipboard.
struct RefreshClipboardAction {
  QCoro::Task<ClipboardState> reduce(ClipboardNotifier& notifier);
};

class ClipboardNotifier : public ActionStore<ClipboardNotifier, ClipboardState> {
 public:
  explicit ClipboardNotifier(ClipboardFacility& facility) : facility_(facility) {}

  ClipboardFacility& facility() { return facility_; }

  // Change reports seen, and the count at which the state was last read whole. While the facility
  // reports changes, a refresh without a change since that read keeps the state: on X11 every
  // read pulls the whole image from the clipboard's owner again.
  void noteChange() { ++changes_; }
  quint64 changes() const { return changes_; }
  std::optional<quint64> readAt() const { return readAt_; }
  void setReadAt(std::optional<quint64> changes) { readAt_ = changes; }
  const std::shared_ptr<PendingClipboardRead>& pendingRead() const { return pendingRead_; }
  void setPendingRead(std::shared_ptr<PendingClipboardRead> read) { pendingRead_ = std::move(read); }

 private:
  ClipboardFacility& facility_;
  quint64 changes_ = 0;
  std::optional<quint64> readAt_;
  std::shared_ptr<PendingClipboardRead> pendingRead_;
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
// clipboard when all fail; the current value itself when the content did not change, or when no
// change was reported since the last whole read.
QCoro::Task<ClipboardState> readClipboard(ClipboardNotifier& notifier);

// Equal text, HTML, image bytes and file list; the image format is not compared.
bool sameClipboardContent(const ClipboardState& a, const ClipboardState& b);

// The change listener: dispatches a refresh and waits for it.
QCoro::Task<> onClipboardChanged(AppContainer& container);

// Registers onClipboardChanged for the facility's change reports and starts them (once).
void startClipboardWatching(AppContainer& container);

}  // namespace qb
