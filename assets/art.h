// The drawings of the window's artwork. Each function draws one picture as the window will
// show it; make_assets.cpp turns them into the stored files. `scale` 2 draws the same picture at
// twice the pixels for dense screens (its device pixel ratio set to 2); scale 1 is the picture
// at its stored size.
#pragma once

#include <QImage>

namespace art {

// Icons and small pictures (art_icons.cpp), drawn on transparent ARGB canvases.
QImage ProgramIcon(int size);
QImage PlaceholderLogo(int scale = 1);  // the artwork of the 16-colour placeholder logo, already 16 colours
QImage MakerLogo(int scale = 1);        // a vine leaf for the studio
QImage SharedVersionLogo(int scale = 1);             // versions 3 to 9
QImage VersionLogo(int version, int scale = 1);      // 10 to 13
QImage ToolsGlyph(int scale = 1);
QImage MenuPicture(int index, int scale = 1);        // 1..6; 7 is the program icon
QImage GlyphAll(int scale = 1);                      // 18 x 19, on olive
QImage GlyphRetry(int scale = 1);                    // 18 x 18, on olive
QImage DisabledGlyph(const QImage& glyph, int scale = 1);  // greyed and embossed, same size, on olive

// Large pictures (art_pictures.cpp), opaque. The welcome picture and the splash pictures hold
// words: `Layer::Backdrop` draws such a picture without them, `Layer::Words` only them, on a
// transparent canvas; the words drawn over the backdrop are the whole picture.
enum class Layer { Whole, Backdrop, Words };
QImage WelcomeBanner(int scale = 1, Layer layer = Layer::Whole);
QImage Splash(int version, int scale = 1, Layer layer = Layer::Whole);
QImage BackgroundStrip(int scale = 1);

}  // namespace art
