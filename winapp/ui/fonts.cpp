#include "winapp/ui/fonts.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace ui {
namespace {

struct Found {
  bool any = false, scalable = false;
};

int CALLBACK Note(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM lparam) {
  auto& found = *reinterpret_cast<Found*>(lparam);
  found.any = true;
  if (!(type & RASTER_FONTTYPE)) found.scalable = true;
  return found.scalable ? 0 : 1;  // a face may come as both; go on until an outline shows
}

Found Lookup(const wchar_t* name) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, name, LF_FACESIZE);
  Found found;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &wanted, Note, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

bool Installed(const wchar_t* name) { return Lookup(name).any; }

std::wstring FirstInstalled(std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names)
    if (Installed(name)) return name;
  return {};
}

}  // namespace

const std::wstring& FaceName(Form::Face face) {
  // A serif Ming face is closest to 宋体; a sans Hei face stands in for the Latin UI faces,
  // which cannot show the Chinese texts. Traditional Chinese takes the faces made for it
  // first (细明体 and 正黑体, the Ming face's Taiwan cut): a Simplified face draws the
  // characters both scripts share in the mainland's forms.
  static std::map<Language, std::pair<std::wstring, std::wstring>> found;
  const Language language = CurrentLanguage();
  auto [it, added] = found.try_emplace(language);
  auto& [song, hei] = it->second;
  if (added && language == Language::TraditionalChinese) {
    song = FirstInstalled({L"新細明體", L"PMingLiU", L"細明體", L"MingLiU", L"AR PL UMing TW", L"宋体", L"SimSun",
                           L"AR PL UMing CN", L"Microsoft JhengHei", L"WenQuanYi Zen Hei"});
    hei = FirstInstalled({L"微軟正黑體", L"Microsoft JhengHei", L"黑体", L"SimHei", L"WenQuanYi Zen Hei",
                          L"Noto Sans CJK TC", L"AR PL UMing TW", L"PMingLiU"});
  } else if (added) {
    song = FirstInstalled({L"宋体", L"SimSun", L"NSimSun", L"AR PL UMing CN", L"AR PL UMing TW", L"Noto Serif CJK SC",
                           L"Microsoft YaHei", L"WenQuanYi Zen Hei"});
    hei = FirstInstalled({L"黑体", L"SimHei", L"Microsoft YaHei", L"WenQuanYi Zen Hei", L"Noto Sans CJK SC",
                          L"AR PL UMing CN", L"SimSun"});
  }
  return face == Form::Face::SongTi ? song : hei;
}

std::wstring LatinFaceName(Form::Face face, int dpi) {
  if (face == Form::Face::SongTi) return FaceName(face);
  // "Microsoft Sans Serif" is the outline twin of the raster "MS Sans Serif"; the three are the
  // sans faces Windows brings for its dialogs.
  static const std::array<const wchar_t*, 3> sansSerif{L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma"};
  static const std::array<const wchar_t*, 3> tahoma{L"Tahoma", L"Microsoft Sans Serif", L"MS Sans Serif"};
  // Without any of them (a Wine without its own faces) a sans face of the host made for the
  // screen at small sizes stands in, fitted to the pixels by its own hints. Not the Hei face:
  // at these sizes GDI draws it from the bitmaps it carries for its Chinese, whose Latin letters
  // are rough ("CorelDRAW" reads "CarelDRAW", "Photoshop" "Photashap").
  // The condensed cut first: about as wide as the faces the layout names.
  static const std::array<const wchar_t*, 4> host{L"DejaVu Sans Condensed", L"DejaVu Sans", L"Liberation Sans",
                                                  L"Noto Sans"};
  static const auto found = [] {
    std::map<std::wstring, Found> all;
    for (const wchar_t* name : sansSerif) all[name] = Lookup(name);
    for (const wchar_t* name : host) all[name] = Lookup(name);
    return all;
  }();
  for (const wchar_t* name : face == Form::Face::Tahoma ? tahoma : sansSerif) {
    const Found& f = found.at(name);
    if (f.scalable || (f.any && dpi == 96)) return name;
  }
  for (const wchar_t* name : host)
    if (found.at(name).scalable) return name;
  return FaceName(face);
}

const std::wstring& TextFaceName() {
  // English in an outline sans face made for the screen (never a raster face: the texts are
  // laid out by the face's design widths, read at a large size); the others in the Song face.
  if (CurrentLanguage() != Language::English) return FaceName(Form::Face::SongTi);
  static const std::wstring latin = LatinFaceName(Form::Face::Tahoma, 0);
  return latin.empty() ? FaceName(Form::Face::SongTi) : latin;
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
  // strokes drop out ("开" loses its top bar). English is drawn in a Latin face.
  const std::wstring& name = TextFaceName();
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
  static std::map<std::tuple<bool, bool, Language>, std::pair<HFONT, Widths>> faces;
  auto& [handle, widths] = faces[{font.bold, font.italic, CurrentLanguage()}];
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
  static std::map<std::tuple<int, int, bool, bool, int, Language>, HFONT> made;
  HFONT& f = made[{static_cast<int>(font.face), font.height, font.bold, font.italic, Scaled(96), CurrentLanguage()}];
  if (f) return f;
  const LOGFONTW lf = SongFont(font, Scaled(font.height));
  f = CreateFontIndirectW(&lf);
  return f;
}

namespace {

// The font a caption's Latin runs are drawn in, made once per resolution.
HFONT LatinFontFor(const Form::Font& font) {
  const int dpi = Scaled(96);
  static std::map<std::tuple<int, int, bool, bool, int, Language>, HFONT> made;
  HFONT& f = made[{static_cast<int>(font.face), font.height, font.bold, font.italic, dpi, CurrentLanguage()}];
  if (f) return f;
  const std::wstring name = LatinFaceName(font.face, dpi);
  if (name.empty()) return f = FontFor(font);
  LOGFONTW lf{};
  lf.lfHeight = -Scaled(font.height);
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
  f = CreateFontIndirectW(&lf);
  return f;
}

// Everything before the CJK radicals is Latin, Greek, Cyrillic, punctuation or symbols a
// Latin face carries; from there on come the Chinese characters and their punctuation.
bool IsLatin(wchar_t c) { return c < 0x2E80; }

}  // namespace

Caption MeasureCaption(HDC dc, const Form::Font& font, const std::wstring& text) {
  Caption caption;
  caption.text = text;
  const HFONT latin = LatinFontFor(font), song = FontFor(font);
  HGDIOBJ old = GetCurrentObject(dc, OBJ_FONT);
  const auto take = [&](HFONT f) {
    SelectObject(dc, f);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    caption.ascent = std::max<int>(caption.ascent, tm.tmAscent);
    caption.descent = std::max<int>(caption.descent, tm.tmDescent);
  };
  // The line is as high as the taller face makes it, whatever the text holds, so that captions
  // of one font stand on one baseline.
  take(song);
  take(latin);
  for (size_t start = 0; start < text.size();) {
    const bool isLatin = IsLatin(text[start]);
    size_t end = start + 1;
    while (end < text.size() && IsLatin(text[end]) == isLatin) ++end;
    const HFONT f = isLatin ? latin : song;
    SelectObject(dc, f);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str() + start, static_cast<int>(end - start), &size);
    caption.runs.push_back({start, end - start, f, static_cast<int>(size.cx)});
    caption.width += size.cx;
    start = end;
  }
  SelectObject(dc, old);
  return caption;
}

void DrawCaption(HDC dc, const Caption& caption, int left, int top, int bottom) {
  const int baseline = top + (bottom - top - caption.Height()) / 2 + caption.ascent;
  HGDIOBJ old = GetCurrentObject(dc, OBJ_FONT);
  const UINT align = SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
  int x = left;
  for (const Caption::Run& run : caption.runs) {
    SelectObject(dc, run.font);
    ExtTextOutW(dc, x, baseline, 0, nullptr, caption.text.c_str() + run.start, static_cast<UINT>(run.length), nullptr);
    x += run.width;
  }
  SetTextAlign(dc, align);
  SelectObject(dc, old);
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
