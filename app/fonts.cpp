#include "app/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStringList>
#include <map>

#include <fontconfig/fontconfig.h>

#include "texts/language.h"

namespace {

QString facesFolder, ownHei;

// Registers a face file with the application; its family, or empty when it does not load.
QString RegisterFace(const QString& file) {
  // A file on disk is not read in: the font engine maps it and touches only the glyphs drawn.
  const int id = QFontDatabase::addApplicationFont(file);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.front();
}

}  // namespace

QString FacesBesideProgram() {
  const QDir here(QCoreApplication::applicationDirPath());
  // Installed: <prefix>/bin and <prefix>/share/zorvincd/fonts; in the build tree: fonts/.
  for (const QString& folder : {QStringLiteral(ZORVIN_FACES_FROM_PROGRAM), QStringLiteral("fonts")})
    if (here.exists(folder + QStringLiteral("/song.ttf"))) return QDir::cleanPath(here.filePath(folder));
  return {};
}

bool LoadFontConfiguration() {
  // Fontconfig's own start reads the configuration and then, only to record what each one is
  // for, every configuration file the system offers without using (conf.avail): more than half
  // of what the window's first text costs. The configuration made here is read from the same
  // files (FONTCONFIG_FILE or the system's fonts.conf, with all it includes, the user's own
  // among them) and holds the same rules and fonts; only that survey is left out. When it
  // cannot be read, or names no cache, fontconfig is left to start on its own.
  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  bool made = false;
  if (FcConfigParseAndLoad(config, nullptr, FcTrue)) {
    FcStrList* caches = FcConfigGetCacheDirs(config);
    const bool cached = caches && FcStrListNext(caches);
    if (caches) FcStrListDone(caches);
    made = cached && FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  }
  FcConfigDestroy(config);  // the current configuration holds a reference of its own
  return made;
}

QString OwnSongFile(Language language) {
  return language == Language::TraditionalChinese ? QStringLiteral("song-tw.ttf") : QStringLiteral("song.ttf");
}

void LoadWindowFaces(const QString& folder) {
  if (folder.isEmpty()) return;
  facesFolder = folder;
  ownHei = RegisterFace(folder + QStringLiteral("/hei.ttf"));
}

const QString& OwnFaceFamily(FontFace face) {
  if (face != FontFace::SongTi) return ownHei;
  // Only the Ming cut of the language spoken is registered (Traditional Chinese takes the
  // Taiwan forms), when first asked for: the language is chosen before the window is made.
  static std::map<QString, QString> songs;
  static const QString none;
  if (facesFolder.isEmpty()) return none;
  const QString file = OwnSongFile(CurrentLanguage());
  const auto [it, added] = songs.try_emplace(file);
  if (added) it->second = RegisterFace(facesFolder + QLatin1Char('/') + file);
  return it->second;
}

const QStringList& LatinFaceFamilies() {
  // The condensed cut where it is installed (fonts-dejavu-extra), else the plain one.
  static const QStringList families{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
  return families;
}

QFont WindowFont(FontFace face, int height, bool bold, bool italic) {
  // A serif Ming face is closest to 宋体; the sans Hei face stands in for the Latin UI faces.
  // The program's own cut of each comes first; a character it lacks (in a path read from the
  // registry, say) comes from the installed faces.
  QStringList families;
  // English is drawn in a face made for Latin text and the screen (the Chinese faces' Latin
  // letters are rough at these sizes), its condensed cut about as wide as the Windows faces
  // the layout names; a Chinese character among it (a folder's name) comes from the faces after.
  const Language language = CurrentLanguage();
  if (language == Language::English) families << LatinFaceFamilies();
  if (const QString& own = OwnFaceFamily(face); !own.isEmpty()) families << own;
  const QString ming = language == Language::TraditionalChinese ? QStringLiteral("AR PL UMing TW")
                                                                 : QStringLiteral("AR PL UMing CN");
  if (face == FontFace::SongTi)
    families << ming << QStringLiteral("WenQuanYi Zen Hei");
  else
    families << QStringLiteral("WenQuanYi Zen Hei") << ming;
  QFont font;
  font.setFamilies(families);
  // The installed Hei face is set up to be drawn unhinted; its cut is drawn the same way.
  if (face != FontFace::SongTi && language != Language::English) font.setHintingPreference(QFont::PreferNoHinting);
  font.setPixelSize(height);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QFont WindowFont(const Form::Font& f) {
  const FontFace face = f.face == Form::Face::SongTi    ? FontFace::SongTi
                        : f.face == Form::Face::Tahoma ? FontFace::Tahoma
                                                       : FontFace::MsSansSerif;
  return WindowFont(face, f.height, f.bold, f.italic);
}
