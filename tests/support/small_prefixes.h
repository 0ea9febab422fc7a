// Prefixes in a temporary home, the way the usual tools lay them out: a folder with Wine's
// hives, CorelDRAW recorded as installed in the versions asked for.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_prefix.h"

inline void MakeSmallPrefix(const std::filesystem::path& folder, const std::vector<int>& versions = {}) {
  std::filesystem::create_directories(folder / "dosdevices");
  std::string machine = TempPrefix::Header("\\\\Machine", "win32");
  for (const int v : versions)
    machine += "\n[Software\\\\Corel\\\\CorelDRAW\\\\" + std::to_string(v) +
               ".0\\\\Setup] 1700000000\n\"Installed\"=\"Yes\"\n";
  WriteBytes(folder / "system.reg", machine);
  WriteBytes(folder / "user.reg", TempPrefix::Header("\\\\User\\\\S-1-5-21-0-0-0-1000", "win32"));
}
