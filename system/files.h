// Drives and files of the Windows environment, carried out on the prefix: a Windows path such
// as C:\a\b maps through dosdevices/c: with each component matched exactly first, then without
// case; Unix names are UTF-8, the program's paths CP936.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "system/codepage.h"

constexpr unsigned DRIVE_UNKNOWN = 0;
constexpr unsigned DRIVE_NO_ROOT_DIR = 1;
constexpr unsigned DRIVE_REMOVABLE = 2;
constexpr unsigned DRIVE_FIXED = 3;
constexpr unsigned DRIVE_REMOTE = 4;
constexpr unsigned DRIVE_CDROM = 5;
constexpr unsigned DRIVE_RAMDISK = 6;

// The Unix file a Windows path names, or nothing when it cannot be mapped (no drive letter,
// unmapped drive, UNC path, no prefix). Components that do not exist yet are appended as
// given (converted to UTF-8), so a file about to be created maps too. ".." stops at the
// drive's root, as on Windows; the result never leaves the drive's folder.
std::optional<std::filesystem::path> WindowsPathToUnix(const AnsiString& windowsPath);
// The Windows path of a Unix file: the drive whose folder holds it (the deepest one; Z: is the
// root), backslashes, CP936 names. Nothing when no drive holds it.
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
