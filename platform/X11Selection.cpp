/*
 * Reads the X11 CLIPBOARD selection on a worker thread over an xcb connection of its own.
 * connect() opens that connection, creates a hidden input-only window that receives property
 * changes and interns the atoms it needs. read() runs Connection::read on a pool with one thread:
 * that function throws away stale events, checks for an owner, fetches the TARGETS list and
 * converts each wanted target. convert() waits up to five seconds for each step and also handles
 * INCR transfers, which come in chunks. Exceptions raised on the worker travel back as
 * exception_ptr and are rethrown in the awaiting coroutine.
 */
#include "platform/X11Selection.h"

#include "platform/LargeBuffer.h"

#include <QDeadlineTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qb::platform {

namespace {

// How long an owner may take to answer one step of a transfer.
constexpr int kStepTimeoutMs = 5000;

constexpr const char* kImageTargets[] = {"image/png", "image/jpeg", "image/tiff", "image/webp", "image/bmp"};
constexpr const char* kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING"};

// Owns one malloc'd xcb reply or event and releases it with std::free, which does nothing on null;
// it cannot be copied, so each pointer is freed once.
template <class T>
struct Freed {
  T* p;
  explicit Freed(T* p) : p(p) {}
  ~Freed() { std::free(p); }
  Freed(const Freed&) = delete;
  Freed& operator=(const Freed&) = delete;
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// Trimming drops a trailing "\r" from CRLF lists, and lowercasing lets "FILE:" count too; a single
// file line is enough.
bool namesFiles(const QByteArray& uriList) {
  for (const QByteArray& line : uriList.split('\n'))
    if (line.trimmed().toLower().startsWith("file:")) return true;
  return false;
}

}  // namespace

struct X11SelectionReader::Connection {
  xcb_connection_t* conn = nullptr;
  xcb_window_t window = 0;
  // property is the atom on the hidden window where owners put the converted data, and incr is the
  // type that marks a chunked transfer.
  xcb_atom_t clipboard = 0, targets = 0, property = 0, incr = 0;

  ~Connection() {
    if (conn) xcb_disconnect(conn);
  }

  xcb_atom_t atom(const char* name) const {
    // only_if_exists is 0, so the atom is created if it is missing; a failed request yields
    // XCB_ATOM_NONE, which connect() tests for.
    Freed reply(xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  }

  void fail(const char* what) const {
    // A broken connection takes precedence over the caller's message, because then every later
    // request fails as well.
    throw std::runtime_error(xcb_connection_has_error(conn) ? "The connection to the X server failed" : what);
  }

  // The next event, or null at the deadline.
  xcb_generic_event_t* nextEvent(const QDeadlineTimer& deadline) const {
    for (;;) {
      if (xcb_generic_event_t* event = xcb_poll_for_event(conn)) return event;
      if (xcb_connection_has_error(conn)) fail("The connection to the X server failed");
      const qint64 left = deadline.remainingTime();
      // Between checks it sleeps on the socket for at most one second, and it ends when the
      // deadline's remaining time reaches 0.
      if (left == 0) return nullptr;
      pollfd fd{xcb_get_file_descriptor(conn), POLLIN, 0};
      ::poll(&fd, 1, int(qMin<qint64>(left, 1000)));
    }
  }

  // The property's reply, the property deleted from the window; none when it is not set.
  std::optional<Freed<xcb_get_property_reply_t>> takeProperty() const {
    // delete is 1, so reading the value also removes it from the window; for INCR that removal is
    // the signal for the owner to send the next chunk. The length is counted in 32-bit units, so
    // UINT32_MAX / 4 asks for the whole value.
    Freed reply(xcb_get_property_reply(
        conn, xcb_get_property(conn, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
    if (!reply) fail("The clipboard's owner sent no data");
    if (reply->type == XCB_ATOM_NONE) return std::nullopt;
    // The pointer moves into the optional and the local guard is left holding null, so the reply
    // is freed only once.
    return std::optional<Freed<xcb_get_property_reply_t>>(std::in_place, std::exchange(reply.p, nullptr));
  }

  static qsizetype valueLength(const Freed<xcb_get_property_reply_t>& reply) {
    return xcb_get_property_value_length(reply.p);
  }

  static const char* value(const Freed<xcb_get_property_reply_t>& reply) {
    return static_cast<const char*>(xcb_get_property_value(reply.p));
  }

  // The selection converted to `target`; none when the owner does not deliver it.
  std::optional<QByteArray> convert(xcb_atom_t target, qint64 limit) const {
    // Deleting first stops a value left over from an earlier conversion from being taken as this
    // answer.
    xcb_delete_property(conn, window, property);
    xcb_convert_selection(conn, window, clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(conn);
    QDeadlineTimer deadline(kStepTimeoutMs);
    xcb_atom_t delivered = XCB_ATOM_NONE;
    for (;;) {
      Freed event(nextEvent(deadline));
      if (!event) throw std::runtime_error("The clipboard's owner did not answer");
      // The mask clears the bit that X sets on events sent by another client; an owner's
      // SelectionNotify always arrives that way.
      if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
      const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.p);
      if (notify->requestor != window || notify->target != target) continue;
      delivered = notify->property;
      break;
    }
    // A property of none means the owner refused this target.
    if (delivered == XCB_ATOM_NONE) return std::nullopt;
    const auto first = takeProperty();
    if (!first) return std::nullopt;
    if ((*first)->type != incr) {
      if (valueLength(*first) > limit) return std::nullopt;
      return QByteArray(value(*first), valueLength(*first));
    }
    // INCR: deleting the property asked for the first chunk; each chunk arrives as a new value,
    // and an empty one ends the transfer. The INCR value is the owner's estimate of the size:
    // reserved at once, so that the chunks are copied once, not again whenever the array grows.
    QByteArray data;
    if (valueLength(*first) >= qsizetype(sizeof(quint32))) {
      quint32 estimate = 0;
      std::memcpy(&estimate, value(*first), sizeof estimate);
      // The 32-bit estimate is read in host byte order, and it reserves memory only when it is
      // within the limit.
      if (estimate <= limit) reserveLargeBuffer(data, qsizetype(estimate));
    }
    bool tooMuch = false;
    for (;;) {
      // Each chunk has its own five-second deadline, so a slow but steady transfer has no overall
      // time limit.
      QDeadlineTimer step(kStepTimeoutMs);
      bool newValue = false;
      while (!newValue) {
        Freed event(nextEvent(step));
        if (!event) throw std::runtime_error("The clipboard's owner stopped sending");
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.p);
        newValue = notify->window == window && notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE;
      }
      const auto chunk = takeProperty();
      if (!chunk) continue;
      const qsizetype length = valueLength(*chunk);
      if (length == 0) break;
      // Past the limit the rest is taken and dropped, so that the owner ends its transfer.
      tooMuch = tooMuch || data.size() + length > limit;
      if (tooMuch) {
        data = QByteArray();
      } else {
        appendToLargeBuffer(data, value(*chunk), length);
      }
    }
    if (tooMuch) return std::nullopt;
    // An estimate far above what came keeps no memory reserved for nothing.
    if (data.capacity() > 2 * data.size()) data.squeeze();
    return data;
  }

  QList<QByteArray> targetNames() const {
    // The reply is an array of 32-bit atoms, capped at 1 MiB, so at most 262144 targets are
    // listed.
    const std::optional<QByteArray> list = convert(targets, 1 << 20);
    QList<QByteArray> names;
    if (!list) return names;
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(list->constData());
    const qsizetype count = list->size() / qsizetype(sizeof(xcb_atom_t));
    QList<xcb_get_atom_name_cookie_t> cookies;
    // All name requests go out before any reply is awaited, so the names take one round trip
    // rather than one per atom; atoms with no reply are skipped.
    for (qsizetype i = 0; i < count; ++i) cookies.append(xcb_get_atom_name(conn, atoms[i]));
    for (const auto& cookie : cookies) {
      Freed reply(xcb_get_atom_name_reply(conn, cookie, nullptr));
      if (reply)
        names.append(QByteArray(xcb_get_atom_name_name(reply.p), xcb_get_atom_name_name_length(reply.p)));
    }
    return names;
  }

  bool hasOwner() const {
    Freed reply(xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, clipboard), nullptr));
    if (!reply) fail("The clipboard's owner cannot be asked for");
    return reply->owner != XCB_WINDOW_NONE;
  }

  SelectionContent read() const {
    // Events left from an earlier read (its property deletions) are of no use.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(conn)) std::free(stale);
    SelectionContent content;
    if (!hasOwner()) return content;
    const QList<QByteArray> offered = targetNames();
    // An undelivered target still gets an entry with empty bytes in formats, and its MIME type is
    // added to undelivered.
    const auto take = [&](const char* target, const QString& mimeType) -> std::optional<QByteArray> {
      std::optional<QByteArray> data = convert(atom(target), kMaxFormatBytes);
      if (!data) content.undelivered.append(mimeType);
      content.formats.append({mimeType, data.value_or(QByteArray())});
      return data;
    };
    bool files = false;
    if (offered.contains("text/uri-list")) {
      const auto uris = take("text/uri-list", QStringLiteral("text/uri-list"));
      files = uris && namesFiles(*uris);
    }
    // An image is read only when the URI list was not offered, was not delivered or names no file,
    // and only the first offered type in kImageTargets order is read.
    if (!files) {
      for (const char* target : kImageTargets) {
        if (!offered.contains(target)) continue;
        take(target, QString::fromLatin1(target));
        break;
      }
    }
    for (const char* target : kTextTargets) {
      if (!offered.contains(target)) continue;
      // Decoded here: a long text takes the interface thread tens of milliseconds.
      const std::optional<QByteArray> text = convert(atom(target), kMaxFormatBytes);
      // A target offered but not delivered sets an empty string rather than no value; STRING is
      // decoded as Latin-1 and the others as UTF-8, and the text is never added to formats.
      content.text = !text ? QString() : std::strcmp(target, "STRING") == 0 ? QString::fromLatin1(*text)
                                                                               : QString::fromUtf8(*text);
      break;
    }
    // A password manager marks a copied secret with this hint of a few bytes.
    if (offered.contains("x-kde-passwordManagerHint"))
      take("x-kde-passwordManagerHint", QStringLiteral("x-kde-passwordManagerHint"));
    if (offered.contains("text/html")) {
      const std::optional<QByteArray> html = convert(atom("text/html"), kMaxFormatBytes);
      // Some programs send HTML as UTF-16 with a byte-order mark.
      content.html = !html                           ? QString()
                     : html->startsWith("\xFF\xFE") ? QString::fromUtf16(reinterpret_cast<const char16_t*>(html->constData() + 2),
                                                                         (html->size() - 2) / 2)
                                                    : QString::fromUtf8(*html);
    }
    return content;
  }
};

std::unique_ptr<X11SelectionReader> X11SelectionReader::connect() {
  auto connection = std::make_shared<Connection>();
  int screenNumber = 0;
  // A null display name means $DISPLAY is used, and screenNumber receives that display's default
  // screen.
  connection->conn = xcb_connect(nullptr, &screenNumber);
  if (!connection->conn || xcb_connection_has_error(connection->conn)) return nullptr;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->conn));
  // Walks the root list to the default screen; if the list runs out first, the connection is given
  // up.
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) return nullptr;
  xcb_connection_t* conn = connection->conn;
  connection->window = xcb_generate_id(conn);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // A 1 by 1 input-only window is never drawn, and its event mask delivers the PropertyNotify
  // events that INCR transfers rely on.
  xcb_create_window(conn, XCB_COPY_FROM_PARENT, connection->window, screens.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  connection->clipboard = connection->atom("CLIPBOARD");
  connection->targets = connection->atom("TARGETS");
  connection->property = connection->atom("QB_SELECTION");
  connection->incr = connection->atom("INCR");
  // On any failure, the shared pointer's destructor disconnects the connection.
  if (xcb_connection_has_error(conn) || !connection->clipboard || !connection->property) return nullptr;
  return std::unique_ptr<X11SelectionReader>(new X11SelectionReader(std::move(connection)));
}

X11SelectionReader::X11SelectionReader(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {
  // A single thread means only one read uses the connection at a time, so the events of two reads
  // never mix.
  pool_.setMaxThreadCount(1);
}

// Waits for a running read to finish before the pool is destroyed.
X11SelectionReader::~X11SelectionReader() { pool_.waitForDone(); }

QCoro::Task<SelectionContent> X11SelectionReader::read() {
  using Outcome = std::pair<SelectionContent, std::exception_ptr>;
  // The lambda holds its own copy of the shared connection, and every exception is caught so that
  // it comes back as itself rather than being wrapped by QtConcurrent.
  QFuture<Outcome> future = QtConcurrent::run(&pool_, [connection = connection_]() -> Outcome {
    try {
      return {connection->read(), nullptr};
    } catch (...) {
      return {{}, std::current_exception()};
    }
  });
  Outcome outcome = co_await future;
  if (outcome.second) std::rethrow_exception(outcome.second);
  co_return std::move(outcome.first);
}

}  // namespace qb::platform
