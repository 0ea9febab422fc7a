// Restore points: what a repair moved out of a workspace and the option values as they were,
// kept in the user's roaming profile (%APPDATA%\ZorvinCD\Restore\<version>\<time>\) so that
// both builds of the program find them on one Windows. Each holds the moved files and a small
// UTF-8 manifest; a point only appears under its final name once it is whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "system/codepage.h"

// One of the four option values as a repair found and left it.
struct OptionValue {
  AnsiString section;  // the option key (registry) or the section (CorelDRAW.ini)
  AnsiString name;
  bool existed = false;  // before the repair
  bool isText = true;    // a text value, which can be put back; another type cannot
  AnsiString before;
  AnsiString after;
  bool written = false;
};

struct RestorePoint {
  int version = 0;
  AnsiString name;       // "12.0"
  AnsiString time;       // UTC, "2026-12-13T07:31:44.250Z"
  AnsiString workspace;  // the workspace folder, as the catalogue names it
  AnsiString primaryDisk, secondaryDisk;
  std::vector<AnsiString> files;  // the workspace files moved into the point
  bool wroteProfile = false;      // the repair wrote a fresh CorelDRAW.ini (kept as its copy)
  std::vector<OptionValue> values;
  AnsiString result;  // "repaired"
  AnsiString folder;  // the point's folder (Windows path), once it is there
};

// The Windows folder that holds the points of a version; empty when the profile has none.
AnsiString RestoreFolder(int version);
// The program's own folder in the roaming profile (the log lives there).
AnsiString ProgramDataFolder();
// The name under which a point keeps its copy of the CorelDRAW.ini the repair wrote.
extern const char* const kWrittenProfileCopy;

// The point's manifest as text, and back. Nothing when the text is no manifest.
std::string ManifestText(const RestorePoint& point);
std::optional<RestorePoint> ParseManifest(const std::string& text);

// The points of a version, newest first (only those under their final names).
std::vector<AnsiString> RestorePointFolders(int version);
// Drops all but the newest `keep` points of a version.
void PruneRestorePoints(int version, size_t keep = 5);

// The time now, UTC, as the manifest and the log write it, and as a folder name.
AnsiString UtcTimeText();
AnsiString FolderStamp(const AnsiString& timeText);
