#include "core/model/Sessions.h"

#include "core/model/TextForm.h"

namespace qb {

namespace {

// A FileDto inside a text form: the record has none of its own.
QString fileText(const FileDto& file) { return file.toString(); }

QString lengthOf(const std::optional<QByteArray>& bytes) {
  return bytes ? QString::number(bytes->size()) : QStringLiteral("null");
}

}  // namespace

Json ReceivingFile::toJson() const {
  Json j = Json::object();
  j["file"] = file.toJson();
  j["status"] = json::of(status);
  j["token"] = json::of(token);
  j["desiredName"] = json::of(desiredName);
  j["path"] = json::of(path);
  j["errorMessage"] = json::of(errorMessage);
  return j;
}

ReceivingFile ReceivingFile::fromJson(const Json& j) {
  json::requireObject(j, "ReceivingFile");
  ReceivingFile f;
  const Json* file = json::field(j, "file");
  if (!file) throw JsonReadError("\"file\" is missing");
  f.file = FileDto::fromJson(*file);
  const QString status = json::requireString(j, "status");
  const std::optional<FileStatus> parsed = enumFromName<FileStatus>(status);
  if (!parsed) throw JsonReadError("\"status\" is no file status");
  f.status = *parsed;
  f.token = json::optionalString(j, "token");
  f.desiredName = json::optionalString(j, "desiredName");
  f.path = json::optionalString(j, "path");
  f.errorMessage = json::optionalString(j, "errorMessage");
  return f;
}

QString ReceivingFile::toString() const {
  return text::TextForm("ReceivingFile")
      .raw("file", fileText(file))
      .field("status", status)
      .field("token", token)
      .field("desiredName", desiredName)
      .field("path", path)
      .field("errorMessage", errorMessage)
      .done();
}

QString ReceiveSessionState::toString() const {
  return text::TextForm("ReceiveSessionState")
      .field("sessionId", sessionId)
      .field("status", status)
      .field("sender", sender)
      .field("files", files)
      .field("startTime", startTime)
      .field("endTime", endTime)
      .field("destinationDirectory", destinationDirectory)
      .raw("responseHandler", text::handle(responseHandler, "BoolChannel"))
      .field("text", text)
      .field("textId", textId)
      .field("html", html)
      .field("htmlId", htmlId)
      .field("imageId", imageId)
      .field("timestamp", timestamp)
      .done();
}

QString SendingFile::toString() const {
  return text::TextForm("SendingFile")
      .raw("file", fileText(file))
      .field("status", status)
      .field("token", token)
      .raw("thumbnail", lengthOf(thumbnail))
      .field("path", path)
      .raw("bytes", lengthOf(bytes))
      .field("errorMessage", errorMessage)
      .done();
}

QString SendSessionState::toString() const {
  return text::TextForm("SendSessionState")
      .field("sessionId", sessionId)
      .field("remoteSessionId", remoteSessionId)
      .field("status", status)
      .field("target", target)
      .field("files", files)
      .field("startTime", startTime)
      .field("endTime", endTime)
      .raw("cancelToken", text::handle(cancelToken, "CancelToken"))
      .field("errorMessage", errorMessage)
      .done();
}

QString ServerState::toString() const {
  return text::TextForm("ServerState")
      .raw("httpServer", text::handle(httpServer, "HttpServer"))
      .field("alias", alias)
      .field("port", port)
      .field("session", session)
      .field("pairFingerprint", pairFingerprint)
      .raw("pairResponseHandler", text::handle(pairResponseHandler, "BoolChannel"))
      .field("copyId", copyId)
      .done();
}

}  // namespace qb
