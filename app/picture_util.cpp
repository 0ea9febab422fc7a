/*
 * Copies each picture to ARGB32 and rewrites it pixel by pixel: one drops a key colour to
 * transparent, one lifts every channel towards white, one turns it grey, with alpha kept by the
 * last two. Mix blends two colours with the same per-channel arithmetic from Form.
 */
#include "app/picture_util.h"

#include "form/colour_mix.h"

QImage TransparentByBottomLeft(const QImage& picture) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  // A null picture has no pixel to read the key from, so it comes back as is.
  if (out.isNull()) return out;
  // The key ignores alpha, and each matching pixel becomes 0: transparent black, whatever alpha it
  // had.
  const QRgb key = out.pixel(0, out.height() - 1) & 0x00FFFFFF;
  for (int y = 0; y < out.height(); ++y) {
    // After the conversion every pixel is one 32-bit QRgb, so a scan line can be walked as an
    // array of them.
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == key) line[x] = 0;
  }
  return out;
}

QColor Mix(const QColor& a, const QColor& b, int percentOfB) {
  return QColor(Form::MixChannel(a.red(), b.red(), percentOfB), Form::MixChannel(a.green(), b.green(), percentOfB),
                Form::MixChannel(a.blue(), b.blue(), percentOfB));
}

QImage Lightened(const QImage& picture, int percent) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  const auto lift = [percent](int c) { return Form::LiftChannel(c, percent); };
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgba(lift(qRed(p)), lift(qGreen(p)), lift(qBlue(p)), qAlpha(p));
    }
  }
  return out;
}

QImage Greyed(const QImage& picture, int percent) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      const int g = Form::GreyOf(qRed(p), qGreen(p), qBlue(p), percent);
      line[x] = qRgba(g, g, g, qAlpha(p));
    }
  }
  return out;
}
