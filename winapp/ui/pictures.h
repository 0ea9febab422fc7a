// The window's artwork, built into the program as resources named after their files and
// decoded with GDI+ the first time each is asked for.
#pragma once

#include <memory>

#include "winapp/ui/win.h"

namespace ui {

using Picture = std::shared_ptr<Gdiplus::Bitmap>;

// GDI+ for the rest of the program; every use of it calls this first. It is never shut down:
// kept pictures live until the process ends, and GDI+ must outlive them.
void StartGdiplus();

// The artwork file `file` (a JPEG or PNG of assets/pictures), decoded once and kept: where the
// window is scaled by 1.5 or more, its picture at twice the pixels ("name@2x.ext").
// Raises std::runtime_error when it is missing or does not decode.
Picture Artwork(const char* file);
// 2 for a picture at twice the pixels (and every copy and part of one), else 1.
int Density(const Picture& picture);
// A picture's size in pixels of the 96-dpi layout.
int LayoutWidth(const Picture& picture);
int LayoutHeight(const Picture& picture);
// The program icon's image of `size` pixels, alpha kept.
Picture ProgramIconImage(int size);
// Entry `entry` of the logo list.
Picture ListEntry(int entry);

// A copy with every pixel of the bottom-left pixel's colour made transparent.
Picture KeyedByBottomLeft(const Picture& picture);
// A copy `percent` % lighter; transparency kept.
Picture Lightened(const Picture& picture, int percent);
// A grey copy for disabled items, its greys moved `percent` of the way towards white (half way:
// the buttons' own disabled look); transparency kept.
Picture Greyed(const Picture& picture, int percent = 50);
// A part of a picture.
Picture Cut(const Picture& picture, int left, int top, int width, int height);

// Draws a picture into a box, scaled to it without keeping proportions. Pixels are taken
// whole, so a stretched one-pixel strip shows each of its colours across the box.
void DrawPicture(HDC dc, const Picture& picture, int left, int top, int width, int height);

}  // namespace ui
