// The large pictures: the welcome banner, the eleven splash pictures and the background strip.
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <string>

#include "assets/art.h"
#include "assets/art_common.h"
#include "catalogue/versions.h"
#include "texts/language.h"
#include "texts/texts.h"

namespace art {
namespace {

QString Text(TextId id) { return QString::fromUtf8(TextOf(id)); }

enum class Face { Hei, Ming };

// The face the words of the language spoken are drawn in: the Hei or the Ming face for Chinese
// (the Ming face in its Taiwan forms for Traditional Chinese); for English a face made for
// Latin letters, with the Hei face for any Chinese among them.
QFont WordsFont(Face face, int pixelSize) {
  switch (CurrentLanguage()) {
    case Language::SimplifiedChinese:
      break;
    case Language::TraditionalChinese:
      return Font(face == Face::Ming ? kMingTaiwan : kHei, pixelSize);
    case Language::English: {
      QFont font = Font(kSans, pixelSize);
      font.setFamilies({QString::fromUtf8(kSans), QString::fromUtf8(kHei)});
      return font;
    }
  }
  return Font(face == Face::Ming ? kMing : kHei, pixelSize);
}

// `font`, made smaller where `text` would be wider than `width`: a translation may be longer
// than the words the picture was laid out for.
QFont Fitted(QFont font, const QString& text, double width) {
  while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > width)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

constexpr int kWidth = 512;
constexpr int kHeight = 198;

struct Scheme {
  QColor dark, light, accent;
};

Scheme SchemeOf(int version) {
  static const Scheme schemes[] = {
      {QColor(0x6E, 0x12, 0x24), QColor(0xD9, 0x48, 0x5F), QColor(0xFF, 0xD8, 0x8A)},  // 3
      {QColor(0x86, 0x36, 0x0F), QColor(0xF0, 0x8A, 0x3C), QColor(0xFF, 0xF0, 0xB0)},  // 4
      {QColor(0x6E, 0x52, 0x06), QColor(0xD8, 0xAE, 0x32), QColor(0xFF, 0xFF, 0xE0)},  // 5
      {QColor(0x3A, 0x55, 0x0E), QColor(0x93, 0xB8, 0x3A), QColor(0xF4, 0xFF, 0xC8)},  // 6
      {QColor(0x0E, 0x4E, 0x2E), QColor(0x3D, 0xB0, 0x6E), QColor(0xC8, 0xFF, 0xD8)},  // 7
      {QColor(0x08, 0x4A, 0x4E), QColor(0x2F, 0xB4, 0xB0), QColor(0xC8, 0xFF, 0xF8)},  // 8
      {QColor(0x0F, 0x3E, 0x66), QColor(0x3E, 0x9B, 0xD8), QColor(0xD0, 0xEC, 0xFF)},  // 9
      {QColor(0x1A, 0x22, 0x5C), QColor(0x55, 0x66, 0xC8), QColor(0xD8, 0xDE, 0xFF)},  // 10
      {QColor(0x3A, 0x18, 0x5E), QColor(0x9A, 0x5B, 0xD0), QColor(0xF0, 0xD8, 0xFF)},  // 11
      {QColor(0x5E, 0x14, 0x3E), QColor(0xD0, 0x50, 0x9A), QColor(0xFF, 0xD8, 0xEC)},  // 12
      {QColor(0x1E, 0x24, 0x2A), QColor(0x60, 0x70, 0x80), QColor(0xFF, 0xC8, 0x3A)},  // 13
  };
  return schemes[version - 3];
}

void Smooth(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Soft glows and a drawn curve with its nodes: the common backdrop of the large pictures.
void Backdrop(QPainter& p, const Scheme& s, uint64_t seed, bool withCurve) {
  QLinearGradient bg(QPointF(0, 0), QPointF(kWidth * 0.7, kHeight * 1.6));
  bg.setColorAt(0, s.dark);
  bg.setColorAt(1, s.light);
  p.fillRect(QRect(0, 0, kWidth, kHeight), bg);

  Random random(seed);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 9; ++i) {
    const QPointF centre(random.Uniform(0, kWidth), random.Uniform(0, kHeight));
    const double radius = random.Uniform(24, 96);
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(255, 255, 255, static_cast<int>(random.Uniform(20, 46))));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
  }
  // a lighter wave along the bottom
  QPainterPath wave(QPointF(0, kHeight));
  wave.lineTo(0, kHeight - 34);
  wave.cubicTo(QPointF(140, kHeight - 70), QPointF(300, kHeight - 8), QPointF(kWidth, kHeight - 52));
  wave.lineTo(kWidth, kHeight);
  wave.closeSubpath();
  p.setBrush(QColor(255, 255, 255, 22));
  p.drawPath(wave);
  if (!withCurve) return;

  const QPointF a(random.Uniform(250, 320), random.Uniform(150, 180));
  const QPointF b(random.Uniform(440, 500), random.Uniform(20, 50));
  const QPointF c1 = a + QPointF(random.Uniform(40, 90), -random.Uniform(110, 150));
  const QPointF c2 = b + QPointF(-random.Uniform(10, 40), random.Uniform(110, 150));
  QPainterPath curve(a);
  curve.cubicTo(c1, c2, b);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 70), 1));
  p.drawLine(a, c1);
  p.drawLine(b, c2);
  p.setPen(QPen(QColor(255, 255, 255, 110), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(curve);
  p.setPen(QPen(QColor(255, 255, 255, 150), 1));
  p.setBrush(QColor(255, 255, 255, 60));
  for (QPointF node : {a, b}) p.drawRect(QRectF(node - QPointF(3.5, 3.5), QSizeF(7, 7)));
  for (QPointF handle : {c1, c2}) p.drawEllipse(handle, 3, 3);
}

// Text with a soft drop shadow so it stays legible over any part of the backdrop.
void ShadowedText(QPainter& p, QPointF baseline, const QString& text, const QFont& font, QColor colour) {
  p.setFont(font);
  p.setPen(QColor(0, 0, 0, 60));
  p.drawText(baseline + QPointF(2, 2), text);
  p.setPen(QColor(0, 0, 0, 90));
  p.drawText(baseline + QPointF(1, 1), text);
  p.setPen(colour);
  p.drawText(baseline, text);
}

}  // namespace

QImage WelcomeBanner(int scale, Layer layer) {
  QImage image = layer == Layer::Words ? Canvas(kWidth, kHeight, scale) : OpaqueCanvas(kWidth, kHeight, Qt::black, scale);
  QPainter p(&image);
  Smooth(p);
  const Scheme scheme{QColor(0x12, 0x30, 0x62), QColor(0x22, 0x92, 0xA2), QColor(0xFF, 0xD3, 0x5A)};
  if (layer != Layer::Words) {
    Backdrop(p, scheme, 2024, false);
    QImage icon = ProgramIcon(96 * scale);
    icon.setDevicePixelRatio(scale);
    p.drawImage(QPointF(22, 30), icon);
    p.setPen(QPen(scheme.accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(137, 124), QPointF(300, 124));
  }
  if (layer == Layer::Backdrop) {
    p.end();
    return image;
  }

  // The words stay inside Form::kWelcomeWords, which a translation's patch covers.
  const QString product = Text(TextId::ProgramTitle);
  ShadowedText(p, QPointF(134, 80), product, Fitted(WordsFont(Face::Hei, 34), product, kWidth - 16 - 134), Qt::white);
  const QString subtitle = QString::fromStdString(
      FormatText(TextId::ArtSubtitle, {std::to_string(kFirstVersion), std::to_string(kLastVersion)}));
  ShadowedText(p, QPointF(137, 110), subtitle, Fitted(WordsFont(Face::Hei, 14), subtitle, kWidth - 16 - 137),
               QColor(0xE8, 0xF4, 0xFF));

  const QString studio = Text(TextId::ArtStudioPresents);
  const QFont studioFont = Fitted(WordsFont(Face::Ming, 18), studio, kWidth - 20 - 36 - 134);
  const double studioX = kWidth - 20 - QFontMetricsF(studioFont).horizontalAdvance(studio);
  p.drawImage(QPointF(studioX - 36, 150), MakerLogo(scale));
  ShadowedText(p, QPointF(studioX, 174), studio, studioFont, Qt::white);
  p.end();
  return image;
}

QImage Splash(int version, int scale, Layer layer) {
  const Scheme scheme = SchemeOf(version);
  QImage image = layer == Layer::Words ? Canvas(kWidth, kHeight, scale) : OpaqueCanvas(kWidth, kHeight, Qt::black, scale);
  QPainter p(&image);
  Smooth(p);
  if (layer != Layer::Words) {
    Backdrop(p, scheme, 1000 + static_cast<uint64_t>(version), true);

    // the version number, very large and faint, behind everything else
    const QString number = QString::number(version);
    p.setFont(Font(kSans, 200, QFont::Bold));
    p.setPen(QColor(255, 255, 255, 34));
    const int numberWidth = p.fontMetrics().horizontalAdvance(number);
    p.drawText(QPointF(kWidth - numberWidth - 8, kHeight + 22), number);

    const QFont title = Font(kSans, 46, QFont::Bold);
    const QString word = QStringLiteral("CorelDRAW");
    ShadowedText(p, QPointF(30, 92), word, title, Qt::white);
    const int wordWidth = QFontMetrics(title).horizontalAdvance(word + QLatin1Char(' '));
    ShadowedText(p, QPointF(30 + wordWidth, 92), number, title, scheme.accent);

    p.setPen(QPen(scheme.accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(33, 108), QPointF(33 + 150, 108));
  }
  if (layer == Layer::Backdrop) {
    p.end();
    return image;
  }

  // The words stay inside Form::kSplashWords, which a translation's patch covers; they are the
  // same on every version's picture.
  const QString caption = QString::fromStdString(FormatText(TextId::ArtSplashTitle, {TextOf(TextId::ProgramTitle)}));
  ShadowedText(p, QPointF(32, 136), caption, Fitted(WordsFont(Face::Hei, 16), caption, 320), QColor(0xF4, 0xF8, 0xFF));
  const QString studio = Text(TextId::ArtStudio);
  ShadowedText(p, QPointF(32, 176), studio, Fitted(WordsFont(Face::Ming, 14), studio, 320),
               QColor(255, 255, 255, 210));
  p.end();
  return image;
}

QImage BackgroundStrip(int scale) {
  // Rows 34..419 sit behind client rows 0..385: the banner's own colour at the top, lightest
  // behind the version caption, then slowly deeper down to the button row.
  struct Stop {
    int row;
    QColor colour;
  };
  const Stop stops[] = {{0, QColor(0xEB, 0xE9, 0xED)},        {34 + 70, QColor(0xEB, 0xE9, 0xED)},
                        {34 + 92, QColor(0xF5, 0xF4, 0xF7)},  {34 + 300, QColor(0xEA, 0xE7, 0xEF)},
                        {34 + 340, QColor(0xE0, 0xDC, 0xE8)}, {419, QColor(0xD2, 0xCD, 0xDC)}};
  QImage image = OpaqueCanvas(1, 420, Qt::black, scale);
  for (int pixel = 0; pixel < 420 * scale; ++pixel) {
    // the middle of the pixel, in rows of the strip
    const double row = (pixel + 0.5) / scale - 0.5;
    int i = 0;
    while (stops[i + 1].row < row) ++i;
    const double t = std::max(0.0, row - stops[i].row) / (stops[i + 1].row - stops[i].row);
    const double eased = t * t * (3 - 2 * t);
    for (int x = 0; x < scale; ++x) image.setPixel(x, pixel, Mix(stops[i].colour, stops[i + 1].colour, eased).rgb());
  }
  return image;
}

}  // namespace art
