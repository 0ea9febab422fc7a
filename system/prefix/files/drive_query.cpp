// Drive type and free space of the prefix's drive letters, as Wine reports them: the registry's
// Wine\Drives entry names the kind of drive, the Unix file system under it overrides that.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <limits>

#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/files/casefold.h"
#include "system/files.h"
#include "system/prefix/files/drives.h"
#include "system/prefix/files/files_testing.h"
#include "system/registry.h"

namespace fs = std::filesystem;

namespace {

DriveQueryHook& QueryHook() {
  static DriveQueryHook hook;
  return hook;
}

std::optional<DriveStat> QueryFileSystem(char letter, const fs::path& folder) {
  if (QueryHook()) return QueryHook()(letter, folder);
  struct statfs sfs;
  struct statvfs vfs;
  if (::statfs(folder.c_str(), &sfs) != 0 || ::statvfs(folder.c_str(), &vfs) != 0) return std::nullopt;
  DriveStat st;
  st.FsType = static_cast<long>(sfs.f_type);
  const unsigned __int128 bytes = static_cast<unsigned __int128>(vfs.f_bavail) * vfs.f_frsize;
  const auto max = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max());
  st.AvailableBytes = static_cast<int64_t>(bytes > max ? max : bytes);
  return st;
}

// The type the prefix's configuration gives the letter: HKLM\Software\Wine\Drives "x:", in the
// native view. Without an entry A: and B: are floppies and the rest fixed disks.
unsigned RegistryDriveType(char letter) {
  const unsigned fallback = (letter == 'a' || letter == 'b') ? DRIVE_REMOVABLE : DRIVE_FIXED;
  AnsiString kind;
  try {
    TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
    reg.RootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey("Software\\Wine\\Drives", false)) return fallback;
    kind = reg.ReadString(AnsiString(1, letter) + ":");
  } catch (const std::exception&) {
    // An unreadable hive or a value of another type says nothing about the drive.
    return fallback;
  }
  if (zfiles::SameIgnoringAsciiCase(kind, "hd")) return DRIVE_FIXED;
  if (zfiles::SameIgnoringAsciiCase(kind, "floppy")) return DRIVE_REMOVABLE;
  if (zfiles::SameIgnoringAsciiCase(kind, "cdrom")) return DRIVE_CDROM;
  if (zfiles::SameIgnoringAsciiCase(kind, "network")) return DRIVE_REMOTE;
  if (zfiles::SameIgnoringAsciiCase(kind, "ramdisk")) return DRIVE_RAMDISK;
  return fallback;
}

bool CanOpenFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// "X:\" (or "X:", "X:/") gives the letter; anything else is no root.
char RootLetter(const AnsiString& root) {
  if (root.size() < 2 || root.size() > 3 || root[1] != ':') return 0;
  if (root.size() == 3 && root[2] != '\\' && root[2] != '/') return 0;
  return zfiles::DriveLetter(root[0]);
}

}  // namespace

void SetDriveQueryHookForTesting(DriveQueryHook hook) { QueryHook() = std::move(hook); }

unsigned GetDriveTypeA(const AnsiString& rootPath) {
  const char letter = RootLetter(rootPath);
  if (!letter || !zfiles::DriveMapped(letter)) return DRIVE_NO_ROOT_DIR;
  const unsigned configured = RegistryDriveType(letter);
  const auto folder = zfiles::DriveFolder(letter);
  if (!folder || !CanOpenFolder(*folder)) {
    // An empty optical or floppy drive is still that drive.
    return (configured == DRIVE_CDROM || configured == DRIVE_REMOVABLE) ? configured : DRIVE_NO_ROOT_DIR;
  }
  const auto st = QueryFileSystem(letter, *folder);
  if (!st) return configured;
  switch (st->FsType) {
    case kIso9660Magic:
    case kUdfMagic:
      return DRIVE_CDROM;
    case kNfsMagic:
    case kSmbMagic:
    case kCifsMagic:
    case kSmb2Magic:
      return DRIVE_REMOTE;
    case kProcMagic:
      return DRIVE_RAMDISK;
    default:
      return configured;
  }
}

bool DriveRootWritable(const AnsiString& rootPath) {
  const char letter = RootLetter(rootPath);
  const auto folder = letter ? zfiles::DriveFolder(letter) : std::nullopt;
  return folder && zfiles::Writable(*folder);
}

int64_t DiskFree(uint8_t drive) {
  if (drive < 1 || drive > 26) return -1;
  const char letter = static_cast<char>('a' + drive - 1);
  const auto folder = zfiles::DriveFolder(letter);
  if (!folder || !CanOpenFolder(*folder)) return -1;
  const auto st = QueryFileSystem(letter, *folder);
  return st ? st->AvailableBytes : -1;
}
