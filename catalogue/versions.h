// What the program knows about CorelDRAW 1 to 13: one record per major version, the version
// the window shows and how many were found installed. Plain process-wide data.
#pragma once

#include <cstdint>

#include "system/codepage.h"

struct TVersionInfo {
  AnsiString Name;         // "3.0" … "13.0"
  AnsiString ReleaseDate;  // as the caption prints it
  AnsiString Language;     // from the machine-wide key
  AnsiString Installed;    // exactly "Yes" means installed
  AnsiString Destination;  // installation folder
  AnsiString Workspace;    // folder of the workspace files
};

constexpr int kFirstVersion = 3;
constexpr int kLastVersion = 13;
// From this version on CorelDRAW keeps its options in the registry, not in CorelDRAW.ini.
constexpr int kFirstRegistryVersion = 11;

// Indexed 1 to 13 by the major version; element 0 is unused.
extern TVersionInfo Versions[14];
// 2 = the welcome view, 3 to 13 = the version shown.
extern int32_t CurrentVersion;
extern int32_t InstalledCount;

// Puts every record into its initial state: names and "No" for 3 to 13, the release dates of
// 1 to 13, all other texts empty.
void InitialiseCatalogue();
