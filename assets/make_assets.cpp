// Generator of the window's pictures: draws every picture and writes the files that the
// build embeds. Run by make-assets.sh; the output is the same on every run.
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <string>

#include "assets/art.h"
#include "assets/art_common.h"
#include "catalogue/versions.h"
#include "form/picture_words.h"
#include "texts/language.h"

namespace {

QString outputDir;

void Write(const QByteArray& name, const QByteArray& bytes) {
  QSaveFile file(outputDir + QLatin1Char('/') + QString::fromUtf8(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    std::fprintf(stderr, "make_assets: cannot write %s: %s\n", name.constData(), qPrintable(file.errorString()));
    std::exit(1);
  }
}

void WritePng(const QByteArray& name, const QImage& image) { Write(name, art::EncodePng(image)); }
void WriteJpeg(const QByteArray& name, const QImage& image, int quality) {
  Write(name, art::EncodeJpeg(image, quality));
}

// The same pixels with a device pixel ratio of 1, to be placed pixel for pixel.
QImage Pixels(QImage image) {
  image.setDevicePixelRatio(1);
  return image;
}

// `box` of a picture drawn at `scale`, in pixels.
QRect Part(const Form::Box& box, int scale) {
  return QRect(box.left * scale, box.top * scale, box.width * scale, box.height * scale);
}

// The backdrops without words of `count` pictures of one kind, `box` of each, one below the other.
template <class Draw>
QImage Backdrops(const Form::Box& box, int count, int scale, Draw draw) {
  const QRect part = Part(box, scale);
  QImage strip(part.width(), part.height() * count, QImage::Format_RGB32);
  QPainter p(&strip);
  for (int i = 0; i < count; ++i) p.drawImage(QPoint(0, i * part.height()), Pixels(draw(i)).copy(part));
  p.end();
  return strip;
}

// The words of one kind of picture in `language` (`draw` draws them in the language spoken), cut
// to `box`. A word of any language outside `box` would be left standing in the picture as stored.
template <class Draw>
QImage WordsLayer(Language language, const Form::Box& box, int scale, const char* what, Draw draw) {
  const QRect part = Part(box, scale);
  for (Language each : kLanguages) {
    SetLanguage(each);
    const QImage words = Pixels(draw());
    for (int y = 0; y < words.height(); ++y)
      for (int x = 0; x < words.width(); ++x)
        if (!part.contains(x, y) && qAlpha(words.pixel(x, y)) != 0) {
          std::fprintf(stderr, "make_assets: the words of %s in %s reach (%d, %d), outside Form's box for them\n", what,
                       std::string(LanguageCode(each)).c_str(), x, y);
          std::exit(1);
        }
  }
  SetLanguage(language);
  const QImage words = Pixels(draw()).copy(part);
  SetLanguage(Language::SimplifiedChinese);
  return art::ToPalette256(words);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_assets OUTPUT_FOLDER\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  outputDir = QString::fromLocal8Bit(argv[1]);

  // Pictures on a key colour are blended at their edges over the light colour of the
  // buttons and menus they sit on.
  constexpr QRgb kLight = 0xFFF0F0F0;
  // Logos sit on the window's light background strip.
  constexpr QRgb kStrip = 0xFFECE9F0;

  QList<QImage> icon;
  for (int size : {128, 96, 72, 64, 48, 32, 24, 16}) icon.append(art::ProgramIcon(size));
  Write("program_icon.ico", art::EncodeIcon(icon));
  // ZorvinCD.exe's icon also has the 256-pixel image Windows shows for large icons and tiles.
  icon.prepend(art::ProgramIcon(256));
  Write("program_icon_256.ico", art::EncodeIcon(icon));

  // Every other picture twice: as stored, and at twice the pixels ("name@2x.ext") for dense
  // screens.
  for (int scale : {1, 2}) {
    const auto name = [scale](const QString& base, const char* ext) {
      return (base + (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) + QLatin1Char('.') +
              QLatin1String(ext)).toUtf8();
    };
    WriteJpeg(name("welcome", "jpg"), art::WelcomeBanner(scale), 92);
    for (int version = kFirstVersion; version <= kLastVersion; ++version)
      WriteJpeg(name(QStringLiteral("splash_%1").arg(version, 2, 10, QLatin1Char('0')), "jpg"),
                art::Splash(version, scale), 92);
    WriteJpeg(name("background", "jpg"), art::BackgroundStrip(scale), 95);
    // What gives the welcome and splash pictures the words of another language.
    constexpr int kSplashes = kLastVersion - kFirstVersion + 1;
    WriteJpeg(name("words_welcome_plain", "jpg"),
              Backdrops(Form::kWelcomeWords, 1, scale, [scale](int) { return art::WelcomeBanner(scale, art::Layer::Backdrop); }), 92);
    WriteJpeg(name("words_splash_plain", "jpg"), Backdrops(Form::kSplashWords, kSplashes, scale, [scale](int i) {
                return art::Splash(kFirstVersion + i, scale, art::Layer::Backdrop);
              }), 92);
    for (Language language : {Language::TraditionalChinese, Language::English}) {
      const QString code = QString::fromUtf8(LanguageCode(language).data(), static_cast<qsizetype>(LanguageCode(language).size()));
      WritePng(name(QStringLiteral("words_welcome_") + code, "png"),
               WordsLayer(language, Form::kWelcomeWords, scale, "the welcome picture",
                     [scale] { return art::WelcomeBanner(scale, art::Layer::Words); }));
      WritePng(name(QStringLiteral("words_splash_") + code, "png"),
               WordsLayer(language, Form::kSplashWords, scale, "the splash pictures",
                     [scale] { return art::Splash(kFirstVersion, scale, art::Layer::Words); }));
    }

    const QImage placeholder = Pixels(art::PlaceholderLogo(scale));
    const QImage maker = art::OneBitMask(art::MakerLogo(scale), kStrip);
    WritePng(name("placeholder_logo", "png"), placeholder);
    WritePng(name("maker_logo", "png"), maker);

    // The logo list as one strip of 14 cells, 24-bit with a 1-bit mask.
    const int cell = 32 * scale;
    QImage list(14 * cell, cell, QImage::Format_ARGB32);
    list.fill(Qt::transparent);
    {
      QPainter p(&list);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      const QImage shared = art::OneBitMask(art::SharedVersionLogo(scale), kStrip);
      p.drawImage(0, 0, maker);
      for (int entry = 1; entry <= 2; ++entry)
        p.drawImage(entry * cell, 0, placeholder.convertToFormat(QImage::Format_ARGB32));
      for (int entry = 3; entry <= 9; ++entry) p.drawImage(entry * cell, 0, shared);
      for (int entry = 10; entry <= 13; ++entry)
        p.drawImage(entry * cell, 0, art::OneBitMask(art::VersionLogo(entry, scale), kStrip));
    }
    WritePng(name("logo_list", "png"), list);

    WritePng(name("tools_glyph", "png"), art::FlattenOnKey(art::ToolsGlyph(scale), 0xFF000000, kLight));
    for (int index = 1; index <= 7; ++index) {
      const QImage picture = index == 7 ? art::ProgramIcon(32 * scale) : art::MenuPicture(index, scale);
      const QRgb key = index == 2 ? 0xFF7F7F7F : 0xFF000000;
      WritePng(name(QStringLiteral("menu_%1").arg(index), "png"), art::FlattenOnKey(picture, key, kLight));
    }

    for (auto [base, glyph] : {std::pair{"button_all", art::GlyphAll(scale)},
                               std::pair{"button_retry", art::GlyphRetry(scale)}}) {
      QImage strip(36 * scale, glyph.height(), QImage::Format_RGB32);
      QPainter p(&strip);
      p.drawImage(0, 0, Pixels(glyph));
      p.drawImage(18 * scale, 0, Pixels(art::DisabledGlyph(glyph, scale)));
      p.end();
      WritePng(name(QString::fromLatin1(base), "png"), art::ToPalette16(strip, false));
    }
  }
  return 0;
}
