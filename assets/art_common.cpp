/*
 * Helpers for the asset generator: a seeded random source, canvases sized by scale, font lookup
 * that stops the program when a family is missing, colour mixing, and the conversions and encoders
 * that turn drawn images into stored bytes. Conversions flatten alpha onto a key colour, make a
 * one-bit mask, or reduce colours to the fixed 16-colour table or to a 256-entry table found by
 * median cut. Encoders write JPEG through libjpeg, PNG through Qt, and icon files whose small
 * images are bitmaps and large ones PNG.
 */
#include "assets/art_common.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>
#include <cstdio>
#include <cstdlib>

// libjpeg's header expects FILE and size_t to be declared already.
#include <jpeglib.h>

namespace art {

uint64_t Random::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Random::Uniform(double low, double high) {
  // The top 53 bits times 2^-53 give a double in [0, 1), so the result lies in [low, high); a draw
  // of one half in Uniform(2, 4) gives 3.
  return low + (high - low) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

QImage Canvas(int width, int height, int scale) {
  // Pixels are the logical size times scale, and the device pixel ratio lets painters keep logical
  // units: Canvas(16, 16, 2) is 32 by 32 pixels.
  QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  return image;
}

QImage OpaqueCanvas(int width, int height, QColor fill, int scale) {
  QImage image(width * scale, height * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(fill);
  return image;
}

QFont Font(const char* family, int pixelSize, int weight) {
  QFont font(QString::fromUtf8(family));
  font.setPixelSize(pixelSize);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  // QFontInfo gives the family actually matched; a different name means a substitute would be
  // drawn, so the generator stops with status 1 rather than write assets in another face.
  if (QFontInfo(font).family() != font.family()) {
    std::fprintf(stderr, "make_assets: font \"%s\" is not installed\n", family);
    std::exit(1);
  }
  return font;
}

QColor Mix(QColor a, QColor b, double t) {
  // Each channel, alpha included, moves from a toward b by t and is rounded: t 0.5 between 0 and
  // 255 gives lround(127.5) = 128.
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

namespace {

// Straight (not premultiplied) colour of `c` blended over the opaque colour `under`.
QRgb Over(QRgb c, QRgb under) {
  const int a = qAlpha(c);
  // The source is premultiplied, so its channel is added as is and only the colour below is scaled
  // by the remaining coverage: red 64 at alpha 128 over 255 gives 64 + 255 * 127 / 255 = 191.
  auto ch = [a](int premultiplied, int below) { return premultiplied + below * (255 - a) / 255; };
  return qRgb(ch(qRed(c), qRed(under)), ch(qGreen(c), qGreen(under)), ch(qBlue(c), qBlue(under)));
}

}  // namespace

QImage FlattenOnKey(const QImage& art, QRgb key, QRgb edge) {
  const QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage out(src.size(), QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = src.pixel(x, y);
      // Pixels under half opaque become the key; the rest are blended onto edge, which sets the
      // colour of soft borders.
      QRgb v = qAlpha(c) < 128 ? key : Over(c, edge);
      // An opaque pixel that lands exactly on the key colour gets the lowest bit of each channel
      // flipped, so it stays distinct from the key.
      if (qAlpha(c) >= 128 && (v & 0xFFFFFF) == (key & 0xFFFFFF))
        v = qRgb(qRed(v) ^ 1, qGreen(v) ^ 1, qBlue(v) ^ 1);
      out.setPixel(x, y, v | 0xFF000000);
    }
  }
  return out;
}

QImage OneBitMask(const QImage& art, QRgb edge) {
  const QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage out(src.size(), QImage::Format_ARGB32);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = src.pixel(x, y);
      // Same half-alpha threshold as FlattenOnKey: zero below it, otherwise the edge-blended
      // colour made fully opaque.
      out.setPixel(x, y, qAlpha(c) < 128 ? 0u : (Over(c, edge) | 0xFF000000));
    }
  return out;
}

const QVector<QRgb>& Palette16() {
  // Built on first call; its order fixes the indices ToPalette16 writes.
  static const QVector<QRgb> palette = {
      0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
      0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  return palette;
}

QImage ToPalette16(const QImage& art, bool maskIndex) {
  const QImage src = art.convertToFormat(QImage::Format_ARGB32);
  QVector<QRgb> table = Palette16();
  // With maskIndex the table gains entry 16, fully transparent, which pixels under half opaque
  // take.
  if (maskIndex) table.push_back(0x00000000);
  QImage out(src.size(), QImage::Format_Indexed8);
  out.setColorTable(table);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = src.pixel(x, y);
      if (maskIndex && qAlpha(c) < 128) {
        out.setPixel(x, y, 16);
        continue;
      }
      int best = 0, bestDistance = 1 << 30;
      for (int i = 0; i < 16; ++i) {
        const QRgb p = table[i];
        const int dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p), db = qBlue(c) - qBlue(p);
        // Squared differences weighted 3, 4 and 2 for red, green and blue; only the first 16
        // entries are searched, never the mask entry, and strict less keeps the lowest index on
        // ties.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) bestDistance = d, best = i;
      }
      out.setPixel(x, y, best);
    }
  return out;
}

namespace {

// A colour premultiplied by its alpha, as four numbers, with how many pixels have it.
struct Weighted {
  std::array<int, 4> c;  // alpha, red, green, blue
  int64_t count;
};

}  // namespace

QImage ToPalette256(const QImage& art) {
  const QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::map<QRgb, int64_t> counts;
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      if (const QRgb c = src.pixel(x, y); qAlpha(c) != 0) ++counts[c];
  std::vector<Weighted> colours;
  // std::map orders colours by QRgb value, so the starting order, and with the stable sort below
  // every split, is the same each run.
  for (auto [c, n] : counts) colours.push_back({{qAlpha(c), qRed(c), qGreen(c), qBlue(c)}, n});

  // Median cut: the box with the widest spread, weighted by its pixels, is split at its median
  // until there are 255 boxes; entry 0 stays fully transparent.
  struct Range {
    size_t begin, end;
  };
  std::vector<Range> boxes;
  if (!colours.empty()) boxes.push_back({0, colours.size()});
  const auto spread = [&](const Range& r, int* axis) {
    int64_t best = -1;
    for (int a = 0; a < 4; ++a) {
      int low = 255, high = 0;
      for (size_t i = r.begin; i < r.end; ++i) low = std::min(low, colours[i].c[a]), high = std::max(high, colours[i].c[a]);
      int64_t total = 0;
      for (size_t i = r.begin; i < r.end; ++i) total += colours[i].count;
      // The channel's range times the box's pixel count, so a wide range over few pixels can lose
      // to a narrower one over many.
      const int64_t weight = static_cast<int64_t>(high - low) * total;
      if (weight > best) best = weight, *axis = a;
    }
    return best;
  };
  while (boxes.size() < 255) {
    size_t widest = 0;
    int axis = 0;
    int64_t widestSpread = -1;
    for (size_t b = 0; b < boxes.size(); ++b) {
      int a = 0;
      if (boxes[b].end - boxes[b].begin < 2) continue;
      if (const int64_t w = spread(boxes[b], &a); w > widestSpread) widestSpread = w, widest = b, axis = a;
    }
    // Distinct colours differ on some axis, so this is reached only when every box holds one
    // colour, as with an image of fewer than 255 colours.
    if (widestSpread <= 0) break;
    Range& r = boxes[widest];
    std::stable_sort(colours.begin() + static_cast<ptrdiff_t>(r.begin), colours.begin() + static_cast<ptrdiff_t>(r.end),
                     [axis](const Weighted& x, const Weighted& y) { return x.c[axis] < y.c[axis]; });
    int64_t total = 0, half = 0;
    for (size_t i = r.begin; i < r.end; ++i) total += colours[i].count;
    // The cut follows the first colours whose pixels reach half the box and never falls at either
    // end: counts 1, 1, 10 cut after the second colour, giving boxes of two colours and one.
    size_t cut = r.begin + 1;
    for (size_t i = r.begin; i < r.end - 1; ++i) {
      half += colours[i].count;
      cut = i + 1;
      if (2 * half >= total) break;
    }
    const Range upper{cut, r.end};
    r.end = cut;
    boxes.push_back(upper);
  }

  QVector<QRgb> table{0x00000000};
  std::vector<std::array<int, 4>> entries{{0, 0, 0, 0}};
  for (const Range& r : boxes) {
    std::array<int64_t, 4> sum{};
    int64_t total = 0;
    for (size_t i = r.begin; i < r.end; ++i) {
      for (int a = 0; a < 4; ++a) sum[static_cast<size_t>(a)] += colours[i].c[static_cast<size_t>(a)] * colours[i].count;
      total += colours[i].count;
    }
    std::array<int, 4> mean{};
    // The pixel-weighted mean of the box, rounded to nearest; boxes are never empty, so total is
    // positive.
    for (size_t a = 0; a < 4; ++a) mean[a] = static_cast<int>((sum[a] + total / 2) / total);
    entries.push_back(mean);
    // Means stay premultiplied for matching, while the colour table takes them unpremultiplied, as
    // Indexed8 table entries are straight ARGB.
    table.push_back(qUnpremultiply(qRgba(mean[1], mean[2], mean[3], mean[0])));
  }

  QImage out(src.size(), QImage::Format_Indexed8);
  out.setColorTable(table);
  std::map<QRgb, int> nearest;
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = src.pixel(x, y);
      // Cached per colour, so each distinct colour is matched once; alpha-0 pixels keep the
      // inserted 0.
      auto [it, fresh] = nearest.try_emplace(c, 0);
      if (fresh && qAlpha(c) != 0) {
        const std::array<int, 4> v{qAlpha(c), qRed(c), qGreen(c), qBlue(c)};
        int best = 1, bestDistance = 1 << 30;
        for (size_t i = 1; i < entries.size(); ++i) {
          int d = 0;
          // Plain squared distance over premultiplied alpha and colour, searched from entry 1 so
          // no visible pixel takes the transparent entry.
          for (size_t a = 0; a < 4; ++a) d += (v[a] - entries[i][a]) * (v[a] - entries[i][a]);
          if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
        }
        it->second = best;
      }
      out.setPixel(x, y, static_cast<uint>(it->second));
    }
  return out;
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);  // a generator may simply stop on an encoder error
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
  cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  // Full colour resolution: coloured lettering smears with halved chroma.
  for (int i = 0; i < cinfo.num_components; ++i)
    cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // RGB888 rows are packed RGB triplets, the layout that JCS_RGB with three components expects;
    // libjpeg only reads them.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  // jpeg_mem_dest allocates the buffer with malloc, so it is released with free once copied.
  std::free(buffer);
  return bytes;
}

QByteArray EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG", 0);  // quality 0: smallest; the output is the same every run
  return bytes;
}

namespace {

void Put16(QByteArray& out, uint16_t v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }
void Put32(QByteArray& out, uint32_t v) {
  Put16(out, uint16_t(v & 0xFFFF));
  Put16(out, uint16_t(v >> 16));
}

// The bitmap of one icon image: header, colour rows and mask rows, both bottom-up.
QByteArray IconBitmap(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int w = argb.width(), h = argb.height();
  // One bit per pixel, rows padded to four bytes: width 16 gives 4 bytes, width 48 gives 8.
  const int maskRow = (w + 31) / 32 * 4;
  QByteArray out;
  Put32(out, 40);
  Put32(out, uint32_t(w));
  // Doubled because the bitmap holds the colour rows followed by the mask rows.
  Put32(out, uint32_t(2 * h));
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // no compression
  Put32(out, uint32_t((w * 4 + maskRow) * h));
  // The last four header fields are zero, completing the 40-byte header.
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < w; ++x)
      out.append(char(qBlue(row[x]))).append(char(qGreen(row[x]))).append(char(qRed(row[x]))).append(char(qAlpha(row[x])));
  }
  for (int y = h - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    QByteArray bits(maskRow, '\0');
    for (int x = 0; x < w; ++x)
      if (qAlpha(row[x]) == 0) bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
    out.append(bits);
  }
  return out;
}

}  // namespace

QByteArray EncodeIcon(const QList<QImage>& images) {
  QByteArray out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, uint16_t(images.size()));
  QList<QByteArray> bitmaps;
  for (const QImage& image : images) bitmaps.append(image.width() >= 256 ? EncodePng(image) : IconBitmap(image));
  // Image data starts after the 6-byte header and one 16-byte entry per image.
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (qsizetype i = 0; i < images.size(); ++i) {
    const int side = images[i].width();
    // A size byte of 0 stands for 256; the width fills both size bytes.
    out.append(char(side >= 256 ? 0 : side)).append(char(side >= 256 ? 0 : side));
    out.append(char(0)).append(char(0));  // no palette, reserved
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, uint32_t(bitmaps[i].size()));
    Put32(out, offset);
    offset += uint32_t(bitmaps[i].size());
  }
  for (const QByteArray& bitmap : bitmaps) out.append(bitmap);
  return out;
}

}  // namespace art
