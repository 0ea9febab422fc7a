// Icon files as Windows keeps them: a directory of images, each a 32-bit BGRA bitmap stored
// bottom-up with its 1-bit AND mask after it. The program icon is kept this way, so that
// reading it is a copy of its pixels.
#include <QtEndian>
#include <string>

#include "app/assets.h"

namespace Assets {
namespace {

constexpr size_t kDirectorySize = 6, kEntrySize = 16, kHeaderSize = 40;

uint16_t U16(const unsigned char* p) { return qFromLittleEndian<uint16_t>(p); }
uint32_t U32(const unsigned char* p) { return qFromLittleEndian<uint32_t>(p); }

[[noreturn]] void Fail(const std::string& why) { throw AssetError("icon does not decode: " + why); }

// An entry's image size; 0 in the directory stands for 256.
QSize SizeOf(const unsigned char* entry) {
  return QSize(entry[0] == 0 ? 256 : entry[0], entry[1] == 0 ? 256 : entry[1]);
}

QImage Image(const unsigned char* data, size_t size, const unsigned char* entry) {
  const QSize stated = SizeOf(entry);
  const int width = stated.width(), height = stated.height();
  const uint32_t length = U32(entry + 8), offset = U32(entry + 12);
  if (offset > size || length > size - offset || length < kHeaderSize) Fail("image outside the file");
  const unsigned char* header = data + offset;
  if (U32(header) != kHeaderSize || static_cast<int32_t>(U32(header + 4)) != width ||
      static_cast<int32_t>(U32(header + 8)) != 2 * height || U16(header + 14) != 32 || U32(header + 16) != 0)
    Fail("not a 32-bit image of its stated size");
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const size_t maskRowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
  if (kHeaderSize + (rowBytes + maskRowBytes) * static_cast<size_t>(height) > length) Fail("image cut short");

  // Premultiplied, the layout a pixmap keeps: the window's icon then shares these pixels.
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  const unsigned char* pixels = header + kHeaderSize;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = pixels + rowBytes * static_cast<size_t>(height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, row += 4) out[x] = qPremultiply(qRgba(row[2], row[1], row[0], row[3]));
  }
  return image;
}

// The directory's entries; raises AssetError when there is no whole directory.
std::vector<const unsigned char*> Entries(const unsigned char* data, size_t size) {
  if (size < kDirectorySize || U16(data) != 0 || U16(data + 2) != 1) Fail("not an icon file");
  const size_t count = U16(data + 4);
  if (count == 0 || size - kDirectorySize < count * kEntrySize) Fail("directory cut short");
  std::vector<const unsigned char*> entries;
  for (size_t i = 0; i < count; ++i) entries.push_back(data + kDirectorySize + i * kEntrySize);
  return entries;
}

}  // namespace

std::vector<QImage> DecodeIcon(const unsigned char* data, size_t size) {
  std::vector<QImage> images;
  for (const unsigned char* entry : Entries(data, size)) images.push_back(Image(data, size, entry));
  return images;
}

std::vector<QSize> IconSizes(const unsigned char* data, size_t size) {
  std::vector<QSize> sizes;
  for (const unsigned char* entry : Entries(data, size)) sizes.push_back(SizeOf(entry));
  return sizes;
}

QImage DecodeIconImage(const unsigned char* data, size_t size, QSize wanted) {
  for (const unsigned char* entry : Entries(data, size))
    if (SizeOf(entry) == wanted) return Image(data, size, entry);
  Fail("no image of the size asked for");
}

}  // namespace Assets
