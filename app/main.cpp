// The program entry ZorvinCD: the application object, the message boxes, the main window.
#include <QApplication>

#include "app/main_window.h"
#include "app/message_box.h"
#include "system/application.h"
#include "system/comobj.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The GUI thread is a single-threaded COM apartment: the shortcut commands create shell link
  // objects on it.
  const bool comStarted = SUCCEEDED(CoInitialize(nullptr));
  Application.Title = A("绘影通之CorelDRAW篇");
  InstallQtMessageBoxes();
  TMain* window = nullptr;
  try {
    window = new TMain;
  } catch (...) {
    // The window could not be made (a picture that does not decode, say): report it the way
    // an unhandled start-up error is reported and end without a window.
    Main = nullptr;
    ShowApplicationError();
    if (comStarted) CoUninitialize();
    return 1;
  }
  window->show();
  const int code = QApplication::exec();
  delete window;
  if (comStarted) CoUninitialize();
  return code;
}
