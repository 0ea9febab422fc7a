// The push buttons: a glyph left of the caption (its Latin in the layout's Latin face), the pair
// centred 4 px apart, drawn flat with rounded corners and lit while the pointer is over them;
// and the pointer tracking of every child window for the hint balloon.
//
// The buttons are a window class of the program's own on USER32 alone: the system's button
// class would load the common controls library before the window can show, and these buttons
// draw themselves whole anyway. They answer as push buttons do: a click, Space, BM_CLICK, the
// focus and the Tab key, the pressed and focused state (BM_GETSTATE), a double click as two
// presses, and to accessibility tools a push button (accessible.cpp).

#include "winapp/ui/fonts.h"
#include "winapp/ui/impl.h"

namespace ui {
namespace {

constexpr wchar_t kClassName[] = L"TBitBtn";
constexpr int kSpacing = 4;

struct ButtonState {
  ElementState* e;
  bool pushed = false;  // drawn pressed: the mouse button or Space is held on it
};

ButtonState* StateOf(HWND hwnd) { return reinterpret_cast<ButtonState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

void SetPushed(HWND hwnd, ButtonState& b, bool pushed) {
  if (b.pushed == pushed) return;
  b.pushed = pushed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// A button notification (BN_CLICKED, BN_DOUBLECLICKED) to the window, as the system's buttons
// send it.
void Notify(HWND hwnd, WORD code) {
  SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// The glyph strip cut into its normal and disabled glyph, when the button is first drawn.
void CutGlyphs(ElementState& e) {
  const Picture strip = KeyedByBottomLeft(Artwork(e.def->picture));
  const int h = static_cast<int>(strip->GetHeight());
  const int w = static_cast<int>(strip->GetWidth()) / std::max(1, e.def->glyphs);
  e.glyph = Cut(strip, 0, 0, w, h);
  e.disabledGlyph = e.def->glyphs > 1 ? Cut(strip, w, 0, w, h) : Greyed(e.glyph);
}

}  // namespace

int ButtonContentWidth(HDC dc, ElementState& e) {
  if (!e.glyph) CutGlyphs(e);
  const int gw = Scaled(LayoutWidth(e.glyph));
  return gw + (e.text.empty() ? 0 : Scaled(kSpacing) + MeasureCaption(dc, Form::Main().font, e.text).width);
}

namespace {

// Draws the button of `e` as its item describes it.
void DrawButton(FormWindow::Impl& window, ElementState& e, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  const bool enabled = !(item.itemState & ODS_DISABLED);
  const bool down = item.itemState & ODS_SELECTED;
  const bool lit = enabled && (e.hot || down);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), highlight = GetSysColor(COLOR_HIGHLIGHT);
  COLORREF fill = face, frame = GetSysColor(COLOR_BTNSHADOW);
  if (lit) {
    fill = Mix(GetSysColor(COLOR_WINDOW), highlight, down ? 45 : 25);
    frame = highlight;
  } else if (!enabled) {
    frame = Mix(face, frame, 50);
  }
  // The window's own picture shows in the rounded-off corners.
  POINT origin{};
  SetViewportOrgEx(dc, r.left - e.box.left, r.top - e.box.top, &origin);
  window.Paint(dc, e.box);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  StartGdiplus();
  {
    Gdiplus::Graphics g(dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Pixels are centred on whole coordinates here: the frame's line runs through the middle
    // of the button's outermost pixels.
    Gdiplus::GraphicsPath body;
    const Gdiplus::REAL x = static_cast<Gdiplus::REAL>(r.left), y = static_cast<Gdiplus::REAL>(r.top);
    const Gdiplus::REAL w = static_cast<Gdiplus::REAL>(r.right - r.left) - 1, h = static_cast<Gdiplus::REAL>(r.bottom - r.top) - 1;
    const Gdiplus::REAL d = static_cast<Gdiplus::REAL>(Scaled(6));
    body.AddArc(x, y, d, d, 180, 90);
    body.AddArc(x + w - d, y, d, d, 270, 90);
    body.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    body.AddArc(x, y + h - d, d, d, 90, 90);
    body.CloseFigure();
    Gdiplus::SolidBrush brush(GdiColour(fill));
    g.FillPath(&brush, &body);
    Gdiplus::Pen pen(GdiColour(frame), 1);
    g.DrawPath(&pen, &body);
  }
  const Caption text = MeasureCaption(dc, Form::Main().font, e.text);
  const int total = ButtonContentWidth(dc, e);
  const Picture& glyph = enabled ? e.glyph : e.disabledGlyph;
  const int gw = Scaled(LayoutWidth(glyph)), gh = Scaled(LayoutHeight(glyph));
  const int shift = down ? 1 : 0;
  const int gx = r.left + (r.right - r.left - total) / 2 + shift;
  DrawPicture(dc, glyph, gx, r.top + (r.bottom - r.top - gh) / 2 + shift, gw, gh);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawCaption(dc, text, gx + gw + Scaled(kSpacing), r.top + shift, r.bottom + shift);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
}

void PaintButton(HWND hwnd, ButtonState& b) {
  FormWindow::Impl* w = WindowOf(hwnd);
  PaintBuffered(hwnd, [&](HDC dc, const RECT& client) {
    if (!w) return;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    if (b.pushed) item.itemState |= ODS_SELECTED;
    if (!IsWindowEnabled(hwnd)) item.itemState |= ODS_DISABLED;
    if (GetFocus() == hwnd) item.itemState |= ODS_FOCUS;
    if (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) item.itemState |= ODS_NOFOCUSRECT;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    DrawButton(*w, *b.e, item);
  });
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* e = static_cast<ElementState*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ButtonState{e}));
  }
  ButtonState* b = StateOf(hwnd);
  if (!b) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (FormWindow::Impl* w = WindowOf(hwnd)) ChildPointer(*w, hwnd, *b->e, message);
  switch (message) {
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      delete b;
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintButton(hwnd, *b);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(FontFor(Form::Main().font));
    case WM_LBUTTONDBLCLK:
      // The second press of a double click is a press like the first, as on the system's push
      // buttons: a double click steps twice. The window learns of the double click as well.
      Notify(hwnd, BN_DOUBLECLICKED);
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      SetCapture(hwnd);
      SetPushed(hwnd, *b, true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        SetPushed(hwnd, *b, PtInRect(&r, {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))}));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      const bool click = b->pushed;
      ReleaseCapture();  // WM_CAPTURECHANGED lets the button up
      if (click) Notify(hwnd, BN_CLICKED);
      return 0;
    }
    case WM_CAPTURECHANGED:
    case WM_KILLFOCUS:
      SetPushed(hwnd, *b, false);
      if (message == WM_KILLFOCUS) {
        if (GetCapture() == hwnd) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE && !(lparam & (1 << 30))) {
        SetCapture(hwnd);
        SetPushed(hwnd, *b, true);
      }
      return 0;
    case WM_KEYUP:
      if (wparam == VK_SPACE && b->pushed) {
        SetPushed(hwnd, *b, false);
        if (GetCapture() == hwnd) ReleaseCapture();
        Notify(hwnd, BN_CLICKED);
      }
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) Notify(hwnd, BN_CLICKED);
      return 0;
    case BM_GETSTATE:
      return (b->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0) | (b->e->hot ? kButtonHot : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, *b, wparam != 0);
      return 0;
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE: {
      const LRESULT r = DefWindowProcW(hwnd, message, wparam, lparam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_GETOBJECT:
      if (FormWindow::Impl* w = WindowOf(hwnd)) return AccessibleObject(hwnd, w->hwnd, w->IndexOf(*b->e), wparam, lparam);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

void ChildPointer(FormWindow::Impl& w, HWND child, ElementState& e, UINT message) {
  switch (message) {
    case WM_MOUSEMOVE: {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, child, 0};
      TrackMouseEvent(&track);
      if (!e.hot && e.def->kind == Form::Kind::Button) {
        e.hot = true;
        InvalidateRect(child, nullptr, FALSE);
      }
      HintHover(w, e.hint.empty() ? nullptr : &e);
      break;
    }
    case WM_MOUSELEAVE: {
      e.hot = false;
      InvalidateRect(child, nullptr, FALSE);
      POINT p;
      GetCursorPos(&p);
      HWND under = WindowFromPoint(p);
      if (under != w.hwnd && GetParent(under) != w.hwnd) HintHover(w, nullptr);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
      HintHide(w);
      break;
    default:
      break;
  }
}

HWND CreateButton(FormWindow::Impl& w, ElementState& e, int controlId) {
  RegisterClassOnce(kClassName, ButtonProc, IDC_ARROW, CS_DBLCLKS);
  return CreateWindowExW(0, kClassName, e.text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | (e.enabled ? 0 : WS_DISABLED),
                         e.box.left, e.box.top, e.box.right - e.box.left, e.box.bottom - e.box.top, w.hwnd,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleW(nullptr), &e);
}

}  // namespace ui
