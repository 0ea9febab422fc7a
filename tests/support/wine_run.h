// Running Wine's own tools in tests: wine64 and wineserver on a prefix of the test's own, with
// arguments as a vector (never a shell) and Wine's debug output off.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct WineResult {
  int exitCode = -1;
  std::string output;  // standard output (UTF-8 as the Unix locale gives it)
};

// The Wine binaries, or empty when Wine is not installed.
std::string Wine64Path();
std::string WineserverPath();
// Runs `program args...` with WINEPREFIX=prefix, WINEDEBUG=-all, LC_ALL=C.UTF-8, waiting for it.
WineResult RunWithPrefix(const std::filesystem::path& prefix, const std::string& program,
                         const std::vector<std::string>& args);
// wine64 <args...>.
WineResult RunWine(const std::filesystem::path& prefix, const std::vector<std::string>& args);
// Makes a fresh prefix with `wineboot -i` and waits until its server has exited (hives saved).
bool MakeWinePrefix(const std::filesystem::path& prefix);
// Waits until the prefix's wineserver has exited.
void WaitForWineserver(const std::filesystem::path& prefix);
