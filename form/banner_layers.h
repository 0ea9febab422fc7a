// The banner's layers as a frame places them on the pixels a front end shows the stage in, and
// the parts of the stage where one frame differs from the one before. A front end draws each
// layer where it is placed here and puts together anew only the parts found changed, so that
// what it draws and what is found changed agree; each turns the stage boxes into its own pixels.
#pragma once

#include <array>
#include <vector>

#include "form/banner_frames.h"

namespace BannerFrames {

// A box on the stage.
struct Box {
  double left, top, right, bottom;
};

// The pixels the stage is shown in: stage point (x, y) at pixel (left + x·scale, top + y·scale).
struct Grid {
  double left, top, scale;

  // The pixel a stage coordinate lands on, rounded.
  int X(double x) const;
  int Y(double y) const;
  // The pixels a stage box touches, with one to spare on every side: left, top, right, bottom,
  // the right and bottom ends outside.
  std::array<int, 4> Pixels(const Box& box) const;
};

// What the lettering covers at rest, in the face the front end draws it in.
struct Lettering {
  Box title, tagLine;
};

// One layer as a frame shows it. Two frames that place a layer alike show it alike, pixel for
// pixel; `box` is what it may cover, not part of the likeness.
struct Placement {
  bool shown = false;
  // Which of the layer's pictures: the stroke's step (-1 once whole), the icon's size in pixels,
  // the leaf's angle in half degrees.
  int picture = 0;
  // The pixel its corner lands on: a glow's box's, the icon's box's, the title's top left (and the
  // light's left end); the rest stand still.
  int x = 0, y = 0;
  int opacity = 0;    // out of 255
  double detail = 0;  // what else its look depends on: the growing icon's size, the light's centre
  Box box{};

  bool operator==(const Placement& o) const {
    return shown == o.shown &&
           (!shown || (picture == o.picture && x == o.x && y == o.y && opacity == o.opacity && detail == o.detail));
  }
};

// A frame's layers, bottom first.
struct Layers {
  std::array<Placement, std::tuple_size_v<decltype(Frame::discs)>> discs;
  Placement stroke, icon, title, light, tagLine, leaf;
};

// The layers of frame `frame`, whose description is `f`.
Layers Place(int frame, const Frame& f, const Grid& grid, const Lettering& lettering);

// Frame after frame, where each differs from the one before.
class ChangedParts {
public:
  ChangedParts(Grid grid, Lettering lettering) : grid_(grid), lettering_(lettering) {}

  // The boxes where frame `frame` differs from the frame given the call before: for each layer
  // placed otherwise, where it stood and where it stands. The whole stage on the first call.
  std::vector<Box> Changed(int frame);
  // The frame given last, and its layers.
  const Frame& Described() const { return described_; }
  const Layers& Placed() const { return placed_; }
  // True when `frame` is the frame given last.
  bool Gave(int frame) const { return !first_ && frame_ == frame; }

private:
  Grid grid_;
  Lettering lettering_;
  bool first_ = true;
  int frame_ = 0;
  Frame described_{};
  Layers placed_;
};

}  // namespace BannerFrames
