// The window's fonts. The layout names Windows faces; each maps to a face that can show Chinese
// text (the program's own cut of an installed face, then the installed face itself), at the
// character height in pixels the layout gives.
#pragma once

#include <QFont>
#include <QStringList>

#include "form/window_form.h"
#include "texts/language.h"

enum class FontFace {
  SongTi,       // "宋体": the status line, the version caption, the credits, the hints
  MsSansSerif,  // "MS Sans Serif": the window and its buttons
  Tahoma,       // "Tahoma": the popup's items
};

// The program's own cuts of the faces, made for its texts, are font files installed beside the
// program (song.ttf, hei.ttf). The folder holding them, or empty when there is none.
QString FacesBesideProgram();
// Makes fontconfig's configuration from the user's and the system's files, as fontconfig
// itself would but without its survey of the configuration files not in use; true when made.
// Once, before the application object exists: nothing may have started fontconfig yet, whose
// fonts Qt would go on using.
bool LoadFontConfiguration();
// The file of the program's own cut of the Ming face for `language` (song.ttf; song-tw.ttf in
// the Taiwan forms for Traditional Chinese).
QString OwnSongFile(Language language);
// Registers the faces of `folder` with the application; once, before the window is made. The
// Ming cut is registered for the language spoken when a font first asks for it.
void LoadWindowFaces(const QString& folder);
// The family of the program's own cut of the face; empty when none was loaded.
const QString& OwnFaceFamily(FontFace face);
// The faces English is drawn in, before the Chinese faces.
const QStringList& LatinFaceFamilies();

// `height` is the character height (em height) in pixels.
QFont WindowFont(FontFace face, int height, bool bold = false, bool italic = false);
// The face that stands in for a font the form names.
QFont WindowFont(const Form::Font& font);
