/*
 * Holds the process-wide version records and installed count, and derives registry key names and
 * the installed list from kVersionTable.
 */
#include "catalogue/versions.h"

#include <string>

#include "system/texts.h"

TVersionInfo Versions[kLastVersion + 1];
int32_t InstalledCount = 0;

void InitialiseCatalogue() {
  for (auto& v : Versions) v = TVersionInfo{};
  for (const VersionRow& row : kVersionTable) {
    if (!row.known) continue;
    const int n = row.number;
    Versions[n].Name = std::to_string(n) + ".0";
    Versions[n].Installed = "No";
  }
  // Dates go to every table row, known or not, so versions 1 and 2 get a date while their name and
  // state stay empty.
  for (const VersionRow& row : kVersionTable) Versions[row.number].ReleaseDate = Txt(row.released);
}

const char* const kCorelDRAWKey = "\\SOFTWARE\\COREL\\CorelDRAW";

AnsiString MachineVersionKey(int n) { return std::to_string(n) + ".0"; }

// 12 gives "12.0\CorelDRAW"; 9 gives "9".
AnsiString UserVersionKey(int n) { return OptionsInRegistry(n) ? std::to_string(n) + ".0\\CorelDRAW" : std::to_string(n); }

AnsiString PreferencesKey(int n) {
  return "Software\\Corel\\CorelDRAW\\" + UserVersionKey(n) + "\\Application Preferences\\";
}

bool IsInstalled(int n) { return KnownVersion(n) && Versions[n].Installed == "Yes"; }

std::vector<int> InstalledVersions() {
  std::vector<int> found;
  for (int n = kFirstVersion; n <= kLastVersion; ++n)
    if (IsInstalled(n)) found.push_back(n);
  return found;
}
