#pragma once

// The system clipboard as the clipboard code uses it: its items in order, replacing its content
// with a list of items, and a change report.

#include <QList>
#include <QMimeData>
#include <QObject>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/AppContainer.h"

namespace qb {

struct ClipboardError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ClipboardFacility : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // The clipboard's items, in the clipboard's order; valid until the clipboard next changes.
  // Throws ClipboardError when the clipboard cannot be read.
  virtual QList<const QMimeData*> items() = 0;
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

inline const Provider<ClipboardFacility> clipboardFacilityProvider{
    "clipboardFacilityProvider",
    [](AppContainer&) -> std::shared_ptr<ClipboardFacility> { return std::make_shared<QtClipboardFacility>(); }};

}  // namespace qb
