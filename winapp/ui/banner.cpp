// The advertisement banner across the top of the window: the banner's frames at their own
// frame rate, the stage scaled to fit with its proportions kept on the movie's background
// colour. A click, or Enter or Space while it has the focus, opens the page it advertises.
//
// An idle window should cost next to nothing, and the banner plays all the time: its parts are
// drawn with GDI+ once, as layers at the size they are shown at, each frame only blends them
// on a canvas in memory, and only what differs from the frame before goes to the screen. A
// minimised window plays no frames; a covered banner draws none.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <map>
#include <stdexcept>
#include <vector>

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

// `text` laid on a path with its baseline's left end at `origin`, `height` pixels to the em.
// The letters' outlines are read from the face as drawn, not fitted to the pixels of any size:
// outlines fitted to a small size bend and break the thin strokes of Chinese letters.
void AddText(GraphicsPath& path, const std::wstring& text, const std::wstring& face, bool bold, REAL height,
             PointF origin) {
  constexpr int kEm = 256;
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW lf{};
  lf.lfHeight = -kEm;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const REAL k = height / kEm;
  REAL pen = 0;
  const auto at = [&](const POINTFX& p) {
    const REAL x = static_cast<REAL>(p.x.value) + static_cast<REAL>(p.x.fract) / 65536;
    const REAL y = static_cast<REAL>(p.y.value) + static_cast<REAL>(p.y.fract) / 65536;
    return PointF(origin.X + (pen + x) * k, origin.Y - y * k);
  };
  path.SetFillMode(FillModeWinding);  // a letter's strokes may overlap
  for (wchar_t c : text) {
    constexpr UINT kFormat = GGO_BEZIER | GGO_UNHINTED;
    GLYPHMETRICS gm{};
    const DWORD size = GetGlyphOutlineW(dc, c, kFormat, &gm, 0, nullptr, &identity);
    std::vector<BYTE> outline(size == GDI_ERROR ? 0 : size);
    if (!outline.empty() && GetGlyphOutlineW(dc, c, kFormat, &gm, size, outline.data(), &identity) != GDI_ERROR) {
      for (size_t o = 0; o + sizeof(TTPOLYGONHEADER) <= outline.size();) {
        const auto* head = reinterpret_cast<const TTPOLYGONHEADER*>(outline.data() + o);
        const size_t end = std::min<size_t>(outline.size(), o + head->cb);
        const PointF start = at(head->pfxStart);
        PointF last = start;
        path.StartFigure();
        for (size_t q = o + sizeof(TTPOLYGONHEADER); q + sizeof(TTPOLYCURVE) <= end;) {
          const auto* curve = reinterpret_cast<const TTPOLYCURVE*>(outline.data() + q);
          const POINTFX* p = curve->apfx;
          if (curve->wType == TT_PRIM_CSPLINE) {
            for (int i = 0; i + 2 < curve->cpfx; i += 3) {
              path.AddBezier(last, at(p[i]), at(p[i + 1]), at(p[i + 2]));
              last = at(p[i + 2]);
            }
          } else {
            for (int i = 0; i < curve->cpfx; ++i) {
              path.AddLine(last, at(p[i]));
              last = at(p[i]);
            }
          }
          q += sizeof(TTPOLYCURVE) + (curve->cpfx - 1) * sizeof(POINTFX);
        }
        if (last.X != start.X || last.Y != start.Y) path.AddLine(last, start);
        path.CloseFigure();
        if (head->cb == 0) break;
        o += head->cb;
      }
    } else {
      GetGlyphOutlineW(dc, c, GGO_METRICS | GGO_UNHINTED, &gm, 0, nullptr, &identity);
    }
    pen += static_cast<REAL>(gm.gmCellIncX);
  }
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

// A premultiplied 32-bit picture in memory with a device context of its own: the canvas the
// frames are put together on, and each layer that goes onto it.
class Dib {
public:
  Dib(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width_;
    bi.bmiHeader.biHeight = -height_;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_ || !bits) throw std::runtime_error("no memory for the banner");
    pixels_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Dib() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;

  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t* Row(int y) const { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  void Clear(uint32_t pixel) const { std::fill(pixels_, pixels_ + static_cast<size_t>(width_) * static_cast<size_t>(height_), pixel); }
  // GDI+ drawing straight into the pixels, alpha kept.
  std::unique_ptr<Bitmap> Wrap() const {
    return std::make_unique<Bitmap>(width_, height_, width_ * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels_));
  }

private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* pixels_ = nullptr;
};

// A layer: a picture and where its top-left pixel lies on the canvas when the layer stands
// at its own place (moving layers are shifted from there).
struct Layer {
  std::unique_ptr<Dib> dib;
  int left = 0, top = 0;
};

uint32_t Opacity(double opacity) { return static_cast<uint32_t>(std::clamp(opacity, 0.0, 1.0) * 255 + 0.5); }

// The banner's player. The shapes that keep their form (the glows, the title, the line under
// it, the finished stroke, the icon at its full size) are drawn once, at the size they are
// shown at, and each frame only places and blends them; what changes shape (the stroke while
// it is drawn, the growing icon, the turning leaf) is drawn again, small. The passing light
// brightens the title's own pixels.
class Player {
public:
  Player(int width, int height)
      : canvas_(width, height),
        scale_(std::min(static_cast<double>(width) / BF::StageWidth, static_cast<double>(height) / BF::StageHeight)),
        left_((width - BF::StageWidth * scale_) / 2),
        top_((height - BF::StageHeight * scale_) / 2) {
    StartGdiplus();
    MakeDiscs();
    MakeTexts();
  }

  HDC Canvas() const { return canvas_.Dc(); }

  // What the last Render changed, in vertical bands: most frames move only a few small
  // things (the leaf, a glow by a pixel), and only those parts go to the screen.
  std::vector<RECT> Changed() {
    std::vector<RECT> changed;
    const int width = canvas_.Width(), height = canvas_.Height();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (shown_.size() != pixels) {
      shown_.assign(canvas_.Row(0), canvas_.Row(0) + pixels);
      changed.push_back({0, 0, width, height});
      return changed;
    }
    constexpr int kBand = 64;
    for (int left = 0; left < width; left += kBand) {
      const int right = std::min(width, left + kBand);
      int top = height, bottom = 0;
      for (int y = 0; y < height; ++y) {
        uint32_t* now = canvas_.Row(y) + left;
        uint32_t* before = shown_.data() + static_cast<size_t>(y) * static_cast<size_t>(width) + left;
        const size_t bytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
        if (std::memcmp(now, before, bytes) == 0) continue;
        std::memcpy(before, now, bytes);
        top = std::min(top, y);
        bottom = y + 1;
      }
      if (top < bottom) changed.push_back({left, top, right, bottom});
    }
    return changed;
  }
  int Width() const { return canvas_.Width(); }
  int Height() const { return canvas_.Height(); }

  void Render(int frame) {
    const BF::Frame f = BF::Describe(frame);
    GdiFlush();  // the canvas's last trip to the screen is done
    const BF::Rgba bg = BF::Background;
    canvas_.Clear(0xFF000000u | static_cast<uint32_t>(bg.red) << 16 | static_cast<uint32_t>(bg.green) << 8 | bg.blue);
    for (size_t i = 0; i < f.discs.size(); ++i) {
      const BF::Disc& d = f.discs[i];
      const Layer& l = discs_[i];
      Blend(l, X(d.centre.x - d.radius) - l.left, Y(d.centre.y - d.radius) - l.top, 255);
    }
    if (!f.stroke.empty()) {
      if (!f.strokeWhole || !strokeWhole_) DrawStroke(f);
      Blend(stroke_, 0, 0, Opacity(f.strokeOpacity));
    }
    DrawIcon(f.iconSize);
    Blend(icon_, X(f.iconLeft) - icon_.left, Y(f.iconTop) - icon_.top, Opacity(f.presence));
    const int titleShift = X(f.titleLeft) - X(BF::TitleRestLeft);
    Blend(title_, titleShift, 0, Opacity(f.presence));
    if (f.sweeping) Sweep(titleShift, f.sweepCentre, f.presence);
    Blend(tagLine_, 0, 0, Opacity(f.tagLineOpacity));
    Blend(Leaf(f.leafAngle), 0, 0, Opacity(f.presence));
  }

private:
  int X(double stageX) const { return static_cast<int>(std::lround(left_ + stageX * scale_)); }
  int Y(double stageY) const { return static_cast<int>(std::lround(top_ + stageY * scale_)); }

  // A layer of the stage box (left, top, width, height in stage units), and GDI+ set to draw
  // into it in stage units.
  Layer MakeLayer(double left, double top, double width, double height) const {
    Layer l;
    l.left = static_cast<int>(std::floor(left_ + left * scale_));
    l.top = static_cast<int>(std::floor(top_ + top * scale_));
    const int right = static_cast<int>(std::ceil(left_ + (left + width) * scale_));
    const int bottom = static_cast<int>(std::ceil(top_ + (top + height) * scale_));
    l.dib = std::make_unique<Dib>(right - l.left, bottom - l.top);
    l.dib->Clear(0);
    return l;
  }
  void StageUnits(Graphics& g, const Layer& l, int times = 1) const {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetInterpolationMode(InterpolationModeHighQualityBilinear);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.ScaleTransform(static_cast<REAL>(times), static_cast<REAL>(times));
    g.TranslateTransform(static_cast<REAL>(left_ - l.left), static_cast<REAL>(top_ - l.top));
    g.ScaleTransform(static_cast<REAL>(scale_), static_cast<REAL>(scale_));
  }

  // Fills paths into a layer, each in its colour. The letters' strokes are thinner than a
  // pixel at the banner's size: they are filled at four times the pixels and each pixel of
  // the layer takes the mean of its sixteen, so that every stroke shows, softened.
  void FillFine(const Layer& l, std::initializer_list<std::pair<const GraphicsPath*, BF::Rgba>> paths) const {
    constexpr int kTimes = 4;
    const Dib fine(l.dib->Width() * kTimes, l.dib->Height() * kTimes);
    fine.Clear(0);
    {
      const auto bitmap = fine.Wrap();
      Graphics g(bitmap.get());
      StageUnits(g, l, kTimes);
      for (const auto& [path, colour] : paths) {
        SolidBrush brush(WithAlpha(colour, 1));
        g.FillPath(&brush, path);
      }
    }
    for (int y = 0; y < l.dib->Height(); ++y)
      for (int x = 0; x < l.dib->Width(); ++x) {
        uint32_t sum[4] = {};
        for (int j = 0; j < kTimes; ++j) {
          const uint32_t* p = fine.Row(y * kTimes + j) + x * kTimes;
          for (int i = 0; i < kTimes; ++i)
            for (int c = 0; c < 4; ++c) sum[c] += p[i] >> (8 * c) & 0xFF;
        }
        uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) pixel |= (sum[c] + kTimes * kTimes / 2) / (kTimes * kTimes) << (8 * c);
        l.dib->Row(y)[x] = pixel;
      }
  }

  // Puts a layer on the canvas, shifted by (dx, dy) pixels, at an opacity out of 255: its
  // premultiplied pixels over the canvas's.
  void Blend(const Layer& l, int dx, int dy, uint32_t opacity) const {
    if (!l.dib || opacity == 0) return;
    const int x0 = std::max(0, l.left + dx), x1 = std::min(canvas_.Width(), l.left + dx + l.dib->Width());
    const int y0 = std::max(0, l.top + dy), y1 = std::min(canvas_.Height(), l.top + dy + l.dib->Height());
    // x × n / 255, rounded, for x and n up to 255.
    const auto part = [](uint32_t x, uint32_t n) {
      const uint32_t t = x * n + 128;
      return (t + (t >> 8)) >> 8;
    };
    for (int y = y0; y < y1; ++y) {
      const uint32_t* source = l.dib->Row(y - l.top - dy) + (x0 - l.left - dx);
      uint32_t* row = canvas_.Row(y);
      for (int x = x0; x < x1; ++x, ++source) {
        uint32_t s = *source;
        if (!s) continue;
        if (opacity < 255)
          s = part(s >> 24, opacity) << 24 | part(s >> 16 & 0xFF, opacity) << 16 | part(s >> 8 & 0xFF, opacity) << 8 |
              part(s & 0xFF, opacity);
        const uint32_t keep = 255 - (s >> 24), d = row[x];
        row[x] = 0xFF000000u | ((s >> 16 & 0xFF) + part(d >> 16 & 0xFF, keep)) << 16 |
                 ((s >> 8 & 0xFF) + part(d >> 8 & 0xFF, keep)) << 8 | ((s & 0xFF) + part(d & 0xFF, keep));
      }
    }
  }

  // Each glow: its colour at the centre fading evenly to nothing at its rim.
  void MakeDiscs() {
    const BF::Frame f = BF::Describe(0);
    for (size_t i = 0; i < f.discs.size(); ++i) {
      const BF::Disc& d = f.discs[i];
      // Laid out with its box's top-left corner at the stage origin; Render moves it.
      Layer l = MakeLayer(0, 0, 2 * d.radius + 1, 2 * d.radius + 1);
      const double r = d.radius * scale_, c = r + (left_ - l.left);
      const double cy = r + (top_ - l.top);
      for (int y = 0; y < l.dib->Height(); ++y) {
        uint32_t* row = l.dib->Row(y);
        for (int x = 0; x < l.dib->Width(); ++x) {
          const double distance = std::hypot(x + 0.5 - c, y + 0.5 - cy);
          if (distance >= r) continue;
          const double a = d.colour.alpha / 255.0 * (1 - distance / r);
          const auto premultiplied = [a](int channel) { return static_cast<uint32_t>(channel * a + 0.5); };
          row[x] = static_cast<uint32_t>(a * 255 + 0.5) << 24 | premultiplied(d.colour.red) << 16 |
                   premultiplied(d.colour.green) << 8 | premultiplied(d.colour.blue);
        }
      }
      discs_[i] = std::move(l);
    }
  }

  // The title in two colours at its resting place, and the line under it.
  void MakeTexts() {
    static const std::wstring product = FromUtf8(BF::TitleProduct), studio = FromUtf8(BF::TitleStudio);
    const std::wstring& face = FaceName(Form::Face::MsSansSerif);
    const REAL height = static_cast<REAL>(BF::TitleHeight);
    // Where the second run starts: the whole title ends where the second run, laid alone, ends.
    // Measuring the first run instead goes wrong in a face that lacks its letters, as the
    // window's Latin face may.
    GraphicsPath whole, alone;
    AddText(whole, product + studio, face, true, height, PointF(0, 0));
    AddText(alone, studio, face, true, height, PointF(0, 0));
    RectF a, b;
    whole.GetBounds(&a);
    alone.GetBounds(&b);
    const REAL studioOffset = (a.X + a.Width) - (b.X + b.Width);

    const REAL x = static_cast<REAL>(BF::TitleRestLeft), baseline = static_cast<REAL>(BF::TitleBaseline);
    GraphicsPath productPath, studioPath;
    AddText(productPath, product, face, true, height, PointF(x, baseline));
    AddText(studioPath, studio, face, true, height, PointF(x + studioOffset, baseline));
    title_ = MakeLayer(x - 4, 0, a.Width + 8 + (a.X > 0 ? a.X : 0), BF::StageHeight);
    FillFine(title_, {{&productPath, BF::ProductColour}, {&studioPath, BF::StudioColour}});

    static const std::wstring tagLine = FromUtf8(BF::TagLine);
    GraphicsPath tagPath;
    AddText(tagPath, tagLine, face, false, static_cast<REAL>(BF::TagLineHeight),
            PointF(static_cast<REAL>(BF::TagLineOrigin.x), static_cast<REAL>(BF::TagLineOrigin.y)));
    RectF t;
    tagPath.GetBounds(&t);
    tagLine_ = MakeLayer(t.X - 2, t.Y - 2, t.Width + 4, t.Height + 4);
    FillFine(tagLine_, {{&tagPath, BF::TagLineColour}});
  }

  // The stroke so far and the nib at its end, at full strength.
  void DrawStroke(const BF::Frame& f) {
    if (!stroke_.dib) stroke_ = MakeLayer(0, 0, 110, BF::StageHeight);
    stroke_.dib->Clear(0);
    strokeWhole_ = f.strokeWhole;
    const auto bitmap = stroke_.dib->Wrap();
    Graphics g(bitmap.get());
    StageUnits(g, stroke_);
    std::vector<PointF> points;
    for (const BF::Point& p : f.stroke) points.emplace_back(static_cast<REAL>(p.x), static_cast<REAL>(p.y));
    Pen pen(WithAlpha(BF::StrokeColour, 1), static_cast<REAL>(BF::StrokeWidth));
    pen.SetLineCap(LineCapRound, LineCapRound, DashCapRound);
    pen.SetLineJoin(LineJoinRound);
    g.DrawLines(&pen, points.data(), static_cast<INT>(points.size()));
    if (!f.nib) return;
    g.TranslateTransform(static_cast<REAL>(f.nibTip.x), static_cast<REAL>(f.nibTip.y));
    g.RotateTransform(static_cast<REAL>(f.nibAngle));
    PointF nib[BF::NibShape.size()];
    for (size_t i = 0; i < BF::NibShape.size(); ++i)
      nib[i] = PointF(static_cast<REAL>(BF::NibShape[i].x), static_cast<REAL>(BF::NibShape[i].y));
    SolidBrush fill(WithAlpha(BF::NibFill, 1));
    Pen outline(WithAlpha(BF::NibOutline, 1), 1);
    g.FillPolygon(&fill, nib, static_cast<INT>(BF::NibShape.size()));
    g.DrawPolygon(&outline, nib, static_cast<INT>(BF::NibShape.size()));
  }

  // The icon at a size, drawn again only when the size in pixels changes.
  void DrawIcon(double size) {
    const int pixels = static_cast<int>(std::lround(size * scale_));
    if (icon_.dib && iconPixels_ == pixels) return;
    iconPixels_ = pixels;
    static const Picture icon = ProgramIconImage(64);
    icon_ = MakeLayer(0, 0, size, size);
    const auto bitmap = icon_.dib->Wrap();
    Graphics g(bitmap.get());
    StageUnits(g, icon_);
    g.DrawImage(icon.get(), RectF(0, 0, static_cast<REAL>(size), static_cast<REAL>(size)), 0, 0,
                static_cast<REAL>(icon->GetWidth()), static_cast<REAL>(icon->GetHeight()), UnitPixel);
  }

  // The studio's leaf turned about its centre, drawn once for each half degree it turns to.
  const Layer& Leaf(double angle) {
    const int key = static_cast<int>(std::lround(angle * 2));
    Layer& l = leaves_[key];
    if (l.dib) return l;
    static const Picture leaf = Artwork(Form::Find("Quenlylogo")->picture);
    const double size = BF::LeafSize, room = size * 0.75;
    l = MakeLayer(BF::LeafCentre.x - room, BF::LeafCentre.y - room, 2 * room, 2 * room);
    const auto bitmap = l.dib->Wrap();
    Graphics g(bitmap.get());
    StageUnits(g, l);
    g.TranslateTransform(static_cast<REAL>(BF::LeafCentre.x), static_cast<REAL>(BF::LeafCentre.y));
    g.RotateTransform(static_cast<REAL>(key / 2.0));
    const REAL s = static_cast<REAL>(size);
    g.DrawImage(leaf.get(), RectF(-s / 2, -s / 2, s, s), 0, 0, static_cast<REAL>(leaf->GetWidth()),
                static_cast<REAL>(leaf->GetHeight()), UnitPixel);
    return l;
  }

  // The passing light: white over the title's letters, strongest at its centre and nothing
  // at its edges.
  void Sweep(int titleShift, double centre, double presence) {
    const double half = BF::SweepHalfWidth * scale_, cx = left_ + centre * scale_;
    const double peak = BF::SweepAlpha * presence / 255.0;
    const Dib& letters = *title_.dib;
    const int x0 = std::max(0, static_cast<int>(cx - half)), x1 = std::min(canvas_.Width(), static_cast<int>(cx + half) + 1);
    for (int y = 0; y < canvas_.Height(); ++y) {
      const int ly = y - title_.top;
      if (ly < 0 || ly >= letters.Height()) continue;
      uint32_t* row = canvas_.Row(y);
      const uint32_t* source = letters.Row(ly);
      for (int x = x0; x < x1; ++x) {
        const int lx = x - title_.left - titleShift;
        if (lx < 0 || lx >= letters.Width()) continue;
        const double coverage = (source[lx] >> 24) / 255.0 * presence;
        const double a = peak * std::max(0.0, 1 - std::abs(x + 0.5 - cx) / (half + scale_)) * coverage;
        if (a <= 0) continue;
        const auto lift = [a](uint32_t channel) { return static_cast<uint32_t>(channel + (255 - channel) * a + 0.5); };
        const uint32_t p = row[x];
        row[x] = 0xFF000000u | lift(p >> 16 & 0xFF) << 16 | lift(p >> 8 & 0xFF) << 8 | lift(p & 0xFF);
      }
    }
  }

  Dib canvas_;
  double scale_, left_, top_;  // stage units to canvas pixels
  std::array<Layer, 5> discs_;
  Layer title_, tagLine_, stroke_, icon_;
  std::map<int, Layer> leaves_;  // by the angle in half degrees
  std::vector<uint32_t> shown_;  // the canvas as last compared
  bool strokeWhole_ = false;
  int iconPixels_ = -1;
};

constexpr wchar_t kPlayerProperty[] = L"ZorvinCD.BannerPlayer";

Player* PlayerOf(HWND hwnd) { return static_cast<Player*>(GetPropW(hwnd, kPlayerProperty)); }

// The player of a banner window, made anew when the window's size changed.
Player& PlayerFor(FormWindow::Impl& w, HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  Player* player = PlayerOf(hwnd);
  if (!player || player->Width() != client.right || player->Height() != client.bottom) {
    delete player;
    player = new Player(client.right, client.bottom);
    SetPropW(hwnd, kPlayerProperty, player);
    w.bannerRendered = -1;
  }
  return *player;
}

// Brings the canvas up to the current frame.
Player& Rendered(FormWindow::Impl& w, HWND hwnd) {
  Player& player = PlayerFor(w, hwnd);
  if (w.bannerRendered != w.bannerFrame) {
    player.Render(w.bannerFrame);
    w.bannerRendered = w.bannerFrame;
  }
  return player;
}

// Puts parts of the canvas on the screen, with the focus mark while the banner has the focus
// (the parts then being the whole).
void Show(FormWindow::Impl& w, const Player& player, HDC dc, const std::vector<RECT>& parts) {
  for (const RECT& r : parts)
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, player.Canvas(), r.left, r.top, SRCCOPY);
  if (w.bannerFocused && !parts.empty()) {
    RECT focus{2, 2, player.Width() - 2, player.Height() - 2};
    DrawFocusRect(dc, &focus);
  }
}

// The next frame, drawn straight onto the window, as far as it differs from the one before:
// no round of invalidating and painting. A banner wholly covered draws nothing.
void Step(FormWindow::Impl& w, HWND hwnd) {
  w.bannerFrame = (w.bannerFrame + 1) % BF::FrameCount;
  HDC dc = GetDC(hwnd);
  RECT shown;
  if (GetClipBox(dc, &shown) != NULLREGION) {
    Player& player = Rendered(w, hwnd);
    std::vector<RECT> changed = player.Changed();
    // The focus mark is drawn by inverting: it goes over the whole frame or nowhere.
    if (w.bannerFocused && !changed.empty()) changed = {{0, 0, player.Width(), player.Height()}};
    Show(w, player, dc, changed);
  }
  ReleaseDC(hwnd, dc);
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
      if (w) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Player& player = Rendered(*w, hwnd);
        player.Changed();  // what the screen now gets is the canvas as it is
        Show(*w, player, dc, {ps.rcPaint});
        EndPaint(hwnd, &ps);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      delete PlayerOf(hwnd);
      RemovePropW(hwnd, kPlayerProperty);
      break;
    case WM_TIMER:
      if (w && wparam == kFrameTimer && IsWindowVisible(hwnd)) Step(*w, hwnd);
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
      if (w) w->bannerFocused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETOBJECT:
      if (w && e) return AccessibleObject(hwnd, w->hwnd, w->IndexOf(*e), wparam, lparam);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

void PlayBanner(HWND banner, bool play) {
  if (play) SetTimer(banner, kFrameTimer, 1000 / BF::FrameRate, nullptr);
  else KillTimer(banner, kFrameTimer);
}

HWND CreateBanner(FormWindow::Impl& w, ElementState& e, int controlId) {
  // A device context of its own, kept from frame to frame.
  RegisterClassOnce(kClassName, BannerProc, IDC_HAND, CS_OWNDC);
  HWND hwnd = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, e.box.left, e.box.top,
                              e.box.right - e.box.left, e.box.bottom - e.box.top, w.hwnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleW(nullptr),
                              &e);
  PlayBanner(hwnd, true);
  return hwnd;
}

}  // namespace ui
