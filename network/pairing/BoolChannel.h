#pragma once

// A single-listener channel of booleans: the user's answer to a pairing request. A value added
// before anyone listens is kept until it is read; after close() nothing more is accepted.

#include <QObject>

#include <qcoro/qcorotask.h>

#include <deque>
#include <optional>

namespace qb {

class BoolChannel : public QObject {
  Q_OBJECT
 public:
  // False (and nothing kept) once the channel is closed.
  bool add(bool value);
  void close();
  bool isClosed() const { return closed_; }

  // The next value; none when the channel is closed with nothing left to read.
  QCoro::Task<std::optional<bool>> next();

 signals:
  void changed();

 private:
  std::deque<bool> values_;
  bool closed_ = false;
};

}  // namespace qb
