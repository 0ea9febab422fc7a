// The banner's layers placed on a front end's pixels, and the parts found changed from frame to
// frame: what each layer's box holds, and that repainting only the changed parts keeps the
// whole frame on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "form/banner_layers.h"

namespace BF = BannerFrames;

namespace {

// Lettering as a face might lay it: the title from its resting left end, the tag line under it.
const BF::Lettering kLettering{{BF::TitleRestLeft - 4, 0, 520, BF::StageHeight}, {166, 48, 470, 66}};

bool Holds(const BF::Box& box, BF::Point p) {
  return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// The stage's pixels with each shown layer as a stand-in picture: its box filled with a value
// that tells its placement apart. Boxes are what a layer may cover, so two frames that place
// every layer alike look alike, and a part that changes lies within a changed layer's boxes.
class Screen {
public:
  Screen(const BF::Grid& grid, int width, int height)
      : grid_(grid), stage_(grid.Pixels({0, 0, BF::StageWidth, BF::StageHeight})), width_(width), height_(height),
        pixels_(width * height) {}

  void Paint(const BF::Layers& layers, const std::vector<BF::Box>& clip) {
    std::vector<bool> inside(pixels_.size(), false);
    for (const BF::Box& box : clip) Mark(box, [&](size_t at) { inside[at] = true; });
    for (size_t at = 0; at < pixels_.size(); ++at)
      if (inside[at]) pixels_[at] = 0;
    uint64_t n = 0;
    const auto layer = [&](const BF::Placement& p) {
      ++n;
      if (!p.shown) return;
      const uint64_t look = n * 1000003 ^ uint64_t(p.picture + 1000) * 7919 ^ uint64_t(p.x + 5000) * 104729 ^
                            uint64_t(p.y + 5000) * 31 ^ uint64_t(p.opacity) << 40 ^ uint64_t(std::llround(p.detail * 1e6)) << 20;
      Mark(p.box, [&](size_t at) {
        if (inside[at]) pixels_[at] = pixels_[at] * 31 + look;
      });
    };
    for (const BF::Placement& d : layers.discs) layer(d);
    for (auto l : {&BF::Layers::stroke, &BF::Layers::icon, &BF::Layers::title, &BF::Layers::light, &BF::Layers::tagLine,
                   &BF::Layers::leaf})
      layer(layers.*l);
  }
  bool operator==(const Screen& o) const { return pixels_ == o.pixels_; }
  long Area(const std::vector<BF::Box>& boxes) const {
    std::vector<bool> inside(pixels_.size(), false);
    for (const BF::Box& box : boxes) Mark(box, [&](size_t at) { inside[at] = true; });
    long area = 0;
    for (bool b : inside) area += b;
    return area;
  }

private:
  template <typename F>
  void Mark(const BF::Box& box, F f) const {
    const auto [left, top, right, bottom] = grid_.Pixels(box);
    for (int y = std::max({top, stage_[1], 0}); y < std::min({bottom, stage_[3], height_}); ++y)
      for (int x = std::max({left, stage_[0], 0}); x < std::min({right, stage_[2], width_}); ++x) f(size_t(y) * width_ + x);
  }
  BF::Grid grid_;
  std::array<int, 4> stage_;
  int width_, height_;
  std::vector<uint64_t> pixels_;
};

}  // namespace

TEST(BannerLayers, EachLayersBoxHoldsWhatItShows) {
  const BF::Grid grid{0, 0, 1};
  for (int frame = 0; frame < BF::FrameCount; ++frame) {
    SCOPED_TRACE(frame);
    const BF::Frame f = BF::Describe(frame);
    const BF::Layers l = BF::Place(frame, f, grid, kLettering);
    for (size_t i = 0; i < f.discs.size(); ++i) {
      const BF::Disc& d = f.discs[i];
      for (double a = 0; a < 6.3; a += 0.1)
        EXPECT_TRUE(Holds(l.discs[i].box, {d.centre.x + d.radius * std::cos(a), d.centre.y + d.radius * std::sin(a)}));
    }
    EXPECT_EQ(l.stroke.shown, !f.stroke.empty() && f.strokeOpacity > 0.002);
    const double pen = BF::StrokeWidth / 2;
    for (const BF::Point& p : f.stroke)
      for (const BF::Point& o : {BF::Point{-pen, -pen}, BF::Point{pen, pen}}) EXPECT_TRUE(Holds(l.stroke.box, {p.x + o.x, p.y + o.y}));
    if (f.nib) {
      const double turn = f.nibAngle * 3.141592653589793 / 180;
      for (const BF::Point& p : BF::NibShape)
        EXPECT_TRUE(Holds(l.stroke.box, {f.nibTip.x + p.x * std::cos(turn) - p.y * std::sin(turn),
                                         f.nibTip.y + p.x * std::sin(turn) + p.y * std::cos(turn)}));
    }
    EXPECT_TRUE(Holds(l.icon.box, {f.iconLeft, f.iconTop}));
    EXPECT_TRUE(Holds(l.icon.box, {f.iconLeft + f.iconSize, f.iconTop + f.iconSize}));
    // The leaf's picture turned any way stays in the circle through its corners.
    const double corner = BF::LeafSize / std::sqrt(2.0);
    for (double a = 0; a < 6.3; a += 0.1)
      EXPECT_TRUE(Holds(l.leaf.box, {BF::LeafCentre.x + corner * std::cos(a), BF::LeafCentre.y + corner * std::sin(a)}));
    EXPECT_EQ(l.light.shown, f.sweeping && f.presence > 0.002);
    if (l.light.shown) {
      EXPECT_TRUE(Holds(l.light.box, {f.sweepCentre - BF::SweepHalfWidth, kLettering.title.top}));
      EXPECT_TRUE(Holds(l.light.box, {f.sweepCentre + BF::SweepHalfWidth, kLettering.title.bottom}));
    }
    // Where the title moves to lands on a whole pixel, within half of one.
    const double moved = f.titleLeft - BF::TitleRestLeft;
    EXPECT_TRUE(Holds(l.title.box, {kLettering.title.left + moved + 0.5, kLettering.title.top}));
    EXPECT_TRUE(Holds(l.title.box, {kLettering.title.right + moved - 0.5, kLettering.title.bottom}));
  }
}

// Frame after frame, through two loops and over their ends, on a plain grid and on a scaled one
// with the stage set off in it.
TEST(BannerLayers, RepaintingTheChangedPartsKeepsTheWholeFrame) {
  struct Case {
    BF::Grid grid;
    int width, height;
  } cases[] = {{{0, 0, 1}, BF::StageWidth, BF::StageHeight}, {{3.5, 1.25, 0.87}, 520, 72}, {{0, 0, 2}, 2 * BF::StageWidth, 2 * BF::StageHeight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid.scale);
    BF::ChangedParts changes(c.grid, kLettering);
    Screen screen(c.grid, c.width, c.height);
    const std::vector<BF::Box> whole{{0, 0, BF::StageWidth, BF::StageHeight}};
    long changedArea = 0;
    const int frames = 2 * BF::FrameCount + 5;
    for (int frame = 0; frame < frames; ++frame) {
      const std::vector<BF::Box> changed = changes.Changed(frame);
      if (frame == 0) {
        ASSERT_EQ(Screen(c.grid, c.width, c.height).Area(changed), Screen(c.grid, c.width, c.height).Area(whole));
      }
      changedArea += screen.Area(changed);
      screen.Paint(changes.Placed(), changed);
      Screen fresh(c.grid, c.width, c.height);
      fresh.Paint(BF::Place(frame, BF::Describe(frame), c.grid, kLettering), whole);
      ASSERT_TRUE(screen == fresh) << "frame " << frame;
    }
    // The same frame again changes nothing; most frames move only a few small things.
    EXPECT_TRUE(changes.Changed(frames - 1).empty());
    EXPECT_LT(changedArea, long(frames) * c.width * c.height / 2);
  }
}
