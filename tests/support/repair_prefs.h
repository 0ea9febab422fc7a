// CorelDRAW's option keys in a test prefix's user.reg, and the four options as the registry reads
// them, for the repair's tests.
#pragma once

#include <string>
#include <utility>

#include "system/registry.h"
#include "tests/support/temp_prefix.h"

inline const std::string kUserHeader = TempPrefix::Header("\\\\User\\\\S-1-5-21-0-0-0-1000", "win64");

// A key below a version's Application Preferences, as the hive spells it.
inline std::string PreferencesKeyText(int version, const char* sub) {
  return "Software\\\\Corel\\\\CorelDRAW\\\\" + std::to_string(version) +
         ".0\\\\CorelDRAW\\\\Application Preferences\\\\" + sub;
}

// Preferences of a version as CorelDRAW leaves them: the three option keys, two values set.
inline std::string Preferences(int version) {
  return "\n[" + PreferencesKeyText(version, "Options - General") +
         "] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"StartUpAppDisplay\"=\"0\"\n" + "\n[" +
         PreferencesKeyText(version, "Options - Advanced") + "] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"Other\"=\"x\"\n" +
         "\n[" + PreferencesKeyText(version, "Bitmap Tile Manager") +
         "] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"TileMgrPrimeDisk\"=\"Q:\"\n";
}

// The four options of a version as the registry reads them, "<absent>" for a missing one.
inline std::string Options(int version) {
  std::string all;
  for (const auto& [sub, name] : {std::pair{"Options - General", "StartUpAppDisplay"},
                                  {"Options - Advanced", "MakeBackupOnSave"},
                                  {"Bitmap Tile Manager", "TileMgrPrimeDisk"},
                                  {"Bitmap Tile Manager", "TileMgrSecDisk"}}) {
    TRegistry reg(KEY_READ);
    reg.RootKey(HKEY_CURRENT_USER);
    const AnsiString key = "Software\\Corel\\CorelDRAW\\" + std::to_string(version) +
                           ".0\\CorelDRAW\\Application Preferences\\" + sub;
    all += std::string(name) + "=";
    all += reg.OpenKey(key, false) && reg.ValueExists(name) ? reg.ReadString(name) : "<absent>";
    all += ";";
  }
  return all;
}
