#include "app/banner_movie.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

#include "app/assets.h"
#include "app/fonts.h"

namespace BannerMovie {
namespace {

namespace BF = BannerFrames;

QColor Colour(BF::Rgba c) { return QColor(c.red, c.green, c.blue, c.alpha); }
QPointF At(BF::Point p) { return QPointF(p.x, p.y); }

QFont BannerFont(int pixelSize, bool bold) { return WindowFont(FontFace::MsSansSerif, pixelSize, bold); }

// The pictures at scale 2 where the frame lands on a dense screen.
const QImage& Icon(int scale) {
  static std::array<QImage, 2> images;
  QImage& image = images[scale == 2];
  if (image.isNull()) image = Assets::ProgramIcon().pixmap(QSize(64, 64) * scale).toImage();
  return image;
}

const QImage& Leaf(int scale) {
  static std::array<QImage, 2> images;
  QImage& image = images[scale == 2];
  if (image.isNull()) image = Assets::MakerLogo(scale).toImage();
  return image;
}

void PaintDisc(QPainter& p, const BF::Disc& d, QPointF centre) {
  QRadialGradient glow(centre, d.radius);
  glow.setColorAt(0, Colour(d.colour));
  glow.setColorAt(1, Colour({d.colour.red, d.colour.green, d.colour.blue, 0}));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, d.radius, d.radius);
}

QPolygonF StrokeLine(const BF::Frame& f) {
  QPolygonF line;
  for (const BF::Point& point : f.stroke) line << At(point);
  return line;
}

// The drawn part of the curve and the pen nib at its end; the caller sets the opacity.
void PaintStroke(QPainter& p, const BF::Frame& f) {
  QPainterPath part;
  part.addPolygon(StrokeLine(f));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Colour(BF::StrokeColour), BF::StrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(part);
  p.setPen(QPen(Colour(BF::NibOutline), 1));
  p.setBrush(Colour(BF::NibFill));
  p.save();
  p.translate(At(f.nibTip));
  p.rotate(f.nibAngle);
  QPolygonF nib;
  for (const BF::Point& point : BF::NibShape) nib << At(point);
  p.drawPolygon(nib);
  p.restore();
}

QRectF IconBox(const BF::Frame& f) { return QRectF(f.iconLeft, f.iconTop, f.iconSize, f.iconSize); }

void PaintIcon(QPainter& p, const BF::Frame& f, int scale) { p.drawImage(IconBox(f), Icon(scale)); }

// The title's two parts as outlines, with its left end at 0.
struct Title {
  QPainterPath product, studio, both;
};

const Title& TitlePaths() {
  static const Title title = [] {
    const QFont font = BannerFont(BF::TitleHeight, true);
    const QString product = QString::fromUtf8(BF::TitleProduct);
    Title t;
    t.product.addText(QPointF(0, BF::TitleBaseline), font, product);
    t.studio.addText(QPointF(QFontMetricsF(font).horizontalAdvance(product), BF::TitleBaseline), font,
                     QString::fromUtf8(BF::TitleStudio));
    // The two parts do not overlap, so together they cover what each covers.
    t.both = t.product;
    t.both.addPath(t.studio);
    return t;
  }();
  return title;
}

void PaintTitle(QPainter& p, double x) {
  const Title& t = TitlePaths();
  p.save();
  p.translate(x, 0);
  p.setPen(Qt::NoPen);
  p.fillPath(t.product, Colour(BF::ProductColour));
  p.fillPath(t.studio, Colour(BF::StudioColour));
  p.restore();
}

// The light passing over the letters; the caller keeps it to them.
void PaintShine(QPainter& p, double centre) {
  const double half = BF::SweepHalfWidth;
  QLinearGradient shine(QPointF(centre - half, 0), QPointF(centre + half, 0));
  shine.setColorAt(0, QColor(255, 255, 255, 0));
  shine.setColorAt(0.5, QColor(255, 255, 255, BF::SweepAlpha));
  shine.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(centre - half, 0, 2 * half, BF::StageHeight), shine);
}

const QString& TagLineText() {
  static const QString text = QString::fromUtf8(BF::TagLine);
  return text;
}

void PaintTagLine(QPainter& p) {
  p.setFont(BannerFont(BF::TagLineHeight, false));
  p.setPen(Colour(BF::TagLineColour));
  p.drawText(At(BF::TagLineOrigin), TagLineText());
}

void PaintLeaf(QPainter& p, double angle, int scale) {
  p.save();
  p.translate(At(BF::LeafCentre));
  p.rotate(angle);
  // The picture's border is see-through, so its edges need no smoothing; without it the
  // turned picture is filled in one run a row, which is several times cheaper.
  p.setRenderHint(QPainter::Antialiasing, false);
  const double size = BF::LeafSize;
  p.drawImage(QRectF(-size / 2, -size / 2, size, size), Leaf(scale));
  p.restore();
}

void SetQuality(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace

QColor BackgroundColour() { return Colour(BF::Background); }

void PaintFrame(QPainter& p, int frame) {
  const BF::Frame f = BF::Describe(frame);
  const int scale = p.device() && p.device()->devicePixelRatioF() > 1 ? 2 : 1;
  p.save();
  SetQuality(p);
  p.fillRect(QRectF(0, 0, BF::StageWidth, BF::StageHeight), Colour(BF::Background));
  for (const BF::Disc& d : f.discs) PaintDisc(p, d, At(d.centre));
  if (!f.stroke.empty()) {
    p.setOpacity(f.strokeOpacity);
    PaintStroke(p, f);
  }
  p.setOpacity(f.presence);
  PaintIcon(p, f, scale);
  PaintTitle(p, f.titleLeft);
  if (f.sweeping) {
    p.save();
    p.setClipPath(TitlePaths().both.translated(f.titleLeft, 0));
    PaintShine(p, f.sweepCentre);
    p.restore();
  }
  p.setOpacity(f.tagLineOpacity);
  PaintTagLine(p);
  p.setOpacity(f.presence);
  PaintLeaf(p, f.leafAngle, scale);
  p.restore();
}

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

void Player::Place(QPainter& p, const Sprite& sprite, QPointF offset, const QImage* replacement) const {
  const qreal k = stage_.width() / BF::StageWidth * ratio_;
  const QPoint at = sprite.origin + QPoint(qRound(offset.x() * k), qRound(offset.y() * k));
  p.drawImage(QPointF(at) / ratio_, replacement ? *replacement : sprite.image);
}

void Player::Paint(QPainter& p, int frame) {
  const BF::Frame f = BF::Describe(frame);
  p.save();
  p.setClipRect(stage_);
  p.fillRect(stage_, Colour(BF::Background));
  for (size_t i = 0; i < discs_.size(); ++i) {
    const BF::Disc& d = f.discs[i];
    const QPointF rest = At(d.rest);
    if (!discs_[i])
      discs_[i] = MakeSprite(QRectF(rest.x() - d.radius - 1, rest.y() - d.radius - 1, 2 * d.radius + 2, 2 * d.radius + 2),
                             {}, [&](QPainter& q) { PaintDisc(q, d, rest); });
    Place(p, *discs_[i], At(d.centre) - rest);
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
    if (!f.strokeWhole) {
      shapes([&](QPainter& q) { PaintStroke(q, f); });
    } else {
      if (!stroke_) {
        const QRectF line = StrokeLine(f).boundingRect();
        const QPointF tip = At(f.nibTip);
        stroke_ = MakeSprite(line.adjusted(-3, -3, 3, 3).united(QRectF(tip - QPointF(18, 18), QSizeF(36, 36))), {},
                             [&](QPainter& q) { PaintStroke(q, f); });
      }
      Place(p, *stroke_, {});
    }
  }
  if (f.presence > 0) {
    p.setOpacity(f.presence);
    if (f.iconSize < BF::IconFullSize) {
      shapes([&](QPainter& q) { PaintIcon(q, f, PictureScale()); });
    } else {
      if (!icon_)
        icon_ = MakeSprite(IconBox(f).adjusted(-1, -1, 1, 1), {}, [&](QPainter& q) { PaintIcon(q, f, PictureScale()); });
      Place(p, *icon_, {});
    }
    if (!title_)
      title_ = MakeSprite(TitlePaths().both.boundingRect().adjusted(-2, -2, 2, 2), QPointF(BF::TitleRestLeft, 0),
                          [](QPainter& q) { PaintTitle(q, 0); });
    const QPointF moved(f.titleLeft - BF::TitleRestLeft, 0);
    if (f.sweeping) {
      // The light is kept to the letters by drawing it only over what they cover.
      shine_ = title_->image.copy();
      shine_.setDevicePixelRatio(1);
      QPainter q(&shine_);
      q.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      q.setTransform(QTransform::fromTranslate(-f.titleLeft, 0) * title_->toImage);
      PaintShine(q, f.sweepCentre);
      q.end();
      shine_.setDevicePixelRatio(ratio_);
      Place(p, *title_, moved, &shine_);
    } else {
      Place(p, *title_, moved);
    }
  }
  if (f.tagLineOpacity > 0) {
    p.setOpacity(f.tagLineOpacity);
    if (!tagline_) {
      const QRectF text =
          QFontMetricsF(BannerFont(BF::TagLineHeight, false)).boundingRect(TagLineText()).translated(At(BF::TagLineOrigin));
      tagline_ = MakeSprite(text.adjusted(-2, -2, 2, 2), {}, PaintTagLine);
    }
    Place(p, *tagline_, {});
  }
  if (f.presence > 0) {
    p.setOpacity(f.presence);
    shapes([&](QPainter& q) { PaintLeaf(q, f.leafAngle, PictureScale()); });
  }
  p.restore();
}

QImage RenderFrame(int frame) {
  QImage image(BF::StageWidth, BF::StageHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintFrame(painter, frame);
  painter.end();
  return image;
}

}  // namespace BannerMovie
