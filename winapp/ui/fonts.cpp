#include "winapp/ui/fonts.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace ui {
namespace {

int CALLBACK Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lparam) {
  *reinterpret_cast<bool*>(lparam) = true;
  return 0;
}

bool Installed(const wchar_t* name) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, name, LF_FACESIZE);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &wanted, Found, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

std::wstring FirstInstalled(std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names)
    if (Installed(name)) return name;
  return {};
}

}  // namespace

const std::wstring& FaceName(Form::Face face) {
  // A serif Ming face is closest to 宋体; a sans Hei face stands in for the Latin UI faces,
  // which cannot show the Chinese texts.
  static const std::wstring song = FirstInstalled(
      {L"宋体", L"SimSun", L"NSimSun", L"AR PL UMing CN", L"AR PL UMing TW", L"Noto Serif CJK SC",
       L"Microsoft YaHei", L"WenQuanYi Zen Hei"});
  static const std::wstring hei = FirstInstalled(
      {L"黑体", L"SimHei", L"Microsoft YaHei", L"WenQuanYi Zen Hei", L"Noto Sans CJK SC", L"AR PL UMing CN",
       L"SimSun"});
  return face == Form::Face::SongTi ? song : hei;
}

namespace {

LOGFONTW SongFont(const Form::Font& font, int emPixels) {
  LOGFONTW lf{};
  lf.lfHeight = -emPixels;  // negative: the character height without leading
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic;
  // The Latin faces the layout names for the window, its buttons and the popup cannot show
  // Chinese: Windows draws the Chinese of such a text through its font link in 宋体, whose
  // small sizes are made to be read. The window draws these texts in the Song face too. A Hei
  // face at these sizes is no stand-in: drawn without smoothing, as GDI draws a face whose
  // own table asks for none at small sizes (the Hei face Wine finds on a Linux host), its thin
  // strokes drop out ("开" loses its top bar).
  const std::wstring& name = FaceName(Form::Face::SongTi);
  // Without any of the faces, the font mapper is asked for one that can show Chinese.
  lf.lfCharSet = name.empty() ? GB2312_CHARSET : DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
  return lf;
}

// The em size at which the face's design widths are read: far above any size that has
// bitmaps of its own or is fitted to the pixels.
constexpr int kDesignEm = 2048;

// The design width of each character of the Basic Multilingual Plane in `font`'s face,
// weight and slant, in 1/kDesignEm of the em, read once per character.
double DesignWidth(const Form::Font& font, wchar_t c) {
  using Widths = std::map<wchar_t, int>;
  static std::map<std::tuple<bool, bool>, std::pair<HFONT, Widths>> faces;
  auto& [handle, widths] = faces[{font.bold, font.italic}];
  if (const auto known = widths.find(c); known != widths.end()) return known->second;
  if (!handle) {
    const LOGFONTW lf = SongFont(font, kDesignEm);
    handle = CreateFontIndirectW(&lf);
  }
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, handle);
  INT width = 0;
  if (!GetCharWidth32W(dc, c, c, &width)) width = 0;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  widths[c] = width;
  return width;
}

}  // namespace

HFONT FontFor(const Form::Font& font) {
  // Kept by resolution too: the window may move to a monitor of another one.
  static std::map<std::tuple<int, int, bool, bool, int>, HFONT> made;
  HFONT& f = made[{static_cast<int>(font.face), font.height, font.bold, font.italic, Scaled(96)}];
  if (f) return f;
  const LOGFONTW lf = SongFont(font, Scaled(font.height));
  f = CreateFontIndirectW(&lf);
  return f;
}

TextLayout LayOutText(const Form::Font& font, const std::wstring& text) {
  TextLayout layout;
  const double em = Scaled(font.height);
  // Each character starts at the whole pixel nearest to where the sum of the widths before
  // it puts it, so that the rounding does not add up along the line.
  double pen = 0;
  int placed = 0;
  for (wchar_t c : text) {
    pen += DesignWidth(font, c) * em / kDesignEm;
    const int next = static_cast<int>(std::lround(pen));
    layout.advances.push_back(next - placed);
    placed = next;
  }
  layout.width = placed;
  return layout;
}

}  // namespace ui
