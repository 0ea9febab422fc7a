// Restore points: what a repair moved out of a workspace and the option values as they were,
// kept in the user's roaming profile (%APPDATA%\ZorvinCD\Restore\<version>\<time>\) so that
// both builds of the program find them on one Windows. Each holds the moved files and a small
// UTF-8 manifest; a point only appears under its final name once it is whole. Until then it is
// named "~<time>": a repair that stops before it finishes (the process ended, a failure whose
// files could not all go back) leaves it there, and its undo takes it from there.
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
  bool existsAfter = true;  // an undo that removed the value leaves none
};

struct RestorePoint {
  int version = 0;
  AnsiString name;       // "12.0"
  AnsiString time;       // UTC, "2026-12-13T07:31:44.250Z"
  AnsiString workspace;  // the workspace folder, as the catalogue names it
  AnsiString primaryDisk, secondaryDisk;
  std::vector<AnsiString> files;  // the workspace files moved into the point
  bool wroteProfile = false;      // the repair wrote a fresh CorelDRAW.ini (kept as its copy)
  bool locked = false;            // the repair held the profile's lock (repair/profile_lock.h)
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
// Drops all but the newest `keep` points of a version under their final names; a point still
// under its temporary name is never dropped, for it may hold the files of an unfinished repair.
void PruneRestorePoints(int version, size_t keep = 5);

// A point as its folder's name shows it.
struct PointFolder {
  AnsiString folder;
  AnsiString stamp;       // the time in its name, "20261213T073144250Z"
  bool unfinished = false;  // still under its temporary name "~<stamp>"
};
// Every point of a version, finished or not, newest first by the time in its name (of two with
// the same time the finished one first).
std::vector<PointFolder> AllRestorePoints(int version);
// True when a point's time is so close to now, either way, that the repair that made it may
// still be running.
bool StampIsRecent(const AnsiString& stamp);

// The time now, UTC, as the manifest and the log write it, and as a folder name.
AnsiString UtcTimeText();
AnsiString FolderStamp(const AnsiString& timeText);
