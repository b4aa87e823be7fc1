// The yardstick of the start-up benchmark: the smallest Qt Widgets program that shows a window,
// printing a line on the turn of the event loop after its first frame, as Quillbay's services do.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

class Window : public QWidget {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, [] {
        std::printf("FIRST FRAME\n");
        std::fflush(stdout);
      });
    }
    return QWidget::event(e);
  }

 private:
  bool painted_ = false;
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Window window;
  window.resize(540, 860);
  window.show();
  return app.exec();
}
