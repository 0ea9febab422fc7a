// The advertisement banner across the top of the window: the banner's frames drawn with GDI+
// at their own frame rate, the stage scaled to fit with its proportions kept on the movie's
// background colour. A click, or Enter or Space while it has the focus, opens the page it
// advertises.
#include "form/banner_frames.h"
#include "winapp/ui/fonts.h"
#include "winapp/ui/impl.h"

namespace ui {
namespace {

using namespace Gdiplus;
namespace BF = BannerFrames;

constexpr wchar_t kClassName[] = L"TShockwaveFlash";
constexpr UINT_PTR kFrameTimer = 1;

Color WithAlpha(BF::Rgba c, double opacity) {
  return Color(static_cast<BYTE>(c.alpha * std::clamp(opacity, 0.0, 1.0) + 0.5), c.red, c.green, c.blue);
}

// Draws a picture into a box at the given opacity.
void DrawFaded(Graphics& g, Image* picture, RectF box, double opacity) {
  ColorMatrix fade = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, static_cast<REAL>(opacity), 0},
                       {0, 0, 0, 0, 1}}};
  ImageAttributes attributes;
  attributes.SetColorMatrix(&fade);
  g.DrawImage(picture, box, 0, 0, static_cast<REAL>(picture->GetWidth()), static_cast<REAL>(picture->GetHeight()),
              UnitPixel, &attributes);
}

// `text` laid on a path with its baseline's left end at `origin`.
void AddText(GraphicsPath& path, const std::wstring& text, const FontFamily& family, INT style, REAL height,
             PointF origin) {
  const REAL ascent = height * family.GetCellAscent(style) / family.GetEmHeight(style);
  path.AddString(text.c_str(), static_cast<INT>(text.size()), &family, style, height,
                 PointF(origin.X, origin.Y - ascent), StringFormat::GenericTypographic());
}

void PaintFrame(Graphics& g, int frame) {
  const BF::Frame f = BF::Describe(frame);
  for (const BF::Disc& d : f.discs) {
    GraphicsPath path;
    path.AddEllipse(static_cast<REAL>(d.centre.x - d.radius), static_cast<REAL>(d.centre.y - d.radius),
                    static_cast<REAL>(2 * d.radius), static_cast<REAL>(2 * d.radius));
    PathGradientBrush glow(&path);
    glow.SetCenterPoint(PointF(static_cast<REAL>(d.centre.x), static_cast<REAL>(d.centre.y)));
    glow.SetCenterColor(WithAlpha(d.colour, 1));
    Color edge = WithAlpha(d.colour, 0);
    INT count = 1;
    glow.SetSurroundColors(&edge, &count);
    g.FillPath(&glow, &path);
  }

  // A curve drawn by a pen nib across the left of the stage.
  if (!f.stroke.empty()) {
    std::vector<PointF> points;
    for (const BF::Point& p : f.stroke) points.emplace_back(static_cast<REAL>(p.x), static_cast<REAL>(p.y));
    Pen pen(WithAlpha(BF::StrokeColour, f.strokeOpacity), static_cast<REAL>(BF::StrokeWidth));
    pen.SetLineCap(LineCapRound, LineCapRound, DashCapRound);
    pen.SetLineJoin(LineJoinRound);
    g.DrawLines(&pen, points.data(), static_cast<INT>(points.size()));
  }
  if (f.nib) {
    const GraphicsState state = g.Save();
    g.TranslateTransform(static_cast<REAL>(f.nibTip.x), static_cast<REAL>(f.nibTip.y));
    g.RotateTransform(static_cast<REAL>(f.nibAngle));
    PointF nib[BF::NibShape.size()];
    for (size_t i = 0; i < BF::NibShape.size(); ++i)
      nib[i] = PointF(static_cast<REAL>(BF::NibShape[i].x), static_cast<REAL>(BF::NibShape[i].y));
    SolidBrush fill(WithAlpha(BF::NibFill, f.strokeOpacity));
    Pen outline(WithAlpha(BF::NibOutline, f.strokeOpacity), 1);
    g.FillPolygon(&fill, nib, static_cast<INT>(BF::NibShape.size()));
    g.DrawPolygon(&outline, nib, static_cast<INT>(BF::NibShape.size()));
    g.Restore(state);
  }

  static const Picture icon = ProgramIconImage(64);
  DrawFaded(g, icon.get(),
            RectF(static_cast<REAL>(f.iconLeft), static_cast<REAL>(f.iconTop), static_cast<REAL>(f.iconSize),
                  static_cast<REAL>(f.iconSize)),
            f.presence);

  // The title in two colours, and the light sweep over its letters.
  static const std::wstring product = FromUtf8(BF::TitleProduct), studio = FromUtf8(BF::TitleStudio);
  const FontFamily family(FaceName(Form::Face::MsSansSerif).c_str());
  const REAL height = static_cast<REAL>(BF::TitleHeight);
  // Where the second run starts: the whole title ends where the second run, laid alone, ends.
  // Measuring the first run instead goes wrong in a face that lacks its letters, as the
  // window's Latin face may.
  static const REAL studioOffset = [&] {
    GraphicsPath whole, alone;
    AddText(whole, product + studio, family, FontStyleBold, height, PointF(0, 0));
    AddText(alone, studio, family, FontStyleBold, height, PointF(0, 0));
    RectF a, b;
    whole.GetBounds(&a);
    alone.GetBounds(&b);
    return (a.X + a.Width) - (b.X + b.Width);
  }();
  GraphicsPath productPath, studioPath;
  const REAL x = static_cast<REAL>(f.titleLeft), baseline = static_cast<REAL>(BF::TitleBaseline);
  AddText(productPath, product, family, FontStyleBold, height, PointF(x, baseline));
  AddText(studioPath, studio, family, FontStyleBold, height, PointF(x + studioOffset, baseline));
  SolidBrush productBrush(WithAlpha(BF::ProductColour, f.presence));
  SolidBrush studioBrush(WithAlpha(BF::StudioColour, f.presence));
  g.FillPath(&productBrush, &productPath);
  g.FillPath(&studioBrush, &studioPath);
  if (f.sweeping) {
    const REAL sx = static_cast<REAL>(f.sweepCentre), half = static_cast<REAL>(BF::SweepHalfWidth);
    LinearGradientBrush shine(PointF(sx - half - 1, 0), PointF(sx + half + 1, 0), Color(0, 255, 255, 255),
                              Color(0, 255, 255, 255));
    const BYTE peak = static_cast<BYTE>(BF::SweepAlpha * f.presence);
    Color colours[] = {Color(0, 255, 255, 255), Color(peak, 255, 255, 255), Color(0, 255, 255, 255)};
    REAL positions[] = {0, 0.5f, 1};
    shine.SetInterpolationColors(colours, positions, 3);
    Region letters(&productPath);
    letters.Union(&studioPath);
    g.SetClip(&letters);
    g.FillRectangle(&shine, sx - half, 0.0f, 2 * half, static_cast<REAL>(BF::StageHeight));
    g.ResetClip();
  }

  static const std::wstring tagLine = FromUtf8(BF::TagLine);
  GraphicsPath tagPath;
  AddText(tagPath, tagLine, family, FontStyleRegular, static_cast<REAL>(BF::TagLineHeight),
          PointF(static_cast<REAL>(BF::TagLineOrigin.x), static_cast<REAL>(BF::TagLineOrigin.y)));
  SolidBrush tagBrush(WithAlpha(BF::TagLineColour, f.tagLineOpacity));
  g.FillPath(&tagBrush, &tagPath);

  // The studio's leaf sways at the right end.
  static const Picture leaf = Artwork(Form::Find("Quenlylogo")->picture);
  const GraphicsState state = g.Save();
  g.TranslateTransform(static_cast<REAL>(BF::LeafCentre.x), static_cast<REAL>(BF::LeafCentre.y));
  g.RotateTransform(static_cast<REAL>(f.leafAngle));
  const REAL size = static_cast<REAL>(BF::LeafSize);
  DrawFaded(g, leaf.get(), RectF(-size / 2, -size / 2, size, size), f.presence);
  g.Restore(state);
}

void Paint(FormWindow::Impl& w, HWND hwnd, HDC memory, const RECT& client) {
  StartGdiplus();
  {
    Graphics g(memory);
    const BF::Rgba bg = BF::Background;
    g.Clear(Color(255, bg.red, bg.green, bg.blue));
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetInterpolationMode(InterpolationModeHighQualityBilinear);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    const REAL scale = std::min(static_cast<REAL>(client.right) / BF::StageWidth,
                                static_cast<REAL>(client.bottom) / BF::StageHeight);
    const REAL sw = BF::StageWidth * scale, sh = BF::StageHeight * scale;
    const REAL left = (static_cast<REAL>(client.right) - sw) / 2, top = (static_cast<REAL>(client.bottom) - sh) / 2;
    g.SetClip(RectF(left, top, sw, sh));
    g.TranslateTransform(left, top);
    g.ScaleTransform(scale, scale);
    PaintFrame(g, w.bannerFrame);
  }
  if (GetFocus() == hwnd) {
    RECT focus{2, 2, client.right - 2, client.bottom - 2};
    DrawFocusRect(memory, &focus);
  }
}

LRESULT CALLBACK BannerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  FormWindow::Impl* w = WindowOf(hwnd);
  auto* e = reinterpret_cast<ElementState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (w && e) ChildPointer(*w, hwnd, *e, message);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintBuffered(hwnd, [w, hwnd](HDC dc, const RECT& client) {
        if (w) Paint(*w, hwnd, dc, client);
      });
      return 0;
    case WM_TIMER:
      if (w && wparam == kFrameTimer && IsWindowVisible(hwnd)) {
        w->bannerFrame = (w->bannerFrame + 1) % BF::FrameCount;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      RECT r;
      GetClientRect(hwnd, &r);
      const POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      if (w && PtInRect(&r, p)) w->Run(Form::Handler::ADFlashClick);
      return 0;
    }
    case WM_GETDLGCODE:
      if (lparam && reinterpret_cast<const MSG*>(lparam)->message == WM_KEYDOWN &&
          reinterpret_cast<const MSG*>(lparam)->wParam == VK_RETURN)
        return DLGC_WANTMESSAGE;
      return 0;
    case WM_KEYDOWN:
      if (w && (wparam == VK_RETURN || wparam == VK_SPACE)) w->Run(Form::Handler::ADFlashClick);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETOBJECT:
      if (w && e) return AccessibleObject(hwnd, w->hwnd, w->IndexOf(*e), wparam, lparam);
      return DefWindowProcW(hwnd, message, wparam, lparam);
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

HWND CreateBanner(FormWindow::Impl& w, ElementState& e, int controlId) {
  RegisterClassOnce(kClassName, BannerProc, IDC_HAND);
  HWND hwnd = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, e.box.left, e.box.top,
                              e.box.right - e.box.left, e.box.bottom - e.box.top, w.hwnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleW(nullptr),
                              &e);
  SetTimer(hwnd, kFrameTimer, 1000 / BF::FrameRate, nullptr);
  return hwnd;
}

}  // namespace ui
