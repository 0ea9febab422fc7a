// Reaching the window system. Qt ends the process with abort() when its platform cannot start
// (no display, a display that does not answer); while one of these is alive, that becomes one
// line on standard error and exit status 1, and Qt's other messages wait until it ends.
#pragma once

#include <QtGlobal>

class TWindowSystemStart {
public:
  TWindowSystemStart();
  ~TWindowSystemStart();
  TWindowSystemStart(const TWindowSystemStart&) = delete;
  TWindowSystemStart& operator=(const TWindowSystemStart&) = delete;

private:
  QtMessageHandler previous_;
};
