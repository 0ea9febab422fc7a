// Where the Windows environment lives: the Wine prefix the program was started on, else the
// one named by $WINEPREFIX, or ~/.wine.
#pragma once

#include <filesystem>
#include <optional>

// The prefix folder, or nothing when it cannot be named (a relative $WINEPREFIX, as Wine
// itself refuses one, no home folder, or a start on a folder that is no prefix). It is read
// afresh on every call and never created.
std::optional<std::filesystem::path> PrefixPath();

// Fixes the prefix PrefixPath answers from now on, in place of $WINEPREFIX and ~/.wine; nothing
// means no prefix at all, which reads as an empty registry with no drives.
void UsePrefix(std::optional<std::filesystem::path> prefix);

// What UsePrefix has fixed, if anything, to be put back exactly once a look into another
// prefix is over (nothing fixed: PrefixPath follows $WINEPREFIX and ~/.wine again).
struct PrefixSetting {
  bool fixed = false;
  std::optional<std::filesystem::path> prefix;
};
PrefixSetting CurrentPrefixSetting();
void RestorePrefixSetting(const PrefixSetting& setting);

// The user's home folder: $HOME, else the password database.
std::optional<std::filesystem::path> HomeFolder();
