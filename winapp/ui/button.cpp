// The push buttons: a glyph left of the caption, the pair centred 4 px apart, drawn flat with
// rounded corners and lit while the pointer is over them; and the pointer tracking of every
// child window for the hint balloon.

#include "winapp/ui/fonts.h"
#include "winapp/ui/impl.h"

namespace ui {
namespace {

constexpr int kSpacing = 4;

LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* e = reinterpret_cast<ElementState*>(data);
  auto* w = reinterpret_cast<FormWindow::Impl*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA));
  switch (message) {
    case WM_MOUSEMOVE:
      if (w) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        if (!e->hot && e->def->kind == Form::Kind::Button) {
          e->hot = true;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
        HintHover(*w, e->hint.empty() ? nullptr : e);
      }
      break;
    case WM_MOUSELEAVE:
      if (w) {
        e->hot = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        POINT p;
        GetCursorPos(&p);
        HWND under = WindowFromPoint(p);
        if (under != w->hwnd && GetParent(under) != w->hwnd) HintHover(*w, nullptr);
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
      if (w) HintHide(*w);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, ChildProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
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

void TrackHover(FormWindow::Impl&, HWND child, ElementState& e) {
  SetWindowSubclass(child, ChildProc, 1, reinterpret_cast<DWORD_PTR>(&e));
}

void PrepareButton(FormWindow::Impl&, ElementState& e) {
  SendMessageW(e.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(Form::Main().font)), FALSE);
}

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
  HGDIOBJ oldFont = SelectObject(dc, FontFor(Form::Main().font));
  SIZE text{};
  GetTextExtentPoint32W(dc, e.text.c_str(), static_cast<int>(e.text.size()), &text);
  if (!e.glyph) CutGlyphs(e);
  const Picture& glyph = enabled ? e.glyph : e.disabledGlyph;
  const int gw = Scaled(static_cast<int>(glyph->GetWidth())), gh = Scaled(static_cast<int>(glyph->GetHeight()));
  const int total = gw + (e.text.empty() ? 0 : Scaled(kSpacing) + text.cx);
  const int shift = down ? 1 : 0;
  const int gx = r.left + (r.right - r.left - total) / 2 + shift;
  DrawPicture(dc, glyph, gx, r.top + (r.bottom - r.top - gh) / 2 + shift, gw, gh);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT caption{gx + gw + Scaled(kSpacing), r.top + shift, gx + total + 1, r.bottom + shift};
  DrawTextW(dc, e.text.c_str(), static_cast<int>(e.text.size()), &caption,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace ui
