// The hint balloon: the hint text in the hint font on a yellow body with rounded corners,
// outlined in black, with a pointed tail towards the pointer and a black shadow along its right
// and bottom edges. It stands above and right of the pointer, or to its left or below it where
// it would leave the screen.
#include "winapp/ui/fonts.h"
#include "winapp/ui/impl.h"

namespace ui {
namespace {

constexpr wchar_t kClassName[] = L"TNewHint";
constexpr int kPadding = 6;  // text to body edge
constexpr int kTail = 14;    // height of the band that holds the tail
constexpr int kShadow = 3;   // shadow offset to the right and below
constexpr int kRadius = 6;

FormWindow::Impl* Owner(HWND balloon) {
  return reinterpret_cast<FormWindow::Impl*>(GetWindowLongPtrW(balloon, GWLP_USERDATA));
}

RECT BodyRect(const FormWindow::Impl& w, SIZE size) {
  const int tail = Scaled(kTail), shadow = Scaled(kShadow);
  return {0, w.hintUp ? 0 : tail, size.cx - shadow, size.cy - shadow - (w.hintUp ? tail : 0)};
}

// The body and its tail, without the shadow.
HRGN Outline(const FormWindow::Impl& w, SIZE size) {
  const RECT body = BodyRect(w, size);
  const int radius = Scaled(kRadius) * 2, shadow = Scaled(kShadow);
  HRGN shape = CreateRoundRectRgn(body.left, body.top, body.right + 1, body.bottom + 1, radius, radius);
  // The tail: its base on the body edge on the pointer's side, its tip in the window corner.
  const int tipX = w.hintRight ? 0 : size.cx - shadow - 1;
  const int tipY = w.hintUp ? size.cy - shadow - 1 : 0;
  const int edgeY = w.hintUp ? body.bottom - 1 : body.top + 1;
  const int nearX = w.hintRight ? body.left + Scaled(10) : body.right - Scaled(10);
  const int farX = w.hintRight ? body.left + Scaled(22) : body.right - Scaled(22);
  const POINT tail[] = {{nearX, edgeY}, {tipX, tipY}, {farX, edgeY}};
  HRGN t = CreatePolygonRgn(tail, 3, WINDING);
  CombineRgn(shape, shape, t, RGN_OR);
  DeleteObject(t);
  return shape;
}

SIZE BalloonSize(FormWindow::Impl& w) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontFor(Form::Hints().font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  int width = 0;
  for (const std::wstring& line : w.hintLines) {
    SIZE s{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &s);
    width = std::max<int>(width, s.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const int lines = static_cast<int>(w.hintLines.size());
  return {width + 2 * Scaled(kPadding) + Scaled(kShadow),
          lines * static_cast<int>(tm.tmHeight + tm.tmExternalLeading) + 2 * Scaled(kPadding) + Scaled(kTail) +
              Scaled(kShadow)};
}

void PaintBalloon(FormWindow::Impl& w, HDC dc) {
  RECT client;
  GetClientRect(w.balloon, &client);
  const SIZE size{client.right, client.bottom};
  const Form::HintStyle& style = Form::Hints();
  HRGN shape = Outline(w, size);
  HRGN shadow = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(shadow, shape, nullptr, RGN_COPY);
  OffsetRgn(shadow, Scaled(kShadow), Scaled(kShadow));
  HBRUSH shadowBrush = CreateSolidBrush(Colour(style.shadowColour));
  HBRUSH body = CreateSolidBrush(Colour(style.colour));
  HBRUSH outline = CreateSolidBrush(RGB(0, 0, 0));
  FillRgn(dc, shadow, shadowBrush);
  FillRgn(dc, shape, body);
  FrameRgn(dc, shape, outline, 1, 1);
  DeleteObject(shadowBrush);
  DeleteObject(body);
  DeleteObject(outline);
  DeleteObject(shadow);
  DeleteObject(shape);

  HGDIOBJ old = SelectObject(dc, FontFor(style.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Colour(style.textColour));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  int y = BodyRect(w, size).top + Scaled(kPadding);
  for (const std::wstring& line : w.hintLines) {
    TextOutW(dc, Scaled(kPadding), y, line.c_str(), static_cast<int>(line.size()));
    y += tm.tmHeight + tm.tmExternalLeading;
  }
  SelectObject(dc, old);
}

LRESULT CALLBACK BalloonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (FormWindow::Impl* w = Owner(hwnd)) PaintBalloon(*w, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

// The balloon's window, made when the first hint shows: the first frame has no use for it.
void CreateBalloon(FormWindow::Impl& w) {
  RegisterClassOnce(kClassName, BalloonProc, IDC_ARROW);
  w.balloon = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, 0, 0,
                              1, 1, w.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(w.balloon, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&w));
}

}  // namespace

void HintHover(FormWindow::Impl& w, ElementState* e) {
  if (e == w.hintCurrent) return;
  HintHide(w);
  w.hintCurrent = e;
  if (e) SetTimer(w.hwnd, kHintPauseTimer, static_cast<UINT>(w.hintPause), nullptr);
}

void HintShowPending(FormWindow::Impl& w) {
  KillTimer(w.hwnd, kHintPauseTimer);
  ElementState* e = w.hintCurrent;
  if (!e || e->hint.empty() || !e->visible || !IsWindowVisible(w.hwnd)) return;
  if (!w.balloon) CreateBalloon(w);
  // Every CR ends a line, so CR CR leaves an empty line between.
  w.hintLines.assign(1, std::wstring());
  for (size_t i = 0; i < e->hint.size(); ++i) {
    const wchar_t c = e->hint[i];
    if (c == L'\r' || c == L'\n') {
      if (c == L'\r' && i + 1 < e->hint.size() && e->hint[i + 1] == L'\n') ++i;
      w.hintLines.emplace_back();
    } else {
      w.hintLines.back() += c;
    }
  }
  POINT pointer;
  GetCursorPos(&pointer);
  MONITORINFO monitor{sizeof monitor, {}, {}, 0};
  GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& screen = monitor.rcMonitor;
  const SIZE size = BalloonSize(w);
  w.hintRight = pointer.x + size.cx <= screen.right;
  w.hintUp = pointer.y - size.cy + 1 >= screen.top;
  // The tail's tip sits on the pointer, at the window corner nearest to it; a balloon that
  // fits neither way is pushed back onto the screen rather than cut off.
  int x = w.hintRight ? pointer.x : pointer.x - size.cx + 1;
  int y = w.hintUp ? pointer.y - size.cy + 1 : pointer.y;
  x = std::max<int>(screen.left, std::min<int>(x, screen.right - size.cx));
  y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - size.cy));
  HRGN shape = Outline(w, size);
  HRGN shadow = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(shadow, shape, nullptr, RGN_COPY);
  OffsetRgn(shadow, Scaled(kShadow), Scaled(kShadow));
  CombineRgn(shape, shape, shadow, RGN_OR);
  DeleteObject(shadow);
  SetWindowRgn(w.balloon, shape, FALSE);  // the window owns the region now
  SetWindowPos(w.balloon, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(w.balloon, nullptr, TRUE);
  SetTimer(w.hwnd, kHintHideTimer, static_cast<UINT>(w.hintHidePause), nullptr);
}

void HintHide(FormWindow::Impl& w) {
  KillTimer(w.hwnd, kHintPauseTimer);
  KillTimer(w.hwnd, kHintHideTimer);
  if (w.balloon && IsWindowVisible(w.balloon)) ShowWindow(w.balloon, SW_HIDE);
}

}  // namespace ui
