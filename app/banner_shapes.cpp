/*
 * Draws each banner element with a QPainter in stage coordinates, turning the form's colours and
 * points into Qt values through Colour and At. The icon and leaf pictures are loaded once per
 * scale into static caches on first request, and the title outlines are built once on first use,
 * so later frames only reuse them. Each Paint function sets its own pen and brush. PaintStroke,
 * PaintTitle and PaintLeaf keep their translations and turns inside save and restore. PaintTagLine
 * leaves its font and pen set on the painter.
 */
#include "app/banner_shapes.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <array>

#include "app/assets.h"
#include "app/fonts.h"

namespace BannerShapes {
namespace {

namespace BF = BannerFrames;

// The pictures at scale 2 where the frame lands on a dense screen.
const QImage& Icon(int scale) {
  static std::array<QImage, 2> images;
  // Slot 1 holds scale 2 and slot 0 every other scale, so scale 1 and any other value share one
  // picture.
  QImage& image = images[scale == 2];
  // The icon is taken at 64 by 64 times the scale: 128 by 128 pixels for scale 2.
  if (image.isNull()) image = Assets::ProgramIcon().pixmap(QSize(64, 64) * scale).toImage();
  return image;
}

const QImage& Leaf(int scale) {
  static std::array<QImage, 2> images;
  QImage& image = images[scale == 2];
  if (image.isNull()) image = Assets::MakerLogo(scale).toImage();
  return image;
}

}  // namespace

QColor Colour(BannerFrames::Rgba c) { return QColor(c.red, c.green, c.blue, c.alpha); }
QPointF At(BannerFrames::Point p) { return QPointF(p.x, p.y); }

QFont BannerFont(int pixelSize, bool bold) { return WindowFont(FontFace::MsSansSerif, pixelSize, bold); }

void PaintDisc(QPainter& p, const BF::Disc& d, QPointF centre) {
  QRadialGradient glow(centre, d.radius);
  glow.setColorAt(0, Colour(d.colour));
  // The glow fades to the same colour at zero alpha, so its edge thins out without darkening.
  glow.setColorAt(1, Colour({d.colour.red, d.colour.green, d.colour.blue, 0}));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, d.radius, d.radius);
}

QPolygonF StrokeLine(const BF::Frame& f) {
  QPolygonF line;
  // addPolygon adds an open subpath, so the points are drawn as a line from first to last and not
  // closed back.
  for (const BF::Point& point : f.stroke) line << At(point);
  return line;
}

void PaintStroke(QPainter& p, const BF::Frame& f) {
  QPainterPath part;
  part.addPolygon(StrokeLine(f));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Colour(BF::StrokeColour), BF::StrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(part);
  p.setPen(QPen(Colour(BF::NibOutline), 1));
  p.setBrush(Colour(BF::NibFill));
  // The pen and brush set just above are the ones that remain once restore runs; only the nib's
  // translation and turn are undone.
  p.save();
  p.translate(At(f.nibTip));
  // rotate takes degrees, and NibShape's points are relative to the nib's tip.
  p.rotate(f.nibAngle);
  QPolygonF nib;
  for (const BF::Point& point : BF::NibShape) nib << At(point);
  p.drawPolygon(nib);
  p.restore();
}

QRectF IconBox(const BF::Frame& f) { return QRectF(f.iconLeft, f.iconTop, f.iconSize, f.iconSize); }

void PaintIcon(QPainter& p, const BF::Frame& f, int scale) { p.drawImage(IconBox(f), Icon(scale)); }

const Title& TitlePaths() {
  static const Title title = [] {
    const QFont font = BannerFont(BF::TitleHeight, true);
    const QString product = QString::fromUtf8(BF::TitleProduct.c_str());
    Title t;
    t.product.addText(QPointF(0, BF::TitleBaseline), font, product);
    // The studio part starts at the product's advance on the same baseline, so it follows straight
    // on from the product.
    t.studio.addText(QPointF(QFontMetricsF(font).horizontalAdvance(product), BF::TitleBaseline), font,
                     QString::fromUtf8(BF::TitleStudio.c_str()));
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
  // Only x moves the title; the paths already sit on TitleBaseline.
  p.translate(x, 0);
  p.setPen(Qt::NoPen);
  p.fillPath(t.product, Colour(BF::ProductColour));
  p.fillPath(t.studio, Colour(BF::StudioColour));
  p.restore();
}

void PaintShine(QPainter& p, double centre) {
  const double half = BF::SweepHalfWidth;
  // The band runs from centre minus half to centre plus half, clear at both ends and at SweepAlpha
  // in the middle. With half 20 and centre 100 it covers 80 to 120.
  QLinearGradient shine(QPointF(centre - half, 0), QPointF(centre + half, 0));
  shine.setColorAt(0, QColor(255, 255, 255, 0));
  shine.setColorAt(0.5, QColor(255, 255, 255, BF::SweepAlpha));
  shine.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(centre - half, 0, 2 * half, BF::StageHeight), shine);
}

const QString& TagLineText() {
  static const QString text = QString::fromUtf8(BF::TagLine.c_str());
  return text;
}

void PaintTagLine(QPainter& p) {
  p.setFont(BannerFont(BF::TagLineHeight, false));
  p.setPen(Colour(BF::TagLineColour));
  // The point given to drawText is the left end of the text's baseline.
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
  // The square is centred on the origin, which is LeafCentre after the translation, so the leaf
  // turns about its own centre.
  p.drawImage(QRectF(-size / 2, -size / 2, size, size), Leaf(scale));
  p.restore();
}

void SetQuality(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace BannerShapes
