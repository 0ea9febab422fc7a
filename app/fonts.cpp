#include "app/fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QStringList>

#include "app/assets_embedded.h"

namespace {

// Registers an embedded face with the application the first time it is asked for; its family,
// or empty when the program carries no such face.
QString RegisterFace(const char* file) {
  const Assets::EmbeddedFile face = Assets::FindEmbeddedFile(file);
  if (face.data == nullptr) return {};
  // The bytes live as long as the program, so the font database may keep them without a copy.
  const int id = QFontDatabase::addApplicationFontFromData(
      QByteArray::fromRawData(reinterpret_cast<const char*>(face.data), static_cast<qsizetype>(face.size)));
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.front();
}

}  // namespace

const QString& OwnFaceFamily(FontFace face) {
  static const QString song = RegisterFace("song.ttf");
  static const QString hei = RegisterFace("hei.ttf");
  return face == FontFace::SongTi ? song : hei;
}

QFont WindowFont(FontFace face, int height, bool bold, bool italic) {
  // A serif Ming face is closest to 宋体; the sans Hei face stands in for the Latin UI faces.
  // The program's own cut of each comes first; a character it lacks (in a path read from the
  // registry, say) comes from the installed faces.
  QStringList families;
  if (const QString& own = OwnFaceFamily(face); !own.isEmpty()) families << own;
  if (face == FontFace::SongTi)
    families << QStringLiteral("AR PL UMing CN") << QStringLiteral("WenQuanYi Zen Hei");
  else
    families << QStringLiteral("WenQuanYi Zen Hei") << QStringLiteral("AR PL UMing CN");
  QFont font;
  font.setFamilies(families);
  // The installed Hei face is set up to be drawn unhinted; its cut is drawn the same way.
  if (face != FontFace::SongTi) font.setHintingPreference(QFont::PreferNoHinting);
  font.setPixelSize(height);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}
