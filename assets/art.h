// The drawings of the window's artwork. Each function draws one picture as the window will
// show it; make_assets.cpp turns them into the stored files.
#pragma once

#include <QImage>

namespace art {

// Icons and small pictures (art_icons.cpp), drawn on transparent ARGB canvases.
QImage ProgramIcon(int size);
QImage PlaceholderLogo();         // the artwork of the 16-colour placeholder logo, already 16 colours
QImage MakerLogo();               // a vine leaf for the studio
QImage SharedVersionLogo();       // versions 3 to 9
QImage VersionLogo(int version);  // 10 to 13
QImage ToolsGlyph();
QImage MenuPicture(int index);              // 1..6; 7 is the program icon
QImage GlyphAll();                          // 18 x 19, on olive
QImage GlyphRetry();                        // 18 x 18, on olive
QImage DisabledGlyph(const QImage& glyph);  // greyed and embossed, same size, on olive

// Large pictures (art_pictures.cpp), opaque.
QImage WelcomeBanner();
QImage Splash(int version);
QImage BackgroundStrip();

}  // namespace art
