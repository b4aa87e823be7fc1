/*
 * Makes a splitter's handles report when a left-button drag ends. It gives QSplitter a handle
 * subclass that emits the splitter's dragEnded signal on release and draws nothing.
 */
#include "ui/pages/home/ClipboardSplitter.h"

#include <QMouseEvent>

namespace qb {

namespace {

class ClipboardSplitterHandle : public QSplitterHandle {
 public:
  ClipboardSplitterHandle(Qt::Orientation orientation, ClipboardSplitter* parent)
      : QSplitterHandle(orientation, parent), splitter_(parent) {
    setCursor(Qt::SplitVCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QSplitterHandle::mouseReleaseEvent(event);
    // The base handling runs first, and releases of any other button emit nothing.
    if (event->button() == Qt::LeftButton) emit splitter_->dragEnded();
  }
  // On desktop the divider draws no line.
  void paintEvent(QPaintEvent*) override {}

 private:
  ClipboardSplitter* splitter_;
};

}  // namespace

QSplitterHandle* ClipboardSplitter::createHandle() { return new ClipboardSplitterHandle(orientation(), this); }

}  // namespace qb
