// The window's fonts. The layout names Windows faces; each stands for a Song or a Hei face, and
// the first of those this system has is taken: 宋体 and 黑体 on a Chinese Windows, the Chinese
// faces every Windows brings on others, and under Wine whatever faces it finds on the host.
// The window's texts are drawn in the Song face (in English, in a Latin face made for the
// screen), but for the Latin runs of the buttons' and the popup's captions, which are drawn in
// the Latin face the layout names, as Windows draws them; the banner draws its title in the Hei
// face. Traditional Chinese takes the Song and Hei faces made for it.
#pragma once

#include <vector>

#include "texts/language.h"
#include "winapp/ui/win.h"

namespace ui {

// The installed face that stands in for `face`; empty when none of the candidates is there.
// The banner draws its title in it.
const std::wstring& FaceName(Form::Face face);
// The installed face the window's texts are drawn in: the Song face, or in English the Latin
// face (a sans face made for the screen, as LatinFaceName finds it).
const std::wstring& TextFaceName();
// The font GDI draws a text of the form in, at the screen's resolution, made once and kept:
// the text face, at the size and weight the form gives.
HFONT FontFor(const Form::Font& font);

// The installed face a caption in `face` draws its Latin runs in: the face the layout names,
// else the nearest sans face Windows brings, else (under Wine without Windows' faces) a sans
// face of the host made for the screen (DejaVu Sans, condensed where it can), else the Hei face. A raster face is taken at 96 dpi only, the resolution its bitmaps are made for; at
// another one its outline twin stands in. For the Song face, the Song face itself.
std::wstring LatinFaceName(Form::Face face, int dpi);

// A one-line caption in a font of the layout, drawn as Windows draws a text of a Latin face with
// Chinese in it: the Latin runs (every character before the CJK blocks, spaces and digits among
// them) in the Latin face, the rest through the font link in the Song face, one run after the
// other on one baseline. Measured and placed as one text.
struct Caption {
  struct Run {
    size_t start, length;
    HFONT font;
    int width;
  };
  std::wstring text;
  std::vector<Run> runs;
  int width = 0, ascent = 0, descent = 0;
  int Height() const { return ascent + descent; }
};
Caption MeasureCaption(HDC dc, const Form::Font& font, const std::wstring& text);
// Draws `caption` from `left`, its line centred between `top` and `bottom`, in the text colour
// and background mode `dc` holds.
void DrawCaption(HDC dc, const Caption& caption, int left, int top, int bottom);

// Where the characters of a one-line text in `font` go: the pen's advance after each, in
// pixels, and their sum. The advances are the face's own design widths at the font's em size,
// as the Linux program lays its texts out, not GDI's: GDI takes them from the bitmaps a Song
// face carries for small sizes (a character of the 13-pixel bitmaps is 14 pixels apart) and
// widens every character of a bold font by a pixel, so that the status line was cut at
// another character than in the Linux program. The characters are still drawn as GDI draws
// them, each at its place.
struct TextLayout {
  std::vector<INT> advances;
  int width = 0;
};
TextLayout LayOutText(const Form::Font& font, const std::wstring& text);

}  // namespace ui
