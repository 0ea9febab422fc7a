// Tools shared by the artwork generator: a fixed-seed random source, fonts that must exist,
// the 16-colour palette, and the conversions from a freely drawn picture to the stored forms
// (opaque on a key colour, 1-bit mask, 16 colours).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QVector>
#include <cstdint>

namespace art {

// Same numbers on every machine and library (std distributions are not portable).
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  double Uniform(double low, double high);  // [low, high)

 private:
  uint64_t state_;
};

// Transparent ARGB canvas (premultiplied) or an opaque one filled with `fill`, `scale` times
// the given size in pixels with that device pixel ratio, so that a painter on it still draws
// in the given size's units.
QImage Canvas(int width, int height, int scale = 1);
QImage OpaqueCanvas(int width, int height, QColor fill, int scale = 1);

// Font by exact family; generation stops if the family is not installed, so that the stored
// pictures never depend on whatever fallback a machine happens to pick.
QFont Font(const char* family, int pixelSize, int weight = QFont::Normal);
inline constexpr const char* kHei = "WenQuanYi Zen Hei";
inline constexpr const char* kMing = "AR PL UMing CN";
inline constexpr const char* kMingTaiwan = "AR PL UMing TW";  // the same face in Taiwan's forms
inline constexpr const char* kSans = "DejaVu Sans";

QColor Mix(QColor a, QColor b, double t);  // t = 0 gives a

// Opaque copy for pictures shown with a key colour: pixels less than half covered become
// `key`; the rest are blended over `edge` (the colour they are expected to sit on) and
// nudged off `key` so that no drawn pixel turns transparent by accident.
QImage FlattenOnKey(const QImage& art, QRgb key, QRgb edge);

// 24-bit colour with a 1-bit mask: alpha is 0 or 255, edges blended over `edge`.
QImage OneBitMask(const QImage& art, QRgb edge);

// The classic 16-colour palette.
const QVector<QRgb>& Palette16();
inline constexpr QRgb kOlive = 0xFF808000;

// Every pixel to its nearest palette colour. With `maskIndex`, pixels less than half covered
// use an extra fully transparent entry (index 16) instead.
QImage ToPalette16(const QImage& art, bool maskIndex);

// At most 256 colours with their alpha (entry 0 fully transparent), chosen by median cut for
// a picture of few inks such as drawn words and their shadows.
QImage ToPalette256(const QImage& art);

QByteArray EncodeJpeg(const QImage& image, int quality);
QByteArray EncodePng(const QImage& image);
// An icon file of 32-bit images with alpha (straight, BGRA, bottom-up) and their AND masks,
// in the order given; each image is square and at most 256 pixels. A 256-pixel image is kept
// as a PNG, as Windows (Vista and later) reads it, at a tenth of the bitmap's bytes.
QByteArray EncodeIcon(const QList<QImage>& images);

}  // namespace art
