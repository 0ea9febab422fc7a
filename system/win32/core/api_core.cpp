// The program's own file and the message box.
#include <windows.h>

#include "system/win32/api.h"

namespace zwin {

std::u16string ModuleFileName() {
  // Long paths are allowed: grow the buffer until the name fits.
  std::u16string name(MAX_PATH, u'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(name.data()), static_cast<DWORD>(name.size()));
    if (n == 0) return {};
    if (n < name.size()) {
      name.resize(n);
      return name;
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}

int MessageBoxUtf16(void* owner, const std::u16string& text, const std::u16string& caption, unsigned flags) {
  return MessageBoxW(static_cast<HWND>(owner), reinterpret_cast<const wchar_t*>(text.c_str()),
                     reinterpret_cast<const wchar_t*>(caption.c_str()), flags);
}

}  // namespace zwin
