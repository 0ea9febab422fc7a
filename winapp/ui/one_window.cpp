// One window per user: the first start holds a mutex named in the user's session, which the
// system drops with the process however it ends; a later start finds the first one's window by
// its class, asks it to come forward and ends.
#include "winapp/ui/form_window.h"

#include <string>

#include "winapp/ui/impl.h"

namespace ui {
namespace {

// The user's name keeps two users apart who share a session (a program run as another user).
std::wstring MutexName() {
  wchar_t user[257] = L"";
  DWORD size = 257;
  if (!GetUserNameW(user, &size)) user[0] = L'\0';
  std::wstring name = L"Local\\ZorvinCD.Window.";
  for (const wchar_t* c = user; *c; ++c) name += *c == L'\\' ? L'_' : *c;
  return name;
}

// A window of our class that answers our message, brought forward; whether one did.
bool BringForward() {
  for (HWND found = nullptr; (found = FindWindowExW(nullptr, found, kMainClassName, nullptr));) {
    DWORD process = 0;
    GetWindowThreadProcessId(found, &process);
    if (process == GetCurrentProcessId()) continue;
    // The first program takes the foreground itself; this start, which the user just made and
    // which may take it, lets it.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(found, ShowWindowMessage(), 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) &&
        answer == kShowWindowAnswer)
      return true;
  }
  return false;
}

}  // namespace

UINT ShowWindowMessage() {
  static const UINT message = RegisterWindowMessageW(L"ZorvinCD.ShowWindow");
  return message;
}

void ComeForward(HWND hwnd) {
  if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
  else ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
}

bool FormWindow::ClaimOnlyWindow() {
  // Held until the process ends.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName().c_str());
  if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS) return true;
  CloseHandle(mutex);
  // The first program may still be starting: its window shows within moments.
  for (int waited = 0; waited < 5000; waited += 100) {
    if (BringForward()) return false;
    Sleep(100);
  }
  return false;
}

}  // namespace ui
