// The window's artwork, embedded in the program and decoded once on first use. JPEG pictures
// are decoded with libjpeg directly. A picture that does not decode raises AssetError, which
// ends start-up with the unhandled-error report.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <stdexcept>
#include <vector>

class AssetError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace Assets {

QImage BackgroundStrip();   // A3: 1 × 420 JPEG
QImage WelcomePicture();    // A2: 512 × 198 JPEG
QImage SplashPicture(int version);  // A4: 512 × 198 JPEG, version 3..13
QIcon ProgramIcon();        // A1: 128, 96, 72, 64, 48, 32, 24, 16 px with alpha
QPixmap PlaceholderLogo();  // A5: 32 × 32, masked parts transparent
QPixmap MakerLogo();        // A6: 32 × 32, masked parts transparent
QPixmap LogoListEntry(int entry);  // A7: entry 0..13, 32 × 32, masked parts transparent
QPixmap ToolsGlyph();       // A8: 16 × 16 (black background transparent)
// M1..M7 (index 1..7) as stored, 32 × 32; the menu treats the bottom-left pixel's colour as
// transparent.
QImage MenuPicture(int index);
// A10 glyph strips: two glyphs side by side, normal then disabled; the olive background is
// the transparent colour.
QImage ButtonGlyphStripAll();    // 36 × 19
QImage ButtonGlyphStripRetry();  // 36 × 18

// Decodes a JPEG with libjpeg into a 24-bit image; raises AssetError when it does not decode.
QImage DecodeJpeg(const unsigned char* data, size_t size);
// Decodes an icon file of 32-bit images into its images, in the file's order; raises
// AssetError when it does not decode.
std::vector<QImage> DecodeIcon(const unsigned char* data, size_t size);

}  // namespace Assets
