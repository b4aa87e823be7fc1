/*
 * Lists the fields of the transfer session records and the server state. Only ReceivingFile gets
 * JSON forms. The other records get only toString through QB_RECORD_TEXT, because their shared_ptr
 * handles and byte arrays have no valueJson or readValue. Those members are shown through shownAs
 * helpers, so the text form never prints handle or byte contents. Each list must name every member
 * of its record, or the static_assert in forEachField stops the build.
 */
#include "core/model/Sessions.h"

#include "core/model/RecordFields.h"

namespace qb {

using record::field;

namespace {

// For example, a 1024-byte thumbnail shows as "1024", and a none value shows as "null".
QString lengthOf(const std::optional<QByteArray>& bytes) {
  return bytes ? QString::number(bytes->size()) : QStringLiteral("null");
}

// Each handle is shown through text::handle with its type's name rather than its content.
QString boolChannelText(const std::shared_ptr<BoolChannel>& h) { return text::handle(h, "BoolChannel"); }
QString cancelTokenText(const std::shared_ptr<CancelToken>& h) { return text::handle(h, "CancelToken"); }
QString httpServerText(const std::shared_ptr<HttpServer>& h) { return text::handle(h, "HttpServer"); }

}  // namespace

// status must be a FileStatus value name, or reading throws "is no file status". file is a
// required nested FileDto.
auto ReceivingFile::fields() {
  using R = ReceivingFile;
  return std::tuple{field("file", &R::file),         field("status", &R::status),
                    field("token", &R::token),       field("desiredName", &R::desiredName),
                    field("path", &R::path),         field("errorMessage", &R::errorMessage)};
}

QB_RECORD_FORMS(ReceivingFile)

auto ReceiveSessionState::fields() {
  using R = ReceiveSessionState;
  // The defaulted operator== compares responseHandler by pointer, so two sessions are equal only
  // when they share the same handler object.
  return std::tuple{field("sessionId", &R::sessionId),
                    field("status", &R::status),
                    field("sender", &R::sender),
                    field("files", &R::files),
                    field("startTime", &R::startTime),
                    field("endTime", &R::endTime),
                    field("destinationDirectory", &R::destinationDirectory),
                    field("responseHandler", &R::responseHandler).shownAs(boolChannelText),
                    field("text", &R::text),
                    field("textId", &R::textId),
                    field("html", &R::html),
                    field("htmlId", &R::htmlId),
                    field("imageId", &R::imageId),
                    field("timestamp", &R::timestamp)};
}

QB_RECORD_TEXT(ReceiveSessionState)

auto SendingFile::fields() {
  using R = SendingFile;
  // Both byte fields go through lengthOf, so a session's text form stays short whatever the file
  // size.
  return std::tuple{field("file", &R::file),
                    field("status", &R::status),
                    field("token", &R::token),
                    field("thumbnail", &R::thumbnail).shownAs(lengthOf),
                    field("path", &R::path),
                    field("bytes", &R::bytes).shownAs(lengthOf),
                    field("errorMessage", &R::errorMessage)};
}

QB_RECORD_TEXT(SendingFile)

auto SendSessionState::fields() {
  using R = SendSessionState;
  return std::tuple{field("sessionId", &R::sessionId),
                    field("remoteSessionId", &R::remoteSessionId),
                    field("status", &R::status),
                    field("target", &R::target),
                    field("files", &R::files),
                    field("startTime", &R::startTime),
                    field("endTime", &R::endTime),
                    field("cancelToken", &R::cancelToken).shownAs(cancelTokenText),
                    field("errorMessage", &R::errorMessage)};
}

QB_RECORD_TEXT(SendSessionState)

auto ServerState::fields() {
  using R = ServerState;
  // session is an optional nested record shown by its own toString. The two shared_ptr handles are
  // compared by pointer under the defaulted operator==.
  return std::tuple{field("httpServer", &R::httpServer).shownAs(httpServerText),
                    field("alias", &R::alias),
                    field("port", &R::port),
                    field("session", &R::session),
                    field("pairFingerprint", &R::pairFingerprint),
                    field("pairResponseHandler", &R::pairResponseHandler).shownAs(boolChannelText),
                    field("copyId", &R::copyId)};
}

QB_RECORD_TEXT(ServerState)

}  // namespace qb
