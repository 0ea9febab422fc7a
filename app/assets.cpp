// The window's pictures: looked up among the embedded files and decoded on first use; the
// small ones are kept. Only decoded images are kept; pixmaps and icons are made from them on
// each call (sharing their pixels), because a pixmap must not outlive the application object,
// which static storage would make it do.
#include "app/assets.h"

#include <QBitmap>
#include <QBuffer>
#include <QIconEngine>
#include <QPainter>
#include <QImageReader>
#include <QGuiApplication>
#include <QByteArrayView>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <cstdint>
#include <map>
#include <string_view>
#include <string>

#include "assets/embedded.h"
#include "form/picture_words.h"

namespace Assets {
namespace {

// A picture's file is read once, to decode it, and never again while the decoded picture is
// kept. The kernel maps the neighbours of each page a decoder touches as well, so the files'
// pages would stay in the process long after: once a picture is decoded they are all handed
// back. They stay in the page cache, and a later decode maps them afresh.
void ReleaseFilePages() {
  const EmbeddedFile span = EmbeddedSpan();
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(span.data);
  const std::uintptr_t start = (first + page - 1) / page * page, end = (first + span.size) / page * page;
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

template <class Decode> auto Released(Decode decode) {
  auto decoded = decode();
  ReleaseFilePages();
  return decoded;
}

QByteArrayView FileBytes(const char* name) {
  const EmbeddedFile file = FindEmbeddedFile(name);
  if (file.data == nullptr) throw AssetError(std::string("picture ") + name + " is missing");
  return QByteArrayView(file.data, static_cast<qsizetype>(file.size));
}

QImage Jpeg(const char* name, int first = 0, int count = -1) {
  const QByteArrayView bytes = FileBytes(name);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  return Released([&] { return DecodeJpegRows(data, static_cast<size_t>(bytes.size()), first, count); });
}

QImage Png(const char* name, QImage::Format format) {
  // Read as PNG without asking every image format plugin whether it knows the bytes better:
  // that question loads each plugin (and the libraries behind it) into the process.
  const QByteArrayView bytes = FileBytes(name);
  QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "png");
  reader.setAutoDetectImageFormat(false);
  QImage image = Released([&] { return reader.read(); });
  if (image.isNull()) throw AssetError(std::string("picture ") + name + " does not decode");
  return image.convertToFormat(format);
}

void CheckRange(const char* what, int value, int low, int high) {
  if (value < low || value > high)
    throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " is not " +
                            std::to_string(low) + ".." + std::to_string(high));
}

// The program icon straight from its file: the sizes it has, and each image decoded when a
// pixmap of it is asked for (the nearest larger one scaled down for a size it lacks).
class ProgramIconEngine : public QIconEngine {
public:
  ProgramIconEngine() : bytes_(FileBytes("program_icon.ico")) {
    const std::vector<QSize> sizes = Released([&] { return IconSizes(Data(), Size()); });
    sizes_ = QList<QSize>(sizes.begin(), sizes.end());
  }
  QIconEngine* clone() const override { return new ProgramIconEngine; }
  QString key() const override { return QStringLiteral("ZorvinCD program icon"); }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return Stored(size).scaled(size, Qt::KeepAspectRatio);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const QSize stored = Stored(size);
    QImage image = Released([&] { return DecodeIconImage(Data(), Size(), stored); });
    if (stored != size) image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(std::move(image));
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

private:
  const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()); }
  size_t Size() const { return static_cast<size_t>(bytes_.size()); }
  // The smallest stored size that covers `size`, else the largest.
  QSize Stored(const QSize& size) const {
    QSize best;
    for (const QSize& s : sizes_) {
      const bool covers = s.width() >= size.width() && s.height() >= size.height();
      const bool bestCovers = best.width() >= size.width() && best.height() >= size.height();
      if (best.isEmpty() || (covers && (!bestCovers || s.width() < best.width())) ||
          (!covers && !bestCovers && s.width() > best.width()))
        best = s;
    }
    return best;
  }

  QByteArrayView bytes_;
  QList<QSize> sizes_;  // read from the file's directory once
};

// The stored file of a picture at `scale`: "name.ext", or "name@2x.ext".
std::string FileName(const char* base, const char* extension, int scale) {
  CheckRange("picture scale", scale, 1, 2);
  return std::string(base) + (scale == 2 ? "@2x." : ".") + extension;
}

QImage AtScale(QImage image, int scale) {
  image.setDevicePixelRatio(scale);
  return image;
}

// A picture decoded once per scale and kept.
template <class Decode> const QImage& Kept(std::array<QImage, 2>& kept, int scale, Decode decode) {
  QImage& image = kept[static_cast<size_t>(scale - 1)];
  if (image.isNull()) image = AtScale(decode(), scale);
  return image;
}

// The JPEG pictures are large and shown one at a time: each is decoded when asked for and
// lives as long as the element that shows it.
QImage JpegAt(const char* base, int scale) {
  return AtScale(Jpeg(FileName(base, "jpg", scale).c_str()), scale);
}

// The picture's file `name` ("name.ext") at `scale`.
std::string AtScaleName(const char* name, int scale) {
  const std::string_view file(name);
  const size_t dot = file.rfind('.');
  return FileName(std::string(file.substr(0, dot)).c_str(), std::string(file.substr(dot + 1)).c_str(), scale);
}

// The words of a picture in the language spoken: the part that holds words is covered by its
// backdrop without them, and the language's words are drawn over it. Of the backdrops only the
// picture's band is decoded; neither file is kept.
QImage WithWords(QImage picture, const char* file, int scale) {
  const Form::WordsPatch patch = Form::WordsPatchOf(file, CurrentLanguage());
  if (patch.backdrop == nullptr) return picture;
  const Form::Box& box = patch.box;
  const QImage backdrops =
      Jpeg(AtScaleName(patch.backdrop, scale).c_str(), patch.index * box.height * scale, box.height * scale);
  const QImage words = Png(AtScaleName(patch.words, scale).c_str(), QImage::Format_ARGB32_Premultiplied);
  const QRect band(0, 0, box.width * scale, box.height * scale);
  const QPoint at(box.left * scale, box.top * scale);
  if (!backdrops.rect().contains(band) || words.size() != band.size() ||
      !picture.rect().contains(QRect(at, band.size())))
    throw AssetError(std::string("picture ") + patch.backdrop + " does not fit " + file);
  // Pixel for pixel: both decoded pictures are opaque 32-bit.
  const size_t bytes = static_cast<size_t>(band.width()) * 4;
  for (int row = 0; row < band.height(); ++row)
    std::memcpy(picture.scanLine(at.y() + row) + static_cast<size_t>(at.x()) * 4, backdrops.constScanLine(row), bytes);
  picture.setDevicePixelRatio(1);
  QPainter p(&picture);
  p.drawImage(at, words);
  p.end();
  picture.setDevicePixelRatio(scale);
  return picture;
}

QImage PngAt(std::array<QImage, 2>& kept, const char* base, int scale, QImage::Format format) {
  const std::string name = FileName(base, "png", scale);
  return Kept(kept, scale, [&] { return Png(name.c_str(), format); });
}

}  // namespace

QImage Artwork(const char* file, int scale) {
  static std::map<std::string, std::array<QImage, 2>> kept;
  const std::string_view name(file);
  const size_t dot = name.rfind('.');
  const std::string base(name.substr(0, dot)), extension(name.substr(dot + 1));
  if (extension == "jpg") return WithWords(JpegAt(base.c_str(), scale), file, scale);
  return PngAt(kept[base], base.c_str(), scale, QImage::Format_ARGB32_Premultiplied);
}

int ScreenScale() { return qApp && qGuiApp->devicePixelRatio() > 1 ? 2 : 1; }

QIcon ProgramIcon() { return QIcon(new ProgramIconEngine); }

QPixmap MakerLogo(int scale) { return QPixmap::fromImage(Artwork("maker_logo.png", scale)); }

QPixmap LogoListEntry(int entry, int scale) {
  CheckRange("logo list entry", entry, 0, 13);
  // The list is read for the entry and not kept: the window keeps each entry it shows.
  const QImage list = Png(FileName("logo_list", "png", scale).c_str(), QImage::Format_ARGB32_Premultiplied);
  QImage picture = list.copy(entry * 32 * scale, 0, 32 * scale, 32 * scale);
  picture.setDevicePixelRatio(scale);
  return QPixmap::fromImage(std::move(picture));
}

QImage MenuPicture(int index, int scale) {
  CheckRange("menu picture", index, 1, 7);
  static std::array<std::array<QImage, 2>, 7> kept;
  return PngAt(kept[static_cast<size_t>(index - 1)], ("menu_" + std::to_string(index)).c_str(), scale,
               QImage::Format_RGB32);
}

}  // namespace Assets
