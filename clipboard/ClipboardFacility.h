#pragma once

// The system clipboard as the clipboard code uses it: its items in order, replacing its content
// with a list of items, and a change report.

#include <QList>
#include <QMimeData>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/AppContainer.h"
#include "platform/X11Selection.h"

namespace qb {

struct ClipboardError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ClipboardFacility : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Reads another program's clipboard off the interface thread, for the next `items()`; does
  // nothing where `items()` reads it itself.
  virtual QCoro::Task<void> fetch() { co_return; }
  // The clipboard's items, in the clipboard's order (as fetched, when `fetch` reads, until
  // `releaseFetched`); valid until the clipboard next changes. Throws ClipboardError when the
  // clipboard cannot be read.
  virtual QList<const QMimeData*> items() = 0;
  // Lets go of what `fetch` read, once its items were taken: of a large image, they would
  // otherwise be a second copy beside the clipboard state's until the next change.
  virtual void releaseFetched() {}
  // Replaces the clipboard's content; an empty list empties it. Throws ClipboardError.
  virtual void write(std::vector<std::unique_ptr<QMimeData>> items) = 0;

  // Starts the change reports (`changed`); later calls do nothing.
  void startWatching();
  bool isWatching() const { return watching_; }

 signals:
  // The system clipboard changed (also after our own write).
  void changed();

 protected:
  virtual void connectChangeSource() = 0;

 private:
  bool watching_ = false;
};

// The application's clipboard (QGuiApplication::clipboard()). It holds one item; a list of
// several is written as its first item.
class QtClipboardFacility : public ClipboardFacility {
  Q_OBJECT
 public:
  QList<const QMimeData*> items() override;
  void write(std::vector<std::unique_ptr<QMimeData>> items) override;

 protected:
  void connectChangeSource() override;
};

// On X11 another program's clipboard is read by a connection of its own on a worker: Qt's own
// read of a large image or text holds the event loop for seconds. Writing stays with Qt, and so
// does reading this program's own content.
class X11ClipboardFacility : public QtClipboardFacility {
  Q_OBJECT
 public:
  explicit X11ClipboardFacility(std::unique_ptr<platform::X11SelectionReader> reader);
  ~X11ClipboardFacility() override;

  QCoro::Task<void> fetch() override;
  QList<const QMimeData*> items() override;
  void releaseFetched() override;

 private:
  std::unique_ptr<platform::X11SelectionReader> reader_;
  std::unique_ptr<QMimeData> fetched_;
  std::optional<QString> failure_;
};

// The X11 facility when the program runs on X11 and the display answers, else Qt's.
std::shared_ptr<ClipboardFacility> makeClipboardFacility();

inline const Provider<ClipboardFacility> clipboardFacilityProvider{
    "clipboardFacilityProvider", [](AppContainer&) { return makeClipboardFacility(); }};

}  // namespace qb
