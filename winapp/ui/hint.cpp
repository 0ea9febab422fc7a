// The hint balloon: the hint text on a body with rounded corners, outlined, with a pointed tail
// towards the pointer and a shadow along its right and bottom edges, styled as the form says
// (Form::Hints()) and laid out as in the Qt window (frontend/hint_layout.h).
#include "frontend/hint_layout.h"
#include "winapp/ui/fonts.h"
#include "winapp/ui/impl.h"

namespace ui {
namespace {

constexpr wchar_t kClassName[] = L"TNewHint";

FormWindow::Impl* Owner(HWND balloon) {
  return reinterpret_cast<FormWindow::Impl*>(GetWindowLongPtrW(balloon, GWLP_USERDATA));
}

HintMeasures Measures() { return MeasuresOf(Form::Hints(), Scaled); }

RECT BodyRect(const FormWindow::Impl& w, SIZE size) {
  // BalloonBody places the body inside the whole window of this size, on the side away from the
  // tail, which `hintUp` selects.
  const Form::Box b = BalloonBody({static_cast<int>(size.cx), static_cast<int>(size.cy)}, w.hintUp, Measures());
  return {b.left, b.top, b.Right(), b.Bottom()};
}

// The body and its tail, without the shadow.
HRGN Outline(const FormWindow::Impl& w, SIZE size) {
  const RECT body = BodyRect(w, size);
  const HintMeasures m = Measures();
  // Like polygons, round-rect regions leave out their right and bottom edge pixels, so the +1
  // keeps the body's last row and column in; the corner ellipse is twice the radius across.
  HRGN shape = CreateRoundRectRgn(body.left, body.top, body.right + 1, body.bottom + 1, m.radius * 2, m.radius * 2);
  const HintTail t = BalloonTail({static_cast<int>(size.cx), static_cast<int>(size.cy)}, w.hintUp, w.hintRight, m);
  // A polygon's region leaves out the pixels along its right and bottom edges: the base moves
  // one pixel out on the body's right or bottom side so that its pixels stay in.
  const int outX = w.hintRight ? 0 : 1, outY = w.hintUp ? 1 : 0;
  const POINT tail[] = {{t.nearBase.x + outX, t.nearBase.y + outY},
                        {t.tip.x, t.tip.y},
                        {t.farBase.x + outX, t.farBase.y + outY}};
  HRGN tailRegion = CreatePolygonRgn(tail, 3, WINDING);
  // The caller owns the returned region; only the temporary tail region is freed here.
  CombineRgn(shape, shape, tailRegion, RGN_OR);
  DeleteObject(tailRegion);
  return shape;
}

}  // namespace

SIZE HintBalloonSize(const std::vector<std::wstring>& lines) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontFor(Form::Hints().font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  int width = 0;
  for (const std::wstring& line : lines) {
    SIZE s{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &s);
    width = std::max<int>(width, s.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const HintSize size = ::BalloonSize(width, static_cast<int>(lines.size()),
                                    static_cast<int>(tm.tmHeight + tm.tmExternalLeading), Measures());
  return {size.width, size.height};
}

namespace {

// The shadow is filled first and the body over it, so the shadow shows only where its shifted copy
// sticks out past the body's right and bottom.
void PaintBalloon(FormWindow::Impl& w, HDC dc) {
  RECT client;
  GetClientRect(w.balloon, &client);
  const SIZE size{client.right, client.bottom};
  const Form::HintStyle& style = Form::Hints();
  const HintMeasures m = Measures();
  HRGN shape = Outline(w, size);
  HRGN shadow = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(shadow, shape, nullptr, RGN_COPY);
  OffsetRgn(shadow, m.shadow, m.shadow);
  HBRUSH shadowBrush = CreateSolidBrush(Colour(style.shadowColour));
  HBRUSH body = CreateSolidBrush(Colour(style.colour));
  HBRUSH outline = CreateSolidBrush(Colour(style.outlineColour));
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
  // Lines start `padding` below the body's top, so the tail's height above an upward balloon is
  // skipped.
  int y = BodyRect(w, size).top + m.padding;
  for (const std::wstring& line : w.hintLines) {
    TextOutW(dc, m.padding, y, line.c_str(), static_cast<int>(line.size()));
    y += tm.tmHeight + tm.tmExternalLeading;
  }
  SelectObject(dc, old);
}

// HTTRANSPARENT passes pointer hits to the window beneath and MA_NOACTIVATE keeps a click from
// activating the balloon, so the main window keeps the focus.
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
  // The 1×1 size is only a start: HintShowPending sets the real place and size each time it shows.
  w.balloon = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, 0, 0,
                              1, 1, w.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The balloon keeps a raw pointer to the Impl, so the Impl must stay at this address while the
  // balloon exists.
  SetWindowLongPtrW(w.balloon, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&w));
}

}  // namespace

void HintHover(FormWindow::Impl& w, ElementState* e) {
  // The same element again does nothing, so pointer moves within it do not restart the pause.
  if (e == w.hintCurrent) return;
  HintHide(w);
  w.hintCurrent = e;
  // With no element no timer starts: the pending hint simply ends.
  if (e) SetTimer(w.hwnd, kHintPauseTimer, static_cast<UINT>(w.hintPause), nullptr);
}

void HintShowPending(FormWindow::Impl& w) {
  // Killing the pause timer first makes it fire once, whichever way this returns.
  KillTimer(w.hwnd, kHintPauseTimer);
  ElementState* e = w.hintCurrent;
  // Nothing shows for an element without a hint, a hidden element or a hidden main window.
  if (!e || e->hint.empty() || !e->visible || !IsWindowVisible(w.hwnd)) return;
  if (!w.balloon) CreateBalloon(w);
  w.hintLines.clear();
  for (std::wstring_view line : HintLines(std::wstring_view(e->hint))) w.hintLines.emplace_back(line);
  POINT pointer;
  GetCursorPos(&pointer);
  MONITORINFO monitor{sizeof monitor, {}, {}, 0};
  GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& screen = monitor.rcMonitor;
  const SIZE size = HintBalloonSize(w.hintLines);
  const auto i = [](LONG v) { return static_cast<int>(v); };
  // PlaceHint picks the top-left corner and the tail's side from the pointer, the balloon's size
  // and the pointer's monitor; both sides are stored before Outline, which reads them.
  const HintPlacement place = PlaceHint({i(pointer.x), i(pointer.y)}, {i(size.cx), i(size.cy)},
                                        {i(screen.left), i(screen.top), i(screen.right - screen.left),
                                         i(screen.bottom - screen.top)});
  w.hintRight = place.right;
  w.hintUp = place.up;
  const int x = place.topLeft.x, y = place.topLeft.y;
  HRGN shape = Outline(w, size);
  HRGN shadow = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(shadow, shape, nullptr, RGN_COPY);
  const int offset = Measures().shadow;
  OffsetRgn(shadow, offset, offset);
  // The window's region is the outline plus its shadow, so everything around the rounded body and
  // tail stays see-through.
  CombineRgn(shape, shape, shadow, RGN_OR);
  DeleteObject(shadow);
  SetWindowRgn(w.balloon, shape, FALSE);  // the window owns the region now
  SetWindowPos(w.balloon, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The balloon is repainted even when its size is unchanged, since the lines may differ.
  InvalidateRect(w.balloon, nullptr, TRUE);
  SetTimer(w.hwnd, kHintHideTimer, static_cast<UINT>(w.hintHidePause), nullptr);
}

// Both timers go, so neither a pending show nor a hide fires later; the balloon is hidden but kept
// for reuse.
void HintHide(FormWindow::Impl& w) {
  KillTimer(w.hwnd, kHintPauseTimer);
  KillTimer(w.hwnd, kHintHideTimer);
  if (w.balloon && IsWindowVisible(w.balloon)) ShowWindow(w.balloon, SW_HIDE);
}

}  // namespace ui
