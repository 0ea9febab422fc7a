// The window draws its own texts from the program's own cuts of the faces: every character of
// every text it shows along a run is in them, so start-up never has to load a whole installed
// face, and a character they lack still shows from the installed face.
#include <QAbstractButton>
#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QRawFont>
#include <cstdlib>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "app/fonts.h"
#include "texts/texts.h"
#include "tests/app/window_fixture.h"

namespace {

// The characters of `text` the face of `family` has no glyph for.
QString Missing(const QString& family, const QString& text) {
  QFont font(family);
  font.setPixelSize(13);
  const QRawFont raw = QRawFont::fromFont(font);
  QString missing;
  for (const uint code : text.toUcs4()) {
    const char32_t c = code;
    if (c >= 0x20 && !raw.supportsCharacter(c)) missing += QString::fromUcs4(&c, 1);
  }
  return missing;
}

void CollectMenu(const QMenu* menu, QStringList& texts) {
  for (const QAction* action : menu->actions()) {
    texts << action->text();
    if (action->menu()) CollectMenu(action->menu(), texts);
  }
}

// The texts of the window at this moment: captions, button texts, hints and the popup's items.
QStringList ShownTexts(TMain& main) {
  QStringList texts;
  for (QObject* c : main.Components()) {
    if (auto* label = dynamic_cast<TLabel*>(c)) texts << label->Caption();
    if (auto* button = dynamic_cast<QAbstractButton*>(c)) texts << button->text();
    if (auto* widget = dynamic_cast<QWidget*>(c)) texts << widget->toolTip();
  }
  CollectMenu(main.ppmMain(), texts);
  return texts;
}

TEST_F(WindowTest, OwnFacesHoldEveryTextTheWindowShows) {
  const QString song = OwnFaceFamily(FontFace::SongTi), hei = OwnFaceFamily(FontFace::MsSansSerif);
  ASSERT_FALSE(song.isEmpty()) << "the build made no faces of its own (python3-fonttools missing?)";
  ASSERT_FALSE(hei.isEmpty());
  EXPECT_EQ(WindowFont(FontFace::SongTi, 13).families().front(), song);
  EXPECT_EQ(WindowFont(FontFace::Tahoma, 11).families().front(), hei);

  Make({3, 9, 12});
  QStringList texts = ShownTexts(*window);
  Dispatch(*window, Form::Handler::DetectTimerTimer);  // the report
  texts << ShownTexts(*window);
  for (int click = 0; click < 11; ++click) {  // every version's caption
    Dispatch(*window, Form::Handler::CorelDRAWXClick);
    texts << ShownTexts(*window);
  }
  for (const QString& text : texts) {
    EXPECT_EQ(Missing(song, text).toStdString(), "") << text.toStdString();
    EXPECT_EQ(Missing(hei, text).toStdString(), "") << text.toStdString();
  }
}

// The faces are cut from the catalogue and its translations: every character of every text in
// every language, shown now or in a box that only some run brings up, is in the faces of that
// language. Traditional Chinese takes the Ming face's Taiwan cut; English comes first from a
// face made for Latin text.
TEST_F(WindowTest, OwnFacesHoldEveryTextOfTheCatalogue) {
  for (const Language language : kLanguages) {
    const Speaking spoken(language);
    SCOPED_TRACE(std::string(LanguageCode(language)));
    const QString song = OwnFaceFamily(FontFace::SongTi), hei = OwnFaceFamily(FontFace::MsSansSerif);
    ASSERT_FALSE(song.isEmpty());
    EXPECT_EQ(song, language == Language::TraditionalChinese ? Q("ZorvinCD Song TW") : Q("ZorvinCD Song"));
    const QString first = WindowFont(FontFace::SongTi, 13).families().front();
    if (language == Language::English) {
      EXPECT_EQ(first, LatinFaceFamilies().front());
      EXPECT_TRUE(QFontInfo(WindowFont(FontFace::Tahoma, 11)).family().startsWith(Q("DejaVu Sans")))
          << "no Latin face installed";
    } else {
      EXPECT_EQ(first, song);
    }
    for (size_t i = 0; i < static_cast<size_t>(TextId::Count_); ++i) {
      const TextId id = static_cast<TextId>(i);
      const QString text = QString::fromUtf8(TextIn(language, id));
      EXPECT_EQ(Missing(song, text).toStdString(), "") << TextName(id);
      EXPECT_EQ(Missing(hei, text).toStdString(), "") << TextName(id);
    }
  }
}

TEST_F(WindowTest, CharacterOutsideTheOwnFacesComesFromTheInstalledFace) {
  // 龘 occurs in no text of the program; the Ming face has it.
  const QString rare = QString::fromUtf8("龘");
  ASSERT_FALSE(Missing(OwnFaceFamily(FontFace::SongTi), rare).isEmpty());
  const QFontMetrics metrics(WindowFont(FontFace::SongTi, 13));
  EXPECT_TRUE(metrics.inFont(rare.front()));
  EXPECT_GT(metrics.horizontalAdvance(rare), 0);
}

// The configuration the program starts fontconfig with (made before the first text) holds
// what fontconfig's own start holds: the same files read, the same fonts, the same answers
// to what a text asks for, rendering settings included. Only fontconfig's survey of the files
// it offers but does not use is missing.
TEST(FontConfiguration, SameFilesAndAnswersAsFontconfigsOwnStart) {
  FcConfig* current = FcConfigReference(nullptr);
  FcConfig* own = FcInitLoadConfigAndFonts();
  ASSERT_NE(own, nullptr);
  const auto files = [](FcConfig* config, bool usedOnly) {
    std::vector<std::string> names;
    FcConfigFileInfoIter it;
    FcConfigFileInfoIterInit(config, &it);
    do {
      FcChar8 *name = nullptr, *description = nullptr;
      FcBool enabled = FcFalse;
      if (!FcConfigFileInfoIterGet(config, &it, &name, &description, &enabled)) break;
      if (enabled || !usedOnly) names.push_back(reinterpret_cast<const char*>(name));
      FcStrFree(name);
      FcStrFree(description);
    } while (FcConfigFileInfoIterNext(config, &it));
    return names;
  };
  EXPECT_FALSE(files(current, true).empty());
  EXPECT_EQ(files(current, false), files(own, true));
  EXPECT_LT(files(current, false).size(), files(own, false).size()) << "fontconfig no longer surveys its files";

  const auto answer = [](FcConfig* config, const char* request) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* text = match ? FcNameUnparse(match) : nullptr;
    const std::string out = text ? reinterpret_cast<const char*>(text) : "";
    std::free(text);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return out;
  };
  for (const char* request : {"sans-serif", "serif:lang=zh-cn", "monospace", "AR PL UMing CN:pixelsize=13",
                              "WenQuanYi Zen Hei:pixelsize=12:weight=200", "Tahoma:pixelsize=11"})
    EXPECT_EQ(answer(current, request), answer(own, request)) << request;
  FcConfigDestroy(own);
  FcConfigDestroy(current);
}

}  // namespace
