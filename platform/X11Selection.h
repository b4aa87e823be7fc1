#pragma once

// Reading another program's X11 clipboard off the interface thread: a connection of its own on
// a worker converts the selection (INCR transfers included) while the event loop runs on.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qb::platform {

// The clipboard's content in the formats the program reads: "text/uri-list" and the first image
// format offered of PNG, JPEG, TIFF, WebP and BMP (unless the URI list names files) as bytes, the
// plain text and the HTML decoded (empty when offered but not delivered).
struct SelectionContent {
  QList<QPair<QString, QByteArray>> formats;
  std::optional<QString> text;
  std::optional<QString> html;
  // Targets offered whose data the owner did not deliver.
  QList<QString> undelivered;
};

class X11SelectionReader {
 public:
  // The display of $DISPLAY; none when there is no X server to reach.
  static std::unique_ptr<X11SelectionReader> connect();
  ~X11SelectionReader();

  // Reads the clipboard. An empty content when no program owns it; throws std::runtime_error
  // when the owner does not answer in time or the connection fails.
  QCoro::Task<SelectionContent> read();

  // The most bytes read for one format; more ends the transfer as not delivered.
  static constexpr qint64 kMaxFormatBytes = qint64(1) << 30;

 private:
  struct Connection;
  explicit X11SelectionReader(std::shared_ptr<Connection> connection);

  std::shared_ptr<Connection> connection_;
  QThreadPool pool_;
};

}  // namespace qb::platform
