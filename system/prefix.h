// Where the Windows environment lives: the Wine prefix named by $WINEPREFIX, or ~/.wine.
#pragma once

#include <filesystem>
#include <optional>

// The prefix folder, or nothing when it cannot be named (a relative $WINEPREFIX, as Wine
// itself refuses one, or no home folder). It is read afresh on every call and never created.
std::optional<std::filesystem::path> PrefixPath();
