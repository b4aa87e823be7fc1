#pragma once

#include <QSplitter>

namespace qb {

// A splitter whose handle reports the end of a drag.
class ClipboardSplitter : public QSplitter {
  Q_OBJECT
 public:
  using QSplitter::QSplitter;

 signals:
  void dragEnded();

 protected:
  QSplitterHandle* createHandle() override;
};

}  // namespace qb
