// Drives and files of the Windows environment, by the program's own paths (CP936, as Windows
// spells them). On a Wine prefix a path such as C:\a\b maps through dosdevices/c:, each
// component matched exactly first, then without case, and Unix names are UTF-8; on Windows the
// path is the file's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/codepage.h"

constexpr unsigned DRIVE_UNKNOWN = 0;
constexpr unsigned DRIVE_NO_ROOT_DIR = 1;
constexpr unsigned DRIVE_REMOVABLE = 2;
constexpr unsigned DRIVE_FIXED = 3;
constexpr unsigned DRIVE_REMOTE = 4;
constexpr unsigned DRIVE_CDROM = 5;
constexpr unsigned DRIVE_RAMDISK = 6;

// The file a Windows path names, as the C++ library opens it, or nothing when it names none
// (no drive letter, a character no Windows name may hold; on a prefix also an unmapped drive, a
// UNC path or no prefix). Components that do not exist yet are appended as given, so a file
// about to be created maps too. ".." stops at the drive's root, as on Windows; on a prefix the
// result never leaves the drive's folder.
std::optional<std::filesystem::path> WindowsPathToUnix(const AnsiString& windowsPath);
// The Windows path of such a file: backslashes, CP936 names; on a prefix through the drive
// whose folder holds it (the deepest one; Z: is the root). Nothing when no drive holds it.
std::optional<AnsiString> UnixPathToWindows(const std::filesystem::path& unixPath);

// True only when the path names an existing folder. An empty path is no folder.
bool DirectoryExists(const AnsiString& path);
// Deletes one file; false when it could not (missing, a folder, refused).
bool DeleteFile(const AnsiString& path);
// The type of the drive whose root is given ("C:\").
unsigned GetDriveTypeA(const AnsiString& rootPath);
// True when the user may create files in the drive's root folder ("C:\"): CorelDRAW puts its
// swap files there. On Windows every fixed disk's root is; in a prefix Z: maps the host's "/",
// which an ordinary user may not write.
bool DriveRootWritable(const AnsiString& rootPath);
// Free bytes the user may use on drive number `drive` (1 = A, 3 = C, 26 = Z); -1 when the
// drive cannot be read.
int64_t DiskFree(uint8_t drive);

// Whole files and folders, for what the program keeps of its own (restore points, its log).
// Paths are Windows paths; each operation either happens whole or not at all.

// Moves a file or folder to a name that is not taken yet: a rename on the same drive, else a
// copy that is read back before the original goes. False when it could not; the original is
// then where it was and nothing is left at the new name.
bool MovePath(const AnsiString& from, const AnsiString& to);
// Makes a folder and any missing folders above it; true when it is there afterwards.
bool ForceDirectories(const AnsiString& path);
// The names in a folder (files and folders, without "." and ".."), in no particular order;
// empty when it cannot be read.
std::vector<AnsiString> FolderEntries(const AnsiString& path);
// A file's bytes; nothing when it cannot be read.
std::optional<std::string> FileBytes(const AnsiString& path);
// Writes a file whole: a new file, or the old one replaced in one step. False when it could
// not, and then the old file is as it was.
bool PutFileBytes(const AnsiString& path, std::string_view bytes);
// Deletes a folder and everything in it; false when anything stayed.
bool RemoveTree(const AnsiString& path);
// True when two names of one folder name the same file, as the file system compares them:
// without case, by each character's upper-case form (not only ASCII), as Windows does.
bool SameFileName(const AnsiString& a, const AnsiString& b);

// What stands at a path; a link there is not followed (on Windows a reparse point).
enum class PathKind { Missing, File, Folder, Link, Other };
PathKind KindOf(const AnsiString& path);
// True when the user may make and remove entries in the folder.
bool FolderWritable(const AnsiString& path);
// The name of the user who owns a file or folder; empty when the system does not tell.
AnsiString OwnerName(const AnsiString& path);
// A file's size in bytes; -1 when it cannot be read.
int64_t FileSize(const AnsiString& path);

// The user's own roaming application-data folder (%APPDATA%), where the program keeps what
// both of its builds share on one Windows; empty when there is none.
AnsiString RoamingAppDataFolder();
