// Starting things through the desktop shell. On the prefix's host the desktop's opener
// (xdg-open) stands in for Explorer and for the mailto handler: it is started detached, with the
// text to open as its one argument, never through a command interpreter, and not waited for.
#pragma once

#include <functional>

#include "system/application.h"  // HWND

using HINSTANCE = void*;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Results below 33 are errors, as the shell reports them.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

// "open" (any case, or null) of:
//   - file "Explorer" (or "explorer.exe") with a URL or a Windows path as parameters: opens it;
//   - a URL or mailto text as the file: opens it.
// A URL reaches the opener in UTF-8 with its scheme in lower case, otherwise as given (no
// percent-encoding); a Windows path as the Unix file it names.
// Returns a value above 32 once the opener has been started, else an error value. Nothing
// is shown and nothing is written to the program's output when the opener is missing.
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);

// One call as the program made it, null texts kept apart from empty ones.
struct ShellExecuteCall {
  HWND owner = nullptr;
  const char* operation = nullptr;
  const char* file = nullptr;
  const char* parameters = nullptr;
  const char* directory = nullptr;
  int showCommand = 0;
};

// Sees every call before it is carried out (tests record them here); an empty function stops.
// Returns the previous observer.
using ShellExecuteObserver = std::function<void(const ShellExecuteCall&)>;
ShellExecuteObserver SetShellExecuteObserver(ShellExecuteObserver observer);
