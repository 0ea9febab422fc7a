// Reaching the window system. Qt ends the process with abort() when its platform cannot start
// (no display, a display that does not answer); while one of these is alive, that becomes one
// line on standard error and exit status 1, and Qt's other messages wait until it ends.
//
// On a Wayland desktop that also runs XWayland (DISPLAY and WAYLAND_DISPLAY both set) the window
// goes through XWayland, native Wayland being the fallback, unless the user chose a platform
// (QT_QPA_PLATFORM): the window keeps a fixed size and places itself, its boxes, its menus and
// its hint balloon on the screen, which X lets a program do and Wayland leaves to each
// compositor (docs/wayland.md says why in full).
//
// While it is alive, under X the window's pictures are set to go to the server over the
// connection rather than through shared memory, unless the user chose otherwise
// (QT_XCB_NO_MITSHM set). With shared memory Qt waits for the server's answer before it paints
// again over what it last sent, a round trip and two thread wake-ups on every frame of the
// banner; the banner's frames are small, and copying them over the socket costs less. Qt reads
// both settings once, as it connects, so they are taken back when this ends: the browser, the
// mail client and the other programs started later get the environment the user gave.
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
  bool setImagesOverConnection_;
  bool setPlatform_;
};
