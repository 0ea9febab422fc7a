// The advertisement banner across the top of the window: the banner's frames at their own
// frame rate, the stage scaled to fit with its proportions kept on the movie's background
// colour. A click, or Enter or Space while it has the focus, opens the page it advertises.
//
// An idle window should cost next to nothing, and the banner plays all the time: its parts are
// drawn with GDI+ once, as layers at the size they are shown at, each frame only blends them
// on a canvas in memory, and only what differs from the frame before goes to the screen. The
// frames come from a thread of the banner's own that sleeps until each is due and draws it
// straight onto the window's own device context: a window timer would cost a message, and with
// it a round trip to the window system, for every frame (under Wine, about as much as all the
// drawing). A minimised window plays no frames; a banner wholly hidden rests until it shows.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "form/banner_frames.h"
#include "form/banner_layers.h"
#include "form/colour_mix.h"
#include "winapp/ui/fonts.h"
#include "winapp/ui/impl.h"

namespace ui {
namespace {

using namespace Gdiplus;
namespace BF = BannerFrames;

constexpr wchar_t kClassName[] = L"TShockwaveFlash";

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

// The stage's background as a canvas pixel.
constexpr uint32_t kBackground = 0xFF000000u | static_cast<uint32_t>(BF::Background.red) << 16 |
                                 static_cast<uint32_t>(BF::Background.green) << 8 | BF::Background.blue;

// Each of the four channels of a pixel × n / 255, rounded; for n up to 255.
uint32_t Scale(uint32_t pixel, uint32_t n) {
  uint32_t redBlue = (pixel & 0x00FF00FFu) * n + 0x00800080u;
  redBlue = (redBlue + (redBlue >> 8 & 0x00FF00FFu)) >> 8 & 0x00FF00FFu;
  uint32_t alphaGreen = (pixel >> 8 & 0x00FF00FFu) * n + 0x00800080u;
  alphaGreen = (alphaGreen + (alphaGreen >> 8 & 0x00FF00FFu)) & 0xFF00FF00u;
  return redBlue | alphaGreen;
}

// The banner's player. Every shape is drawn once, at the size it is shown at: the glows, the
// title and the line under it when the player is made; each step of the stroke as it is drawn
// on, of the growing icon and of the turning leaf the first time a frame shows it. A frame
// then only places and blends them, and only where something moved, came or went since the
// frame before. The passing light brightens the title's own pixels.
class Player {
public:
  Player(int width, int height)
      : canvas_(width, height),
        scale_(std::min(static_cast<double>(width) / BF::StageWidth, static_cast<double>(height) / BF::StageHeight)),
        left_((width - BF::StageWidth * scale_) / 2),
        top_((height - BF::StageHeight * scale_) / 2),
        grid_{left_, top_, scale_} {
    StartGdiplus();
    MakeDiscs();
    changes_.emplace(grid_, MakeTexts());
    // The margins beside the stage are the background's for good; the frames fill the stage.
    canvas_.Clear(kBackground);
    // Copies of their own: the frames are drawn on the banner's thread, and GDI+ lets no picture
    // be drawn by two threads at once (the window shows the leaf too).
    const Picture leaf = Artwork(Form::Find("Quenlylogo")->picture);
    leafPicture_ = Cut(leaf, 0, 0, static_cast<int>(leaf->GetWidth()), static_cast<int>(leaf->GetHeight()));
    iconPicture_ = ProgramIconImage(64);
  }

  HDC Canvas() const { return canvas_.Dc(); }

  // What changed on the canvas since the last call, in vertical bands: most frames move only a
  // few small things (the leaf, a glow by a pixel), and only those parts go to the screen.
  std::vector<RECT> Changed() {
    std::vector<RECT> changed;
    const int width = canvas_.Width(), height = canvas_.Height();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (shown_.size() != pixels) {
      shown_.assign(canvas_.Row(0), canvas_.Row(0) + pixels);
      changed.push_back({0, 0, width, height});
    } else {
      for (size_t band = 0; band < dirty_.size(); ++band) {
        const RECT& d = dirty_[band];
        int top = height, bottom = 0;
        for (int y = d.top; y < d.bottom; ++y) {
          uint32_t* now = canvas_.Row(y) + d.left;
          uint32_t* before = shown_.data() + static_cast<size_t>(y) * static_cast<size_t>(width) + d.left;
          const size_t bytes = static_cast<size_t>(d.right - d.left) * sizeof(uint32_t);
          if (std::memcmp(now, before, bytes) == 0) continue;
          std::memcpy(before, now, bytes);
          top = std::min(top, y);
          bottom = y + 1;
        }
        if (top < bottom) changed.push_back({d.left, top, d.right, bottom});
      }
    }
    for (RECT& d : dirty_) d = {};
    return changed;
  }
  int Width() const { return canvas_.Width(); }
  int Height() const { return canvas_.Height(); }

  void Render(int frame) {
    GdiFlush();  // the canvas's last trip to the screen is done
    const std::vector<BF::Box> changed = changes_->Changed(frame);
    const BF::Frame& f = changes_->Described();
    const BF::Layers& placed = changes_->Placed();
    // Each layer shown, bottom first, shifted from its own place; the passing light has no layer.
    struct Drawn {
      const Layer* layer;
      int dx, dy;
      const BF::Placement& p;
    };
    std::vector<Drawn> layers;
    const auto place = [&layers](const Layer& l, const BF::Placement& p, int dx = 0, int dy = 0) {
      if (p.shown) layers.push_back({&l, dx, dy, p});
    };
    for (size_t i = 0; i < f.discs.size(); ++i) {
      const BF::Placement& disc = placed.discs[i];
      place(discs_[i], disc, disc.x - discs_[i].left, disc.y - discs_[i].top);
    }
    if (placed.stroke.shown) place(Stroke(placed.stroke.picture, f), placed.stroke);
    if (placed.icon.shown) {
      const Layer& icon = Icon(placed.icon.picture, f.iconSize);
      place(icon, placed.icon, placed.icon.x - icon.left, placed.icon.y - icon.top);
    }
    const int titleShift = placed.title.x - grid_.X(BF::TitleRestLeft);
    place(title_, placed.title, titleShift);
    if (placed.light.shown) layers.push_back({nullptr, titleShift, 0, placed.light});
    place(tagLine_, placed.tagLine);
    if (placed.leaf.shown) place(Leaf(placed.leaf.picture), placed.leaf);

    // The parts that change, in vertical bands.
    const int width = canvas_.Width(), height = canvas_.Height();
    std::vector<RECT> redraw((static_cast<size_t>(width) + kBand - 1) / kBand);
    for (const BF::Box& box : changed) {
      const auto [boxLeft, boxTop, boxRight, boxBottom] = grid_.Pixels(box);
      for (size_t band = 0; band < redraw.size(); ++band) {
        const int left = static_cast<int>(band) * kBand, right = std::min(width, left + kBand);
        const RECT part{std::max(boxLeft, left), std::max(boxTop, 0), std::min(boxRight, right), std::min(boxBottom, height)};
        if (part.left >= part.right || part.top >= part.bottom) continue;
        RECT& d = redraw[band];
        if (d.left >= d.right) d = {left, part.top, right, part.bottom};
        d.top = std::min(d.top, part.top);
        d.bottom = std::max(d.bottom, part.bottom);
      }
    }

    if (dirty_.size() != redraw.size()) dirty_.assign(redraw.size(), RECT{});
    for (size_t band = 0; band < redraw.size(); ++band) {
      const RECT& r = redraw[band];
      if (r.left >= r.right) continue;
      for (int y = r.top; y < r.bottom; ++y) std::fill(canvas_.Row(y) + r.left, canvas_.Row(y) + r.right, kBackground);
      for (const Drawn& d : layers) {
        if (d.layer) Blend(*d.layer, d.dx, d.dy, static_cast<uint32_t>(d.p.opacity), r);
        else Sweep(d.dx, d.p.detail, d.p.opacity / 255.0, r);
      }
      RECT& d = dirty_[band];
      if (d.left >= d.right) d = r;
      d.top = std::min(d.top, r.top);
      d.bottom = std::max(d.bottom, r.bottom);
    }
  }

private:
  // A layer of the stage box (left, top, width, height in stage units), and GDI+ set to draw
  // into it in stage units.
  Layer MakeLayer(double left, double top, double width, double height) {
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

  // Puts a layer on the canvas within `clip`, shifted by (dx, dy) pixels, at an opacity out of
  // 255: its premultiplied pixels over the canvas's.
  void Blend(const Layer& l, int dx, int dy, uint32_t opacity, const RECT& clip) const {
    const int x0 = std::max<int>(clip.left, l.left + dx), x1 = std::min<int>(clip.right, l.left + dx + l.dib->Width());
    const int y0 = std::max<int>(clip.top, l.top + dy), y1 = std::min<int>(clip.bottom, l.top + dy + l.dib->Height());
    for (int y = y0; y < y1; ++y) {
      const uint32_t* source = l.dib->Row(y - l.top - dy) + (x0 - l.left - dx);
      uint32_t* row = canvas_.Row(y);
      for (int x = x0; x < x1; ++x, ++source) {
        uint32_t s = *source;
        if (!s) continue;
        if (opacity < 255) s = Scale(s, opacity);
        row[x] = 0xFF000000u | (s + Scale(row[x], 255 - (s >> 24)));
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

  // The title in two colours at its resting place, and the line under it; what they cover.
  BF::Lettering MakeTexts() {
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
    const double titleWidth = a.Width + 8 + (a.X > 0 ? a.X : 0);
    title_ = MakeLayer(x - 4, 0, titleWidth, BF::StageHeight);
    FillFine(title_, {{&productPath, BF::ProductColour}, {&studioPath, BF::StudioColour}});

    static const std::wstring tagLine = FromUtf8(BF::TagLine);
    GraphicsPath tagPath;
    AddText(tagPath, tagLine, face, false, static_cast<REAL>(BF::TagLineHeight),
            PointF(static_cast<REAL>(BF::TagLineOrigin.x), static_cast<REAL>(BF::TagLineOrigin.y)));
    RectF t;
    tagPath.GetBounds(&t);
    tagLine_ = MakeLayer(t.X - 2, t.Y - 2, t.Width + 4, t.Height + 4);
    FillFine(tagLine_, {{&tagPath, BF::TagLineColour}});
    return {{x - 4.0, 0, x - 4.0 + titleWidth, BF::StageHeight}, {t.X - 2.0, t.Y - 2.0, t.X + t.Width + 2.0, t.Y + t.Height + 2.0}};
  }

  // The stroke so far and the nib at its end, at full strength: drawn once for each frame that
  // draws it on, and once whole (picture -1).
  const Layer& Stroke(int picture, const BF::Frame& f) {
    Layer& l = strokes_[picture];
    if (l.dib) return l;
    l = MakeLayer(0, 0, 110, BF::StageHeight);
    const auto bitmap = l.dib->Wrap();
    Graphics g(bitmap.get());
    StageUnits(g, l);
    std::vector<PointF> points;
    for (const BF::Point& p : f.stroke) points.emplace_back(static_cast<REAL>(p.x), static_cast<REAL>(p.y));
    Pen pen(WithAlpha(BF::StrokeColour, 1), static_cast<REAL>(BF::StrokeWidth));
    pen.SetLineCap(LineCapRound, LineCapRound, DashCapRound);
    pen.SetLineJoin(LineJoinRound);
    g.DrawLines(&pen, points.data(), static_cast<INT>(points.size()));
    if (!f.nib) return l;
    g.TranslateTransform(static_cast<REAL>(f.nibTip.x), static_cast<REAL>(f.nibTip.y));
    g.RotateTransform(static_cast<REAL>(f.nibAngle));
    PointF nib[BF::NibShape.size()];
    for (size_t i = 0; i < BF::NibShape.size(); ++i)
      nib[i] = PointF(static_cast<REAL>(BF::NibShape[i].x), static_cast<REAL>(BF::NibShape[i].y));
    SolidBrush fill(WithAlpha(BF::NibFill, 1));
    Pen outline(WithAlpha(BF::NibOutline, 1), 1);
    g.FillPolygon(&fill, nib, static_cast<INT>(BF::NibShape.size()));
    g.DrawPolygon(&outline, nib, static_cast<INT>(BF::NibShape.size()));
    return l;
  }

  // The icon at a size, drawn once for each size in pixels it grows through (picture).
  const Layer& Icon(int picture, double size) {
    Layer& l = icons_[picture];
    if (l.dib) return l;
    const Picture& icon = iconPicture_;
    l = MakeLayer(0, 0, size, size);
    const auto bitmap = l.dib->Wrap();
    Graphics g(bitmap.get());
    StageUnits(g, l);
    g.DrawImage(icon.get(), RectF(0, 0, static_cast<REAL>(size), static_cast<REAL>(size)), 0, 0,
                static_cast<REAL>(icon->GetWidth()), static_cast<REAL>(icon->GetHeight()), UnitPixel);
    return l;
  }

  // The studio's leaf turned about its centre, drawn once for each half degree it turns to.
  const Layer& Leaf(int halfDegrees) {
    Layer& l = leaves_[halfDegrees];
    if (l.dib) return l;
    const Picture& leaf = leafPicture_;
    const double size = BF::LeafSize, room = size * 0.75;
    l = MakeLayer(BF::LeafCentre.x - room, BF::LeafCentre.y - room, 2 * room, 2 * room);
    const auto bitmap = l.dib->Wrap();
    Graphics g(bitmap.get());
    StageUnits(g, l);
    g.TranslateTransform(static_cast<REAL>(BF::LeafCentre.x), static_cast<REAL>(BF::LeafCentre.y));
    g.RotateTransform(static_cast<REAL>(halfDegrees / 2.0));
    const REAL s = static_cast<REAL>(size);
    g.DrawImage(leaf.get(), RectF(-s / 2, -s / 2, s, s), 0, 0, static_cast<REAL>(leaf->GetWidth()),
                static_cast<REAL>(leaf->GetHeight()), UnitPixel);
    return l;
  }

  // The columns the passing light touches when its centre is at `centre` on the stage.
  std::pair<int, int> SweepColumns(double centre) const {
    const double half = BF::SweepHalfWidth * scale_, cx = left_ + centre * scale_;
    return {std::max(0, static_cast<int>(cx - half)), std::min(canvas_.Width(), static_cast<int>(cx + half) + 1)};
  }

  // The passing light within `clip`: white over the title's letters, strongest at its centre and
  // nothing at its edges.
  void Sweep(int titleShift, double centre, double presence, const RECT& clip) const {
    const double half = BF::SweepHalfWidth * scale_, cx = left_ + centre * scale_;
    const double peak = BF::SweepAlpha * presence / 255.0;
    const Dib& letters = *title_.dib;
    const auto [columnFrom, columnTo] = SweepColumns(centre);
    const int x0 = std::max<int>(columnFrom, clip.left), x1 = std::min<int>(columnTo, clip.right);
    for (int y = std::max<int>(0, clip.top); y < std::min<int>(canvas_.Height(), clip.bottom); ++y) {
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
        const auto lift = [a](uint32_t channel) {
          return static_cast<uint32_t>(Form::LiftChannelBy(static_cast<int>(channel), a));
        };
        const uint32_t p = row[x];
        row[x] = 0xFF000000u | lift(p >> 16 & 0xFF) << 16 | lift(p >> 8 & 0xFF) << 8 | lift(p & 0xFF);
      }
    }
  }

  Dib canvas_;
  double scale_, left_, top_;  // stage units to canvas pixels
  BF::Grid grid_;               // the same, as the layers are placed on it
  std::optional<BF::ChangedParts> changes_;
  std::array<Layer, 5> discs_;
  Layer title_, tagLine_;
  std::map<int, Layer> strokes_;  // by frame while the stroke is drawn, -1 once it is whole
  std::map<int, Layer> icons_;    // by size in pixels
  std::map<int, Layer> leaves_;  // by the angle in half degrees
  Picture leafPicture_, iconPicture_;
  std::vector<uint32_t> shown_;  // the canvas as last compared
  std::vector<RECT> dirty_;        // by band: what was put together anew since Changed
  static constexpr int kBand = 64;
};

// Holds a slim reader/writer lock exclusively for its lifetime.
class Locked {
public:
  explicit Locked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~Locked() { ReleaseSRWLockExclusive(&lock_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

private:
  SRWLOCK& lock_;
};

// A banner window's state and its thread. The player and the window's device context are used
// by the thread for each frame and by the window's own thread to paint: always under `lock`.
// The player is made on the window's thread only, where the form's pictures and fonts live.
struct Banner {
  HWND hwnd = nullptr;
  SRWLOCK lock = SRWLOCK_INIT;
  std::unique_ptr<Player> player;
  std::atomic<int> frame{0};
  int rendered = -1;  // the frame the canvas holds
  bool focused = false;
  std::atomic<bool> playing{false};  // the window is not minimised
  std::atomic<bool> resting{true};   // nothing of the banner shows: no frames until it does
  std::atomic<bool> stop{false};
  HANDLE wake = nullptr;  // an auto-reset event: play, show, or stop
  HANDLE thread = nullptr;
};

constexpr wchar_t kBannerProperty[] = L"ZorvinCD.Banner";

Banner* BannerOf(HWND hwnd) { return static_cast<Banner*>(GetPropW(hwnd, kBannerProperty)); }

// The player, made when first painted and anew when the window's size changed. On the
// window's own thread, under the lock.
Player& PlayerFor(Banner& b) {
  RECT client;
  GetClientRect(b.hwnd, &client);
  if (!b.player || b.player->Width() != client.right || b.player->Height() != client.bottom) {
    b.player.reset();
    b.player = std::make_unique<Player>(client.right, client.bottom);
    b.rendered = -1;
  }
  return *b.player;
}

// Brings the canvas up to the current frame.
void Render(Banner& b) {
  const int frame = b.frame;
  if (b.rendered != frame) {
    b.player->Render(frame);
    b.rendered = frame;
  }
}

// Puts parts of the canvas on the screen, with the focus mark while the banner has the focus
// (the parts then being the whole).
void Show(const Banner& b, HDC dc, const std::vector<RECT>& parts) {
  const Player& player = *b.player;
  for (const RECT& r : parts)
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, player.Canvas(), r.left, r.top, SRCCOPY);
  if (b.focused && !parts.empty()) {
    RECT focus{2, 2, player.Width() - 2, player.Height() - 2};
    DrawFocusRect(dc, &focus);
  }
}

// The next frame, drawn straight onto the window as far as it differs from the one before; on
// the banner's thread, under the lock. False when nothing of the banner shows: the frame is
// not taken and the banner rests.
bool Step(Banner& b, HDC dc) {
  RECT shown;
  if (!b.player || !IsWindowVisible(b.hwnd) || GetClipBox(dc, &shown) == NULLREGION) return false;
  b.frame = (b.frame + 1) % BF::FrameCount;
  Render(b);
  std::vector<RECT> changed = b.player->Changed();
  // The focus mark is drawn by inverting: it goes over the whole frame or nowhere.
  if (b.focused && !changed.empty()) changed = {{0, 0, b.player->Width(), b.player->Height()}};
  Show(b, dc, changed);
  GdiFlush();
  return true;
}

// The banner's thread: a frame each time one is due, at the movie's frame rate. It sleeps in
// between, without a message or a wait on the window system; while the window is minimised,
// or nothing of the banner shows, it waits until woken.
DWORD WINAPI Play(void* parameter) {
  Banner& b = *static_cast<Banner*>(parameter);
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  const LONGLONG period = frequency.QuadPart / BF::FrameRate;
  const auto clock = [&now] {
    QueryPerformanceCounter(&now);
    return now.QuadPart;
  };
  HDC dc = GetDC(b.hwnd);  // the window's own, kept for its life (CS_OWNDC)
  LONGLONG due = clock() + period;
  while (!b.stop) {
    if (!b.playing || b.resting) {
      WaitForSingleObject(b.wake, INFINITE);
      due = clock() + period;
      continue;
    }
    const LONGLONG left = due - clock();
    if (left > 0) {
      // Sleeps to the frame's moment, to the millisecond above it; a coarse system clock makes
      // single frames late, never the movie slower.
      Sleep(static_cast<DWORD>((left * 1000 + frequency.QuadPart - 1) / frequency.QuadPart));
      continue;
    }
    // A frame late by more than one (a loaded machine, a suspended system) starts the count anew
    // rather than hurrying to catch up.
    due = -left > period ? clock() + period : due + period;
    Locked hold(b.lock);
    if (!Step(b, dc)) b.resting = true;
  }
  ReleaseDC(b.hwnd, dc);
  return 0;
}

// Wakes the thread to play on: the window came back, or the banner shows again.
void Wake(Banner& b) {
  b.resting = false;
  SetEvent(b.wake);
}

LRESULT CALLBACK BannerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  FormWindow::Impl* w = WindowOf(hwnd);
  auto* e = reinterpret_cast<ElementState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  Banner* b = BannerOf(hwnd);
  if (w && e) ChildPointer(*w, hwnd, *e, message);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (b) {
        Locked hold(b->lock);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PlayerFor(*b);
        Render(*b);
        b->player->Changed();  // what the screen now gets is the canvas as it is
        Show(*b, dc, {ps.rcPaint});
        EndPaint(hwnd, &ps);
        Wake(*b);  // the banner shows
        return 0;
      }
      break;
    case WM_SIZE:
      // A player of the new size is made when the banner is next painted.
      if (b) {
        Locked hold(b->lock);
        if (b->player && (b->player->Width() != LOWORD(lparam) || b->player->Height() != HIWORD(lparam)))
          b->player.reset();
      }
      break;
    case WM_DESTROY:
      if (b) {
        b->stop = true;
        SetEvent(b->wake);
        WaitForSingleObject(b->thread, INFINITE);
      }
      break;
    case WM_NCDESTROY:
      if (b) {
        CloseHandle(b->thread);
        CloseHandle(b->wake);
        delete b;
        RemovePropW(hwnd, kBannerProperty);
      }
      break;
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
      if (b) {
        Locked hold(b->lock);
        b->focused = message == WM_SETFOCUS;
      }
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
  Banner* b = BannerOf(banner);
  if (!b) return;
  b->playing = play;
  if (play) Wake(*b);
}

int BannerFrame(HWND banner) {
  const Banner* b = BannerOf(banner);
  return b ? b->frame.load() : 0;
}

HWND CreateBanner(FormWindow::Impl& w, ElementState& e, int controlId) {
  // A device context of its own, kept from frame to frame.
  RegisterClassOnce(kClassName, BannerProc, IDC_HAND, CS_OWNDC);
  HWND hwnd = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, e.box.left, e.box.top,
                              e.box.right - e.box.left, e.box.bottom - e.box.top, w.hwnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleW(nullptr),
                              &e);
  if (!hwnd) return nullptr;
  auto* b = new Banner;
  b->hwnd = hwnd;
  b->wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetPropW(hwnd, kBannerProperty, b);
  b->thread = CreateThread(nullptr, 0, Play, b, 0, nullptr);
  if (!b->wake || !b->thread) throw std::runtime_error("the banner cannot play");
  PlayBanner(hwnd, true);
  return hwnd;
}

}  // namespace ui
