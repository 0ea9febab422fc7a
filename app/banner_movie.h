// The advertisement strip shown across the top of the window, drawn with Qt from the frames
// the form describes (form/banner_frames.h): a looping animation on a stage of its own size.
// A frame depends only on its number, so the host just shows frame (n mod FrameCount) on each
// tick of its timer and scales the stage to fit.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "form/banner_frames.h"
#include "form/banner_layers.h"

class QPainter;

namespace BannerMovie {

// The stage's background colour.
QColor BackgroundColour();

// Plays the movie at one place and scale, many frames a second. The parts that stay the same
// from frame to frame (the glows, the icon, the title, the line under it, the whole pen stroke)
// and each half degree the leaf turns to are drawn once, at the scale they are shown at, into
// pictures that each frame only places and blends where the form's layers put them: a frame then
// costs a small fraction of drawing its shapes and letters anew, and looks the same. Each picture
// is made on the first frame that shows it. A step of the stroke as it is drawn on, shown on one
// frame a loop, is drawn the same way when its frame comes and not kept.
class Player {
public:
  // `stage`: where the stage lands in the painter's coordinates; `pixelRatio`: device pixels
  // per coordinate unit of the painter that Paint will be given.
  Player(QRectF stage, qreal pixelRatio);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  QRectF Stage() const { return stage_; }
  qreal PixelRatio() const { return ratio_; }
  // Draws frame `frame` into the stage rectangle, clipped to it, background included. The
  // painter must have no transformation but the device's own pixel ratio.
  void Paint(QPainter& painter, int frame);
  // Where frame `frame` differs from the frame given the call before, in the painter's
  // coordinates: the places each layer left and took where it moved, changed, came or went.
  // The whole stage on the first call. Painting the frame there alone gives the whole frame.
  QRegion Changed(int frame);

private:
  struct Sprite;
  // The shift in device pixels of a picture made at `rest` to the pixel `placed` put it on.
  QPoint Shift(const BannerFrames::Placement& placed, BannerFrames::Point rest) const;
  const Sprite& Disc(size_t i, const BannerFrames::Disc& d);
  const Sprite& Stroke(const BannerFrames::Frame& f, int picture);
  const Sprite& Icon(const BannerFrames::Frame& f);
  const Sprite& Title();
  const Sprite& TagLine();
  const Sprite& Leaf(const BannerFrames::Placement& placed);
  // The pictures at scale 2 on a dense screen.
  int PictureScale() const { return ratio_ > 1 ? 2 : 1; }
  std::unique_ptr<Sprite> MakeSprite(QRectF bounds, QPointF home, const std::function<void(QPainter&)>& draw) const;
  void Place(QPainter& p, const Sprite& sprite, QPoint shift, const QImage* replacement = nullptr) const;

  QRectF stage_;
  qreal ratio_;
  std::array<std::unique_ptr<Sprite>, std::tuple_size_v<decltype(BannerFrames::Frame::discs)>> discs_;
  std::unique_ptr<Sprite> wholeStroke_;
  std::unique_ptr<Sprite> strokeStep_;  // the step of the frame shown last while it is drawn on
  int strokeStepPicture_ = 0;
  std::map<int, std::unique_ptr<Sprite>> leaves_;  // by the angle in half degrees
  std::unique_ptr<Sprite> icon_, title_, tagline_;
  QImage shine_;  // the title with the passing light, remade on the frames that have it
  BannerFrames::Grid grid_;  // device pixels
  BannerFrames::Lettering lettering_;
  BannerFrames::ChangedParts changes_;
};

}  // namespace BannerMovie
