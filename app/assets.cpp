// The window's pictures: looked up among the embedded files, decoded on first use and kept.
// Only decoded images are kept; pixmaps and icons are made from them on each call, because a
// pixmap must not outlive the application object, which static storage would make it do.
#include "app/assets.h"

#include <QBitmap>
#include <QByteArrayView>
#include <array>
#include <string>

#include "app/assets_embedded.h"

namespace Assets {
namespace {

QByteArrayView FileBytes(const char* name) {
  const EmbeddedFile file = FindEmbeddedFile(name);
  if (file.data == nullptr) throw AssetError(std::string("picture ") + name + " is missing");
  return QByteArrayView(file.data, static_cast<qsizetype>(file.size));
}

QImage Jpeg(const char* name) {
  const QByteArrayView bytes = FileBytes(name);
  return DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()));
}

QImage Png(const char* name, QImage::Format format) {
  QImage image = QImage::fromData(FileBytes(name), "PNG");
  if (image.isNull()) throw AssetError(std::string("picture ") + name + " does not decode");
  return image.convertToFormat(format);
}

// Pictures shown with a key colour become pixmaps with that colour transparent.
QImage KeyedOut(const QImage& image, QRgb key) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF)) row[x] = 0;
  }
  return out;
}

void CheckRange(const char* what, int value, int low, int high) {
  if (value < low || value > high)
    throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " is not " +
                            std::to_string(low) + ".." + std::to_string(high));
}

const std::vector<QImage>& IconImages() {
  static const std::vector<QImage> images = [] {
    const QByteArrayView bytes = FileBytes("program_icon.ico");
    return DecodeIcon(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()));
  }();
  return images;
}

const QImage& LogoListImage() {
  static const QImage image = Png("logo_list.png", QImage::Format_ARGB32_Premultiplied);
  return image;
}

}  // namespace

QImage BackgroundStrip() {
  static const QImage image = Jpeg("background.jpg");
  return image;
}

QImage WelcomePicture() {
  static const QImage image = Jpeg("welcome.jpg");
  return image;
}

QImage SplashPicture(int version) {
  CheckRange("CorelDRAW version", version, 3, 13);
  // Each splash is decoded the first time its version is asked for.
  static std::array<QImage, 11> images;
  QImage& image = images[static_cast<size_t>(version - 3)];
  if (image.isNull()) {
    char name[16];
    std::snprintf(name, sizeof name, "splash_%02d.jpg", version);
    image = Jpeg(name);
  }
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const QImage& image : IconImages()) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

QPixmap PlaceholderLogo() {
  static const QImage image = Png("placeholder_logo.png", QImage::Format_ARGB32_Premultiplied);
  return QPixmap::fromImage(image);
}

QPixmap MakerLogo() {
  static const QImage image = Png("maker_logo.png", QImage::Format_ARGB32_Premultiplied);
  return QPixmap::fromImage(image);
}

QPixmap LogoListEntry(int entry) {
  CheckRange("logo list entry", entry, 0, 13);
  return QPixmap::fromImage(LogoListImage().copy(entry * 32, 0, 32, 32));
}

QPixmap ToolsGlyph() {
  static const QImage image = KeyedOut(Png("tools_glyph.png", QImage::Format_RGB32), 0xFF000000);
  return QPixmap::fromImage(image);
}

QImage MenuPicture(int index) {
  CheckRange("menu picture", index, 1, 7);
  static std::array<QImage, 7> images;
  QImage& image = images[static_cast<size_t>(index - 1)];
  if (image.isNull()) image = Png(("menu_" + std::to_string(index) + ".png").c_str(), QImage::Format_RGB32);
  return image;
}

QImage ButtonGlyphStripAll() {
  static const QImage image = Png("button_all.png", QImage::Format_RGB32);
  return image;
}

QImage ButtonGlyphStripRetry() {
  static const QImage image = Png("button_retry.png", QImage::Format_RGB32);
  return image;
}

}  // namespace Assets
