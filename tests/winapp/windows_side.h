// What the window tests do through the Windows API itself: set up and clear CorelDRAW's keys
// the way its installer leaves them, read back what the program wrote, run the message loop,
// read pixels and the window's frame. Plain types only, so that the test cases (which see the
// platform layer's names) can call them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace win {

// Version n as installed: HKLM (32-bit view) ...\CorelDRAW\<n>.0\Setup "Installed"="Yes", and
// its per-user key naming `workspace` (a folder, ending without a backslash) as the last used;
// for 11 to 13 also the keys of the options the repair writes.
void SeedInstalled(int version, const std::string& workspace);
// Removes every key the tests seed or the repair writes: HKLM (32-bit view) and HKCU
// Software\Corel.
void ClearCorel();
// A REG_SZ of HKCU, or "<absent>".
std::string UserText(const std::string& path, const std::string& name);
// Sets a REG_SZ or a REG_DWORD of HKCU.
void SetUserText(const std::string& path, const std::string& name, const std::string& value);
void SetUserDword(const std::string& path, const std::string& name, unsigned value);
// The HKCU Shell Folders value of `name`.
std::string ShellFolder(const std::string& name);

// A fresh folder under the temporary folder, and its files.
std::string FreshFolder(const std::string& name);
void WriteText(const std::string& path, const std::string& text);
bool Exists(const std::string& path);
std::string ReadBytes(const std::string& path);
void Remove(const std::string& path);

// The target of a shell link, read through the system's link object; empty when it does not
// load.
std::string LinkTarget(const std::string& link);
// This program's own file.
std::string ModulePath();

// Runs the message loop until `done` holds or `ms` have passed; whether it holds.
bool PumpUntil(const std::function<bool()>& done, int ms);
void Pump(int ms);
// Milliseconds since some fixed moment.
long long Now();

// The window's frame: resizing and maximising off, minimising on.
struct Frame {
  bool resizable, maximisable, minimisable;
};
Frame FrameOf(void* window);
// A child window's place in its parent's client area.
struct Box {
  int left, top, width, height;
  bool operator==(const Box&) const = default;
};
Box ChildBox(void* child);
// The windows Tab visits, from the first, once round.
std::vector<void*> TabOrder(void* window);

// Moves the pointer onto a point of the window's client area; its place on the screen.
struct Point {
  int x, y;
};
Point MovePointer(void* window, int x, int y);
// Presses a button as a click does.
void Click(void* button);

// The keyboard and the mouse on a child window, as the message loop hands them on.
enum class Key { Space, Enter, Tab };
void Focus(void* child);
void* Focused();
// A key pressed and let go on the focused window, through the dialog keys' handling of
// `window` (Tab moves the focus, Enter presses the focused button) and then to the focused one.
void Press(void* window, Key key);
// The left mouse button pressed at one point of a child window and let go at another (both in
// its client area).
void Drag(void* child, int downX, int downY, int upX, int upY);
void DoubleClick(void* child, int x, int y);
// BM_GETSTATE of a button: pushed, focused.
struct ButtonLook {
  bool pushed, focused;
  bool operator==(const ButtonLook&) const = default;
};
ButtonLook ButtonStateOf(void* button);
constexpr long kPushButtonRole = 0x2B;  // ROLE_SYSTEM_PUSHBUTTON
constexpr long kClientRole = 0x0A, kMenuPopupRole = 0x0B, kMenuItemRole = 0x0C, kSeparatorRole = 0x15,
               kStaticTextRole = 0x29, kGraphicRole = 0x28;
constexpr long kUnavailable = 0x1, kInvisible = 0x8000;  // STATE_SYSTEM_…
// What a screen reader is told (roles ROLE_SYSTEM_…).
// The window's client object as a reader walks it: every node with its role, name, state,
// default action and children.
struct AccessibleNode {
  long role = 0, state = 0;
  std::string name, action;
  std::vector<AccessibleNode> children;
};
AccessibleNode AccessibleTree(void* window);
// The default action of the node at `path` below the client object (child numbers from 1,
// level by level), and the message loop a moment after; whether the node took it.
bool AccessiblePress(void* window, const std::vector<int>& path);
// The children of the window's client object whose name change was announced while `during`
// ran (their child numbers).
std::vector<long> NameChangesDuring(void* window, const std::function<void()>& during);
// The text every item of a menu and of its submenus carries, in order.
std::vector<std::string> MenuTexts(void* menu);
// The box on the screen of the popup menu that `open` opens, which is closed again once seen;
// empty when none opened within two seconds.
Box PopupBoxWhile(const std::function<void()>& open);

// ZorvinCD.exe, as the test run names it (a Unix path is reached through drive Z:).
std::string& ProgramFile();
// Another program started with no arguments; null when it cannot start.
void* Start(const std::string& program);
// Waits for a started program to end: its exit code, or -1 when it still runs after `ms`
// (it is then left running). The handle is closed once it ended.
int WaitForExit(void* process, int ms);
void Kill(void* process);
// The visible main windows (the program's window class) of another process; of `process`
// alone when given.
std::vector<void*> MainWindows(void* process = nullptr);
// Tells a window it is now on a monitor of `dpi`, as Windows does when it moves there.
void ChangeDpi(void* window, int dpi);
void Minimise(void* window);
void Restore(void* window);
bool Minimised(void* window);
// Asks a window to close, as its close box does.
void Close(void* window);

// A message box of this program while it shows: `look` is called with the box once it is on
// the screen, from inside the box's own message loop, while `show` (which shows it) runs.
void WhileBoxShows(const std::function<void(void* box)>& look, const std::function<void()>& show);
// A part of a box by its id (the text 0xFFFF, the OK button 1), its text, and the face of its font.
void* BoxPart(void* box, int id);
std::string WindowText(void* window);
std::string ClassName(void* window);
std::string FontFace(void* window);
// The Song face the window draws its texts in.
std::string SongFace();
// The characters of a window's text (line ends aside) its font has no glyph for.
int MissingGlyphs(void* window);
// A key pressed on the box's focused part, as the box's message loop receives it.
void PressOnBox(void* box, unsigned virtualKey);
// The box copied (WM_COPY, as Ctrl+C does), and the clipboard's text.
void CopyBox(void* box);
std::string ClipboardText();
// A window's client area as it is on the screen now, saved as a BMP file.
void SavePicture(void* window, const std::string& path);
// Whether a window is still there.
bool WindowThere(void* window);

// A pixel of the window's client area as it is on the screen now, 0x00BBGGRR.
unsigned ClientPixel(void* window, int x, int y);
// The pixels of a box of the window's client area as it is on the screen now that are dark:
// no channel above 0x5F.
int DarkPixels(void* window, const Box& box);
// System colours, by the names the layout uses.
unsigned ButtonHighlight();
unsigned ButtonShadow();
// A pixel of an artwork file as the program decodes it, 0x00BBGGRR.
unsigned ArtworkPixel(const char* file, int x, int y);

}  // namespace win
