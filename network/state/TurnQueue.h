#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

namespace qb {

// Runs asynchronous steps one at a time, in the order they asked for their turn.
class TurnQueue : public QObject {
  Q_OBJECT
 public:
  // A turn: held from the moment `enter` returns until it is destroyed.
  class Turn {
   public:
    explicit Turn(TurnQueue* queue) : queue_(queue) {}
    Turn(Turn&& other) noexcept : queue_(other.queue_) { other.queue_ = nullptr; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn() {
      if (queue_) queue_->leave();
    }

   private:
    TurnQueue* queue_;
  };

  QCoro::Task<Turn> enter();
  bool busy() const { return serving_ != next_; }

 signals:
  void advanced();

 private:
  void leave();
  quint64 next_ = 0;
  quint64 serving_ = 0;
};

}  // namespace qb
