// The program entry ZorvinCD.exe: the command line's actions, or COM, the application object,
// the message boxes (drawn in the window's own faces), the main window and its message loop.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "frontend/unhandled_error.h"
#include "system/application.h"
#include "system/comobj.h"
#include "system/texts.h"
#include "winapp/ui/message_box.h"
#include "winapp/console_commands.h"
#include "winapp/main_window.h"

namespace {

// The report of an error that ends start-up before the window exists, task-modal, as the
// runtime gives it; call from a catch.
void ShowApplicationError() {
  const UnhandledError error = CurrentUnhandledError();
  char where[32];
  std::snprintf(where, sizeof where, "%0*llX", int(2 * sizeof(void*)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(error.address)));
  ui::ShowBox(nullptr,
              Cp936ToUtf16("Exception " + error.className + " in module ZorvinCD.exe at " + where + ".\r") +
                  Utf8ToUtf16(error.message),
              u"Application Error", MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

int main() {
  // The command line's actions run without a window.
  bool handled = false;
  if (const int code = RunConsoleCommand(&handled); handled) return code;
  bool comStarted = false;
  Application.Title = Txt(TextId::ProgramTitle);
  Application.presenter = [](const AnsiString& text, const AnsiString& caption, unsigned flags) {
    return ui::ShowBox(Main ? Main->Handle() : nullptr, Cp936ToUtf16(text), Cp936ToUtf16(caption), flags);
  };
  // One window per user: a second start brings the first window forward and ends.
  if (!ui::FormWindow::ClaimOnlyWindow()) return 0;
  int code = 1;
  {
    std::unique_ptr<TMain> window;
    try {
      window = std::make_unique<TMain>();
    } catch (...) {
      Main = nullptr;
      ShowApplicationError();
    }
    if (window) {
      window->Window().Show();
      // The GUI thread is a single-threaded COM apartment: the shortcut commands create shell
      // link objects on it. Nothing before needs COM, so it starts once the window shows.
      comStarted = SUCCEEDED(CoInitialize(nullptr));
      code = ui::FormWindow::Run();
    }
  }
  if (comStarted) CoUninitialize();
  return code;
}
