// The window's fonts. The layout names Windows faces; each stands for a Song or a Hei face, and
// the first of those this system has is taken: 宋体 and 黑体 on a Chinese Windows, the Chinese
// faces every Windows brings on others, and under Wine whatever faces it finds on the host.
// The window's texts are drawn in the Song face; the banner draws its title in the Hei face.
#pragma once

#include <vector>

#include "winapp/ui/win.h"

namespace ui {

// The installed face that stands in for `face`; empty when none of the candidates is there.
// The banner draws its title in it.
const std::wstring& FaceName(Form::Face face);
// The font GDI draws a text of the form in, at the screen's resolution, made once and kept:
// the Song face, at the size and weight the form gives.
HFONT FontFor(const Form::Font& font);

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
