/*
 * Turns the artwork built into the program as RT_RCDATA resources into 32-bit ARGB GDI+ bitmaps
 * that the program owns, and makes copies of them that are cut, keyed, lightened or greyed.
 * Artwork picks the twin with twice the pixels when the screen is scaled enough. It patches the
 * current language's words over the picture and caches the result by file and language. The
 * density is carried in the bitmap's resolution: Artwork sets 96 or 192 dpi, Own and Cut copy the
 * resolution over, and Density reads it back, so each derived picture lays out like its source.
 * GDI+ is started lazily through the shared token g_gdiplus.
 */
#include "winapp/ui/pictures.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "form/colour_mix.h"
#include "form/picture_words.h"
#include "texts/language.h"

namespace ui {
namespace {

// "splash_03.jpg" is the resource SPLASH_03_JPG, "splash_03@2x.jpg" SPLASH_032X_JPG.
std::wstring ResourceName(const std::string& file) {
  std::wstring name;
  for (char c : file) {
    if (c == '@') continue;
    // Only ASCII a to z are uppercased; any other byte, including non-ASCII, is widened unchanged.
    name += c == '.' ? L'_' : static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return name;
}

// The file of a picture at twice the pixels: "name@2x.ext".
std::string Doubled(const char* file) {
  std::string name(file);
  const size_t dot = name.rfind('.');
  return name.insert(dot == std::string::npos ? name.size() : dot, "@2x");
}

// A picture at twice the pixels says so by its resolution, which copies keep.
void KeepResolution(Gdiplus::Bitmap& out, Gdiplus::Bitmap& source) {
  // Density reads only the horizontal resolution, so copying it is what keeps a copy at density 2.
  out.SetResolution(source.GetHorizontalResolution(), source.GetVerticalResolution());
}

// A bitmap of our own, 32-bit with straight alpha, holding a copy of the pixels.
// The pixels of `from`'s part `source` into `to`'s part `target` of the same size, as they are.
void CopyPixels(Gdiplus::Bitmap& from, Gdiplus::Rect source, Gdiplus::Bitmap& to, Gdiplus::Rect target) {
  Gdiplus::BitmapData read{}, write{};
  // Both locks use 32bppARGB, so a row is Width*4 bytes; rows are stepped by each lock's own
  // stride because the two strides may differ. Only the source's size is read, so the target must
  // be the same size.
  from.LockBits(&source, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &read);
  to.LockBits(&target, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &write);
  for (INT y = 0; y < source.Height; ++y)
    std::memcpy(static_cast<BYTE*>(write.Scan0) + y * write.Stride, static_cast<BYTE*>(read.Scan0) + y * read.Stride,
                static_cast<size_t>(source.Width) * 4);
  to.UnlockBits(&write);
  from.UnlockBits(&read);
}

Picture Own(Gdiplus::Bitmap& source) {
  const UINT w = source.GetWidth(), h = source.GetHeight();
  // The pixels are copied into a fresh bitmap so the result no longer depends on the decoder's
  // stream, which Decoded releases right after.
  auto out = std::make_shared<Gdiplus::Bitmap>(static_cast<INT>(w), static_cast<INT>(h), PixelFormat32bppARGB);
  Gdiplus::Rect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
  Gdiplus::BitmapData from{}, to{};
  if (source.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &from) != Gdiplus::Ok)
    throw std::runtime_error("picture does not decode");
  out->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &to);
  for (UINT y = 0; y < h; ++y)
    std::memcpy(static_cast<BYTE*>(to.Scan0) + y * to.Stride, static_cast<BYTE*>(from.Scan0) + y * from.Stride, w * 4);
  out->UnlockBits(&to);
  source.UnlockBits(&from);
  KeepResolution(*out, source);
  return out;
}

// Runs `change` over every pixel (0xAARRGGBB) of a copy.
template <class F>
Picture Mapped(const Picture& picture, F change) {
  // The copy is made first so the shared, cached picture passed in is never changed.
  Picture out = Own(*picture);
  const INT w = static_cast<INT>(out->GetWidth()), h = static_cast<INT>(out->GetHeight());
  Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData data{};
  out->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data);
  for (INT y = 0; y < h; ++y) {
    // In a 32bppARGB lock each pixel read as a little-endian UINT32 is 0xAARRGGBB, which is what
    // `change` receives.
    auto* row = reinterpret_cast<UINT32*>(static_cast<BYTE*>(data.Scan0) + y * data.Stride);
    for (INT x = 0; x < w; ++x) row[x] = change(row[x]);
  }
  out->UnlockBits(&data);
  return out;
}

// The GDI+ startup token; nonzero means GDI+ has started.
ULONG_PTR g_gdiplus = 0;

}  // namespace

namespace {

// The resource of artwork file `chosen` (`file` or its twin at twice the pixels), decoded into a
// bitmap of our own.
Picture Decoded(const char* file, const std::string& chosen) {
  StartGdiplus();
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, ResourceName(chosen).c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) throw std::runtime_error(std::string("picture ") + file + " is missing");
  const DWORD size = SizeofResource(module, found);
  const void* bytes = LockResource(LoadResource(module, found));
  // CreateStreamOnHGlobal needs a movable global block; because it is created with TRUE, releasing
  // the stream frees `copy`, so `copy` is freed by hand only when the stream was never made.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy || !bytes) throw std::runtime_error(std::string("picture ") + file + " is missing");
  std::memcpy(GlobalLock(copy), bytes, size);
  GlobalUnlock(copy);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
    GlobalFree(copy);
    throw std::runtime_error(std::string("picture ") + file + " does not decode");
  }
  Picture out;
  {
    // This scope destroys the Bitmap before the stream is released; a width of 0 rejects an image
    // that decodes to nothing.
    Gdiplus::Bitmap source(stream);
    if (source.GetLastStatus() != Gdiplus::Ok || source.GetWidth() == 0) {
      stream->Release();
      throw std::runtime_error(std::string("picture ") + file + " does not decode");
    }
    out = Own(source);
  }
  stream->Release();
  return out;
}

}  // namespace

void StartGdiplus() {
  if (g_gdiplus) return;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&g_gdiplus, &input, nullptr);
}

Picture Artwork(const char* file) {
  // Twice the pixels where the window is scaled by 1.5 or more and the artwork has them.
  static std::map<std::string, Picture> decoded;
  HMODULE module = GetModuleHandleW(nullptr);
  std::string chosen = file;
  int density = 1;
  // By win.h's rule Scaled(2) is 3 at 144 dpi (scale 1.5), which passes; at 96 dpi it is 2, which
  // does not.
  if (Scaled(2) >= 3) {
    const std::string doubled = Doubled(file);
    if (FindResourceW(module, ResourceName(doubled).c_str(), MAKEINTRESOURCEW(10))) {
      chosen = doubled;
      density = 2;
    }
  }
  // Kept by file and language: the words drawn into a picture are the language's.
  const std::string key = chosen + '|' + std::string(LanguageCode(CurrentLanguage()));
  if (auto it = decoded.find(key); it != decoded.end()) return it->second;
  Picture out = Decoded(file, chosen);
  // The words in the language spoken: the part of the picture that holds words is covered by
  // its backdrop without them, and the language's words are drawn over it. Neither file is kept.
  if (const Form::WordsPatch patch = Form::WordsPatchOf(file, CurrentLanguage()); patch.backdrop) {
    // The backdrop and word files take the @2x name exactly when the main picture did; Decoded
    // throws if that twin is missing.
    const auto twin = [density](const char* name) { return density == 2 ? Doubled(name) : std::string(name); };
    const Picture backdrops = Decoded(patch.backdrop, twin(patch.backdrop));
    const Picture words = Decoded(patch.words, twin(patch.words));
    const Form::Box& box = patch.box;
    const INT width = box.width * density, height = box.height * density;
    // The backdrop file stacks one band per index, each `height` tall. Example: a box 100x20 at
    // (10,5) with density 2 and index 3 gives band (0,120,200,40) and part (20,10,200,40).
    Gdiplus::Rect band(0, patch.index * height, width, height), part(box.left * density, box.top * density, width, height);
    // The words must be exactly the box's size, the backdrop must reach the band's bottom, and the
    // picture must hold the part; otherwise the patch throws instead of copying out of bounds.
    if (static_cast<INT>(backdrops->GetWidth()) < width || static_cast<INT>(backdrops->GetHeight()) < band.GetBottom() ||
        static_cast<INT>(words->GetWidth()) != width || static_cast<INT>(words->GetHeight()) != height ||
        static_cast<INT>(out->GetWidth()) < part.GetRight() || static_cast<INT>(out->GetHeight()) < part.GetBottom())
      throw std::runtime_error(std::string("picture ") + patch.backdrop + " does not fit " + file);
    // The backdrop's pixels, alpha included, replace the part outright; the words are then drawn
    // source-over at the same size with nearest neighbour, so they blend onto it without
    // resampling.
    CopyPixels(*backdrops, band, *out, part);
    Gdiplus::Graphics g(out.get());
    g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.DrawImage(words.get(), part, 0, 0, width, height, Gdiplus::UnitPixel);
  }
  // 192 dpi for density 2 exceeds Density's threshold of 144, while 96 does not.
  out->SetResolution(static_cast<Gdiplus::REAL>(96 * density), static_cast<Gdiplus::REAL>(96 * density));
  decoded.emplace(key, out);
  return out;
}

// A null picture counts as density 1.
int Density(const Picture& picture) { return picture && picture->GetHorizontalResolution() > 144 ? 2 : 1; }

// Example: a 200-pixel-wide @2x picture lays out as 100.
int LayoutWidth(const Picture& picture) { return static_cast<int>(picture->GetWidth()) / Density(picture); }

int LayoutHeight(const Picture& picture) { return static_cast<int>(picture->GetHeight()) / Density(picture); }

Picture ProgramIconImage(int size) {
  StartGdiplus();
  HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  if (!icon) throw std::runtime_error("the program icon is missing");
  ICONINFO info{};
  GetIconInfo(icon, &info);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = size;
  // A negative height asks for a top-down DIB, so the rows arrive in display order and are copied
  // row for row.
  bi.bmiHeader.biHeight = -size;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<UINT32> pixels(static_cast<size_t>(size) * size);
  HDC dc = GetDC(nullptr);
  // 32-bit BI_RGB rows are B,G,R,A bytes in memory, the same layout as 32bppARGB, so the colour
  // bitmap's alpha carries straight over; the mask is only deleted.
  GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(size), pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  auto out = std::make_shared<Gdiplus::Bitmap>(size, size, PixelFormat32bppARGB);
  Gdiplus::Rect all(0, 0, size, size);
  Gdiplus::BitmapData data{};
  out->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data);
  for (int y = 0; y < size; ++y)
    std::memcpy(static_cast<BYTE*>(data.Scan0) + y * data.Stride, &pixels[static_cast<size_t>(y) * size], size * 4u);
  out->UnlockBits(&data);
  return out;
}

Picture ListEntry(int entry) {
  const Form::LogoList& list = Form::Logos();
  // The cache is keyed by the strip's density as well, so a cut at one scale is never returned at
  // another.
  static std::map<std::pair<int, int>, Picture> entries;  // by density and entry
  // An out-of-range entry gives a null picture, which DrawPicture skips.
  if (entry < 0 || entry >= list.count) return nullptr;
  const Picture strip = Artwork(list.picture);
  // The entries sit side by side in one row. Example: size 16 at density 2 makes entry 3 the 32x32
  // square at x = 96.
  const int density = Density(strip), size = list.size * density;
  Picture& p = entries[{density, entry}];
  if (!p) p = Cut(strip, entry * size, 0, size, size);
  return p;
}

Picture Cut(const Picture& picture, int left, int top, int width, int height) {
  Picture out = std::make_shared<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
  CopyPixels(*picture, Gdiplus::Rect(left, top, width, height), *out, Gdiplus::Rect(0, 0, width, height));
  KeepResolution(*out, *picture);
  return out;
}

Picture KeyedByBottomLeft(const Picture& picture) {
  Gdiplus::Color corner;
  picture->GetPixel(0, static_cast<INT>(picture->GetHeight()) - 1, &corner);
  // Alpha is ignored when matching, and each pixel with the same RGB becomes 0, which is fully
  // transparent.
  const UINT32 key = corner.GetValue() & 0xFFFFFF;
  return Mapped(picture, [key](UINT32 p) { return (p & 0xFFFFFF) == key ? 0u : p; });
}

Picture Lightened(const Picture& picture, int percent) {
  return Mapped(picture, [percent](UINT32 p) {
    const auto lift = [percent](UINT32 c) { return static_cast<UINT32>(Form::LiftChannel(static_cast<int>(c), percent)); };
    // The alpha byte is kept as it is, and each colour channel goes through LiftChannel on its
    // own.
    return (p & 0xFF000000) | lift((p >> 16) & 0xFF) << 16 | lift((p >> 8) & 0xFF) << 8 | lift(p & 0xFF);
  });
}

Picture Greyed(const Picture& picture, int percent) {
  return Mapped(picture, [percent](UINT32 p) {
    const auto g = static_cast<UINT32>(
        Form::GreyOf(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF), percent));
    // One grey value fills all three channels, and the alpha stays as it was.
    return (p & 0xFF000000) | g << 16 | g << 8 | g;
  });
}

void DrawPicture(HDC dc, const Picture& picture, int left, int top, int width, int height) {
  if (!picture) return;
  StartGdiplus();
  Gdiplus::Graphics g(dc);
  // Nearest neighbour with a half-pixel offset takes source pixels whole and lines their edges up
  // with the box.
  g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g.DrawImage(picture.get(), Gdiplus::Rect(left, top, width, height), 0, 0, static_cast<INT>(picture->GetWidth()),
              static_cast<INT>(picture->GetHeight()), Gdiplus::UnitPixel);
}

}  // namespace ui
