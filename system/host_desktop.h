// Launchers a Linux desktop can start, for the shortcuts the program places in the prefix. A
// Windows link on the desktop is only a file there; where Wine shows a shell folder on the host
// (it links the prefix's Desktop to the user's desktop folder), a desktop entry that starts this
// program on this prefix goes beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "system/codepage.h"
#include "system/prefixes.h"

// After a shortcut was placed in `windowsFolder` (as the registry names it) under `title`:
// writes a launcher into that folder when it is, on the host, the user's desktop folder or
// application menu folder, and with `toMenu` also into the application menu. Writes only into
// folders of the user's own home; anything that cannot be written is skipped silently, like
// the link itself.
void AddHostLaunchers(const AnsiString& windowsFolder, const AnsiString& title, bool toMenu);

// The user's desktop folder as user-dirs.dirs names it, else ~/Desktop.
std::filesystem::path HostDesktopFolder(const HostFolders& folders);

// The desktop entry that starts `program` on `prefix`, in UTF-8; nothing when a path cannot
// be written into one (not UTF-8, or a line break in it).
std::optional<std::string> LauncherEntry(const std::filesystem::path& program, const std::filesystem::path& prefix,
                                         const std::string& titleUtf8);
