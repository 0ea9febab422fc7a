#include "app/fonts.h"

#include <QStringList>

QFont WindowFont(FontFace face, int height, bool bold, bool italic) {
  QFont font;
  // A serif Ming face is closest to 宋体; the sans faces stand in for the Latin UI faces. The
  // second family is the fallback when the first is missing.
  if (face == FontFace::SongTi)
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")});
  else
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN")});
  font.setPixelSize(height);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}
