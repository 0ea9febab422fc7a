#include "winapp/ui/message_box.h"

#include <map>

#include "frontend/box_lines.h"
#include "texts/texts.h"
#include "winapp/ui/fonts.h"
#include "winapp/ui/win.h"

namespace ui {
namespace {

// The font the box draws its text and its button in: the text face (the Song face, a Latin face
// in English) at 9 points, made once per resolution.
HFONT BoxFont() {
  static std::map<std::pair<int, Language>, HFONT> made;
  HFONT& f = made[{Scaled(96), CurrentLanguage()}];
  if (f) return f;
  LOGFONTW lf{};
  lf.lfHeight = -Scaled(12);
  lf.lfWeight = FW_NORMAL;
  const std::wstring& name = TextFaceName();
  // Without any of the faces, the font mapper is asked for one that can show Chinese.
  lf.lfCharSet = name.empty() ? GB2312_CHARSET : DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
  return f = CreateFontIndirectW(&lf);
}

// The layout at 96 dpi, as the system's box lays out its parts.
// The text's lines stop short of the widest the repair's message has (its rules of dashes).
constexpr int kMargin = 12, kIcon = 32, kGap = 12, kMaxText = 520, kButtonWidth = 75, kButtonHeight = 23;
constexpr int kTextId = 0xFFFF;  // the system's box gives its text this id too

struct Box {
  std::u16string text, caption;
  unsigned flags;
};

int Width(HDC dc, std::u16string_view s) {
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(s.data()), static_cast<int>(s.size()), &size);
  return size.cx;
}

std::wstring Joined(const std::vector<std::u16string>& lines) {
  std::wstring out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += L"\r\n";
    out += Wide(lines[i]);
  }
  return out;
}

// The box as the system's box copies it with Ctrl+C.
void CopyBox(HWND dlg, const Box& box) {
  std::wstring text = L"---------------------------\r\n" + Wide(box.caption) + L"\r\n---------------------------\r\n";
  for (char16_t c : box.text) text += c == u'\r' ? std::wstring(L"\r\n") : std::wstring(1, wchar_t(c));
  text += L"\r\n---------------------------\r\n" + FromUtf8(TextPtr(TextId::ButtonOk)) + L"   \r\n---------------------------\r\n";
  if (!OpenClipboard(dlg)) return;
  EmptyClipboard();
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

// The button has the focus throughout: Ctrl+C (or Ctrl+Insert) there copies the box.
LRESULT CALLBACK ButtonProc(HWND button, UINT msg, WPARAM wparam, LPARAM lparam) {
  const auto base = reinterpret_cast<WNDPROC>(GetPropW(button, L"ZorvinCD.base"));
  if (msg == WM_KEYDOWN && (wparam == 'C' || wparam == VK_INSERT) && GetKeyState(VK_CONTROL) < 0) {
    SendMessageW(GetParent(button), WM_COPY, 0, 0);
    return 0;
  }
  if (msg == WM_NCDESTROY) RemovePropW(button, L"ZorvinCD.base");
  return CallWindowProcW(base, button, msg, wparam, lparam);
}

void Layout(HWND dlg, const Box& box) {
  HFONT font = BoxFont();
  const bool error = (box.flags & 0xF0) == MB_ICONERROR;
  HICON icon = static_cast<HICON>(LoadImageW(nullptr, error ? IDI_ERROR : IDI_INFORMATION, IMAGE_ICON, Scaled(kIcon),
                                             Scaled(kIcon), LR_SHARED));
  const std::vector<std::u16string> lines = BoxTextLines(box.text);
  HDC dc = GetDC(dlg);
  HGDIOBJ old = SelectObject(dc, font);
  int textWidth = 0;
  for (const std::u16string& line : lines) textWidth = std::max(textWidth, Width(dc, line));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(dlg, dc);
  const int textHeight = static_cast<int>(lines.size()) * tm.tmHeight;

  const int margin = Scaled(kMargin), iconSide = Scaled(kIcon), gap = Scaled(kGap);
  const int textLeft = margin + iconSide + gap;
  // A text shorter than the icon stands beside its middle.
  const int textTop = margin + std::max(0, (iconSide - textHeight) / 2);
  const int bodyHeight = std::max(iconSide, textHeight);
  const int buttonWidth = Scaled(kButtonWidth), buttonHeight = Scaled(kButtonHeight);
  const int clientWidth = std::max(textLeft + textWidth + 2 + margin, buttonWidth + 2 * margin);
  const int buttonTop = margin + bodyHeight + gap;
  const int clientHeight = buttonTop + buttonHeight + margin;

  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND iconView = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL, margin,
                                  margin, iconSide, iconSide, dlg, nullptr, instance, nullptr);
  SendMessageW(iconView, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  HWND textView = CreateWindowExW(0, L"STATIC", Joined(lines).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                  textLeft, textTop, textWidth + 2, textHeight, dlg,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), instance, nullptr);
  SendMessageW(textView, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HWND button = CreateWindowExW(0, L"BUTTON", FromUtf8(TextPtr(TextId::ButtonOk)).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                (clientWidth - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight, dlg,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetPropW(button, L"ZorvinCD.base", reinterpret_cast<HANDLE>(GetWindowLongPtrW(button, GWLP_WNDPROC)));
  SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc));

  // The frame around the client area, the box over the middle of its owner (or of the screen).
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_EXSTYLE)));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT around{};
  HWND owner = GetWindow(dlg, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : dlg, MONITOR_DEFAULTTOPRIMARY), &monitor);
  if (!owner || !GetWindowRect(owner, &around) || IsIconic(owner)) around = monitor.rcWork;
  int x = (around.left + around.right - width) / 2, y = (around.top + around.bottom - height) / 2;
  x = std::clamp(x, static_cast<int>(monitor.rcWork.left), std::max<int>(monitor.rcWork.left, monitor.rcWork.right - width));
  y = std::clamp(y, static_cast<int>(monitor.rcWork.top), std::max<int>(monitor.rcWork.top, monitor.rcWork.bottom - height));
  SetWindowPos(dlg, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowTextW(dlg, Wide(box.caption).c_str());
  SetFocus(button);
  MessageBeep(error ? MB_ICONERROR : MB_ICONINFORMATION);
}

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lparam);
      Layout(dlg, *reinterpret_cast<const Box*>(lparam));
      return FALSE;  // the focus is set
    case WM_COPY:
      CopyBox(dlg, *reinterpret_cast<const Box*>(GetWindowLongPtrW(dlg, DWLP_USER)));
      return TRUE;
    case WM_COMMAND:
      // Enter, the button, Esc and the frame's close all end the box as OK ends it.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dlg, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::vector<std::u16string> BoxTextLines(const std::u16string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, BoxFont());
  std::vector<std::u16string> lines =
      BoxLines(text, Scaled(kMaxText), [dc](std::u16string_view s) { return Width(dc, s); });
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return lines;
}

int BoxTextWidth(std::u16string_view piece) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, BoxFont());
  const int width = Width(dc, piece);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return width;
}

int BoxTextRoom() { return Scaled(kMaxText); }

int ShowBox(void* owner, const std::u16string& text, const std::u16string& caption, unsigned flags) {
  // An empty dialog; its parts are made when it starts, to the text's measure.
  struct {
    DLGTEMPLATE dialog;
    WORD menu, windowClass, title;
  } blank{};
  blank.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
  blank.dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
  Box box{text, caption, flags};
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &blank.dialog, static_cast<HWND>(owner), BoxProc, reinterpret_cast<LPARAM>(&box));
  return IDOK;
}

}  // namespace ui
