// Icons, logos, glyphs and menu pictures. The small ones are drawn on a pixel grid without
// smoothing where crisp edges matter more than soft ones (16 colours, 1-bit masks).
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "assets/art.h"
#include "assets/art_common.h"

namespace art {
namespace {

// One cubic in the 120-unit square that ProgramIcon draws in: it starts at (20,92) and ends at
// (86,42), where the nib tip is placed, and its control points (36,24) and (72,108) are where the
// detailed icon draws its handle dots.
QPainterPath StrokeCurve() {
  QPainterPath path(QPointF(20, 92));
  path.cubicTo(QPointF(36, 24), QPointF(72, 108), QPointF(86, 42));
  return path;
}

// A pen nib with its tip at the origin, its body along +y.
QPainterPath Nib(double length) {
  // w is half the widest width. The outline widens to ±w at 55% of the length, then narrows to
  // ±0.62w at the end. For length 30 that gives w = 10.8, widest at y = 16.5, and an end edge at
  // ±6.7 on y = 30.
  const double w = length * 0.36;
  QPainterPath path(QPointF(0, 0));
  path.lineTo(-w, length * 0.55);
  path.lineTo(-w * 0.62, length);
  path.lineTo(w * 0.62, length);
  path.lineTo(w, length * 0.55);
  path.closeSubpath();
  return path;
}

void DrawNib(QPainter& p, QPointF tip, double angle, double length, double outline) {
  // save/restore keeps the translate, the rotate and the pen and brush changes from leaking into
  // the caller's later drawing.
  p.save();
  p.translate(tip);
  // Qt's rotation is clockwise in degrees on a y-down canvas, so -135 turns the +y body up and to
  // the right of the tip.
  p.rotate(angle);
  QLinearGradient gold(QPointF(-length * 0.4, 0), QPointF(length * 0.4, 0));
  gold.setColorAt(0, QColor(0xFF, 0xDA, 0x6A));
  gold.setColorAt(1, QColor(0xE3, 0x92, 0x16));
  p.setBrush(gold);
  p.setPen(QPen(QColor(0x7A, 0x4B, 0x00), outline));
  p.drawPath(Nib(length));
  // The slit and the breather hole are only added at 20 units or longer; ProgramIcon passes 30 or
  // 36.
  if (length >= 20) {
    p.setPen(QPen(QColor(0x7A, 0x4B, 0x00), outline * 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, length * 0.1), QPointF(0, length * 0.5));
    p.setBrush(QColor(0x7A, 0x4B, 0x00));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, length * 0.56), length * 0.07, length * 0.07);
  }
  p.restore();
}

void Smooth(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A drawing on a pixel grid: every pixel one of the 16 colours, no smoothing.
QImage PixelCanvas(int width, int height, QRgb fill, int scale = 1) {
  // An opaque 32-bit image whose device pixel ratio is `scale`, so a painter on it works in grid
  // units while the image holds scale×scale device pixels per grid pixel.
  QImage image(width * scale, height * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(fill);
  return image;
}

// Each pixel of a pixel-grid drawing as a square of `scale` pixels: the grid stays crisp.
QImage Enlarged(const QImage& image, int scale) {
  // At scale 1 the image is returned as it is, keeping its ratio.
  if (scale == 1) return image;
  // FastTransformation is nearest-neighbour, so every grid pixel becomes a solid square; an 18×19
  // glyph at scale 2 becomes 36×38.
  QImage out = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  out.setDevicePixelRatio(scale);
  return out;
}

}  // namespace

QImage ProgramIcon(int size) {
  // Canvas has its default scale of 1 here, so `size` is in device pixels and the icon carries no
  // pixel ratio.
  QImage image = Canvas(size, size);
  QPainter p(&image);
  Smooth(p);
  // The margin is size/32 rounded, never below 1. At 16 the raw 0.5 rounds to 1; at 48 it gives 2
  // and at 256 it gives 8.
  const double margin = std::max(1L, std::lround(size / 32.0));
  const double tile = size - 2 * margin;
  // Worked at 256: tile = 240, so one device pixel is 0.5 units. At 16: tile = 14, so one pixel is
  // about 8.6 units.
  const double pixel = 120.0 / tile;  // one device pixel in drawing units
  p.translate(margin, margin);
  p.scale(tile / 120.0, tile / 120.0);

  QLinearGradient blue(QPointF(0, 0), QPointF(70, 130));
  blue.setColorAt(0, QColor(0x4A, 0x9B, 0xFF));
  blue.setColorAt(1, QColor(0x17, 0x45, 0xA0));
  // The outline pen is exactly one device pixel wide at every size.
  p.setPen(QPen(QColor(0x10, 0x33, 0x7A), pixel));
  p.setBrush(blue);
  // The rectangle is inset by half a pen width so the outline stays wholly inside the 120-unit
  // tile.
  const QRectF rect(pixel / 2, pixel / 2, 120 - pixel, 120 - pixel);
  p.drawRoundedRect(rect, 22, 22);
  if (size >= 32) {  // a soft gloss on the upper half
    QPainterPath clip;
    clip.addRoundedRect(rect, 22, 22);
    // The clip keeps the oversized ellipse inside the tile. That ellipse spans y = -70..60, which
    // is where the gloss gradient fades out.
    p.setClipPath(clip);
    QLinearGradient gloss(QPointF(0, 0), QPointF(0, 60));
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(-30, -70, 180, 130));
    // Clipping is switched off again so the stroke and the nib are not cut to the tile.
    p.setClipping(false);
  }

  const bool detailed = size >= 48;
  // Stroke width in drawing units: 9 from 48 px, 12 from 24 px, 16 below. At 16 px, 16 units come
  // to about 1.9 device pixels.
  const double width = detailed ? 9 : size >= 24 ? 12 : 16;
  const QPainterPath curve = StrokeCurve();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x08, 0x22, 0x55, 120), width, Qt::SolidLine, Qt::RoundCap));
  // The shadow is drawn before the white curve so the curve covers it, leaving only the (4,7)
  // offset showing.
  p.drawPath(curve.translated(4, 7));  // the drawing's shadow
  if (detailed) {
    p.setPen(QPen(QColor(255, 255, 255, 150), 2.5));
    // These lines join each end of StrokeCurve to its own control point, so they must change
    // together with StrokeCurve.
    p.drawLine(QPointF(20, 92), QPointF(36, 24));
    p.drawLine(QPointF(86, 42), QPointF(72, 108));
    p.setBrush(QColor(0xFF, 0xC8, 0x3A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(36, 24), 5, 5);
    p.drawEllipse(QPointF(72, 108), 5, 5);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(curve);
  if (detailed) {
    p.setPen(QPen(QColor(0x17, 0x45, 0xA0), 2.5));
    p.setBrush(Qt::white);
    // The square node is centred on the curve's start point (20,92).
    p.drawRect(QRectF(13, 85, 14, 14));
  }
  // The tip sits on the curve's end point. The outline is 2.5 units when detailed, otherwise one
  // device pixel.
  DrawNib(p, QPointF(86, 42), -135, detailed ? 30 : 36, detailed ? 2.5 : pixel);
  return image;
}

QImage PlaceholderLogo(int scale) {
  // A grey badge with a blue nib: "some version of the drawing program", nothing specific.
  const QVector<QRgb>& c = Palette16();
  QImage image = Canvas(32, 32, scale);
  QPainter p(&image);
  p.setPen(QPen(QColor(c[4]), 2));  // navy ring
  p.setBrush(QColor(c[7]));         // silver face
  p.drawEllipse(QRect(2, 2, 27, 27));
  QPolygon nib;
  nib << QPoint(9, 23) << QPoint(13, 13) << QPoint(19, 9) << QPoint(23, 13) << QPoint(19, 19);
  p.setBrush(QColor(c[12]));
  p.setPen(QPen(QColor(c[4]), 1));
  p.drawPolygon(nib);
  p.setPen(QPen(QColor(c[15]), 1));
  p.drawLine(10, 22, 15, 17);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(c[11]));
  p.drawRect(QRect(15, 15, 2, 2));
  // The painter must end before the image is converted, or unfinished drawing could be missed.
  p.end();
  QImage out = ToPalette16(image, true);
  // The ratio is set on the converted image so it is laid out in the same 32-unit size as the
  // other logos.
  out.setDevicePixelRatio(scale);
  return out;
}

QImage MakerLogo(int scale) {
  QImage image = Canvas(32, 32, scale);
  QPainter p(&image);
  Smooth(p);
  // Two cubics run from the stem at (9,24) out to the tip at (29,3) and back again.
  QPainterPath leaf(QPointF(9, 24));
  leaf.cubicTo(QPointF(6, 12), QPointF(16, 4), QPointF(29, 3));
  leaf.cubicTo(QPointF(29, 15), QPointF(22, 26), QPointF(9, 24));
  QRadialGradient green(QPointF(14, 12), 20);
  green.setColorAt(0, QColor(0x9B, 0xE5, 0x6A));
  green.setColorAt(1, QColor(0x2C, 0x8A, 0x36));
  p.setBrush(green);
  p.setPen(QPen(QColor(0x1B, 0x5E, 0x22), 1.2));
  p.drawPath(leaf);
  p.setPen(QPen(QColor(0xE8, 0xFF, 0xD8), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10, 23), QPointF(26, 6));  // midrib
  p.setPen(QPen(QColor(0xD0, 0xF5, 0xB8), 0.9, Qt::SolidLine, Qt::RoundCap));
  for (double t : {0.3, 0.5, 0.7}) {
    // `on` lies on the midrib from (10,23) to (26,6); t = 0.5 gives (18,14.5). From there one vein
    // goes up-left and one down-right.
    const QPointF on(10 + 16 * t, 23 - 17 * t);
    p.drawLine(on, on + QPointF(-3.5, -2.2));
    p.drawLine(on, on + QPointF(2.4, 3.2));
  }
  // stem and a curling tendril: the vine of the studio's name
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 1.8, Qt::SolidLine, Qt::RoundCap));
  QPainterPath tendril(QPointF(9, 24));
  tendril.cubicTo(QPointF(6, 28), QPointF(1, 28), QPointF(2, 24));
  tendril.cubicTo(QPointF(3, 21), QPointF(7, 22), QPointF(5, 25));
  p.drawPath(tendril);
  p.end();
  return image;
}

QImage SharedVersionLogo(int scale) {
  // A colour wheel with a white nib: the look of the early versions.
  QImage image = Canvas(32, 32, scale);
  QPainter p(&image);
  Smooth(p);
  const QColor quarters[] = {QColor(0xE5, 0x3B, 0x3B), QColor(0xF5, 0xC2, 0x2B), QColor(0x3C, 0xB0, 0x4A),
                             QColor(0x2F, 0x6F, 0xDB)};
  const QRectF disc(1.5, 1.5, 29, 29);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(quarters[i]);
    // Angles are in sixteenths of a degree. Each quarter starts at 90-90i degrees and spans -90,
    // that is clockwise: i = 0 fills 90..0 (top right), i = 1 fills 0..-90, and so on.
    p.drawPie(disc, (90 - 90 * i) * 16, -90 * 16);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x30, 0x30, 0x40), 1.2));
  // The ring is drawn after the quarters so it covers their edges at the rim.
  p.drawEllipse(disc);
  p.setPen(QPen(QColor(0x30, 0x30, 0x40), 1.0));
  p.setBrush(Qt::white);
  p.save();
  p.translate(10, 22);
  // The tip sits at (10,22), and the rotation turns the nib's body up and to the right, across the
  // wheel.
  p.rotate(-140);
  p.drawPath(Nib(17));
  p.restore();
  p.end();
  return image;
}

QImage VersionLogo(int version, int scale) {
  QColor top, bottom;
  switch (version) {
    case 10:
      top = QColor(0x4E, 0x8C, 0xF0), bottom = QColor(0x1C, 0x4B, 0xB0);
      break;
    case 11:
      top = QColor(0xA0, 0x6A, 0xE6), bottom = QColor(0x5A, 0x26, 0xA0);
      break;
    case 12:
      top = QColor(0xF2, 0x79, 0x4E), bottom = QColor(0xB8, 0x2E, 0x1E);
      break;
    // Any version other than 10, 11 or 12 gets the green pair.
    default:
      top = QColor(0x3F, 0xC6, 0x8C), bottom = QColor(0x12, 0x7A, 0x4E);
      break;
  }
  QImage image = Canvas(32, 32, scale);
  QPainter p(&image);
  Smooth(p);
  QLinearGradient fill(QPointF(0, 0), QPointF(0, 32));
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setBrush(fill);
  p.setPen(QPen(bottom.darker(150), 1));
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 7, 7);
  p.setPen(QPen(QColor(255, 255, 255, 170), 1.4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath swoosh(QPointF(6, 26));
  swoosh.cubicTo(QPointF(12, 22), QPointF(20, 28), QPointF(26, 23));
  p.drawPath(swoosh);
  // Font stops generation if this family is missing, so the number never falls back to another
  // face.
  p.setFont(Font(kSans, 15, QFont::Bold));
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 3, 32, 20), Qt::AlignCenter, QString::number(version));
  p.end();
  return image;
}

QImage ToolsGlyph(int scale) {
  // A wrench crossed with a screwdriver.
  QImage image = Canvas(16, 16, scale);
  QPainter p(&image);
  Smooth(p);
  p.setPen(QPen(QColor(0x8A, 0x91, 0x9A), 1.6, Qt::SolidLine, Qt::RoundCap));
  // The screwdriver is drawn first so the wrench, painted last, lies over it.
  p.drawLine(QPointF(3, 3), QPointF(9.2, 9.2));  // screwdriver shaft
  p.setPen(QPen(QColor(0xC8, 0x32, 0x28), 3.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10.5, 10.5), QPointF(13.2, 13.2));  // its handle
  QPainterPath wrench;
  wrench.addEllipse(QPointF(11.2, 4.8), 3.6, 3.6);
  QPainterPath handle;
  handle.moveTo(9.6, 5.2);
  handle.lineTo(10.8, 6.4);
  handle.lineTo(3.4, 13.8);
  handle.lineTo(2.2, 12.6);
  handle.closeSubpath();
  QPainterPath jaw;
  jaw.addRect(QRectF(-1.3, -5, 2.6, 5));
  QTransform turn;
  turn.translate(11.2, 4.8);
  turn.rotate(45);
  // The head disc (radius 3.6) is joined with the handle bar, minus the jaw slot. The slot runs 5
  // units from the head's centre, rotated 45° about it, so (0,-5) maps to about (3.5,-3.5): the
  // opening cuts through the rim to the upper right.
  wrench = wrench.united(handle).subtracted(turn.map(jaw));
  p.setPen(QPen(QColor(0x2C, 0x3A, 0x4C), 0.9));
  QLinearGradient steel(QPointF(2, 2), QPointF(14, 14));
  steel.setColorAt(0, QColor(0xDD, 0xE4, 0xEC));
  steel.setColorAt(1, QColor(0x6E, 0x80, 0x94));
  p.setBrush(steel);
  p.drawPath(wrench);
  p.end();
  return image;
}

namespace {

// The product family: three fanned tiles
void DrawFamilyTiles(QPainter& p) {
  const QColor tiles[] = {QColor(0xF0, 0x8A, 0x24), QColor(0x3C, 0xB0, 0x4A), QColor(0x2F, 0x6F, 0xDB)};
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(16, 18);
    // Each tile turns about (16,18) by -22, -6 and then 10 degrees and is shifted by (3i,2i).
    // Later tiles are painted over earlier ones.
    p.rotate(-22 + 16 * i);
    p.translate(-16 + 3 * i, -18 + 2 * i);
    QLinearGradient g(QPointF(6, 4), QPointF(24, 28));
    g.setColorAt(0, tiles[i].lighter(130));
    g.setColorAt(1, tiles[i]);
    p.setBrush(g);
    p.setPen(QPen(tiles[i].darker(160), 1));
    p.drawRoundedRect(QRectF(6, 4, 17, 22), 3, 3);
    p.restore();
  }
  p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The white curve is drawn last, over all three tiles.
  QPainterPath s(QPointF(13, 25));
  s.cubicTo(QPointF(15, 14), QPointF(22, 26), QPointF(24, 12));
  p.drawPath(s);
}

// The desk-corner sprite: a friendly star
void DrawDeskSprite(QPainter& p) {
  const QColor ink(0x22, 0x2C, 0x3A);
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    // Ten points at 36° steps from straight up, alternating radius 13.5 and 6.2, make a
    // five-pointed star about (16,17); the first point is (16,3.5).
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 ? 6.2 : 13.5;
    const QPointF pt(16 + r * std::cos(a), 17 + r * std::sin(a));
    i ? star.lineTo(pt) : star.moveTo(pt);
  }
  star.closeSubpath();
  QRadialGradient g(QPointF(14, 13), 14);
  g.setColorAt(0, QColor(0xFF, 0xF3, 0x9A));
  g.setColorAt(1, QColor(0xF5, 0xB3, 0x1C));
  p.setBrush(g);
  p.setPen(QPen(QColor(0xA0, 0x64, 0x00), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(star);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(13.4, 16.2), 1.2, 1.6);
  p.drawEllipse(QPointF(18.6, 16.2), 1.2, 1.6);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 1.1, Qt::SolidLine, Qt::RoundCap));
  // The arc runs counter-clockwise from 200° through 140° to 340°, the lower part of the ellipse:
  // a smile.
  p.drawArc(QRectF(13.5, 16.5, 5, 4), 200 * 16, 140 * 16);
  p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(27, 3), QPointF(27, 8));
  p.drawLine(QPointF(24.5, 5.5), QPointF(29.5, 5.5));
}

// A shortcut: a page with the curved arrow
void DrawShortcut(QPainter& p) {
  QPainterPath page(QPointF(8, 3));
  page.lineTo(20, 3);
  page.lineTo(26, 9);
  page.lineTo(26, 29);
  page.lineTo(8, 29);
  page.closeSubpath();
  p.setBrush(QColor(0xFA, 0xFB, 0xFD));
  p.setPen(QPen(QColor(0x5A, 0x6A, 0x80), 1));
  p.drawPath(page);
  p.setBrush(QColor(0xD5, 0xDD, 0xE8));
  p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
  p.setPen(QPen(QColor(0xB0, 0xBC, 0xCC), 1));
  // The loop draws exactly two text lines, at y = 12 and y = 16.
  for (int y = 12; y <= 16; y += 4) p.drawLine(QPointF(11, y), QPointF(23, y));
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(0x2F, 0x6F, 0xDB), 1));
  // Half-unit coordinates put the edges of the 1-unit pen on whole units.
  p.drawRect(QRectF(3.5, 18.5, 12, 12));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x1C, 0x4B, 0xB0), 2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath arrow(QPointF(6.5, 28));
  arrow.cubicTo(QPointF(6.5, 23), QPointF(8.5, 22), QPointF(12, 22));
  p.drawPath(arrow);
  p.setBrush(QColor(0x1C, 0x4B, 0xB0));
  p.setPen(Qt::NoPen);
  // The head sits at the arrow curve's end (12,22) and points right.
  p.drawPolygon(QPolygonF({QPointF(10.5, 18.8), QPointF(14.5, 22), QPointF(10.5, 25.2)}));
}

// Support: a life ring
void DrawLifeRing(QPainter& p) {
  const QPointF c(16, 16);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(i % 2 ? QColor(0xF7, 0xF7, 0xF7) : QColor(0xE0, 0x3A, 0x2E));
    // The quarters start at 45, 135, 225 and 315 degrees, so the red ones are centred on top and
    // bottom and the white ones on left and right.
    p.drawPie(QRectF(2, 2, 28, 28), (45 + 90 * i) * 16, 90 * 16);
  }
  p.setBrush(Qt::transparent);
  // Clear mode sets every pixel in the inner disc to transparent, whatever the brush colour. The
  // pen is still NoPen here, so only the fill is cleared, and the canvas has alpha to hold the
  // hole.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.drawEllipse(c, 7, 7);
  // SourceOver is restored before the outlines; otherwise they too would erase pixels.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x7A, 0x1C, 0x14), 1));
  p.drawEllipse(c, 14, 14);
  p.drawEllipse(c, 7, 7);
}

// Web: a globe
void DrawGlobe(QPainter& p) {
  QRadialGradient sea(QPointF(12, 11), 18);
  sea.setColorAt(0, QColor(0x7F, 0xC4, 0xFF));
  sea.setColorAt(1, QColor(0x1A, 0x5C, 0xC0));
  p.setBrush(sea);
  p.setPen(QPen(QColor(0x10, 0x3C, 0x80), 1));
  p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
  QPainterPath land(QPointF(9, 8));
  land.cubicTo(QPointF(14, 5), QPointF(17, 10), QPointF(14, 13));
  land.cubicTo(QPointF(11, 16), QPointF(15, 21), QPointF(12, 25));
  land.cubicTo(QPointF(8, 22), QPointF(5, 15), QPointF(9, 8));
  QPainterPath land2(QPointF(20, 15));
  land2.cubicTo(QPointF(25, 12), QPointF(28, 16), QPointF(27, 20));
  land2.cubicTo(QPointF(25, 25), QPointF(20, 22), QPointF(20, 15));
  p.setBrush(QColor(0x4C, 0xB8, 0x4E));
  p.setPen(QPen(QColor(0x24, 0x70, 0x2A), 0.8));
  p.drawPath(land);
  p.drawPath(land2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 120), 0.9));
  // The meridian and the equator are drawn after the land so they cross over it.
  p.drawEllipse(QPointF(16, 16), 6, 13.5);
  p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
}

// Mail: an envelope
void DrawEnvelope(QPainter& p) {
  const QRectF body(3, 8, 26, 17);
  QLinearGradient paper(body.topLeft(), body.bottomLeft());
  paper.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  paper.setColorAt(1, QColor(0xE4, 0xE8, 0xF0));
  p.setBrush(paper);
  p.setPen(QPen(QColor(0x5A, 0x6A, 0x80), 1));
  p.drawRect(body);
  p.setBrush(Qt::NoBrush);
  // The flap's V is drawn open with no brush, so the body's gradient shows through it.
  p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
  p.setPen(QPen(QColor(0xA8, 0xB4, 0xC4), 1));
  p.drawLine(QPointF(3, 25), QPointF(12, 17));
  p.drawLine(QPointF(29, 25), QPointF(20, 17));
  p.setBrush(QColor(0xE0, 0x3A, 0x2E));
  p.setPen(QPen(QColor(0x9A, 0x20, 0x18), 1));
  p.drawRect(QRectF(22.5, 10.5, 4, 4));
}

}  // namespace

QImage MenuPicture(int index, int scale) {
  QImage image = Canvas(32, 32, scale);
  QPainter p(&image);
  Smooth(p);
  // Indices 1 to 6 are drawn; any other index returns the transparent canvas unchanged.
  switch (index) {
    case 1: DrawFamilyTiles(p); break;
    case 2: DrawDeskSprite(p); break;
    case 3: DrawShortcut(p); break;
    case 4: DrawLifeRing(p); break;
    case 5: DrawGlobe(p); break;
    case 6: DrawEnvelope(p); break;
  }
  p.end();
  return image;
}

QImage GlyphAll(int scale) {
  // Two ticks, the front one lower and to the right, drawn pixel by pixel: three pixels
  // thick, a dark edge below so that they stand apart where they cross.
  const QVector<QRgb>& c = Palette16();
  // The picture is drawn at grid size and enlarged at the end, so setPixel works in grid pixels.
  // The olive fill is the background that DisabledGlyph tests for.
  QImage image = PixelCanvas(18, 19, kOlive);
  // The second tick is drawn after the first, so where they cross its pixels overwrite the
  // first's: it is the one in front.
  for (QPoint origin : {QPoint(1, 3), QPoint(7, 5)}) {
    for (int x = 0; x <= 9; ++x) {
      // For x = 0..3 the top falls one row per column (the short arm), then rises for x = 4..9.
      // With origin (1,3): x = 0 gives 6, x = 3 gives 9, x = 4 gives 8 and x = 9 gives 3.
      const int top = origin.y() + (x <= 3 ? 3 + x : 9 - x);
      for (int y = top; y <= top + 3; ++y) {
        const int px = origin.x() + x;
        // The bounds test keeps every write inside the 18×19 grid. Three c[2] rows and a c[0]
        // bottom row give each tick its dark lower edge.
        if (px < 18 && y >= 0 && y < 19) image.setPixel(px, y, y == top + 3 ? c[0] : c[2]);
      }
    }
  }
  return Enlarged(image, scale);
}

QImage GlyphRetry(int scale) {
  // Two arrows chasing each other round a circle.
  const QVector<QRgb>& c = Palette16();
  QImage image = PixelCanvas(18, 18, kOlive, scale);
  QPainter p(&image);
  const QRect ring(3, 3, 11, 11);
  for (int half = 0; half < 2; ++half) {
    const int start = half ? 215 : 35;  // degrees, counter-clockwise from 3 o'clock
    // Each half is drawn twice on one path, a 4-wide dark band and then a 2-wide light band, so
    // the light arc gets a dark border.
    p.setPen(QPen(QColor(c[4]), 4, Qt::SolidLine, Qt::FlatCap));
    // Each arc starts at 35 or 215 degrees and spans 115, so the arcs end at 150 and 330 degrees.
    p.drawArc(ring, start * 16, 115 * 16);
    p.setPen(QPen(QColor(c[12]), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, start * 16, 115 * 16);
  }
  // arrow heads at the ends of the arcs, pointing along the turn
  p.setPen(QPen(QColor(c[4]), 1));
  p.setBrush(QColor(c[12]));
  // Each head sits at an arc's counter-clockwise end. On the ring of radius 5.5 about (8.5,8.5),
  // 150° is near (3.7,5.8), where the head points down; 330° is near (13.3,11.3), where it points
  // up.
  p.drawPolygon(QPolygon({QPoint(0, 7), QPoint(7, 7), QPoint(3, 11)}));
  p.drawPolygon(QPolygon({QPoint(10, 10), QPoint(17, 10), QPoint(13, 6)}));
  p.end();
  return image;
}

QImage DisabledGlyph(const QImage& glyph, int scale) {
  // Greyed the way disabled buttons show it: a grey shape over a white shadow one grid pixel
  // down and right.
  QImage out = PixelCanvas(glyph.width() / scale, glyph.height() / scale, kOlive, scale);
  // Any pixel that is not the olive background counts as drawn.
  auto drawn = [&](int x, int y) { return glyph.pixel(x, y) != kOlive; };
  // The first pass offsets each drawn pixel by scale device pixels, one grid pixel. At scale 2,
  // (4,6) puts white at (6,8). The loop limits keep the target inside the image.
  for (int y = 0; y + scale < glyph.height(); ++y)
    for (int x = 0; x + scale < glyph.width(); ++x)
      if (drawn(x, y)) out.setPixel(x + scale, y + scale, 0xFFFFFFFF);
  // The grey pass comes second, so it covers the white wherever they overlap; white shows only
  // below and to the right of the shape.
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (drawn(x, y)) out.setPixel(x, y, 0xFF808080);
  return out;
}

}  // namespace art
