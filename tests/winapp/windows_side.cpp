/*
 * Test helpers that drive and inspect a Windows program from outside its own code, through the
 * registry, files, processes, window messages, accessibility objects, menus and screen pixels.
 * Strings cross this interface as UTF-8 and are widened by W and narrowed by U at each Win32 call,
 * and windows, controls and processes are passed as void* holding an HWND or a process HANDLE.
 * Many checks depend on messages being dispatched, so PumpUntil, Pump and thread timers carry the
 * work while a dialog, popup menu or event hook is active. Some shared state links each starter to
 * its callback: g_nameChanges and g_watched, popupSeen and popupTicks, and g_lookAtBox.
 */
#include "tests/winapp/windows_side.h"

#include "winapp/ui/fonts.h"
#include "winapp/ui/pictures.h"
#include "winapp/ui/win.h"

#include <oleacc.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace win {
namespace {

std::wstring W(const std::string& utf8) { return ui::FromUtf8(utf8.c_str()); }

// Converts in two passes, first to size the result and then to fill it. Empty input returns early
// because a zero-length conversion would fail.
std::string U(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Writes a REG_SZ value, creating the key if needed. view selects the 32-bit registry view where a
// caller passes KEY_WOW64_32KEY. If the key cannot be created or opened, nothing is written and no
// error is reported.
void SetText(HKEY root, REGSAM view, const std::string& path, const std::string& name, const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, W(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  const std::wstring data = W(value);
  // The byte count includes the terminating null, as REG_SZ data needs.
  RegSetValueExW(key, W(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                 static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// Returns "<absent>" when the key or value is missing, is not a string, or needs more than the
// 1024-character buffer. RRF_RT_REG_SZ makes the data null-terminated, so U can read it as a C
// string.
std::string Text(HKEY root, const std::string& path, const std::string& name) {
  wchar_t data[1024];
  DWORD size = sizeof data;
  if (RegGetValueW(root, W(path).c_str(), W(name).c_str(), RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return "<absent>";
  return U(data);
}

}  // namespace

// Seeds the registry so that the given version looks installed. The machine key goes to the 32-bit
// view, and the user key is shaped by version: 10 gives "...\\10", while 12 gives "...\\12.0\\"
// followed by one more level.
void SeedInstalled(int version, const std::string& workspace) {
  const std::string n = std::to_string(version);
  SetText(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Software\\Corel\\CorelDRAW\\" + n + ".0\\Setup", "Installed", "Yes");
  const std::string user = version <= 10 ? n : n + ".0\\CorelDRAW";
  // The stored path carries four more bytes after the workspace folder.
  SetText(HKEY_CURRENT_USER, 0, "Software\\Corel\\CorelDRAW\\" + user, "LastWorkspaceUsed", workspace + "\\_def");
  // Versions 11 to 13 keep their options in the registry, in keys their first run makes.
  if (version >= 11)
    for (const char* section : {"Options - General", "Options - Advanced", "Bitmap Tile Manager"}) {
      // The three option keys are only created, left empty. Each handle is closed at once.
      HKEY key = nullptr;
      RegCreateKeyExW(HKEY_CURRENT_USER,
                      W("Software\\Corel\\CorelDRAW\\" + user + "\\Application Preferences\\" + section).c_str(), 0,
                      nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
      RegCloseKey(key);
    }
}

// Deletes the whole tree from both the 32-bit machine view and the current user. If the machine
// key cannot be opened, for example without administrator rights, that part is skipped.
void ClearCorel() {
  HKEY software = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &software) == ERROR_SUCCESS) {
    RegDeleteTreeW(software, L"Corel");
    RegCloseKey(software);
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Corel");
}

std::string UserText(const std::string& path, const std::string& name) { return Text(HKEY_CURRENT_USER, path, name); }

void SetUserText(const std::string& path, const std::string& name, const std::string& value) {
  SetText(HKEY_CURRENT_USER, 0, path, name, value);
}

void SetUserDword(const std::string& path, const std::string& name, unsigned value) {
  const DWORD data = value;
  RegSetKeyValueW(HKEY_CURRENT_USER, W(path).c_str(), W(name).c_str(), REG_DWORD, &data, sizeof data);
}

// Reads a per-user folder path from the Explorer key, or "<absent>".
std::string ShellFolder(const std::string& name) {
  return Text(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", name);
}

// Gives an empty folder under the temp directory, removing anything left there by an earlier run.
std::string FreshFolder(const std::string& name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path folder = std::filesystem::path(temp) / W(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return U(folder.wstring());
}

// Binary mode keeps newlines byte for byte. Going through the wide path keeps non-ASCII file names
// intact.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(std::filesystem::path(W(path)), std::ios::binary);
  out << text;
}

bool Exists(const std::string& path) { return GetFileAttributesW(W(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(std::filesystem::path(W(path)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Remove(const std::string& path) { DeleteFileW(W(path).c_str()); }

// Reads a shortcut file's stored target. SLGP_RAWPATH returns it without expanding environment
// strings. Returns an empty string if creating the shell link object, loading the file or reading
// the path fails, so COM must already be initialised on this thread.
std::string LinkTarget(const std::string& link) {
  IShellLinkW* shellLink = nullptr;
  std::string out;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shellLink))))
    return out;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t target[MAX_PATH] = L"";
    if (SUCCEEDED(file->Load(W(link).c_str(), STGM_READ)) &&
        SUCCEEDED(shellLink->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)))
      out = U(target);
    file->Release();
  }
  shellLink->Release();
  return out;
}

std::string ModulePath() {
  wchar_t path[MAX_PATH];
  // n is the number of characters copied, so no terminator is needed.
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return U(std::wstring(path, n));
}

// done is tested before the deadline, so a condition that already holds returns true even with ms
// of 0. Each round dispatches every queued message and then sleeps up to 10 ms, or less if input
// arrives, so a pass can overshoot the deadline by about that much.
bool PumpUntil(const std::function<bool()>& done, int ms) {
  const long long end = Now() + ms;
  while (!done()) {
    if (Now() >= end) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// Always waits the full time, since the condition never holds.
void Pump(int ms) { PumpUntil([] { return false; }, ms); }

long long Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Reads the resizable border and the maximise and minimise boxes straight from the window style
// bits.
Frame FrameOf(void* window) {
  const LONG_PTR style = GetWindowLongPtrW(static_cast<HWND>(window), GWL_STYLE);
  return {(style & WS_THICKFRAME) != 0, (style & WS_MAXIMIZEBOX) != 0, (style & WS_MINIMIZEBOX) != 0};
}

// Gives the child's position in its parent's client coordinates. The RECT is mapped as its two
// corner POINTs.
Box ChildBox(void* child) {
  HWND hwnd = static_cast<HWND>(child);
  RECT r;
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::vector<void*> TabOrder(void* window) {
  // The children that take the Tab key, in the order of the window's child list.
  std::vector<void*> out;
  // GW_CHILD gives one child, and GW_HWNDFIRST moves to the first of its siblings. A window with
  // no children yields a null start and an empty list. Only direct children are checked.
  for (HWND h = GetWindow(GetWindow(static_cast<HWND>(window), GW_CHILD), GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP) out.push_back(h);
  return out;
}

// Returns the screen position the cursor was moved to.
Point MovePointer(void* window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(static_cast<HWND>(window), &p);
  SetCursorPos(p.x, p.y);
  return {p.x, p.y};
}

void Click(void* button) { SendMessageW(static_cast<HWND>(button), BM_CLICK, 0, 0); }

void Focus(void* child) { SetFocus(static_cast<HWND>(child)); }

void* Focused() { return GetFocus(); }

// Builds a key-down and a key-up message for the focused control and offers them to
// IsDialogMessageW first, so Tab, Enter and Space get the window's dialog navigation and default
// button handling. Any message it does not take is dispatched normally.
void Press(void* window, Key key) {
  const WPARAM vk = key == Key::Space ? VK_SPACE : key == Key::Enter ? VK_RETURN : VK_TAB;
  for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
    // lParam gives a repeat count of 1, and for the key-up also sets the previous-state and
    // transition bits that a real release carries.
    MSG msg{GetFocus(), message, vk, message == WM_KEYUP ? 0xC0000001 : 1, 0, {}};
    if (!IsDialogMessageW(static_cast<HWND>(window), &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// Coordinates are client coordinates of child. The move happens in one step, straight to the
// release point.
void Drag(void* child, int downX, int downY, int upX, int upY) {
  HWND hwnd = static_cast<HWND>(child);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(downX, downY));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(upX, upY));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(upX, upY));
}

void DoubleClick(void* child, int x, int y) {
  HWND hwnd = static_cast<HWND>(child);
  // Repeats the order the system sends for a real double-click, where the second press arrives as
  // WM_LBUTTONDBLCLK. The button flag is cleared only on the releases.
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
    SendMessageW(hwnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

ButtonLook ButtonStateOf(void* button) {
  const LRESULT state = SendMessageW(static_cast<HWND>(button), BM_GETSTATE, 0, 0);
  return {(state & BST_PUSHED) != 0, (state & BST_FOCUS) != 0};
}

// A single process-wide string that callers share through this reference.
std::string& ProgramFile() {
  static std::string file;
  return file;
}

// A path starting with '/' is mapped to a drive path, so "/tmp/a.exe" becomes "Z:\\tmp\\a.exe".
// The path is quoted so spaces survive. Returns the process handle, which the caller owns, or null
// if the start fails. The thread handle is not needed and is closed at once.
void* Start(const std::string& program) {
  std::string path = program;
  if (!path.empty() && path[0] == '/') {
    path.insert(0, "Z:");
    std::replace(path.begin(), path.end(), '/', '\\');
  }
  std::wstring line = L"\"" + W(path) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
    return nullptr;
  CloseHandle(started.hThread);
  return started.hProcess;
}

// Returns -1 on timeout or failure and leaves the handle open in that case. Once the process has
// exited it reads the code and closes the handle, so the handle must not be used again.
int WaitForExit(void* process, int ms) {
  if (WaitForSingleObject(static_cast<HANDLE>(process), static_cast<DWORD>(ms)) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(static_cast<HANDLE>(process), &code);
  CloseHandle(static_cast<HANDLE>(process));
  return static_cast<int>(code);
}

// Exits with code 9 and waits up to five seconds, which closes the handle if the process ends in
// time.
void Kill(void* process) {
  TerminateProcess(static_cast<HANDLE>(process), 9);
  WaitForExit(process, 5000);
}

// Lists visible windows of class "TMain" owned by other processes. A null process matches any
// process other than this one, and a non-null process keeps only its own windows.
std::vector<void*> MainWindows(void* process) {
  const DWORD wanted = process ? GetProcessId(static_cast<HANDLE>(process)) : 0;
  std::vector<void*> found;
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"TMain", nullptr));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == GetCurrentProcessId() || (wanted && owner != wanted) || !IsWindowVisible(w)) continue;
    found.push_back(w);
  }
  return found;
}

// Sends the window's current rectangle as the suggested one, so only the DPI changes, and by the
// same amount on both axes.
void ChangeDpi(void* window, int dpi) {
  RECT r;
  GetWindowRect(static_cast<HWND>(window), &r);
  SendMessageW(static_cast<HWND>(window), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
}

void Minimise(void* window) { ShowWindow(static_cast<HWND>(window), SW_MINIMIZE); }

void Restore(void* window) { ShowWindow(static_cast<HWND>(window), SW_RESTORE); }

bool Minimised(void* window) { return IsIconic(static_cast<HWND>(window)) != FALSE; }

// Posted rather than sent, so the window closes only when its thread next dispatches messages.
void Close(void* window) { PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0); }

namespace {

// oleacc.dll is loaded once, by the first call. The function is looked up on each call. The
// returned object carries a reference that the caller must Release, and null means the lookup or
// the call failed.
IAccessible* ClientObject(void* window) {
  using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  static HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
  const auto from = reinterpret_cast<FromWindow>(reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
  IAccessible* object = nullptr;
  if (!from || FAILED(from(static_cast<HWND>(window), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                           reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

// Child numbers start at 1. A child that is a simple element, not a full object, comes back as
// null and is skipped, so the tree holds only full objects. The IDispatch is released after the
// interface query, so the caller owns only the returned IAccessible.
IAccessible* ChildObject(IAccessible* parent, long n) {
  VARIANT which{};
  which.vt = VT_I4;
  which.lVal = n;
  IDispatch* child = nullptr;
  if (FAILED(parent->get_accChild(which, &child)) || !child) return nullptr;
  IAccessible* object = nullptr;
  child->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
  child->Release();
  return object;
}

// Builds the tree depth-first. Role and state are kept only when they come back as integers, and a
// name or default action that is missing leaves its field empty. Each child is released after its
// own subtree has been read.
AccessibleNode Walk(IAccessible* object) {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  AccessibleNode node;
  VARIANT v{};
  if (SUCCEEDED(object->get_accRole(self, &v)) && v.vt == VT_I4) node.role = v.lVal;
  if (SUCCEEDED(object->get_accState(self, &v)) && v.vt == VT_I4) node.state = v.lVal;
  for (auto [get, into] : {std::pair{&IAccessible::get_accName, &node.name},
                           std::pair{&IAccessible::get_accDefaultAction, &node.action}}) {
    BSTR text = nullptr;
    if (SUCCEEDED((object->*get)(self, &text)) && text) {
      *into = U(text);
      SysFreeString(text);
    }
  }
  LONG count = 0;
  object->get_accChildCount(&count);
  for (long i = 1; i <= count; ++i)
    if (IAccessible* child = ChildObject(object, i)) {
      node.children.push_back(Walk(child));
      child->Release();
    }
  return node;
}

// The list being filled and the window being watched. These are shared with NameChanged and set
// only while NameChangesDuring runs.
std::vector<long>* g_nameChanges = nullptr;
HWND g_watched = nullptr;

// Records the child id of each name change on the watched window's client object. Events for other
// windows are ignored, and so is any event once the list pointer is cleared.
void CALLBACK NameChanged(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (g_nameChanges && hwnd == g_watched && object == OBJID_CLIENT) g_nameChanges->push_back(child);
}

// Walks the menu depth-first, so each submenu's texts follow its parent item. Separators give
// empty strings, and text longer than 127 characters is cut.
void AddMenuTexts(HMENU menu, std::vector<std::string>& out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = L"";
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    out.push_back(U(text));
    if (HMENU sub = GetSubMenu(menu, i)) AddMenuTexts(sub, out);
  }
}

}  // namespace

AccessibleNode AccessibleTree(void* window) {
  IAccessible* client = ClientObject(window);
  if (!client) return {};
  AccessibleNode tree = Walk(client);
  client->Release();
  return tree;
}

// Follows path as a chain of 1-based child numbers from the client object, releasing each parent
// as it goes. It returns false as soon as a step has no object. After the default action it pumps
// for 100 ms, so the result is processed before the caller checks.
bool AccessiblePress(void* window, const std::vector<int>& path) {
  IAccessible* object = ClientObject(window);
  for (int n : path) {
    if (!object) return false;
    IAccessible* child = ChildObject(object, n);
    object->Release();
    object = child;
  }
  if (!object) return false;
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  const bool took = SUCCEEDED(object->accDoDefaultAction(self));
  object->Release();
  Pump(100);
  return took;
}

// The hook covers only this process and runs out of context, so events come through this thread's
// message queue. The 200 ms pump lets them arrive before the hook is removed.
std::vector<long> NameChangesDuring(void* window, const std::function<void()>& during) {
  std::vector<long> changes;
  g_nameChanges = &changes;
  g_watched = static_cast<HWND>(window);
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, NameChanged,
                                       GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  during();
  Pump(200);
  UnhookWinEvent(hook);
  g_nameChanges = nullptr;
  return changes;
}

std::vector<std::string> MenuTexts(void* menu) {
  std::vector<std::string> texts;
  AddMenuTexts(static_cast<HMENU>(menu), texts);
  return texts;
}

namespace {

// The menu's screen box from the last watch, and the number of timer ticks without one. Both are
// reset by PopupBoxWhile.
Box popupSeen;
int popupTicks = 0;

// Runs in the popup's own message loop: the system's menu window, once it shows, is measured
// and the menu ended.
void CALLBACK WatchPopup(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (menu && IsWindowVisible(menu)) {
    RECT r;
    GetWindowRect(menu, &r);
    popupSeen = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  } else if (++popupTicks < 40) {
    return;
  }
  KillTimer(nullptr, timer);
  EndMenu();
}

}  // namespace

// The thread timer fires only while open() is dispatching messages, as a popup menu's own loop
// does. It returns an empty Box if no menu became visible.
Box PopupBoxWhile(const std::function<void()>& open) {
  popupSeen = {};
  popupTicks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, WatchPopup);
  open();
  KillTimer(nullptr, timer);
  return popupSeen;
}

// UpdateWindow paints anything pending before the read. The value is a COLORREF, with red in the
// low byte.
unsigned ClientPixel(void* window, int x, int y) {
  HWND hwnd = static_cast<HWND>(window);
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

// Counts pixels whose brightest channel is under 0x60. For example, RGB(0x50, 0x20, 0x10) has a
// maximum of 0x50 and counts, while RGB(0x20, 0x20, 0x70) does not.
int DarkPixels(void* window, const Box& box) {
  HWND hwnd = static_cast<HWND>(window);
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  int dark = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      if (std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 0x60) ++dark;
    }
  ReleaseDC(hwnd, dc);
  return dark;
}

unsigned ButtonHighlight() { return GetSysColor(COLOR_BTNHIGHLIGHT); }
unsigned ButtonShadow() { return GetSysColor(COLOR_BTNSHADOW); }

// Repacks the GDI+ colour as a COLORREF, so it can be compared with ClientPixel.
unsigned ArtworkPixel(const char* file, int x, int y) {
  Gdiplus::Color c;
  ui::Artwork(file)->GetPixel(x, y, &c);
  return RGB(c.GetR(), c.GetG(), c.GetB());
}

namespace {

std::function<void(void*)> g_lookAtBox;

// Looks for the first visible window of class "#32770" on this thread. If none is found, the timer
// keeps running and tries again on the next tick.
void CALLBACK LookForBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM found) -> BOOL {
    wchar_t cls[16]{};
    GetClassNameW(w, cls, 16);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
  }, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  KillTimer(nullptr, timer);
  // The callback is moved out and cleared before it is called, so a nested WhileBoxShows inside
  // look can install a new one.
  const auto look = std::move(g_lookAtBox);
  g_lookAtBox = nullptr;
  if (look) look(box);
}

}  // namespace

// show is expected to display the box and run its message loop on this thread. look then runs from
// that loop once the box is visible.
void WhileBoxShows(const std::function<void(void* box)>& look, const std::function<void()>& show) {
  g_lookAtBox = look;
  SetTimer(nullptr, 0, 50, LookForBox);
  show();
}

void* BoxPart(void* box, int id) { return GetDlgItem(static_cast<HWND>(box), id); }

std::string WindowText(void* window) {
  // Space for the text plus its terminator. The string is then cut to the number of characters
  // actually copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(static_cast<HWND>(window))) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(static_cast<HWND>(window), text.data(), static_cast<int>(text.size()))));
  return U(text);
}

std::string ClassName(void* window) {
  wchar_t name[64]{};
  GetClassNameW(static_cast<HWND>(window), name, 64);
  return U(name);
}

// Selects the control's own font into a screen DC to read its face name, then puts back the
// previous font.
std::string FontFace(void* window) {
  HDC dc = GetDC(static_cast<HWND>(window));
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(static_cast<HWND>(window), WM_GETFONT, 0, 0)));
  wchar_t face[LF_FACESIZE]{};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  ReleaseDC(static_cast<HWND>(window), dc);
  return U(face);
}

std::string SongFace() { return U(ui::FaceName(Form::Face::SongTi)); }

// Counts characters in the window text that have no glyph in the control's font, which this flag
// marks as 0xFFFF. CR and LF are skipped because they are never drawn.
int MissingGlyphs(void* window) {
  const std::wstring text = W(WindowText(window));
  HDC dc = GetDC(static_cast<HWND>(window));
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(static_cast<HWND>(window), WM_GETFONT, 0, 0)));
  std::vector<WORD> glyphs(text.size());
  GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  ReleaseDC(static_cast<HWND>(window), dc);
  int missing = 0;
  for (size_t i = 0; i < text.size(); ++i) missing += text[i] != L'\r' && text[i] != L'\n' && glyphs[i] == 0xFFFF;
  return missing;
}

// Sends keys to the box's focused child, or to the box itself if focus is elsewhere. The messages
// are posted, so they act only when the box's loop runs.
void PressOnBox(void* box, unsigned virtualKey) {
  HWND focus = GetFocus();
  if (!focus || !IsChild(static_cast<HWND>(box), focus)) focus = static_cast<HWND>(box);
  PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
  PostMessageW(focus, WM_KEYUP, virtualKey, 0xC0000001);
}

void CopyBox(void* box) { SendMessageW(static_cast<HWND>(box), WM_COPY, 0, 0); }

// Returns an empty string if the clipboard cannot be opened or holds no Unicode text.
std::string ClipboardText() {
  if (!OpenClipboard(nullptr)) return {};
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return U(text);
}

// Copies the client area from the screen, so any window covering it is captured too, and writes it
// as a 32-bit BMP. Rows need no padding at four bytes a pixel. For a 100 by 50 area, the file is
// 14 + 40 + 20000 = 20054 bytes.
void SavePicture(void* window, const std::string& path) {
  RECT r{};
  GetClientRect(static_cast<HWND>(window), &r);
  MapWindowPoints(static_cast<HWND>(window), nullptr, reinterpret_cast<POINT*>(&r), 2);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;  // bottom-up, as a BMP file keeps it
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // Makes the BitBlt finish before the DIB bits are read.
  GdiFlush();
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof bi.bmiHeader;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(w * h * 4);
  std::ofstream out(std::filesystem::path(W(path)), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
  out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(w) * h * 4);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

// False once the window has been destroyed, for example after Close has been processed.
bool WindowThere(void* window) { return IsWindow(static_cast<HWND>(window)); }

}  // namespace win
