// Generator of the window's pictures: draws every picture and writes the files that the
// build embeds. Run by make-assets.sh; the output is the same on every run.
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>
#include <cstdio>

#include "assets/art.h"
#include "assets/art_common.h"

namespace {

QString outputDir;

void Write(const char* name, const QByteArray& bytes) {
  QSaveFile file(outputDir + QLatin1Char('/') + QString::fromUtf8(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    std::fprintf(stderr, "make_assets: cannot write %s: %s\n", name, qPrintable(file.errorString()));
    std::exit(1);
  }
}

void WritePng(const char* name, const QImage& image) { Write(name, art::EncodePng(image)); }
void WriteJpeg(const char* name, const QImage& image, int quality) {
  Write(name, art::EncodeJpeg(image, quality));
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
  WriteJpeg("welcome.jpg", art::WelcomeBanner(), 92);
  for (int version = 3; version <= 13; ++version)
    WriteJpeg(qPrintable(QStringLiteral("splash_%1.jpg").arg(version, 2, 10, QLatin1Char('0'))),
              art::Splash(version), 92);
  WriteJpeg("background.jpg", art::BackgroundStrip(), 95);

  const QImage placeholder = art::PlaceholderLogo();
  const QImage maker = art::OneBitMask(art::MakerLogo(), kStrip);
  WritePng("placeholder_logo.png", placeholder);
  WritePng("maker_logo.png", maker);

  // The logo list as one strip of 14 cells, 24-bit with a 1-bit mask.
  QImage list(14 * 32, 32, QImage::Format_ARGB32);
  list.fill(Qt::transparent);
  {
    QPainter p(&list);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage shared = art::OneBitMask(art::SharedVersionLogo(), kStrip);
    p.drawImage(0, 0, maker);
    for (int entry = 1; entry <= 2; ++entry)
      p.drawImage(entry * 32, 0, placeholder.convertToFormat(QImage::Format_ARGB32));
    for (int entry = 3; entry <= 9; ++entry) p.drawImage(entry * 32, 0, shared);
    for (int entry = 10; entry <= 13; ++entry)
      p.drawImage(entry * 32, 0, art::OneBitMask(art::VersionLogo(entry), kStrip));
  }
  WritePng("logo_list.png", list);

  WritePng("tools_glyph.png", art::FlattenOnKey(art::ToolsGlyph(), 0xFF000000, kLight));
  for (int index = 1; index <= 7; ++index) {
    const QImage picture = index == 7 ? art::ProgramIcon(32) : art::MenuPicture(index);
    const QRgb key = index == 2 ? 0xFF7F7F7F : 0xFF000000;
    WritePng(qPrintable(QStringLiteral("menu_%1.png").arg(index)), art::FlattenOnKey(picture, key, kLight));
  }

  for (auto [name, glyph] :
       {std::pair{"button_all.png", art::GlyphAll()}, std::pair{"button_retry.png", art::GlyphRetry()}}) {
    QImage strip(36, glyph.height(), QImage::Format_RGB32);
    QPainter p(&strip);
    p.drawImage(0, 0, glyph);
    p.drawImage(18, 0, art::DisabledGlyph(glyph));
    p.end();
    WritePng(name, art::ToPalette16(strip, false));
  }
  return 0;
}
