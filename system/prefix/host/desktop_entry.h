// The host's side of the launchers the shortcut commands place (host_desktop.h): where the
// user's desktop folder is and what a desktop entry that starts this program holds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "system/prefix/host/prefixes.h"

// The user's desktop folder as user-dirs.dirs names it, else ~/Desktop.
std::filesystem::path HostDesktopFolder(const HostFolders& folders);

// The desktop entry that starts `program` on `prefix`, in UTF-8: named in each language the
// program speaks, followed by the prefix's `label` when there is one, its comment naming the
// CorelDRAW versions `first` to `last`; nothing when a path or the label cannot be written into
// one (not UTF-8, or a line break in it).
std::optional<std::string> LauncherEntry(const std::filesystem::path& program, const std::filesystem::path& prefix,
                                         const std::string& label, int first, int last);
