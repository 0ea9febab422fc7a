#include "app/banner_movie.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <cmath>
#include <optional>

#include "app/banner_shapes.h"

namespace BannerMovie {

namespace BF = BannerFrames;
using namespace BannerShapes;

QColor BackgroundColour() { return Colour(BF::Background); }

struct Player::Sprite {
  QImage image;         // in device pixels
  QPoint origin;        // its top-left, in device pixels of the painter, at offset zero
  QTransform toImage;   // from stage coordinates to the image's pixels
};

namespace {

// The lettering's boxes as Qt's faces draw it: the pictures the title and the tag line are made in.
BF::Lettering QtLettering() {
  const QRectF title = TitlePaths().both.boundingRect().translated(BF::TitleRestLeft, 0).adjusted(-2, -2, 2, 2);
  const QRectF tagLine =
      QFontMetricsF(BannerFont(BF::TagLineHeight, false)).boundingRect(TagLineText()).translated(At(BF::TagLineOrigin));
  const auto box = [](QRectF r) { return BF::Box{r.left(), r.top(), r.right(), r.bottom()}; };
  return {box(title), box(tagLine.adjusted(-2, -2, 2, 2))};
}

QRectF Rect(const BF::Box& box) { return QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)); }

}  // namespace

Player::Player(QRectF stage, qreal pixelRatio)
    : stage_(stage),
      ratio_(pixelRatio),
      grid_{stage.left() * pixelRatio, stage.top() * pixelRatio, stage.width() / BF::StageWidth * pixelRatio},
      lettering_(QtLettering()),
      changes_(grid_, lettering_) {}

Player::~Player() = default;

std::unique_ptr<Player::Sprite> Player::MakeSprite(QRectF bounds, QPointF home,
                                                   const std::function<void(QPainter&)>& draw) const {
  // Stage coordinates to device pixels, with the content moved to its home.
  const qreal k = stage_.width() / BF::StageWidth;
  QTransform toDevice;
  toDevice.scale(ratio_, ratio_);
  toDevice.translate(stage_.left(), stage_.top());
  toDevice.scale(k, k);
  toDevice.translate(home.x(), home.y());
  const QRectF area = toDevice.mapRect(bounds);
  auto sprite = std::make_unique<Sprite>();
  // Whole device pixels, so that placing the picture is a plain copy that keeps the letters
  // where the shapes would have put them.
  sprite->origin = QPoint(int(std::floor(area.left())), int(std::floor(area.top())));
  sprite->image = QImage(int(std::ceil(area.right())) - sprite->origin.x() + 1,
                         int(std::ceil(area.bottom())) - sprite->origin.y() + 1, QImage::Format_ARGB32_Premultiplied);
  sprite->image.fill(Qt::transparent);
  sprite->toImage = toDevice * QTransform::fromTranslate(-sprite->origin.x(), -sprite->origin.y());
  QPainter p(&sprite->image);
  SetQuality(p);
  p.setTransform(sprite->toImage);
  draw(p);
  p.end();
  sprite->image.setDevicePixelRatio(ratio_);
  return sprite;
}

QPoint Player::Shift(const BF::Placement& placed, BF::Point rest) const {
  return QPoint(placed.x - grid_.X(rest.x), placed.y - grid_.Y(rest.y));
}

void Player::Place(QPainter& p, const Sprite& sprite, QPoint shift, const QImage* replacement) const {
  p.drawImage(QPointF(sprite.origin + shift) / ratio_, replacement ? *replacement : sprite.image);
}

const Player::Sprite& Player::Disc(size_t i, const BF::Disc& d) {
  const QPointF rest = At(d.rest);
  if (!discs_[i])
    discs_[i] = MakeSprite(QRectF(rest.x() - d.radius - 1, rest.y() - d.radius - 1, 2 * d.radius + 2, 2 * d.radius + 2),
                           {}, [&](QPainter& q) { PaintDisc(q, d, rest); });
  return *discs_[i];
}

const Player::Sprite& Player::Stroke(const BF::Frame& f, int picture) {
  // The whole stroke, shown on most frames of the loop, is kept. Each step of it as it is drawn
  // on shows on one frame a loop: it is drawn when that frame comes (into a picture of its own,
  // so that it looks as the whole one does) and kept only while that frame is shown; keeping
  // all thirty would hold more than a megabyte for a few milliseconds a loop.
  std::unique_ptr<Sprite>& stroke = picture < 0 ? wholeStroke_ : strokeStep_;
  if (picture >= 0 && stroke && strokeStepPicture_ != picture) stroke.reset();
  if (picture >= 0) strokeStepPicture_ = picture;
  if (!stroke) {
    const QRectF line = StrokeLine(f).boundingRect();
    const QPointF tip = At(f.nibTip);
    stroke = MakeSprite(line.adjusted(-3, -3, 3, 3).united(QRectF(tip - QPointF(18, 18), QSizeF(36, 36))), {},
                        [&](QPainter& q) { PaintStroke(q, f); });
  }
  return *stroke;
}

const Player::Sprite& Player::Icon(const BF::Frame& f) {
  if (!icon_) icon_ = MakeSprite(IconBox(f).adjusted(-1, -1, 1, 1), {}, [&](QPainter& q) { PaintIcon(q, f, PictureScale()); });
  return *icon_;
}

const Player::Sprite& Player::Title() {
  if (!title_)
    title_ = MakeSprite(Rect(lettering_.title).translated(-BF::TitleRestLeft, 0), QPointF(BF::TitleRestLeft, 0),
                        [](QPainter& q) { PaintTitle(q, 0); });
  return *title_;
}

const Player::Sprite& Player::Leaf(const BF::Placement& placed) {
  // Turned pictures are drawn whole, once for each half degree: Qt turns a picture a little
  // differently where a clip cuts it.
  // Each is as large as the square picture turned by its angle, with a pixel to spare: the leaf
  // sways a few degrees, and the circle the form allows for any angle would double each picture.
  std::unique_ptr<Sprite>& leaf = leaves_[placed.picture];
  if (!leaf) {
    const double angle = placed.picture / 2.0, radians = angle * 3.14159265358979323846 / 180;
    const double reach = BF::LeafSize / 2 * (std::abs(std::cos(radians)) + std::abs(std::sin(radians))) + 1;
    const QRectF turned(At(BF::LeafCentre) - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    leaf = MakeSprite(turned & Rect(placed.box), {}, [&](QPainter& q) { PaintLeaf(q, angle, PictureScale()); });
  }
  return *leaf;
}

const Player::Sprite& Player::TagLine() {
  if (!tagline_) tagline_ = MakeSprite(Rect(lettering_.tagLine), {}, PaintTagLine);
  return *tagline_;
}

void Player::Paint(QPainter& p, int frame) {
  // The frame just compared with the one before is painted as it was worked out there.
  std::optional<BF::Frame> ownFrame;
  std::optional<BF::Layers> ownLayers;
  const bool given = changes_.Gave(frame);
  const BF::Frame& f = given ? changes_.Described() : ownFrame.emplace(BF::Describe(frame));
  const BF::Layers& l = given ? changes_.Placed() : ownLayers.emplace(BF::Place(frame, f, grid_, lettering_));
  const auto opacity = [&p](const BF::Placement& placed) { p.setOpacity(placed.opacity / 255.0); };
  p.save();
  p.setClipRect(stage_, Qt::IntersectClip);
  p.fillRect(stage_, Colour(BF::Background));
  for (size_t i = 0; i < discs_.size(); ++i) {
    const BF::Disc& d = f.discs[i];
    Place(p, Disc(i, d), Shift(l.discs[i], {d.rest.x - d.radius, d.rest.y - d.radius}));
  }

  // What changes shape from frame to frame is drawn as shapes, in stage coordinates.
  const auto shapes = [&](const std::function<void(QPainter&)>& draw) {
    p.save();
    SetQuality(p);
    p.translate(stage_.topLeft());
    p.scale(stage_.width() / BF::StageWidth, stage_.width() / BF::StageWidth);
    draw(p);
    p.restore();
  };
  if (l.stroke.shown) {
    opacity(l.stroke);
    Place(p, Stroke(f, l.stroke.picture), {});
  }
  if (l.icon.shown) {
    opacity(l.icon);
    if (f.iconSize < BF::IconFullSize) shapes([&](QPainter& q) { PaintIcon(q, f, PictureScale()); });
    else Place(p, Icon(f), {});
  }
  if (l.title.shown) {
    opacity(l.title);
    const Sprite& title = Title();
    const QPoint moved = Shift(l.title, {BF::TitleRestLeft, 0});
    if (l.light.shown) {
      // The light is kept to the letters by drawing it only over what they cover.
      shine_ = title.image.copy();
      shine_.setDevicePixelRatio(1);
      QPainter q(&shine_);
      q.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      q.setTransform(QTransform::fromTranslate(-f.titleLeft, 0) * title.toImage);
      PaintShine(q, l.light.detail);
      q.end();
      shine_.setDevicePixelRatio(ratio_);
      Place(p, title, moved, &shine_);
    } else {
      shine_ = QImage();  // the light passes once a loop: its picture is not kept between
      Place(p, title, moved);
    }
  }
  if (l.tagLine.shown) {
    opacity(l.tagLine);
    Place(p, TagLine(), {});
  }
  if (l.leaf.shown) {
    opacity(l.leaf);
    Place(p, Leaf(l.leaf), {});
  }
  p.restore();
}

QRegion Player::Changed(int frame) {
  QRegion changed;
  for (const BF::Box& box : changes_.Changed(frame)) {
    const auto [left, top, right, bottom] = grid_.Pixels(box);
    changed += QRectF(QPointF(left, top) / ratio_, QPointF(right, bottom) / ratio_).toAlignedRect();
  }
  return changed & stage_.toAlignedRect();
}

}  // namespace BannerMovie
