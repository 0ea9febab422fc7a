/*
 * Turns a frame's description into layer placements on a front end's pixel grid, and finds where
 * successive frames differ. Place snaps moving layers to whole pixels and stores in each Placement
 * every value that decides its pixels, so equal placements draw alike. ChangedParts::Changed
 * describes and places each new frame, reports the old and new boxes of every layer placed
 * differently, and then keeps the frame and layers for the next call.
 */
#include "form/banner_layers.h"

#include <algorithm>
#include <cmath>

namespace BannerFrames {
namespace {

// Clamps to 0..1, scales to 255 and rounds half up: 0.5 gives 127.5 + 0.5, so 128.
int Opacity(double opacity) { return static_cast<int>(std::clamp(opacity, 0.0, 1.0) * 255 + 0.5); }

Box Around(Point centre, double reach) {
  return {centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach};
}

Box United(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The nib reaches this far from its tip, its outline and smoothed edge included.
constexpr double kNibReach = 18;
// The leaf's square picture turned any way stays within the circle through its corners.
constexpr double kLeafReach = LeafSize * 0.7072 + 1;

// A layer whose opacity rounds to 0 (below about 0.002) is hidden, so a fully faded layer compares
// equal to one never placed.
Placement Shown(double opacity, Box box) {
  Placement p;
  p.opacity = Opacity(opacity);
  p.shown = p.opacity > 0;
  p.box = box;
  return p;
}

}  // namespace

int Grid::X(double x) const { return static_cast<int>(std::lround(left + x * scale)); }
int Grid::Y(double y) const { return static_cast<int>(std::lround(top + y * scale)); }

// Floors the near edges and ceils the far ones, then adds a pixel each way: at scale 1 with grid
// left 0, left 10.2 becomes 9 and right 20.5 becomes 22.
std::array<int, 4> Grid::Pixels(const Box& box) const {
  return {static_cast<int>(std::floor(left + box.left * scale)) - 1, static_cast<int>(std::floor(top + box.top * scale)) - 1,
          static_cast<int>(std::ceil(left + box.right * scale)) + 1,
          static_cast<int>(std::ceil(top + box.bottom * scale)) + 1};
}

Layers Place(int frame, const Frame& f, const Grid& grid, const Lettering& lettering) {
  Layers l;
  // A layer that moves is placed on whole pixels; its box follows it there.
  for (size_t i = 0; i < f.discs.size(); ++i) {
    const Disc& d = f.discs[i];
    // The corner is rounded to a pixel, then mapped back to stage units so the box follows the
    // snapped disc: with grid left 0 and scale 2, corner 10.3 gives pixel 21 and stage 10.5.
    const int x = grid.X(d.centre.x - d.radius), y = grid.Y(d.centre.y - d.radius);
    const double left = (x - grid.left) / grid.scale, top = (y - grid.top) / grid.scale;
    Placement& p = l.discs[i] = Shown(1, {left - 1, top - 1, left + 2 * d.radius + 1, top + 2 * d.radius + 1});
    p.x = x;
    p.y = y;
  }

  if (!f.stroke.empty()) {
    Box line{f.stroke[0].x, f.stroke[0].y, f.stroke[0].x, f.stroke[0].y};
    for (const Point& at : f.stroke) line = United(line, {at.x, at.y, at.x, at.y});
    const double pen = StrokeWidth / 2 + 1;
    line = {line.left - pen, line.top - pen, line.right + pen, line.bottom + pen};
    l.stroke = Shown(f.strokeOpacity, f.nib ? United(line, Around(f.nibTip, kNibReach)) : line);
    // While drawing, the step is the normalised frame number, so each drawing frame differs; once
    // whole it is -1, so only an opacity change repaints the stroke.
    l.stroke.picture = f.strokeWhole ? -1 : ((frame % FrameCount) + FrameCount) % FrameCount;
  }

  l.icon = Shown(f.presence, {f.iconLeft - 1, f.iconTop - 1, f.iconLeft + f.iconSize + 1, f.iconTop + f.iconSize + 1});
  l.icon.picture = static_cast<int>(std::lround(f.iconSize * grid.scale));
  l.icon.x = grid.X(f.iconLeft);
  l.icon.y = grid.Y(f.iconTop);
  l.icon.detail = f.iconSize;

  // The title's picture is made at rest; it is moved by the whole pixels nearest its way.
  const int titleShift = static_cast<int>(std::lround((f.titleLeft - TitleRestLeft) * grid.scale));
  const int titleX = grid.X(TitleRestLeft) + titleShift;
  const double moved = titleShift / grid.scale;
  const Box& title = lettering.title;
  l.title = Shown(f.presence, {title.left + moved, title.top, title.right + moved, title.bottom});
  l.title.x = titleX;
  l.title.y = grid.Y(0);
  if (f.sweeping && l.title.shown) {
    const double reach = SweepHalfWidth + 1;
    l.light = Shown(f.presence, {f.sweepCentre - reach, title.top, f.sweepCentre + reach, title.bottom});
    l.light.x = l.title.x;
    l.light.detail = f.sweepCentre;
  }

  l.tagLine = Shown(f.tagLineOpacity, lettering.tagLine);
  l.leaf = Shown(f.presence, Around(LeafCentre, kLeafReach));
  l.leaf.picture = static_cast<int>(std::lround(f.leafAngle * 2));
  return l;
}

std::vector<Box> ChangedParts::Changed(int frame) {
  described_ = Describe(frame);
  Layers now = Place(frame, described_, grid_, lettering_);
  std::vector<Box> changed;
  if (first_) {
    changed.push_back({0, 0, StageWidth, StageHeight});
  } else {
    const auto compare = [&changed](const Placement& before, const Placement& after) {
      // Both boxes are reported, so the vacated part and the newly covered part are repainted; a
      // hidden side adds no box.
      if (before == after) return;
      if (before.shown) changed.push_back(before.box);
      if (after.shown) changed.push_back(after.box);
    };
    for (size_t i = 0; i < now.discs.size(); ++i) compare(placed_.discs[i], now.discs[i]);
    for (auto layer : {&Layers::stroke, &Layers::icon, &Layers::title, &Layers::light, &Layers::tagLine, &Layers::leaf})
      compare(placed_.*layer, now.*layer);
  }
  // State is replaced only after comparing, so the next call compares against this frame.
  first_ = false;
  frame_ = frame;
  placed_ = now;
  return changed;
}

}  // namespace BannerFrames
