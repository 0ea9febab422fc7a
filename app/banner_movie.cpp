#include "app/banner_movie.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <cmath>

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

Player::Player(QRectF stage, qreal pixelRatio) : stage_(stage), ratio_(pixelRatio) {}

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

QPoint Player::Offset(QPointF offset) const {
  const qreal k = stage_.width() / BF::StageWidth * ratio_;
  return QPoint(qRound(offset.x() * k), qRound(offset.y() * k));
}

void Player::Place(QPainter& p, const Sprite& sprite, QPointF offset, const QImage* replacement) const {
  p.drawImage(QPointF(sprite.origin + Offset(offset)) / ratio_, replacement ? *replacement : sprite.image);
}

QRect Player::Covered(const Sprite& sprite, QPoint at) const {
  return QRectF(QPointF(sprite.origin + at) / ratio_, QSizeF(sprite.image.size()) / ratio_).toAlignedRect();
}

QRect Player::Covered(QRectF stageBox) const {
  const qreal k = stage_.width() / BF::StageWidth;
  return QRectF(stage_.topLeft() + stageBox.topLeft() * k, stageBox.size() * k).toAlignedRect().adjusted(-1, -1, 1, 1);
}

const Player::Sprite& Player::Disc(size_t i, const BF::Disc& d) {
  const QPointF rest = At(d.rest);
  if (!discs_[i])
    discs_[i] = MakeSprite(QRectF(rest.x() - d.radius - 1, rest.y() - d.radius - 1, 2 * d.radius + 2, 2 * d.radius + 2),
                           {}, [&](QPainter& q) { PaintDisc(q, d, rest); });
  return *discs_[i];
}

const Player::Sprite& Player::Stroke(const BF::Frame& f, int frame) {
  // Each step of the stroke as it is drawn on, and the whole stroke, is a picture of its own.
  std::unique_ptr<Sprite>& stroke = strokes_[f.strokeWhole ? -1 : (frame % BF::FrameCount + BF::FrameCount) % BF::FrameCount];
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
    title_ = MakeSprite(TitlePaths().both.boundingRect().adjusted(-2, -2, 2, 2), QPointF(BF::TitleRestLeft, 0),
                        [](QPainter& q) { PaintTitle(q, 0); });
  return *title_;
}

const Player::Sprite& Player::TagLine() {
  if (!tagline_) {
    const QRectF text =
        QFontMetricsF(BannerFont(BF::TagLineHeight, false)).boundingRect(TagLineText()).translated(At(BF::TagLineOrigin));
    tagline_ = MakeSprite(text.adjusted(-2, -2, 2, 2), {}, PaintTagLine);
  }
  return *tagline_;
}

// The turned leaf stays within the circle through its corners.
constexpr double kLeafReach = BF::LeafSize * 0.7072;

void Player::Paint(QPainter& p, int frame) {
  const BF::Frame f = BF::Describe(frame);
  p.save();
  p.setClipRect(stage_, Qt::IntersectClip);
  p.fillRect(stage_, Colour(BF::Background));
  for (size_t i = 0; i < discs_.size(); ++i) {
    const BF::Disc& d = f.discs[i];
    Place(p, Disc(i, d), At(d.centre) - At(d.rest));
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
  if (!f.stroke.empty()) {
    p.setOpacity(f.strokeOpacity);
    Place(p, Stroke(f, frame), {});
  }
  if (f.presence > 0) {
    p.setOpacity(f.presence);
    if (f.iconSize < BF::IconFullSize) shapes([&](QPainter& q) { PaintIcon(q, f, PictureScale()); });
    else Place(p, Icon(f), {});
    const Sprite& title = Title();
    const QPointF moved(f.titleLeft - BF::TitleRestLeft, 0);
    if (f.sweeping) {
      // The light is kept to the letters by drawing it only over what they cover.
      shine_ = title.image.copy();
      shine_.setDevicePixelRatio(1);
      QPainter q(&shine_);
      q.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      q.setTransform(QTransform::fromTranslate(-f.titleLeft, 0) * title.toImage);
      PaintShine(q, f.sweepCentre);
      q.end();
      shine_.setDevicePixelRatio(ratio_);
      Place(p, title, moved, &shine_);
    } else {
      Place(p, title, moved);
    }
  }
  if (f.tagLineOpacity > 0) {
    p.setOpacity(f.tagLineOpacity);
    Place(p, TagLine(), {});
  }
  if (f.presence > 0) {
    p.setOpacity(f.presence);
    shapes([&](QPainter& q) { PaintLeaf(q, f.leafAngle, PictureScale()); });
  }
  p.restore();
}

std::vector<Player::Placed> Player::Layers(const BF::Frame& f, int frame) {
  std::vector<Placed> layers;
  layers.reserve(discs_.size() + 5);
  const auto sprite = [&](const Sprite& s, QPoint at, double opacity, double detail = 0) {
    layers.push_back({&s, at, opacity, detail, Covered(s, at)});
  };
  for (size_t i = 0; i < discs_.size(); ++i) {
    const BF::Disc& d = f.discs[i];
    sprite(Disc(i, d), Offset(At(d.centre) - At(d.rest)), 1);
  }
  if (!f.stroke.empty()) sprite(Stroke(f, frame), {}, f.strokeOpacity);
  else layers.emplace_back();
  if (f.presence > 0 && f.iconSize < BF::IconFullSize)
    layers.push_back({nullptr, {}, f.presence, f.iconSize, Covered(IconBox(f))});
  else if (f.presence > 0)
    sprite(Icon(f), {}, f.presence);
  else
    layers.emplace_back();
  if (f.presence > 0) sprite(Title(), Offset({f.titleLeft - BF::TitleRestLeft, 0}), f.presence, f.sweeping ? f.sweepCentre : -1);
  else layers.emplace_back();
  if (f.tagLineOpacity > 0) sprite(TagLine(), {}, f.tagLineOpacity);
  else layers.emplace_back();
  if (f.presence > 0) {
    const QPointF leaf = At(BF::LeafCentre);
    layers.push_back({nullptr, {}, f.presence, f.leafAngle,
                      Covered(QRectF(leaf - QPointF(kLeafReach, kLeafReach), QSizeF(2 * kLeafReach, 2 * kLeafReach)))});
  } else {
    layers.emplace_back();
  }
  return layers;
}

QRegion Player::Changed(int frame) {
  std::vector<Placed> layers = Layers(BF::Describe(frame), frame);
  const QRect stage = stage_.toAlignedRect();
  QRegion changed;
  if (layers.size() != placed_.size()) {
    changed = stage;
  } else {
    for (size_t i = 0; i < layers.size(); ++i) {
      if (layers[i] == placed_[i]) continue;
      changed += placed_[i].box;
      changed += layers[i].box;
    }
  }
  placed_ = std::move(layers);
  return changed & stage;
}

}  // namespace BannerMovie
