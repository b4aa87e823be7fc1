#include "platform/ClipboardImage.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>

#include <stdexcept>

namespace qb::platform {

namespace {

QByteArray mimeTypeOfFormat(const QByteArray& format) {
  if (format == "png") return "image/png";
  if (format == "jpeg" || format == "jpg") return "image/jpeg";
  if (format == "bmp") return "image/bmp";
  if (format == "gif") return "image/gif";
  if (format == "tiff" || format == "tif") return "image/tiff";
  if (format == "webp") return "image/webp";
  return {};
}

std::runtime_error failure(const QString& text) { return std::runtime_error(text.toStdString()); }

}  // namespace

bool QtClipboardImageChannel::copyImage(const QString& imagePath) {
  QFile file(imagePath);
  if (!file.open(QIODevice::ReadOnly))
    throw failure(QStringLiteral("Cannot open %1: %2").arg(imagePath, file.errorString()));
  // Decoded from the file itself: a file that is no image is never held in memory whole.
  QImageReader reader(&file);
  const QByteArray format = reader.format();
  QImage image;
  if (!reader.read(&image) || image.isNull())
    throw failure(QStringLiteral("Cannot read the image %1: %2").arg(imagePath, reader.errorString()));
  if (!file.seek(0)) throw failure(QStringLiteral("Cannot read %1: %2").arg(imagePath, file.errorString()));
  const QByteArray bytes = file.readAll();
  if (bytes.size() != file.size())
    throw failure(QStringLiteral("Cannot read %1: %2").arg(imagePath, file.errorString()));
  file.close();

  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) throw failure(QStringLiteral("The clipboard is not available"));

  auto* mime = new QMimeData;
  // Qt converts the image to further formats (BMP, JPEG, ...) when another program asks for them.
  mime->setImageData(image);
  const QByteArray ownType = mimeTypeOfFormat(format);
  if (!ownType.isEmpty()) mime->setData(QString::fromLatin1(ownType), bytes);
  if (ownType != "image/png") {
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    if (QImageWriter(&pngBuffer, "png").write(image)) mime->setData(QStringLiteral("image/png"), png);
  }
  clipboard->setMimeData(mime);
  return true;
}

}  // namespace qb::platform
