// The yardstick for start-up: a bare Qt Widgets window of the program's size, nothing in it.
// With --label it shows one line of Chinese text in the program's status-line face, which
// shows what merely loading a Chinese font costs.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(512, 386);
  window.setWindowTitle(QStringLiteral("bare"));
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
    auto* label = new QLabel(QString::fromUtf8("绘影通之CorelDRAW篇  v0.09  Build 0602"), &window);
    QFont font;
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(13);
    label->setFont(font);
    label->setGeometry(3, 313, 334, 13);
    label->adjustSize();  // lays the text out before the window is shown, as the program does
  }
  window.show();
  return QApplication::exec();
}
