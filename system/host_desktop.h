// Launchers of the desktop around the Windows environment, for the shortcuts the program
// places. On a Wine prefix a Windows link on the desktop is only a file there; where Wine shows
// a shell folder on the host (it links the prefix's Desktop to the user's desktop folder), a
// desktop entry that starts this program on this prefix goes beside it. Windows shows the link
// itself and needs none.
#pragma once

#include "system/codepage.h"

// After a shortcut to the program was placed in `windowsFolder` (as the registry names it):
// writes a launcher into that folder when it is, on the host, the user's desktop folder or
// application menu folder, and with `toMenu` also into the application menu. Writes only into
// folders of the user's own home; anything that cannot be written is skipped silently, like
// the link itself. The launcher's comment names the versions `first` to `last` the program
// knows.
void AddHostLaunchers(const AnsiString& windowsFolder, bool toMenu, int first, int last);
