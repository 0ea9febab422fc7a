// What the Win32 window's own files share: the Windows and GDI+ headers, and small helpers.
// Only files of this folder include it.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// GDI+ wants min and max from somewhere; the standard ones do.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <objidl.h>
#include <gdiplus.h>

#include <functional>
#include <string>

#include "form/window_form.h"

namespace ui {

inline std::wstring Wide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }
inline std::u16string Narrow16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }
// UTF-8 text of the form to UTF-16.
std::wstring FromUtf8(const char* utf8);

COLORREF SysColour(Form::SysColour colour);
inline COLORREF Colour(Form::Rgb c) { return RGB(c.red, c.green, c.blue); }
// `percentOfB` of the way from a to b.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB);
inline Gdiplus::Color GdiColour(COLORREF c, BYTE alpha = 255) {
  return Gdiplus::Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

// Registers a window class of the program, once.
void RegisterClassOnce(const wchar_t* name, WNDPROC proc, const wchar_t* cursor, UINT style = 0, HICON icon = nullptr,
                       HICON smallIcon = nullptr);
// Answers WM_PAINT: `draw` paints the whole client area into a bitmap off screen, which then
// goes onto the screen at once, so that the layers never flicker.
void PaintBuffered(HWND hwnd, const std::function<void(HDC dc, const RECT& client)>& draw);

// Pixels at the screen's resolution for a length at 96 dpi.
int Scaled(int pixels);

}  // namespace ui
