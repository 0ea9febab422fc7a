// The window draws its own texts from the program's own cuts of the faces: every character of
// every text it shows along a run is in them, so start-up never has to load a whole installed
// face, and a character they lack still shows from the installed face.
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QRawFont>

#include "app/fonts.h"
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
  window->DetectTimerTimer();  // the report
  texts << ShownTexts(*window);
  for (int click = 0; click < 11; ++click) {  // every version's caption
    window->CorelDRAWXClick();
    texts << ShownTexts(*window);
  }
  for (const QString& text : texts) {
    EXPECT_EQ(Missing(song, text).toStdString(), "") << text.toStdString();
    EXPECT_EQ(Missing(hei, text).toStdString(), "") << text.toStdString();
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

}  // namespace
