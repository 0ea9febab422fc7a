// The banner's shapes drawn with Qt, in stage coordinates (form/banner_frames.h): the glows, the
// pen stroke, the icon, the title, the passing light, the tag line and the leaf. The player
// draws each into a picture of its own once and places it on every frame that shows it.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "form/banner_frames.h"

class QPainter;

namespace BannerShapes {

QColor Colour(BannerFrames::Rgba c);
QPointF At(BannerFrames::Point p);
// The face the banner's letters are drawn in, at a size in pixels.
QFont BannerFont(int pixelSize, bool bold);
// Smoothed edges, letters and scaled pictures.
void SetQuality(QPainter& p);

// A glow centred at `centre`.
void PaintDisc(QPainter& p, const BannerFrames::Disc& d, QPointF centre);
// The drawn part of the curve, and with it the pen nib at its end; the caller sets the opacity.
QPolygonF StrokeLine(const BannerFrames::Frame& f);
void PaintStroke(QPainter& p, const BannerFrames::Frame& f);
// The program icon in its box of the frame, from its picture at `scale` (2 on dense screens).
QRectF IconBox(const BannerFrames::Frame& f);
void PaintIcon(QPainter& p, const BannerFrames::Frame& f, int scale);
// The title's two parts as outlines, with its left end at 0.
struct Title {
  QPainterPath product, studio, both;
};
const Title& TitlePaths();
// The title with its left end at `x`.
void PaintTitle(QPainter& p, double x);
// The light passing over the letters, centred at `centre`; the caller keeps it to them.
void PaintShine(QPainter& p, double centre);
const QString& TagLineText();
void PaintTagLine(QPainter& p);
// The studio's leaf turned by `angle` degrees about its centre.
void PaintLeaf(QPainter& p, double angle, int scale);

}  // namespace BannerShapes
