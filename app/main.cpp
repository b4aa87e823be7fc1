#include <QApplication>
#include <QMainWindow>

#include "core/Logger.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Quillbay"));
  window.show();
  return app.exec();
}
