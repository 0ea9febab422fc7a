// The window's fonts. The layout names Windows faces; each stands for a Song or a Hei face, and
// the first of those this system has is taken: 宋体 and 黑体 on a Chinese Windows, the Chinese
// faces every Windows brings on others, and under Wine whatever faces it finds on the host.
// The window's texts are drawn in the Song face; the banner draws its title in the Hei face.
#pragma once

#include "winapp/ui/win.h"

namespace ui {

// The installed face that stands in for `face`; empty when none of the candidates is there.
// The banner draws its title in it.
const std::wstring& FaceName(Form::Face face);
// The font GDI draws a text of the form in, at the screen's resolution, made once and kept:
// the Song face, at the size and weight the form gives.
HFONT FontFor(const Form::Font& font);

}  // namespace ui
