#include "form/banner_frames.h"

#include <algorithm>
#include <cmath>

namespace BannerFrames {
namespace {

constexpr double kTau = 6.283185307179586;

// 0 before `from`, 1 after `to`, eased in between.
double Progress(int frame, int from, int to) {
  const double t = std::clamp(double(frame - from) / (to - from), 0.0, 1.0);
  return 1 - (1 - t) * (1 - t) * (1 - t);
}

// Everything but the drifting discs enters at the start of the loop and leaves before its
// end, so frame FrameCount - 1 runs smoothly into frame 0.
double Presence(int frame) { return Progress(frame, 0, 10) * (1 - Progress(frame, 112, 128)); }

// The stroke's curve, a cubic from (8, 66) to (84, 16).
Point Cubic(double t) {
  constexpr Point p0{8, 66}, p1{30, 0}, p2{60, 96}, p3{84, 16};
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

struct Drift {
  double x, y, radius, swing;
  int turns;
  Rgba colour;
};

// Soft coloured discs that bob along their own circles once per loop.
constexpr Drift kDrifts[] = {
    {60, 20, 34, 10, 1, {0x4A, 0x9B, 0xFF, 40}},  {210, 70, 26, 14, -1, {0x3C, 0xB0, 0x4A, 36}},
    {330, 8, 22, 12, 2, {0xF5, 0xB3, 0x1C, 40}},  {470, 64, 38, 16, -1, {0x9A, 0x5B, 0xD0, 30}},
    {560, 18, 24, 10, 1, {0xE0, 0x3A, 0x2E, 30}},
};

}  // namespace

Frame Describe(int frame) {
  frame = ((frame % FrameCount) + FrameCount) % FrameCount;
  const double phase = double(frame) / FrameCount;
  Frame f{};
  f.presence = Presence(frame);
  for (size_t i = 0; i < f.discs.size(); ++i) {
    const Drift& d = kDrifts[i];
    const double a = kTau * (phase * d.turns + d.x / StageWidth);
    f.discs[i] = {{d.x + d.swing * std::cos(a), d.y + d.swing * 0.6 * std::sin(a)}, d.radius, d.colour, {d.x, d.y}};
  }

  // A curve drawn by a pen nib across the left of the stage. The pen steps evenly along the
  // curve's parameter, so it hurries through the long sweep in the middle.
  const double drawn = Progress(frame, 4, 34);
  if (drawn > 0) {
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) f.stroke.push_back(Cubic(drawn * i / kSteps));
    f.nib = true;
    f.nibTip = f.stroke.back();
    f.nibAngle = -140;
  }
  f.strokeWhole = drawn >= 1;
  f.strokeOpacity = f.presence * 0.85;

  // The program icon grows in next to the stroke.
  const double grow = 0.7 + 0.3 * Progress(frame, 0, 14);
  f.iconSize = IconFullSize * grow;
  f.iconLeft = 120 - IconFullSize / 2 * grow;
  f.iconTop = 39.5 - IconFullSize / 2 * grow;

  // The title slides in from the right, waits, and drifts a little left as it fades; a light
  // sweep passes over the letters once they have settled.
  f.titleLeft = TitleRestLeft + 420 * (1 - Progress(frame, 6, 30)) - 24 * Progress(frame, 108, 128);
  const double sweep = Progress(frame, 44, 80);
  f.sweeping = sweep > 0 && sweep < 1;
  f.sweepCentre = 140 + 400 * sweep;
  f.tagLineOpacity = f.presence * Progress(frame, 28, 42);
  f.leafAngle = 8 * std::sin(kTau * phase * 2);
  return f;
}

}  // namespace BannerFrames
