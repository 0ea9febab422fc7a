// The program's own file and its message boxes on Windows.
#include "system/application.h"
#include "system/win32/api.h"
#include "system/win32/message_box.h"

AnsiString TApplication::ExeName() const { return Utf16ToCp936(zwin::ModuleFileName()); }

int ShowMessageBox(HWND owner, const AnsiString& text, const AnsiString& caption, unsigned flags) {
  return zwin::MessageBoxUtf16(owner, Cp936ToUtf16(text), Cp936ToUtf16(caption), flags);
}
