// The banner's frames drawn the plain way, every shape and letter anew at the painter's scale:
// what the banner's player must look like, however it gets there.
#pragma once

#include <QImage>

class QPainter;

namespace ShapeByShape {

// Draws frame `frame` (taken modulo FrameCount) in stage coordinates, background included;
// the caller sets any scaling on the painter first.
void PaintFrame(QPainter& painter, int frame);

// The frame as a StageWidth x StageHeight picture.
QImage RenderFrame(int frame);

}  // namespace ShapeByShape
