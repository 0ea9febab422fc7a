// What the program knows about CorelDRAW 1 to 13: the table of versions, one record per major
// version as detection finds it, the version the window shows and how many were found
// installed. Plain process-wide data.
#pragma once

#include <cstdint>
#include <vector>

#include "system/codepage.h"
#include "texts/texts.h"

struct TVersionInfo {
  AnsiString Name;         // "3.0" … "13.0"
  AnsiString ReleaseDate;  // as the caption prints it
  AnsiString Language;     // from the machine-wide key
  AnsiString Installed;    // exactly "Yes" means installed
  AnsiString Destination;  // installation folder
  AnsiString Workspace;    // folder of the workspace files
};

// CorelDRAW's versions, one row each: every fact the program holds about a version is said in
// its row, and every range and rule is read from the table.
struct VersionRow {
  int number;
  TextId released;        // when it came out, as the version caption says it
  bool known;             // the program detects, shows and repairs it (3 to 13)
  bool optionsInRegistry; // its options live in the registry (Application Preferences), not
                          // in the workspace's CorelDRAW.ini; its keys are named "<n>.0\CorelDRAW"
};
inline constexpr VersionRow kVersionTable[] = {
    {1, TextId::Released1, false, false},   {2, TextId::Released2, false, false},
    {3, TextId::Released3, true, false},    {4, TextId::Released4, true, false},
    {5, TextId::Released5, true, false},    {6, TextId::Released6, true, false},
    {7, TextId::Released7, true, false},    {8, TextId::Released8, true, false},
    {9, TextId::Released9, true, false},    {10, TextId::Released10, true, false},
    {11, TextId::Released11, true, true},   {12, TextId::Released12, true, true},
    {13, TextId::Released13, true, true},
};

// The row of a version number, 1 to 13.
constexpr const VersionRow& VersionFacts(int n) { return kVersionTable[n - 1]; }
constexpr int FirstKnown() {
  for (const VersionRow& r : kVersionTable)
    if (r.known) return r.number;
  return 0;
}
constexpr int LastKnown() {
  int last = 0;
  for (const VersionRow& r : kVersionTable)
    if (r.known) last = r.number;
  return last;
}
constexpr int kFirstVersion = FirstKnown();
constexpr int kLastVersion = LastKnown();
constexpr bool KnownVersion(int n) { return n >= 1 && n <= kLastVersion && VersionFacts(n).known; }
constexpr bool OptionsInRegistry(int n) { return KnownVersion(n) && VersionFacts(n).optionsInRegistry; }

// Where CorelDRAW keeps a version's settings, below HKLM\SOFTWARE\COREL\CorelDRAW and
// HKCU\Software\Corel\CorelDRAW: "<n>.0" (machine-wide), "<n>" or "<n>.0\CorelDRAW" (per user,
// where the workspace is named), and the per-user option keys of the versions that keep their
// options in the registry, with a trailing backslash.
AnsiString MachineVersionKey(int n);
AnsiString UserVersionKey(int n);
AnsiString PreferencesKey(int n);
// The same keys' common root, as detection opens it.
extern const char* const kCorelDRAWKey;

// Indexed 1 to 13 by the major version; element 0 is unused.
extern TVersionInfo Versions[kLastVersion + 1];
// The welcome view's number, shown before any version.
constexpr int kWelcomeView = kFirstVersion - 1;
extern int32_t InstalledCount;

// Whether detection found version n installed: its record says exactly "Yes".
bool IsInstalled(int n);
// The versions detection found installed, oldest first.
std::vector<int> InstalledVersions();

// Puts every record into its initial state: names and "No" for 3 to 13, the release dates of
// 1 to 13, all other texts empty.
void InitialiseCatalogue();
