// The running wineserver of a prefix. While one runs it owns the hives: it read them at its
// start and will save its own copy over any edit made to the files, so writes go through it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hive {

// True when a wineserver holds the lock of this prefix's server folder. Only looks: taking
// that lock would keep Wine from starting.
bool WineserverRunning(const std::filesystem::path& prefix);

// Runs `wine <args...>` for the prefix (no shell, arguments as given, UTF-8), waits for it and
// returns true when it exited with status 0.
bool RunWine(const std::filesystem::path& prefix, const std::vector<std::string>& args);

}  // namespace hive
