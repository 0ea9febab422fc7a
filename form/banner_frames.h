// The banner's advertisement strip as data: a looping animation on a 589 × 79 stage. A frame
// depends only on its number; Describe tells where everything stands in it and how opaque it
// is, and each front end draws that with its own painter, scaling the stage to fit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "texts/texts.h"

namespace BannerFrames {

inline constexpr int StageWidth = 589;
inline constexpr int StageHeight = 79;
inline constexpr int FrameRate = 18;    // frames per second
inline constexpr int FrameCount = 130;  // one loop, 7.2 s

struct Rgba {
  uint8_t red, green, blue, alpha;
};
struct Point {
  double x, y;
};

inline constexpr Rgba Background{0xEB, 0xE9, 0xED, 0xFF};

// A soft disc: its colour at the centre fading to transparent at the radius. It bobs along a
// small circle about `rest`.
struct Disc {
  Point centre;
  double radius;
  Rgba colour;
  Point rest;
};

// The pen nib at the end of the stroke: a polygon in its own coordinates, turned by `angle`
// degrees (clockwise on screen) about its tip, the origin.
inline constexpr std::array<Point, 5> NibShape{{{0, 0}, {-5, 9}, {-3, 16}, {3, 16}, {5, 9}}};
inline constexpr Rgba NibFill{0xF2, 0xB2, 0x2E, 0xFF};
inline constexpr Rgba NibOutline{0x7A, 0x4B, 0x00, 0xFF};
inline constexpr Rgba StrokeColour{0x2F, 0x6F, 0xDB, 0xFF};
inline constexpr double StrokeWidth = 3;

// The program icon once it has grown in, and the title's left end once it has slid in.
inline constexpr double IconFullSize = 56;
inline constexpr double TitleRestLeft = 166;

// The title: two runs on one baseline, bold, in the window's Latin face; then a tag line.
inline constexpr Words TitleProduct{TextId::BannerProduct};
inline constexpr Words TitleStudio{TextId::BannerStudio};
inline constexpr Rgba ProductColour{0x1C, 0x4B, 0xB0, 0xFF};
inline constexpr Rgba StudioColour{0x2E, 0x7D, 0x32, 0xFF};
inline constexpr int TitleHeight = 23;
inline constexpr double TitleBaseline = 37;
inline constexpr Words TagLine{TextId::BannerTagLine};
inline constexpr Rgba TagLineColour{0x4A, 0x4A, 0x58, 0xFF};
inline constexpr int TagLineHeight = 13;
inline constexpr Point TagLineOrigin{168, 62};  // left end of its baseline
// The light sweep over the title: white, transparent at both ends, most opaque in the middle.
inline constexpr double SweepHalfWidth = 36;
inline constexpr uint8_t SweepAlpha = 170;
// The studio's leaf (the maker's logo) sways about its centre at this size.
inline constexpr Point LeafCentre{556, 40};
inline constexpr double LeafSize = 40;

struct Frame {
  double presence;            // opacity of everything but the discs
  std::array<Disc, 5> discs;  // drawn first, over the background
  std::vector<Point> stroke;  // the drawn part of the curve; empty before it starts
  bool strokeWhole;           // drawn to its end, the same on every frame until it fades
  double strokeOpacity;
  bool nib;  // drawn at the stroke's end
  Point nibTip;
  double nibAngle;
  // The program icon (its 64-pixel image) drawn into this box.
  double iconLeft, iconTop, iconSize;
  double titleLeft;  // left end of the title's baseline
  // The sweep's centre, while it passes (sweeping true).
  bool sweeping;
  double sweepCentre;
  double tagLineOpacity;
  double leafAngle;  // degrees, clockwise
};

// Frame `frame`, taken modulo FrameCount.
Frame Describe(int frame);

}  // namespace BannerFrames
