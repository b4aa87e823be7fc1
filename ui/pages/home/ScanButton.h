#pragma once

#include <QColor>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace qb {

class TextCatalog;
struct ColorScheme;

// The refresh button, a small spinner while scanning; a press clears the list and scans anew.
class ScanButton : public QToolButton {
  Q_OBJECT
 public:
  ScanButton(const TextCatalog& texts, std::function<const ColorScheme&()> scheme, std::function<void()> onRefresh,
             QWidget* parent = nullptr);
  void setScanning(bool scanning);
  bool isScanning() const { return scanning_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void showIconIn(const QColor& color);

  std::function<const ColorScheme&()> scheme_;
  QTimer spin_;
  QColor iconColor_;
  int angle_ = 0;
  bool scanning_ = false;
};

}  // namespace qb
