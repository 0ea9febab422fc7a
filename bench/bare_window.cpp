// The yardstick for start-up: a bare Qt Widgets window of the program's size, nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(512, 386);
  window.setWindowTitle(QStringLiteral("bare"));
  window.show();
  return QApplication::exec();
}
