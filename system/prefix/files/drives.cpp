#include "system/prefix/files/drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "system/prefix/files/casefold.h"
#include "system/prefix/prefix.h"

namespace fs = std::filesystem;

namespace zfiles {

char DriveLetter(char c) {
  const char lower = AsciiLower(c);
  return lower >= 'a' && lower <= 'z' ? lower : 0;
}

std::optional<fs::path> DriveLink(char letter) {
  const auto prefix = PrefixPath();
  if (!prefix || !DriveLetter(letter)) return std::nullopt;
  return *prefix / "dosdevices" / (std::string(1, DriveLetter(letter)) + ":");
}

bool DriveMapped(char letter) {
  const auto link = DriveLink(letter);
  struct stat st;
  return link && ::lstat(link->c_str(), &st) == 0;
}

std::optional<fs::path> DriveFolder(char letter) {
  const auto link = DriveLink(letter);
  if (!link) return std::nullopt;
  // canonical() fails with ELOOP on a link cycle (d: -> e: -> d:) instead of spinning.
  std::error_code ec;
  fs::path folder = fs::canonical(*link, ec);
  if (ec) return std::nullopt;
  return folder;
}

bool IsInside(const fs::path& p, const fs::path& folder) {
  auto f = folder.begin();
  auto q = p.begin();
  for (; f != folder.end(); ++f, ++q) {
    // A trailing separator shows up as an empty last element; it does not narrow the folder.
    if (f->empty() && std::next(f) == folder.end()) return true;
    if (q == p.end() || *q != *f) return false;
  }
  return true;
}

bool InsideSomeDrive(const fs::path& p) {
  for (char l = 'a'; l <= 'z'; ++l) {
    const auto folder = DriveFolder(l);
    if (folder && IsInside(p, *folder)) return true;
  }
  return false;
}

}  // namespace zfiles
