#include "app/banner_movie.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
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

// Soft coloured discs that bob along their own circles once per loop.
void PaintShapes(QPainter& p, double phase) {
  struct Disc {
    double x, y, radius, swing;
    int turns;
    QColor colour;
  };
  static const Disc discs[] = {
      {60, 20, 34, 10, 1, QColor(0x4A, 0x9B, 0xFF, 40)},  {210, 70, 26, 14, -1, QColor(0x3C, 0xB0, 0x4A, 36)},
      {330, 8, 22, 12, 2, QColor(0xF5, 0xB3, 0x1C, 40)},  {470, 64, 38, 16, -1, QColor(0x9A, 0x5B, 0xD0, 30)},
      {560, 18, 24, 10, 1, QColor(0xE0, 0x3A, 0x2E, 30)},
  };
  p.setPen(Qt::NoPen);
  for (const Disc& d : discs) {
    const double a = kTau * (phase * d.turns + d.x / 589);
    const QPointF centre(d.x + d.swing * std::cos(a), d.y + d.swing * 0.6 * std::sin(a));
    QRadialGradient glow(centre, d.radius);
    glow.setColorAt(0, d.colour);
    glow.setColorAt(1, QColor(d.colour.red(), d.colour.green(), d.colour.blue(), 0));
    p.setBrush(glow);
    p.drawEllipse(centre, d.radius, d.radius);
  }
}

// A curve drawn by a pen nib across the left of the stage.
void PaintStroke(QPainter& p, int frame, double presence) {
  QPainterPath curve(QPointF(8, 66));
  curve.cubicTo(QPointF(30, 0), QPointF(60, 96), QPointF(84, 16));
  const double drawn = Progress(frame, 4, 34);
  if (drawn <= 0) return;
  QPainterPath part;
  const int steps = 48;
  for (int i = 0; i <= steps; ++i) {
    const QPointF pt = curve.pointAtPercent(drawn * i / steps);
    i ? part.lineTo(pt) : part.moveTo(pt);
  }
  p.setOpacity(presence * 0.85);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x2F, 0x6F, 0xDB), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(part);
  const QPointF tip = curve.pointAtPercent(drawn);
  p.setPen(QPen(QColor(0x7A, 0x4B, 0x00), 1));
  p.setBrush(QColor(0xF2, 0xB2, 0x2E));
  p.save();
  p.translate(tip);
  p.rotate(-140);
  p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(-5, 9), QPointF(-3, 16), QPointF(3, 16), QPointF(5, 9)}));
  p.restore();
  p.setOpacity(1);
}

}  // namespace

void PaintFrame(QPainter& p, int frame) {
  frame = ((frame % FrameCount) + FrameCount) % FrameCount;
  const double phase = double(frame) / FrameCount;
  const double presence = Presence(frame);
  const int scale = p.device() && p.device()->devicePixelRatioF() > 1 ? 2 : 1;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.fillRect(QRectF(0, 0, StageWidth, StageHeight), QColor::fromRgb(Background));
  PaintShapes(p, phase);
  PaintStroke(p, frame, presence);

  // The program icon grows in next to the stroke.
  const double grow = 0.7 + 0.3 * Progress(frame, 0, 14);
  p.setOpacity(presence);
  const QRectF iconBox(QPointF(120 - 28 * grow, 39.5 - 28 * grow), QSizeF(56 * grow, 56 * grow));
  p.drawImage(iconBox, Icon(scale));

  // The title slides in from the right, waits, and drifts a little left as it fades.
  const QFont title = BannerFont(23, true);
  const QString product = QString::fromUtf8("绘影通系列软件");
  const QString studio = QString::fromUtf8(" — 青蔓软件工作室");
  const double x = 166 + 420 * (1 - Progress(frame, 6, 30)) - 24 * Progress(frame, 108, 128);
  QPainterPath productPath, studioPath;
  productPath.addText(QPointF(x, 37), title, product);
  studioPath.addText(QPointF(x + QFontMetricsF(title).horizontalAdvance(product), 37), title, studio);
  p.setPen(Qt::NoPen);
  p.fillPath(productPath, QColor(0x1C, 0x4B, 0xB0));
  p.fillPath(studioPath, QColor(0x2E, 0x7D, 0x32));

  // A light sweep passes over the letters once they have settled.
  const double sweep = Progress(frame, 44, 80);
  if (sweep > 0 && sweep < 1) {
    const double sx = 140 + 400 * sweep;
    QLinearGradient shine(QPointF(sx - 36, 0), QPointF(sx + 36, 0));
    shine.setColorAt(0, QColor(255, 255, 255, 0));
    shine.setColorAt(0.5, QColor(255, 255, 255, 170));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.save();
    p.setClipPath(productPath.united(studioPath));
    p.fillRect(QRectF(sx - 36, 0, 72, StageHeight), shine);
    p.restore();
  }

  p.setOpacity(presence * Progress(frame, 28, 42));
  p.setFont(BannerFont(13, false));
  p.setPen(QColor(0x4A, 0x4A, 0x58));
  p.drawText(QPointF(168, 62),
             QString::fromUtf8("绘影通之CorelDRAW篇  ·  版本速览  ·  一键修复  ·  快捷方式"));

  // The studio's leaf sways at the right end.
  p.setOpacity(presence);
  p.translate(556, 40);
  p.rotate(8 * std::sin(kTau * phase * 2));
  p.drawImage(QRectF(-20, -20, 40, 40), Leaf(scale));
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
