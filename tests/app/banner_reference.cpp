/*
 * Draws one banner frame from the description BF::Describe gives for it, layer by layer:
 * background, discs, pen stroke, icon, title with its passing shine, tag line and leaf.
 * RenderFrame runs it on a stage-sized RGB32 image.
 */
#include "tests/app/banner_reference.h"

#include <QPainter>

#include "app/banner_shapes.h"

namespace ShapeByShape {

namespace BF = BannerFrames;
using namespace BannerShapes;

void PaintFrame(QPainter& p, int frame) {
  const BF::Frame f = BF::Describe(frame);
  // Only the device's pixel ratio counts here, not any scaling set on the painter, so the icon and
  // leaf pictures are picked at scale 2 on a dense device.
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
    // The shine is clipped to the letters at their current offset; the inner save and restore drop
    // that clip before the tag line.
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

QImage RenderFrame(int frame) {
  QImage image(BF::StageWidth, BF::StageHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintFrame(painter, frame);
  painter.end();
  return image;
}

}  // namespace ShapeByShape
