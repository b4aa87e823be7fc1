/*
 * A clipboard that tests control completely: items are built from (MIME type, bytes) lists,
 * formats can be listed but not delivered, reads can throw a set number of times, and writes can
 * fail. A fake page records the messages it would show, and LogCapture collects log records while
 * it lives.
 */
#pragma once

// A clipboard of the test's own: items as lists of (MIME type, bytes), formats that are listed
// but cannot be delivered, reads that fail, and the messages a page would show.

#include <QMimeData>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "clipboard/ClipboardFacility.h"
#include "clipboard/ClipboardUi.h"
#include "core/Logger.h"

namespace qb::test {

// Lists `unavailable` among its formats but delivers nothing for them.
class PartlyAvailableMime : public QMimeData {
 public:
  QStringList unavailable;

  // The extra formats appear in hasFormat and formats(), but retrieveData returns an empty
  // QVariant for them, so they are offered and then not delivered.
  bool hasFormat(const QString& mimeType) const override {
    return unavailable.contains(mimeType) || QMimeData::hasFormat(mimeType);
  }
  QStringList formats() const override { return QMimeData::formats() + unavailable; }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    if (unavailable.contains(mimeType)) return {};
    return QMimeData::retrieveData(mimeType, type);
  }
};

struct ItemSpec {
  QList<QPair<QString, QByteArray>> data;
  QStringList unavailable;
};
using ClipboardSpec = QList<ItemSpec>;

inline std::unique_ptr<QMimeData> makeItem(const ItemSpec& spec) {
  auto item = std::make_unique<PartlyAvailableMime>();
  for (const auto& [type, bytes] : spec.data) item->setData(type, bytes);
  item->unavailable = spec.unavailable;
  return item;
}

class FakeClipboardFacility : public ClipboardFacility {
 public:
  std::vector<std::unique_ptr<QMimeData>> content;
  // Every call counts as a read, including one that throws; failuresLeft goes down by one with
  // each throw until reads succeed again.
  int failuresLeft = 0;  // the next reads that throw
  int reads = 0;
  int writes = 0;
  bool failWrites = false;

  void set(const ClipboardSpec& spec) {
    content.clear();
    for (const ItemSpec& item : spec) content.push_back(makeItem(item));
  }

  QList<const QMimeData*> items() override {
    ++reads;
    if (failuresLeft > 0) {
      --failuresLeft;
      throw ClipboardError("clipboard is locked");
    }
    QList<const QMimeData*> list;
    for (const auto& item : content) list.append(item.get());
    return list;
  }

  void write(std::vector<std::unique_ptr<QMimeData>> items) override {
    if (failWrites) throw ClipboardError("cannot open the clipboard");
    ++writes;
    // The old items are dropped only when the write succeeds, and changed() is emitted after they
    // are replaced.
    content = std::move(items);
    emit changed();
  }

 protected:
  // Empty, so changed() is emitted only by write().
  void connectChangeSource() override {}
};

struct FakePage : ClipboardUiContext {
  bool shown = true;
  QStringList errors;
  QStringList infos;
  // showMessage collects errors and showInfoMessage collects notices, each in the order they
  // arrive.
  bool isMounted() const override { return shown; }
  void showMessage(const QString& text) override { errors.append(text); }
  void showInfoMessage(const QString& text) override { infos.append(text); }
};

// Collects the log lines (level, logger, message) while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    QString logger;
    QString message;
  };
  LogCapture() {
    previousLevel_ = rootLogLevel();
    // Lowers the root threshold to All so that every record reaches the listener while the capture
    // lives.
    setRootLogLevel(LogLevel::All);
    setRootLogListener([this](const LogRecord& record) {
      lines.push_back({record.level, record.loggerName, record.message});
    });
  }
  ~LogCapture() {
    // Puts back printLogRecord as the listener, whatever listener was set before, and then the
    // earlier level.
    setRootLogListener(printLogRecord);
    setRootLogLevel(previousLevel_);
  }
  int count(const QString& prefix, std::optional<LogLevel> level = std::nullopt) const {
    int n = 0;
    for (const Line& line : lines)
      if (line.message.startsWith(prefix) && (!level || line.level == *level)) ++n;
    return n;
  }
  std::vector<Line> lines;

 private:
  LogLevel previousLevel_;
};

}  // namespace qb::test
