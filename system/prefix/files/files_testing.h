// Seams of the drives-and-files module for tests: what the file system reports about a drive
// (type and free space), and the steps of replacing a profile file, so that a test can make a
// step fail or end the process there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "system/prefix/core/replace_seam.h"

// What the file system says about a drive's folder: its type (statfs f_type, e.g. 0x9660 for
// ISO9660) and the bytes available to the user (f_bavail x f_frsize of statvfs).
struct DriveStat {
  long FsType = 0;
  int64_t AvailableBytes = 0;
};

// letter is 'a'..'z'; folder is the drive's folder with links resolved. Nothing means the
// file system could not be asked.
using DriveQueryHook = std::function<std::optional<DriveStat>(char letter, const std::filesystem::path& folder)>;
// Replaces the statfs/statvfs calls of GetDriveTypeA and DiskFree; an empty hook restores them.
void SetDriveQueryHookForTesting(DriveQueryHook hook);

// Well-known file system types of statfs.
constexpr long kExt4Magic = 0xEF53;
constexpr long kTmpfsMagic = 0x01021994;
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;
constexpr long kNfsMagic = 0x6969;
constexpr long kSmbMagic = 0x517B;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;
constexpr long kProcMagic = 0x9FA0;

// The steps of replacing a file, and the seam to make one fail: see replace_seam.h.
