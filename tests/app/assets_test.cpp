// The embedded artwork: every picture decodes at its stored size, the shared pictures really
// are shared, a damaged JPEG is an AssetError, and the banner's frames are reproducible.
#include "app/assets.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QSet>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/embedded.h"
#include "form/window_form.h"
#include "form/banner_frames.h"
#include "form/picture_words.h"
#include "texts/language.h"
#include "tests/app/banner_reference.h"

namespace {

QImage Argb(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

bool IsGrey(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }

struct StoredPicture {
  std::string file;
  QSize size;  // at scale 1
};

// The pictures the form names by file, with the size each is stored at.
std::vector<StoredPicture> StoredPictures() {
  std::vector<StoredPicture> pictures = {
      {"background.jpg", {1, 420}},     {"welcome.jpg", {512, 198}},      {"placeholder_logo.png", {32, 32}},
      {"maker_logo.png", {32, 32}},     {"tools_glyph.png", {16, 16}},    {"button_all.png", {36, 19}},
      {"button_retry.png", {36, 18}},
  };
  for (int v = 3; v <= 13; ++v) pictures.push_back({Form::SplashFile(v), {512, 198}});
  return pictures;
}

TEST(Assets, EveryPictureDecodesAtItsStoredSize) {
  struct Case {
    const char* what;
    QSize size;
    QSize expected;
  };
  std::vector<Case> cases;
  for (const StoredPicture& p : StoredPictures()) cases.push_back({p.file.c_str(), Assets::Artwork(p.file.c_str()).size(), p.size});
  for (int e = 0; e <= 13; ++e) cases.push_back({"logo entry", Assets::LogoListEntry(e).size(), {32, 32}});
  for (int m = 1; m <= 7; ++m) cases.push_back({"menu picture", Assets::MenuPicture(m).size(), {32, 32}});
  for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.what;

  const QIcon icon = Assets::ProgramIcon();
  for (int size : {128, 96, 72, 64, 48, 32, 24, 16}) {
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    EXPECT_TRUE(image.hasAlphaChannel()) << size;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "icon corner is transparent at " << size;
  }
  // A size the icon lacks comes from the next larger image.
  EXPECT_EQ(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));

  EXPECT_THROW(Assets::Artwork("splash_14.jpg"), AssetError);
  EXPECT_THROW(Assets::LogoListEntry(-1), std::out_of_range);
  EXPECT_THROW(Assets::MenuPicture(0), std::out_of_range);
}

TEST(Assets, EveryPictureAtScaleTwoHasTwiceThePixelsAndKeepsItsSize) {
  struct Case {
    const char* what;
    QSize one, two;
    qreal ratio;
  };
  std::vector<Case> cases;
  for (const StoredPicture& p : StoredPictures()) {
    const QImage two = Assets::Artwork(p.file.c_str(), 2);
    cases.push_back({p.file.c_str(), Assets::Artwork(p.file.c_str(), 1).size(), two.size(), two.devicePixelRatio()});
  }
  for (int e = 0; e <= 13; ++e)
    cases.push_back({"logo entry", Assets::LogoListEntry(e, 1).size(), Assets::LogoListEntry(e, 2).size(),
                     Assets::LogoListEntry(e, 2).devicePixelRatio()});
  for (int m = 1; m <= 7; ++m)
    cases.push_back({"menu picture", Assets::MenuPicture(m, 1).size(), Assets::MenuPicture(m, 2).size(),
                     Assets::MenuPicture(m, 2).devicePixelRatio()});
  for (const Case& c : cases) {
    EXPECT_EQ(c.two, c.one * 2) << c.what;
    EXPECT_EQ(c.ratio, 2.0) << c.what;
  }
  // Drawn again, not enlarged: the splash at scale 2 has detail its enlargement lacks.
  const QImage sharp = Assets::Artwork("splash_09.jpg", 2);
  const QImage enlarged = Assets::Artwork("splash_09.jpg", 1).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int differ = 0;
  for (int y = 0; y < sharp.height(); y += 3)
    for (int x = 0; x < sharp.width(); x += 3) differ += std::abs(qGray(sharp.pixel(x, y)) - qGray(enlarged.pixel(x, y))) > 24;
  EXPECT_GT(differ, 200) << differ;
  EXPECT_THROW(Assets::Artwork("welcome.jpg", 3), std::out_of_range);
}

TEST(Assets, PicturesDecodeAlikeEachTimeAndTheSplashesAllDiffer) {
  EXPECT_EQ(Assets::Artwork("welcome.jpg"), Assets::Artwork("welcome.jpg"));
  EXPECT_EQ(Assets::Artwork("splash_07.jpg"), Assets::Artwork("splash_07.jpg"));
  EXPECT_EQ(Assets::Artwork("maker_logo.png").cacheKey(), Assets::Artwork("maker_logo.png").cacheKey())
      << "a small picture is decoded once";
  std::vector<QImage> pictures = {Assets::Artwork("welcome.jpg")};
  for (int v = 3; v <= 13; ++v) pictures.push_back(Assets::Artwork(Form::SplashFile(v)));
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_NE(pictures[i], pictures[j]) << "pictures " << i << " and " << j;
}

// In another language the welcome and splash pictures differ from the stored ones in their
// words only: nothing changes outside the part that holds them, the backdrop laid there meets
// the picture around it, and the words are new.
TEST(Assets, PicturesSpeakTheLanguageInTheirWordsOnly) {
  struct Seen {
    std::string what;
    int outside, inside;
    double edge;  // mean difference along the part's edge, where the backdrop shows
  };
  std::vector<Seen> seen;
  std::vector<std::string> files = {"welcome.jpg"};
  for (int v : {3, 9, 13}) files.push_back(Form::SplashFile(v));
  for (Language language : {Language::TraditionalChinese, Language::English})
    for (const std::string& file : files)
      for (int scale : {1, 2}) {
        SetLanguage(Language::SimplifiedChinese);
        const QImage stored = Assets::Artwork(file.c_str(), scale);
        SetLanguage(language);
        const QImage spoken = Assets::Artwork(file.c_str(), scale);
        SetLanguage(Language::SimplifiedChinese);
        const Form::Box box = Form::WordsPatchOf(file.c_str(), language).box;
        const QRect part(box.left * scale, box.top * scale, box.width * scale, box.height * scale);
        Seen s{std::string(LanguageCode(language)) + " " + file + " @" + std::to_string(scale), 0, 0, 0};
        int edgePixels = 0;
        for (int y = 0; y < stored.height(); ++y)
          for (int x = 0; x < stored.width(); ++x) {
            const int d = std::abs(qGray(stored.pixel(x, y)) - qGray(spoken.pixel(x, y)));
            if (!part.contains(x, y)) {
              s.outside += d != 0;
            } else {
              s.inside += d > 40;
              const bool edge = x == part.left() || x == part.right() || y == part.top() || y == part.bottom();
              if (edge) s.edge += d, ++edgePixels;
            }
          }
        s.edge /= edgePixels;
        EXPECT_EQ(spoken.size(), stored.size()) << s.what;
        EXPECT_EQ(spoken.devicePixelRatio(), scale) << s.what;
        seen.push_back(s);
      }
  for (const Seen& s : seen) {
    EXPECT_EQ(s.outside, 0) << s.what;
    EXPECT_GT(s.inside, 100) << s.what;  // Traditional Chinese changes a few characters only
    EXPECT_LT(s.edge, 3.0) << s.what;
  }
  EXPECT_FALSE(Form::WordsPatchOf("welcome.jpg", Language::SimplifiedChinese).backdrop);
  EXPECT_FALSE(Form::WordsPatchOf("background.jpg", Language::English).backdrop);
}

// Damaged input for a decoder: what it is, and its bytes.
struct BytesCase {
  const char* what;
  const unsigned char* data;
  size_t size;
};

// How many pages of [start, start + size) are mapped in this process now, from its page map.
int PresentPages(const void* start, size_t size) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + size) / page;
  FILE* map = std::fopen("/proc/self/pagemap", "rb");
  if (map == nullptr) return -1;
  int present = 0;
  for (std::uintptr_t p = first; p < end; ++p) {
    std::uint64_t entry = 0;
    if (std::fseek(map, static_cast<long>(p * sizeof entry), SEEK_SET) != 0 ||
        std::fread(&entry, sizeof entry, 1, map) != 1)
      present = -1;
    if (present >= 0 && (entry >> 63) != 0) ++present;
  }
  std::fclose(map);
  return present;
}

// The pictures' files are only read to decode them: what a decode touched is given back after
// it, whichever kind of picture it was, and decoding again reads the same bytes.
TEST(Assets, DecodedPicturesLeaveNoPageOfTheirFilesInTheProcess) {
  const Assets::EmbeddedFile span = Assets::EmbeddedSpan();
  const QImage welcome = Assets::Artwork("welcome.jpg");
  EXPECT_EQ(PresentPages(span.data, span.size), 0) << "JPEG";
  const QPixmap logo = Assets::LogoListEntry(5);
  EXPECT_EQ(PresentPages(span.data, span.size), 0) << "PNG";
  const QPixmap icon = Assets::ProgramIcon().pixmap(QSize(128, 128));
  EXPECT_EQ(PresentPages(span.data, span.size), 0) << "icon";
  EXPECT_EQ(Assets::Artwork("welcome.jpg"), welcome);
  EXPECT_EQ(Assets::LogoListEntry(5).toImage(), logo.toImage());
  EXPECT_EQ(Assets::ProgramIcon().pixmap(QSize(128, 128)).toImage(), icon.toImage());
}

TEST(Assets, DamagedJpegRaisesAssetError) {
  const Assets::EmbeddedFile splash = Assets::FindEmbeddedFile("splash_13.jpg");
  ASSERT_NE(splash.data, nullptr);
  const QImage whole = Assets::DecodeJpeg(splash.data, splash.size);
  EXPECT_EQ(whole.size(), QSize(512, 198));
  EXPECT_EQ(whole.format(), QImage::Format_RGB32);

  const Assets::EmbeddedFile png = Assets::FindEmbeddedFile("menu_1.png");
  const std::vector<unsigned char> junk(300, 0x5A);
  const BytesCase cases[] = {
      {"nothing", splash.data, 0},
      {"not a JPEG", junk.data(), junk.size()},
      {"a PNG", png.data, png.size},
      {"header only", splash.data, 600},
      // libjpeg would fill the missing rows with grey and only warn
      {"cut in half", splash.data, splash.size / 2},
  };
  for (const BytesCase& c : cases) EXPECT_THROW(Assets::DecodeJpeg(c.data, c.size), AssetError) << c.what;
}

TEST(Assets, DamagedIconRaisesAssetError) {
  const Assets::EmbeddedFile icon = Assets::FindEmbeddedFile("program_icon.ico");
  ASSERT_NE(icon.data, nullptr);
  const std::vector<QImage> images = Assets::DecodeIcon(icon.data, icon.size);
  ASSERT_EQ(images.size(), 8u);
  EXPECT_EQ(images.front().size(), QSize(128, 128));
  EXPECT_EQ(images.back().size(), QSize(16, 16));
  // One image alone, by its size, is the same image; a size the file lacks is an error.
  const std::vector<QSize> sizes = Assets::IconSizes(icon.data, icon.size);
  ASSERT_EQ(sizes.size(), images.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(sizes[i], images[i].size());
    EXPECT_EQ(Assets::DecodeIconImage(icon.data, icon.size, sizes[i]), images[i]);
  }
  EXPECT_THROW(Assets::DecodeIconImage(icon.data, icon.size, QSize(40, 40)), AssetError);

  std::vector<unsigned char> badOffset(icon.data, icon.data + icon.size);
  badOffset[6 + 12 + 3] = 0x7F;  // the first image far beyond the end
  std::vector<unsigned char> badDepth(icon.data, icon.data + icon.size);
  badDepth[icon.data[18] + 14] = 8;  // the first image's header says 8 bits per pixel
  const Assets::EmbeddedFile png = Assets::FindEmbeddedFile("menu_1.png");
  const BytesCase cases[] = {
      {"nothing", icon.data, 0},
      {"directory only", icon.data, 6},
      {"cut in the directory", icon.data, 6 + 16 * 3},
      {"cut in the last image", icon.data, icon.size - 100},
      {"a PNG", png.data, png.size},
      {"image outside the file", badOffset.data(), badOffset.size()},
      {"not 32 bits", badDepth.data(), badDepth.size()},
  };
  for (const BytesCase& c : cases) EXPECT_THROW(Assets::DecodeIcon(c.data, c.size), AssetError) << c.what;
}

TEST(Assets, LogoListSharesItsArtworkAndMasksEachEntry) {
  const QImage placeholder = Assets::Artwork("placeholder_logo.png").convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(Argb(Assets::LogoListEntry(0)), Assets::Artwork("maker_logo.png").convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(Argb(Assets::LogoListEntry(1)), placeholder);
  EXPECT_EQ(Argb(Assets::LogoListEntry(2)), placeholder);
  for (int e = 4; e <= 9; ++e) EXPECT_EQ(Argb(Assets::LogoListEntry(e)), Argb(Assets::LogoListEntry(3))) << e;
  for (int a : {3, 10, 11, 12})
    for (int b = a + 1; b <= 13; ++b)
      if (a != 3 || b >= 10) {
        EXPECT_NE(Argb(Assets::LogoListEntry(a)), Argb(Assets::LogoListEntry(b))) << a << " " << b;
      }

  // Each entry is shaped by a 1-bit mask; the placeholder keeps to 16 colours.
  for (int e = 0; e <= 13; ++e) {
    const QImage image = Argb(Assets::LogoListEntry(e));
    bool clear = false, solid = false;
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int alpha = qAlpha(image.pixel(x, y));
        ASSERT_TRUE(alpha == 0 || alpha == 255) << "entry " << e;
        (alpha ? solid : clear) = true;
        if (alpha) colours.insert(image.pixel(x, y));
      }
    EXPECT_TRUE(clear && solid) << "entry " << e;
    if (e == 1) {
      EXPECT_LE(colours.size(), 16);
    }
  }
}

TEST(Assets, KeyedPicturesKeepTheKeyColourForTheBackgroundOnly) {
  // The menu takes the bottom-left pixel's colour as transparent.
  for (int m = 1; m <= 7; ++m) {
    const QImage picture = Assets::MenuPicture(m);
    const QRgb key = picture.pixel(0, 31) & 0xFFFFFF;
    EXPECT_EQ(key, m == 2 ? 0x7F7F7Fu : 0u) << "menu_" << m;
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) drawn += (picture.pixel(x, y) & 0xFFFFFF) != key;
    EXPECT_GT(drawn, 32 * 32 / 4) << "menu_" << m << " is mostly background";
  }
  // menu_7 is the program icon's 32-pixel image: the same pixels wherever the icon is opaque.
  const QImage icon =
      Assets::ProgramIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage menu7 = Assets::MenuPicture(7);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (qAlpha(icon.pixel(x, y)) == 255) {
        ASSERT_EQ(menu7.pixel(x, y) & 0xFFFFFF, icon.pixel(x, y) & 0xFFFFFF) << x << "," << y;
      }

  // Button glyphs: olive background; the normal half has colour, the disabled half only greys.
  for (const char* file : {"button_all.png", "button_retry.png"}) {
    const QImage strip = Assets::Artwork(file).convertToFormat(QImage::Format_RGB32);
    const QRgb olive = 0xFF808000;
    ASSERT_EQ(strip.pixel(0, strip.height() - 1), olive);
    bool coloured = false;
    for (int y = 0; y < strip.height(); ++y)
      for (int x = 0; x < 36; ++x) {
        const QRgb c = strip.pixel(x, y);
        if (x < 18)
          coloured |= c != olive && !IsGrey(c);
        else
          EXPECT_TRUE(c == olive || IsGrey(c)) << x << "," << y;
      }
    EXPECT_TRUE(coloured);
  }
}

TEST(Assets, BackgroundStripIsLightWhereItShows) {
  // Rows 34 and down lie behind black and dark-grey texts.
  const QImage strip = Assets::Artwork("background.jpg");
  for (int row = 34; row < 420; ++row) EXPECT_GT(qGray(strip.pixel(0, row)), 190) << row;
}

TEST(BannerMovie, FramesAreReproducibleAndMove) {
  const QImage first = ShapeByShape::RenderFrame(0);
  EXPECT_EQ(first.size(), QSize(BannerFrames::StageWidth, BannerFrames::StageHeight));
  EXPECT_EQ(ShapeByShape::RenderFrame(37), ShapeByShape::RenderFrame(37));
  EXPECT_EQ(ShapeByShape::RenderFrame(37 + BannerFrames::FrameCount), ShapeByShape::RenderFrame(37));
  std::vector<QImage> frames;
  for (int k = 0; k < BannerFrames::FrameCount; k += 13) frames.push_back(ShapeByShape::RenderFrame(k));
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_NE(frames[i], frames[i - 1]) << i;
}

}  // namespace
