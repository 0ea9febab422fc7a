/*
 * Runs the form's main window. The constructor registers the class and creates the window, sized
 * so its client area is the layout's at the current resolution. It then stores one ElementState
 * per form element: buttons and banners get child windows of their own, and the other elements are
 * painted. MainProc hands each message to Impl::Proc, which passes it to a one-step helper;
 * painted elements are drawn off screen in creation order, and a click on one counts when the
 * button goes down and comes up on it. Every box and font size goes through Scaled, which reads
 * g_dpi: LayOut sets a new resolution and rescales all elements, and Fit then resizes the window.
 * The public setters find an element by name, change its state, invalidate its area and tell
 * screen readers.
 */
#include "winapp/ui/form_window.h"

#include "winapp/ui/win.h"

#include <windowsx.h>

#include <cstring>
#include <stdexcept>

#include "form/colour_mix.h"
#include "winapp/ui/fonts.h"
#include "winapp/ui/impl.h"

namespace ui {

// Null or empty input gives an empty string. With length -1 the count includes the terminator:
// "ab" gives n = 3, a three-character buffer, then a resize to 2.
std::wstring FromUtf8(const char* utf8) {
  if (!utf8 || !*utf8) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

// Read at each call, so a changed system colour shows at the next paint; a value outside the
// switch gives 0, which is black.
COLORREF SysColour(Form::SysColour colour) {
  switch (colour) {
    case Form::SysColour::ButtonFace: return GetSysColor(COLOR_BTNFACE);
    case Form::SysColour::WindowText: return GetSysColor(COLOR_WINDOWTEXT);
    case Form::SysColour::DarkShadow: return GetSysColor(COLOR_3DDKSHADOW);
    case Form::SysColour::ButtonHighlight: return GetSysColor(COLOR_BTNHIGHLIGHT);
    case Form::SysColour::ButtonShadow: return GetSysColor(COLOR_BTNSHADOW);
    case Form::SysColour::Highlight: return GetSysColor(COLOR_HIGHLIGHT);
    case Form::SysColour::MenuText: return GetSysColor(COLOR_MENUTEXT);
  }
  return 0;
}

// Each of red, green and blue is mixed on its own by Form::MixChannel with the same percentage.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB) {
  return RGB(Form::MixChannel(GetRValue(a), GetRValue(b), percentOfB), Form::MixChannel(GetGValue(a), GetGValue(b), percentOfB),
             Form::MixChannel(GetBValue(a), GetBValue(b), percentOfB));
}

namespace {

// The resolution the window is laid out for: the system's at first, then its monitor's.
int g_dpi = 0;

// Reads the system's vertical resolution on first use only; a zero or failed read falls back to
// 96, the resolution the layout's pixels are given in.
int Dpi() {
  if (!g_dpi) {
    HDC dc = GetDC(nullptr);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    g_dpi = d > 0 ? d : 96;
  }
  return g_dpi;
}

// The resolution of the monitor a window is on, where Windows tells it (10 and later); 0
// elsewhere.
int DpiOfWindow(HWND hwnd) {
  using ForWindow = UINT(WINAPI*)(HWND);
  // Looked up at run time, once, so the program still starts where user32 has no such function;
  // the window then keeps the system's resolution.
  static const auto forWindow = reinterpret_cast<ForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return forWindow ? static_cast<int>(forWindow(hwnd)) : 0;
}

}  // namespace

// Layout pixels at 96 dpi to device pixels, rounded by MulDiv: at 144 dpi, 13 gives 1872 / 96 =
// 19.5, which rounds to 20.
int Scaled(int pixels) { return MulDiv(pixels, Dpi(), 96); }

void RegisterClassOnce(const wchar_t* name, WNDPROC proc, const wchar_t* cursor, UINT style, HICON icon,
                       HICON smallIcon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // An existing class in this module is kept as it is, so a later call with another procedure,
  // cursor or icons changes nothing.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = icon;
  wc.hIconSm = smallIcon;
  wc.hCursor = LoadCursorW(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// The whole client area is drawn into a bitmap and copied in one BitBlt, so elements painted over
// each other never show half drawn; `draw` gets the full client rectangle, not just the invalid
// part.
void PaintBuffered(HWND hwnd, const std::function<void(HDC dc, const RECT& client)>& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HDC memory = CreateCompatibleDC(dc);
  // Made compatible with the window's DC, not the memory DC, whose initial bitmap is monochrome.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  draw(memory, client);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(hwnd, &ps);
}

namespace {

// No sizing border or maximize box, so the client area stays the layout's size; WS_CLIPCHILDREN
// keeps the buffered copy from covering the button and banner windows.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
HWND g_main = nullptr;  // the one main window, for the message loop's keyboard handling

// Right and bottom are the scaled origin plus the scaled size, so an element's size does not
// depend on where it stands: at 144 dpi, left 1 and width 2 give 2 + 3 = 5, where Scaled(3) would
// give 5 only by chance and Scaled(1 + 1) differs from 2 + 2.
RECT ScaledBox(const Form::Box& b) {
  return {Scaled(b.left), Scaled(b.top), Scaled(b.left) + Scaled(b.width), Scaled(b.top) + Scaled(b.height)};
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* w = reinterpret_cast<FormWindow::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    // The Impl passed to CreateWindowExW arrives with WM_NCCREATE; kept in the user data, it
    // serves every later message. Messages before it go to DefWindowProcW.
    w = static_cast<FormWindow::Impl*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // Set during CreateWindowExW, which is why the constructor can test w.hwnd right after that
    // call.
    w->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
  }
  return w ? w->Proc(message, wparam, lparam) : DefWindowProcW(hwnd, message, wparam, lparam);
}

void RegisterMainClass() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto icon = [instance](int size) {
    // Loaded at the sizes the system gives for large and small icons.
    return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  };
  RegisterClassOnce(kMainClassName, MainProc, IDC_ARROW, CS_DBLCLKS, icon(GetSystemMetrics(SM_CXICON)),
                    icon(GetSystemMetrics(SM_CXSMICON)));
}

}  // namespace

// ---- Impl ----

ElementState* FormWindow::Impl::Find(const char* name) {
  // A linear search by name; an unknown name throws, so every public setter fails loudly on a
  // misspelled element.
  for (ElementState& e : elements)
    if (std::strcmp(e.def->name, name) == 0) return &e;
  throw std::invalid_argument(std::string("no element ") + name);
}

const ElementState* FormWindow::Impl::Find(const char* name) const {
  return const_cast<Impl*>(this)->Find(name);
}

// Returns the topmost element under `p`, or null. Bevels never count, and with `clickableOnly` an
// element without a handler is passed over, so the click reaches one lying below it.
ElementState* FormWindow::Impl::At(POINT p, bool clickableOnly) {
  // The windowed elements lie above the painted ones; among each, later ones lie above.
  for (bool windowed : {true, false})
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
      const bool isWindow = it->hwnd != nullptr;
      if (isWindow != windowed || !it->visible || !PtInRect(&it->box, p)) continue;
      if (it->def->kind == Form::Kind::Bevel) continue;
      if (clickableOnly && it->def->click == Form::Handler::None) continue;
      return &*it;
    }
  return nullptr;
}

void FormWindow::Impl::LayOut(int dpi) {
  // A zero or unchanged resolution changes nothing. g_dpi is set first because ScaledBox, Measure,
  // FontFor and BuildPopup all read it through Scaled.
  if (dpi <= 0 || dpi == Dpi()) return;
  g_dpi = dpi;
  // The hint's place was worked out at the old resolution.
  HintHide(*this);
  for (ElementState& e : elements) {
    e.box = ScaledBox(e.def->box);
    Measure(e);
    // Pictures are decoded again for the new resolution when next drawn.
    if (e.def->kind == Form::Kind::Image) e.shown = nullptr;
    // Glyphs are made again at the new size when next needed.
    e.glyph = e.disabledGlyph = nullptr;
    // Moved without repainting; the RedrawWindow below repaints the window and all children at
    // once.
    if (e.hwnd) MoveWindow(e.hwnd, e.box.left, e.box.top, e.box.right - e.box.left, e.box.bottom - e.box.top, FALSE);
  }
  // Owner-drawn items are measured once per menu: a new menu is measured at the new size.
  if (popup) DestroyMenu(popup);
  popup = BuildPopup(*this);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

// The first SetWindowPos guesses the frame from the current window. If the frame differs at the
// new place, the client area comes out off by that much, and the second call grows or shrinks the
// outer size by what is still missing: client 398 wide where 400 is wanted makes the window 2
// wider.
void FormWindow::Impl::Fit(int left, int top) {
  const Form::FormSettings& form = Form::Main();
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  // The frame keeps its own size at the new resolution; the client area is the layout's.
  const int frameWidth = (outer.right - outer.left) - client.right, frameHeight = (outer.bottom - outer.top) - client.bottom;
  SetWindowPos(hwnd, nullptr, left, top, Scaled(form.clientWidth) + frameWidth, Scaled(form.clientHeight) + frameHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  const int w = Scaled(form.clientWidth) - client.right, h = Scaled(form.clientHeight) - client.bottom;
  if (w || h)
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left + w, outer.bottom - outer.top + h,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::Impl::Run(Form::Handler handler) {
  // Hiding the hint first keeps the balloon from staying up over whatever the handler opens.
  if (handler == Form::Handler::None) return;
  HintHide(*this);
  dispatch(handler);
}

void FormWindow::Impl::OpenPopup(POINT at, UINT flags) {
  HintHide(*this);
  // TPM_RETURNCMD makes the call return the chosen id, 0 when the menu is dismissed, instead of
  // posting WM_COMMAND.
  const UINT chosen = TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NOANIMATION | flags,
                                       at.x, at.y, hwnd, nullptr);
  // Item ids are kFirstMenuId plus the item's index in Form::Menu(); ids outside that range are
  // ignored.
  const int index = static_cast<int>(chosen) - kFirstMenuId;
  if (chosen && index >= 0 && index < static_cast<int>(Form::Menu().size()))
    Run(Form::Menu()[static_cast<size_t>(index)].click);
}

const Picture& FormWindow::Impl::Shown(ElementState& e) {
  // Decoded on demand and kept in `shown` until LayOut or ClearPicture empties it. "#12" names
  // list entry 12, as SetListPicture writes it; any other name is artwork.
  if (!e.shown && !e.picture.empty())
    e.shown = e.picture[0] == '#' ? ListEntry(std::stoi(e.picture.substr(1))) : Artwork(e.picture.c_str());
  return e.shown;
}

void FormWindow::Impl::Measure(ElementState& e) {
  // Only labels are measured; the other kinds keep their layout box.
  if (e.def->kind != Form::Kind::Label) return;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, FontFor(e.def->font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // The width comes from the same design-width layout Paint draws with, so the box fits the drawn
  // text.
  const int width = LayOutText(e.def->font, e.text).width;
  // A right-justified label keeps its right edge: right 300 and width 120 give left 180. Others
  // keep the left edge.
  if (e.def->justify == Form::Justify::Right)
    e.box.left = e.box.right - width;
  else
    e.box.right = e.box.left + width;
  e.box.bottom = e.box.top + tm.tmHeight;
}

void FormWindow::Impl::Paint(HDC dc, const RECT& area) {
  // Saved so the clip to `area` and the label's text settings are undone afterwards.
  const int savedClip = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  // The painted elements in creation order, each over the earlier ones.
  for (ElementState& e : elements) {
    RECT overlap;
    // Elements with windows of their own paint themselves.
    if (!e.visible || e.hwnd || !IntersectRect(&overlap, &e.box, &area)) continue;
    const RECT& b = e.box;
    switch (e.def->kind) {
      case Form::Kind::Image: {
        const Picture& p = Shown(e);
        if (!p) break;
        // A stretched picture fills the box; otherwise it keeps its own layout size, scaled to the
        // resolution and cut at the box.
        if (e.def->stretch) {
          DrawPicture(dc, p, b.left, b.top, b.right - b.left, b.bottom - b.top);
        } else {
          const int saved = SaveDC(dc);
          IntersectClipRect(dc, b.left, b.top, b.right, b.bottom);
          DrawPicture(dc, p, b.left, b.top, Scaled(LayoutWidth(p)), Scaled(LayoutHeight(p)));
          RestoreDC(dc, saved);
        }
        break;
      }
      case Form::Kind::Bevel: {
        HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT), dark = GetSysColorBrush(COLOR_BTNSHADOW);
        const auto line = [dc](int l, int t, int r, int btm, HBRUSH brush) {
          RECT rc{l, t, r, btm};
          FillRect(dc, &rc, brush);
        };
        // A light line one pixel high with a dark line under it.
        if (e.def->bevel == Form::BevelShape::TopLine) {
          line(b.left, b.top, b.right, b.top + 1, light);
          line(b.left, b.top + 1, b.right, b.top + 2, dark);
        } else {
          // Left and top edges lit, right and bottom edges shaded; the top-right corner
          // belongs to the shaded edge and the bottom-left one to the lit edge.
          line(b.left, b.top, b.left + 1, b.bottom, light);
          line(b.left, b.top, b.right - 1, b.top + 1, light);
          line(b.right - 1, b.top, b.right, b.bottom, dark);
          line(b.left + 1, b.bottom - 1, b.right, b.bottom, dark);
        }
        break;
      }
      case Form::Kind::Label: {
        HGDIOBJ old = SelectObject(dc, FontFor(e.def->font));
        // Transparent, so the background and pictures beneath show between the strokes.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, SysColour(e.def->colour));
        const TextLayout layout = LayOutText(e.def->font, e.text);
        // Each character is placed by the advances LayOutText gives, not by GDI's own widths.
        ExtTextOutW(dc, b.left, b.top, 0, nullptr, e.text.c_str(), static_cast<UINT>(e.text.size()),
                    layout.advances.data());
        SelectObject(dc, old);
        break;
      }
      default:
        break;
    }
  }
  RestoreDC(dc, savedClip);
}

namespace {

// The window's messages, one step each.

void TimerFired(FormWindow::Impl& w, WPARAM timer) {
  // Any other timer id is ignored.
  if (timer == kDetectTimer) w.Run(Form::Handler::DetectTimerTimer);
  else if (timer == kHintPauseTimer) HintShowPending(w);
  else if (timer == kHintHideTimer) HintHide(w);
}

void Command(FormWindow::Impl& w, WPARAM wparam) {
  const int id = LOWORD(wparam);
  // Enter, through IsDialogMessageW, arrives as IDOK; it clicks the focused button, if any.
  if (id == IDOK) {
    // Enter presses the button that has the focus.
    HWND focus = GetFocus();
    for (ElementState& e : w.elements)
      if (e.hwnd == focus && e.def->kind == Form::Kind::Button) SendMessageW(focus, BM_CLICK, 0, 0);
    return;
  }
  // Child windows get the id kFirstControlId plus their element index, so the index maps back to
  // the element; only BN_CLICKED runs its handler.
  const int index = id - kFirstControlId;
  if (HIWORD(wparam) == BN_CLICKED && index >= 0 && index < static_cast<int>(w.elements.size()))
    w.Run(w.elements[static_cast<size_t>(index)].def->click);
}

POINT PointOf(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

// The pointer over the client area: the element under it may have a hint to show.
void PointerMoved(FormWindow::Impl& w, LPARAM lparam) {
  // Armed again on each move, because Windows ends the tracking after every WM_MOUSELEAVE.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, w.hwnd, 0};
  TrackMouseEvent(&track);
  ElementState* e = w.At(PointOf(lparam), false);
  // An element without a hint passes null, which drops a pending hint.
  HintHover(w, e && !e->hint.empty() ? e : nullptr);
}

void PointerLeft(FormWindow::Impl& w) {
  POINT p;
  GetCursorPos(&p);
  // WM_MOUSELEAVE also comes when the pointer moves onto a child window; the hint is dropped only
  // when the pointer is over neither the window nor one of its direct children.
  if (WindowFromPoint(p) != w.hwnd && GetParent(WindowFromPoint(p)) != w.hwnd) HintHover(w, nullptr);
}

// A painted element is clicked when the button goes down and comes up on it.
void ButtonDown(FormWindow::Impl& w, LPARAM lparam) {
  HintHide(w);
  w.pressed = w.At(PointOf(lparam), true);
  // The capture brings the button-up here even when it happens outside the window.
  if (w.pressed) SetCapture(w.hwnd);
}

void ButtonUp(FormWindow::Impl& w, LPARAM lparam) {
  ElementState* was = w.pressed;
  w.pressed = nullptr;
  if (GetCapture() == w.hwnd) ReleaseCapture();
  // Released over another element, or over none, the press runs nothing.
  if (was && w.At(PointOf(lparam), true) == was) w.Run(was->def->click);
}

// The hand over elements that say so, the arrow elsewhere in the client area.
void SetPointerShape(FormWindow::Impl& w) {
  POINT p;
  GetCursorPos(&p);
  // WM_SETCURSOR carries no coordinates, so the position is read and converted to client
  // coordinates.
  ScreenToClient(w.hwnd, &p);
  const ElementState* e = w.At(p, false);
  SetCursor(LoadCursorW(nullptr, e && e->def->handCursor ? IDC_HAND : IDC_ARROW));
}

// Elements have no menu of their own; their right-clicks arrive here too.
void ContextMenu(FormWindow::Impl& w, LPARAM lparam) {
  POINT p = PointOf(lparam);
  // (-1, -1) marks a menu asked for from the keyboard; it then opens 8 layout pixels inside the
  // window's top-left corner.
  if (p.x == -1 && p.y == -1) {
    RECT r;
    GetWindowRect(w.hwnd, &r);
    p = {r.left + Scaled(8), r.top + Scaled(8)};
  }
  w.OpenPopup(p, TPM_RIGHTBUTTON);
}

// Moved to a monitor of another resolution: the layout, faces and pictures are made for it
// anew, and the window takes the place Windows suggests at its own size there.
void DpiChanged(FormWindow::Impl& w, WPARAM wparam, LPARAM lparam) {
  const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
  // LayOut comes first because Fit sizes the window through Scaled, which must read the new
  // resolution. Of the suggested rectangle only its corner is used.
  w.LayOut(HIWORD(wparam));
  w.Fit(suggested.left, suggested.top);
}

void Resized(FormWindow::Impl& w, WPARAM kind) {
  // Banners are paused while the window is minimized and play again otherwise.
  for (const ElementState& e : w.elements)
    if (e.def->kind == Form::Kind::Banner && e.hwnd) PlayBanner(e.hwnd, kind != SIZE_MINIMIZED);
}

// A screen reader's default action: on a popup item (`wparam` 1) or on an element (0).
void AccessibleAction(FormWindow::Impl& w, WPARAM wparam, LPARAM lparam) {
  const size_t i = static_cast<size_t>(lparam);
  // An index out of range is ignored; an element runs only when visible and enabled, a menu item
  // always.
  if (wparam == 1 && i < Form::Menu().size()) {
    w.Run(Form::Menu()[i].click);
  } else if (wparam == 0 && i < w.elements.size() && w.elements[i].visible && w.elements[i].enabled) {
    w.Run(w.elements[i].def->click);
  }
}

}  // namespace

LRESULT FormWindow::Impl::Proc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      // The background is filled inside the buffered paint, so erasing it here first would only
      // add flicker.
      return 1;
    case WM_PAINT:
      PaintBuffered(hwnd, [this](HDC dc, const RECT& client) { Paint(dc, client); });
      return 0;
    case WM_TIMER:
      TimerFired(*this, wparam);
      return 0;
    case WM_COMMAND:
      Command(*this, wparam);
      return 0;
    case WM_DRAWITEM:
      if (const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam); item.CtlType == ODT_MENU)
        DrawMenuItem(*this, item);
      // TRUE is returned whether or not the item is a menu item.
      return TRUE;
    case WM_MEASUREITEM:
      if (auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lparam); item.CtlType == ODT_MENU)
        MeasureMenuItem(*this, item);
      return TRUE;
    case WM_MOUSEMOVE:
      PointerMoved(*this, lparam);
      return 0;
    case WM_MOUSELEAVE:
      PointerLeft(*this);
      return 0;
    case WM_LBUTTONDOWN:
      ButtonDown(*this, lparam);
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(*this, lparam);
      return 0;
    case WM_RBUTTONDOWN:
      HintHide(*this);
      // Falls on to DefWindowProcW, which sends WM_CONTEXTMENU when the button comes up.
      break;
    case WM_SETCURSOR:
      // Over the title bar or the border the default handling picks the cursor; returning TRUE
      // below keeps it from resetting the arrow or hand.
      if (LOWORD(lparam) != HTCLIENT) break;
      SetPointerShape(*this);
      return TRUE;
    case WM_CONTEXTMENU:
      ContextMenu(*this, lparam);
      return 0;
    case WM_DPICHANGED:
      DpiChanged(*this, wparam, lparam);
      return 0;
    case WM_SIZE:
      Resized(*this, wparam);
      break;
    case WM_GETOBJECT:
      return AccessibleObject(hwnd, hwnd, -1, wparam, lparam);
    case kAccessibleAction:
      AccessibleAction(*this, wparam, lparam);
      return 0;
    case WM_ACTIVATEAPP:
      if (!wparam) HintHide(*this);
      break;
    case WM_DESTROY:
      // Only the main window ends the message loop.
      if (g_main == hwnd) PostQuitMessage(0);
      return 0;
    default:
      // ShowWindowMessage() is a call, not a constant, so it cannot be a case label; only the main
      // window answers it.
      if (message == ShowWindowMessage() && hwnd == g_main) {
        ComeForward(hwnd);
        return kShowWindowAnswer;
      }
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// ---- FormWindow ----

FormWindow::FormWindow(std::function<void(Form::Handler)> dispatch) : impl_(std::make_unique<Impl>()) {
  Impl& w = *impl_;
  w.dispatch = std::move(dispatch);
  RegisterMainClass();
  const Form::FormSettings& form = Form::Main();
  RECT outer{0, 0, Scaled(form.clientWidth), Scaled(form.clientHeight)};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  // `&w` is the creation parameter MainProc picks up at WM_NCCREATE.
  CreateWindowExW(0, kMainClassName, FromUtf8(form.caption).c_str(), kStyle, form.storedLeft, form.storedTop,
                  outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleW(nullptr), &w);
  if (!w.hwnd) throw std::runtime_error("the main window cannot be created");
  // Made on a monitor of another resolution than the system's: laid out for that one.
  if (const int dpi = DpiOfWindow(w.hwnd); dpi > 0 && dpi != Dpi()) {
    g_dpi = dpi;
    w.Fit(form.storedLeft, form.storedTop);
  }
  // The first window made becomes the main one.
  if (!g_main) g_main = w.hwnd;

  for (const Form::Element& def : Form::Elements()) {
    ElementState e;
    e.def = &def;
    e.box = ScaledBox(def.box);
    e.text = FromUtf8(def.text);
    e.hint = FromUtf8(def.hint);
    e.visible = def.visible;
    e.enabled = def.enabled;
    // Only images keep a picture name; other kinds never show one.
    if (def.picture && def.kind == Form::Kind::Image) e.picture = def.picture;
    // All states are stored before any window is made, so the vector no longer grows and the
    // references given to CreateButton and CreateBanner stay valid.
    w.elements.push_back(std::move(e));
  }
  // Windows of their own, created in creation order, which is also their tab order.
  for (size_t i = 0; i < w.elements.size(); ++i) {
    ElementState& e = w.elements[i];
    const int id = kFirstControlId + static_cast<int>(i);
    if (e.def->kind == Form::Kind::Button) {
      e.hwnd = CreateButton(w, e, id);
    } else if (e.def->kind == Form::Kind::Banner) {
      e.hwnd = CreateBanner(w, e, id);
    } else {
      w.Measure(e);
    }
  }
  w.popup = BuildPopup(w);
  w.hintPause = Form::Hints().ownPause;
  // The detect timer runs from the start until StopDetectTimer kills it.
  SetTimer(w.hwnd, kDetectTimer, Form::DetectTimerInterval, nullptr);
  w.timerRunning = true;
}

FormWindow::~FormWindow() {
  Impl& w = *impl_;
  if (w.balloon) DestroyWindow(w.balloon);
  if (w.popup) DestroyMenu(w.popup);
  if (g_main == w.hwnd) g_main = nullptr;
  if (w.hwnd) {
    // With the user data cleared, messages during destruction, WM_DESTROY among them, reach
    // DefWindowProcW instead of Proc.
    SetWindowLongPtrW(w.hwnd, GWLP_USERDATA, 0);
    DestroyWindow(w.hwnd);
  }
}

void* FormWindow::Handle() const { return impl_->hwnd; }

void FormWindow::SetCaption(const std::u16string& text) { SetWindowTextW(impl_->hwnd, Wide(text).c_str()); }

std::u16string FormWindow::Caption() const {
  // One longer for the terminator GetWindowTextW writes; then cut to the count it returns.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(impl_->hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(impl_->hwnd, text.data(), static_cast<int>(text.size()))));
  return Narrow16(text);
}

void FormWindow::SetText(const char* element, const std::u16string& text) {
  ElementState& e = *impl_->Find(element);
  const RECT before = e.box;
  e.text = Wide(text);
  if (e.hwnd) {
    SetWindowTextW(e.hwnd, e.text.c_str());
    InvalidateRect(e.hwnd, nullptr, FALSE);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, e.hwnd, OBJID_CLIENT, CHILDID_SELF);
    return;
  }
  impl_->Measure(e);
  // Both the old and the new box are invalidated, so a shorter text leaves no remains.
  InvalidateRect(impl_->hwnd, &before, FALSE);
  InvalidateRect(impl_->hwnd, &e.box, FALSE);
  // The status line and the caption tell what happened: a reader speaks them as they change.
  Announce(impl_->hwnd, impl_->IndexOf(e), EVENT_OBJECT_NAMECHANGE);
  Announce(impl_->hwnd, impl_->IndexOf(e), kLiveRegionChanged);
}

std::u16string FormWindow::Text(const char* element) const { return Narrow16(impl_->Find(element)->text); }

void FormWindow::SetHint(const char* element, const std::u16string& hint) { impl_->Find(element)->hint = Wide(hint); }

void FormWindow::SetVisible(const char* element, bool visible) {
  ElementState& e = *impl_->Find(element);
  e.visible = visible;
  if (e.hwnd) {
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(e.hwnd, visible ? SW_SHOWNA : SW_HIDE);
  } else {
    InvalidateRect(impl_->hwnd, &e.box, FALSE);
    Announce(impl_->hwnd, impl_->IndexOf(e), visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
  }
}

void FormWindow::SetEnabled(const char* element, bool enabled) {
  ElementState& e = *impl_->Find(element);
  e.enabled = enabled;
  if (e.hwnd) EnableWindow(e.hwnd, enabled);
}

void FormWindow::Resize(const char* element, int width, int height) {
  ElementState& e = *impl_->Find(element);
  // The old box is invalidated before it changes and the new one after; `width` and `height` are
  // in layout pixels.
  InvalidateRect(impl_->hwnd, &e.box, FALSE);
  e.box.right = e.box.left + Scaled(width);
  e.box.bottom = e.box.top + Scaled(height);
  if (e.hwnd) MoveWindow(e.hwnd, e.box.left, e.box.top, Scaled(width), Scaled(height), TRUE);
  InvalidateRect(impl_->hwnd, &e.box, FALSE);
}

void FormWindow::CopyPicture(const char* from, const char* to) {
  const ElementState& source = *impl_->Find(from);
  ElementState& target = *impl_->Find(to);
  target.picture = source.picture;
  // Once the source has been decoded, Shown does not decode again for the target.
  target.shown = source.shown;
  InvalidateRect(impl_->hwnd, &target.box, FALSE);
}

void FormWindow::ClearPicture(const char* element) {
  ElementState& e = *impl_->Find(element);
  e.picture.clear();
  e.shown = nullptr;
  InvalidateRect(impl_->hwnd, &e.box, FALSE);
}

void FormWindow::SetListPicture(const char* element, int entry) {
  ElementState& e = *impl_->Find(element);
  e.picture = std::to_string(entry);
  e.picture.insert(e.picture.begin(), '#');
  e.shown = ListEntry(entry);
  // With no entry, the name is cleared, so Shown does not try it again at each paint.
  if (!e.shown) e.picture.clear();
  InvalidateRect(impl_->hwnd, &e.box, FALSE);
}

void FormWindow::StopDetectTimer() {
  KillTimer(impl_->hwnd, kDetectTimer);
  impl_->timerRunning = false;
}

void FormWindow::SetHintTimings(int pause, int hidePause) {
  impl_->hintPause = pause;
  impl_->hintHidePause = hidePause;
}

void FormWindow::Repaint() {
  RedrawWindow(impl_->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
}

void FormWindow::Show() {
  Impl& w = *impl_;
  // Centred only on the first call; later calls keep where the window is.
  if (!w.placed) {
    w.placed = true;
    // Centred on the whole desktop, all monitors together, frame and title bar included.
    RECT r;
    GetWindowRect(w.hwnd, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // A virtual screen from x = -1920, 3840 wide, with a window 800 wide gives -1920 + 1520 =
    // -400.
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN) + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2;
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN) + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2;
    SetWindowPos(w.hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(w.hwnd, SW_SHOW);
  UpdateWindow(w.hwnd);
}

void FormWindow::Popup(int x, int y) { impl_->OpenPopup({x, y}, 0); }

Rect FormWindow::ElementBox(const char* element) const {
  const RECT& b = impl_->Find(element)->box;
  return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

Rect FormWindow::OuterRect() const {
  RECT r;
  GetWindowRect(impl_->hwnd, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

int FormWindow::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // IsDialogMessageW gives the main window's buttons Tab, arrow and Enter handling; a message it
    // handles is neither translated nor dispatched.
    if (g_main && IsDialogMessageW(g_main, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The code passed to PostQuitMessage, 0 when the main window is destroyed.
  return static_cast<int>(msg.wParam);
}

}  // namespace ui
