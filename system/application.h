// The application object the logic talks to: title, hint timings, the program's own file and
// the application's message box. The window installs how boxes are shown; tests install a
// recorder. Process-wide, like the one the program's logic expects.
#pragma once

#include <cstdint>
#include <functional>

#include "system/codepage.h"
#include "system/exceptions.h"

constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_TASKMODAL = 0x2000;
constexpr int IDOK = 1;

// An opaque window handle, handed through to the shell as the owner window.
using HWND = void*;

struct TApplication {
  // Shows a modal box; returns the button pressed. Without a presenter the box is not shown.
  int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) const;
  // The standard exception handler: the message (with a full stop appended when its last
  // character sorts after '.'), the title as caption, the error icon.
  void ShowException(const Exception& e) const;
  // Full Windows path of the running program's own file, as the prefix sees it.
  AnsiString ExeName() const;

  AnsiString Title;
  int HintPause = 500;
  int HintHidePause = 2500;

  using Presenter = std::function<int(const AnsiString& text, const AnsiString& caption, unsigned flags)>;
  Presenter presenter;
};

extern TApplication Application;

// The text the standard exception handler shows for a message.
AnsiString ExceptionBoxText(const AnsiString& message);
