#include "app/banner_movie.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/assets.h"
#include "app/fonts.h"

namespace BannerMovie {
namespace {

constexpr double kTau = 6.283185307179586;

// 0 before `from`, 1 after `to`, eased in between.
double Progress(int frame, int from, int to) {
  const double t = std::clamp(double(frame - from) / (to - from), 0.0, 1.0);
  return 1 - (1 - t) * (1 - t) * (1 - t);
}

// Everything but the drifting shapes enters at the start of the loop and leaves before its
// end, so frame FrameCount - 1 runs smoothly into frame 0.
double Presence(int frame) { return Progress(frame, 0, 10) * (1 - Progress(frame, 112, 128)); }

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

struct Disc {
  double x, y, radius, swing;
  int turns;
  QColor colour;
};

// Soft coloured discs that bob along their own circles once per loop.
const Disc kDiscs[] = {
    {60, 20, 34, 10, 1, QColor(0x4A, 0x9B, 0xFF, 40)},  {210, 70, 26, 14, -1, QColor(0x3C, 0xB0, 0x4A, 36)},
    {330, 8, 22, 12, 2, QColor(0xF5, 0xB3, 0x1C, 40)},  {470, 64, 38, 16, -1, QColor(0x9A, 0x5B, 0xD0, 30)},
    {560, 18, 24, 10, 1, QColor(0xE0, 0x3A, 0x2E, 30)},
};

QPointF DiscCentre(const Disc& d, double phase) {
  const double a = kTau * (phase * d.turns + d.x / 589);
  return QPointF(d.x + d.swing * std::cos(a), d.y + d.swing * 0.6 * std::sin(a));
}

void PaintDisc(QPainter& p, const Disc& d, QPointF centre) {
  QRadialGradient glow(centre, d.radius);
  glow.setColorAt(0, d.colour);
  glow.setColorAt(1, QColor(d.colour.red(), d.colour.green(), d.colour.blue(), 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, d.radius, d.radius);
}

// Where everything stands in one frame.
struct State {
  int frame;
  double phase, presence;
  double drawn;    // share of the pen stroke drawn
  double grow;     // the icon's size, 1 when grown
  double titleX;   // the title's left end
  double sweep;    // the light passing over the title, 0 before and 1 after
  double tagline;  // the line under the title: its opacity
  double leafAngle;
};

constexpr double kTitleHome = 166;  // where the title rests

State At(int frame) {
  State s;
  s.frame = ((frame % FrameCount) + FrameCount) % FrameCount;
  s.phase = double(s.frame) / FrameCount;
  s.presence = Presence(s.frame);
  s.drawn = Progress(s.frame, 4, 34);
  s.grow = 0.7 + 0.3 * Progress(s.frame, 0, 14);
  // The title slides in from the right, waits, and drifts a little left as it fades.
  s.titleX = kTitleHome + 420 * (1 - Progress(s.frame, 6, 30)) - 24 * Progress(s.frame, 108, 128);
  s.sweep = Progress(s.frame, 44, 80);
  s.tagline = s.presence * Progress(s.frame, 28, 42);
  s.leafAngle = 8 * std::sin(kTau * s.phase * 2);
  return s;
}

const QPainterPath& StrokeCurve() {
  static const QPainterPath curve = [] {
    QPainterPath c(QPointF(8, 66));
    c.cubicTo(QPointF(30, 0), QPointF(60, 96), QPointF(84, 16));
    return c;
  }();
  return curve;
}

// The drawn part of the curve in one frame, as a line through 49 of its points. Finding a
// point by its share of the curve's length is slow, so each frame's line is made once.
const QPolygonF& StrokeLine(int frame, double drawn) {
  static std::vector<QPolygonF> lines(FrameCount);
  QPolygonF& line = lines[frame];
  if (line.isEmpty()) {
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) line << StrokeCurve().pointAtPercent(drawn * i / steps);
  }
  return line;
}

// A curve drawn by a pen nib across the left of the stage; the caller sets the opacity.
void PaintStroke(QPainter& p, const State& s) {
  QPainterPath part;
  part.addPolygon(StrokeLine(s.frame, s.drawn));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x2F, 0x6F, 0xDB), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(part);
  const QPointF tip = StrokeLine(s.frame, s.drawn).back();
  p.setPen(QPen(QColor(0x7A, 0x4B, 0x00), 1));
  p.setBrush(QColor(0xF2, 0xB2, 0x2E));
  p.save();
  p.translate(tip);
  p.rotate(-140);
  p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(-5, 9), QPointF(-3, 16), QPointF(3, 16), QPointF(5, 9)}));
  p.restore();
}

// The program icon grows in next to the stroke.
QRectF IconBox(double grow) { return QRectF(QPointF(120 - 28 * grow, 39.5 - 28 * grow), QSizeF(56 * grow, 56 * grow)); }

void PaintIcon(QPainter& p, double grow, int scale) { p.drawImage(IconBox(grow), Icon(scale)); }

// The title's two parts as outlines, with its left end at 0.
struct Title {
  QPainterPath product, studio, both;
};

const Title& TitlePaths() {
  static const Title title = [] {
    const QFont font = BannerFont(23, true);
    const QString product = QString::fromUtf8("绘影通系列软件");
    Title t;
    t.product.addText(QPointF(0, 37), font, product);
    t.studio.addText(QPointF(QFontMetricsF(font).horizontalAdvance(product), 37), font,
                     QString::fromUtf8(" — 青蔓软件工作室"));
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
  p.fillPath(t.product, QColor(0x1C, 0x4B, 0xB0));
  p.fillPath(t.studio, QColor(0x2E, 0x7D, 0x32));
  p.restore();
}

// A light sweep passes over the letters once they have settled; the caller keeps it to them.
void PaintShine(QPainter& p, double sweep) {
  const double sx = 140 + 400 * sweep;
  QLinearGradient shine(QPointF(sx - 36, 0), QPointF(sx + 36, 0));
  shine.setColorAt(0, QColor(255, 255, 255, 0));
  shine.setColorAt(0.5, QColor(255, 255, 255, 170));
  shine.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(sx - 36, 0, 72, StageHeight), shine);
}

const QString& TaglineText() {
  static const QString text = QString::fromUtf8("绘影通之CorelDRAW篇  ·  版本速览  ·  一键修复  ·  快捷方式");
  return text;
}
constexpr QPointF kTaglineAt(168, 62);

void PaintTagline(QPainter& p) {
  p.setFont(BannerFont(13, false));
  p.setPen(QColor(0x4A, 0x4A, 0x58));
  p.drawText(kTaglineAt, TaglineText());
}

// The studio's leaf sways at the right end.
void PaintLeaf(QPainter& p, double angle, int scale) {
  p.save();
  p.translate(556, 40);
  p.rotate(angle);
  // The picture's border is see-through, so its edges need no smoothing; without it the
  // turned picture is filled in one run a row, which is several times cheaper.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.drawImage(QRectF(-20, -20, 40, 40), Leaf(scale));
  p.restore();
}

void SetQuality(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

bool Between(double v) { return v > 0 && v < 1; }

}  // namespace

void PaintFrame(QPainter& p, int frame) {
  const State s = At(frame);
  const int scale = p.device() && p.device()->devicePixelRatioF() > 1 ? 2 : 1;
  p.save();
  SetQuality(p);
  p.fillRect(QRectF(0, 0, StageWidth, StageHeight), QColor::fromRgb(Background));
  for (const Disc& d : kDiscs) PaintDisc(p, d, DiscCentre(d, s.phase));
  if (s.drawn > 0) {
    p.setOpacity(s.presence * 0.85);
    PaintStroke(p, s);
  }
  p.setOpacity(s.presence);
  PaintIcon(p, s.grow, scale);
  PaintTitle(p, s.titleX);
  if (Between(s.sweep)) {
    p.save();
    p.setClipPath(TitlePaths().both.translated(s.titleX, 0));
    PaintShine(p, s.sweep);
    p.restore();
  }
  p.setOpacity(s.tagline);
  PaintTagline(p);
  p.setOpacity(s.presence);
  PaintLeaf(p, s.leafAngle, scale);
  p.restore();
}

struct Player::Sprite {
  QImage image;         // in device pixels
  QPoint origin;        // its top-left, in device pixels of the painter, at offset zero
  QTransform toImage;   // from stage coordinates to the image's pixels
};

Player::Player(QRectF stage, qreal pixelRatio) : stage_(stage), ratio_(pixelRatio) {
  for (const Disc& d : kDiscs)
    discs_.push_back(MakeSprite(QRectF(d.x - d.radius - 1, d.y - d.radius - 1, 2 * d.radius + 2, 2 * d.radius + 2),
                                {}, [&d](QPainter& p) { PaintDisc(p, d, QPointF(d.x, d.y)); }));
  const State drawn = At(40);
  const QRectF line = StrokeLine(drawn.frame, drawn.drawn).boundingRect();
  const QPointF tip = StrokeLine(drawn.frame, drawn.drawn).back();
  stroke_ = std::make_unique<Sprite>(MakeSprite(line.adjusted(-3, -3, 3, 3).united(QRectF(tip - QPointF(18, 18), QSizeF(36, 36))),
                                                {}, [&drawn](QPainter& p) { PaintStroke(p, drawn); }));
  icon_ = std::make_unique<Sprite>(MakeSprite(IconBox(1).adjusted(-1, -1, 1, 1), {}, [this](QPainter& p) { PaintIcon(p, 1, PictureScale()); }));
  title_ = std::make_unique<Sprite>(MakeSprite(TitlePaths().both.boundingRect().adjusted(-2, -2, 2, 2),
                                               QPointF(kTitleHome, 0), [](QPainter& p) { PaintTitle(p, 0); }));
  const QRectF text = QFontMetricsF(BannerFont(13, false)).boundingRect(TaglineText()).translated(kTaglineAt);
  tagline_ = std::make_unique<Sprite>(MakeSprite(text.adjusted(-2, -2, 2, 2), {}, PaintTagline));
}

Player::~Player() = default;

Player::Sprite Player::MakeSprite(QRectF bounds, QPointF home, const std::function<void(QPainter&)>& draw) const {
  // Stage coordinates to device pixels, with the content moved to its home.
  const qreal k = stage_.width() / StageWidth;
  QTransform toDevice;
  toDevice.scale(ratio_, ratio_);
  toDevice.translate(stage_.left(), stage_.top());
  toDevice.scale(k, k);
  toDevice.translate(home.x(), home.y());
  const QRectF area = toDevice.mapRect(bounds);
  Sprite sprite;
  // Whole device pixels, so that placing the picture is a plain copy that keeps the letters
  // where the shapes would have put them.
  sprite.origin = QPoint(int(std::floor(area.left())), int(std::floor(area.top())));
  sprite.image = QImage(int(std::ceil(area.right())) - sprite.origin.x() + 1,
                        int(std::ceil(area.bottom())) - sprite.origin.y() + 1, QImage::Format_ARGB32_Premultiplied);
  sprite.image.fill(Qt::transparent);
  sprite.toImage = toDevice * QTransform::fromTranslate(-sprite.origin.x(), -sprite.origin.y());
  QPainter p(&sprite.image);
  SetQuality(p);
  p.setTransform(sprite.toImage);
  draw(p);
  p.end();
  sprite.image.setDevicePixelRatio(ratio_);
  return sprite;
}

void Player::Place(QPainter& p, const Sprite& sprite, QPointF offset, const QImage* replacement) const {
  const qreal k = stage_.width() / StageWidth * ratio_;
  const QPoint at = sprite.origin + QPoint(qRound(offset.x() * k), qRound(offset.y() * k));
  p.drawImage(QPointF(at) / ratio_, replacement ? *replacement : sprite.image);
}

void Player::Paint(QPainter& p, int frame) {
  const State s = At(frame);
  p.save();
  p.setClipRect(stage_);
  p.fillRect(stage_, QColor::fromRgb(Background));
  for (size_t i = 0; i < discs_.size(); ++i)
    Place(p, discs_[i], DiscCentre(kDiscs[i], s.phase) - QPointF(kDiscs[i].x, kDiscs[i].y));

  // What changes shape from frame to frame is drawn as shapes, in stage coordinates.
  const auto shapes = [&](const std::function<void(QPainter&)>& draw) {
    p.save();
    SetQuality(p);
    p.translate(stage_.topLeft());
    p.scale(stage_.width() / StageWidth, stage_.width() / StageWidth);
    draw(p);
    p.restore();
  };
  if (s.drawn > 0) {
    p.setOpacity(s.presence * 0.85);
    if (s.drawn < 1) shapes([&](QPainter& q) { PaintStroke(q, s); });
    else Place(p, *stroke_, {});
  }
  if (s.presence > 0) {
    p.setOpacity(s.presence);
    if (s.grow < 1) shapes([&](QPainter& q) { PaintIcon(q, s.grow, PictureScale()); });
    else Place(p, *icon_, {});
    const QPointF moved(s.titleX - kTitleHome, 0);
    if (Between(s.sweep)) {
      // The light is kept to the letters by drawing it only over what they cover.
      shine_ = title_->image.copy();
      shine_.setDevicePixelRatio(1);
      QPainter q(&shine_);
      q.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      q.setTransform(QTransform::fromTranslate(-s.titleX, 0) * title_->toImage);
      PaintShine(q, s.sweep);
      q.end();
      shine_.setDevicePixelRatio(ratio_);
      Place(p, *title_, moved, &shine_);
    } else {
      Place(p, *title_, moved);
    }
  }
  if (s.tagline > 0) {
    p.setOpacity(s.tagline);
    Place(p, *tagline_, {});
  }
  if (s.presence > 0) {
    p.setOpacity(s.presence);
    shapes([&](QPainter& q) { PaintLeaf(q, s.leafAngle, PictureScale()); });
  }
  p.restore();
}

QImage RenderFrame(int frame) {
  QImage image(StageWidth, StageHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintFrame(painter, frame);
  painter.end();
  return image;
}

}  // namespace BannerMovie
