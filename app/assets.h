// The window's artwork, embedded in the program and decoded when first used. The small PNG
// pictures are then kept; the large JPEG pictures, decoded with libjpeg directly, are decoded
// anew each time and live only as long as what shows them. A picture that does not decode
// raises AssetError, which ends start-up with the unhandled-error report. Each picture but the
// program icon (which has sizes of its own) is carried at scale 1 and at scale 2, the same
// drawing at twice the pixels for dense screens; a picture at scale 2 has the device pixel
// ratio 2, so it keeps its size in the window's units.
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

// The scale of the pictures the window shows: 2 when any screen has more than one device pixel
// to the layout's pixel, else 1. The window chooses once, when it is made.
int ScreenScale();

// The picture of an artwork file the window's form names ("welcome.jpg",
// "maker_logo.png"…); a PNG is decoded once per scale and kept and keeps its transparency.
QImage Artwork(const char* file, int scale = 1);

// The program icon: 128, 96, 72, 64, 48, 32, 24, 16 px with alpha. Each image is decoded when
// asked for and not kept: the window holds its icon all its life, and the window manager has
// the pixels.
QIcon ProgramIcon();
// The maker's logo (maker_logo.png), 32 × 32, masked parts transparent: the banner's leaf.
QPixmap MakerLogo(int scale = 1);
// Entry 0..13 of the version logo list (logo_list.png), 32 × 32, masked parts transparent.
QPixmap LogoListEntry(int entry, int scale = 1);
// The popup's picture `index` (1..7, menu_<index>.png) as stored, 32 × 32; the menu treats the
// bottom-left pixel's colour as transparent.
QImage MenuPicture(int index, int scale = 1);

// Decodes a JPEG with libjpeg into a 32-bit opaque image (Format_RGB32); raises AssetError
// when it does not decode.
QImage DecodeJpeg(const unsigned char* data, size_t size);
// Only rows [first, first + count) of a JPEG (count < 0: to the bottom), the rows above skipped
// and those below left undecoded; rows outside the picture raise AssetError.
QImage DecodeJpegRows(const unsigned char* data, size_t size, int first, int count);
// Decodes an icon file of 32-bit images into its images, in the file's order; raises
// AssetError when it does not decode.
std::vector<QImage> DecodeIcon(const unsigned char* data, size_t size);
// The sizes of an icon file's images, in the file's order; and the one image of `wanted` size.
// Both raise AssetError as DecodeIcon does.
std::vector<QSize> IconSizes(const unsigned char* data, size_t size);
QImage DecodeIconImage(const unsigned char* data, size_t size, QSize wanted);

}  // namespace Assets
