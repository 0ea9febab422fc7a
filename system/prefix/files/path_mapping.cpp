// Windows paths of the prefix to Unix paths and back.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

#include "system/files.h"
#include "system/prefix/files/casefold.h"
#include "system/prefix/files/drives.h"
#include "system/prefix/files/path_mapping.h"

namespace fs = std::filesystem;

namespace {

struct WindowsPath {
  char letter;
  std::vector<AnsiString> parts;  // ".", ".." and empty parts already applied
};

// A CP936 lead byte takes the next byte with it; that trail byte may be '\\', '|' or ']' and is
// then part of a character, never a separator.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// A lead byte followed by anything else is a broken character of its own; the next byte then
// keeps its meaning, so a '/' or a NUL never hides inside a name.
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

std::optional<WindowsPath> ParseWindowsPath(const AnsiString& p) {
  if (p.size() < 2 || p[1] != ':' || !zfiles::DriveLetter(p[0])) return std::nullopt;
  WindowsPath out{zfiles::DriveLetter(p[0]), {}};
  AnsiString part;
  auto endPart = [&](bool last) {
    if (part == "..") {
      // Windows resolves ".." by text and stops at the root.
      if (!out.parts.empty()) out.parts.pop_back();
    } else if (part != ".") {
      // Windows names no file with trailing dots or blanks, and drops them from a path: all of
      // them from its last name ("ws. ." is "ws"), a single dot from a folder name a separator
      // follows ("ws.\" is "ws", "ws..\" stays as it is). Neither byte is ever a CP936 trail
      // byte, so cutting them cannot split a character.
      if (last) {
        while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
      } else if (part.size() > 1 && part.back() == '.' && part[part.size() - 2] != '.') {
        part.pop_back();
      }
      if (!part.empty()) out.parts.push_back(part);
    }
    part.clear();
  };
  for (size_t i = 2; i < p.size(); ++i) {
    const unsigned char c = p[i];
    if (IsLeadByte(c) && i + 1 < p.size() && IsTrailByte(p[i + 1])) {
      part.append(p, i, 2);
      ++i;
    } else if (c == '\\' || c == '/') {
      endPart(false);
    } else if (c < 0x20 || std::strchr("<>:\"|?*", c)) {
      // Not a valid name on Windows; and a NUL would cut the Unix path short.
      return std::nullopt;
    } else {
      part += static_cast<char>(c);
    }
  }
  endPart(true);
  return out;
}

// The entry of `dir` that `name` means: the exact name when present, otherwise the first entry
// that matches without case.
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& name) {
  struct stat st;
  if (::lstat((dir / name).c_str(), &st) == 0) return name;
  if (errno != ENOENT) return std::nullopt;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (zfiles::SameNameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::optional<fs::path> WindowsPathToUnix(const AnsiString& windowsPath) {
  return zfiles::MapWindowsPath(windowsPath, true);
}

std::optional<fs::path> zfiles::MapWindowsPath(const AnsiString& windowsPath, bool followLastLink) {
  const auto parsed = ParseWindowsPath(windowsPath);
  if (!parsed) return std::nullopt;
  const auto root = zfiles::DriveFolder(parsed->letter);
  std::error_code ec;
  if (!root || !fs::is_directory(*root, ec)) return std::nullopt;

  fs::path cur = *root;  // always free of links while `missing` is false
  bool missing = false;
  for (size_t i = 0; i < parsed->parts.size(); ++i) {
    const std::string name = Cp936ToUtf8(parsed->parts[i]);
    if (missing) {
      cur /= name;
      continue;
    }
    const auto entry = FindEntry(cur, name);
    if (!entry) {
      // Not there (yet): the rest is taken as given, so a file about to be created maps.
      missing = true;
      cur /= name;
      continue;
    }
    fs::path next = cur / *entry;
    struct stat st;
    const bool last = i + 1 == parsed->parts.size();
    if (::lstat(next.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && (followLastLink || !last)) {
      // Follow the link ourselves so that it cannot lead us to a file no drive maps. A loop or
      // a dangling link maps to nothing.
      fs::path target = fs::canonical(next, ec);
      if (ec) return std::nullopt;
      if (!zfiles::IsInside(target, *root) && !zfiles::InsideSomeDrive(target)) return std::nullopt;
      next = std::move(target);
    }
    cur = std::move(next);
  }
  return cur;
}

std::optional<fs::path> zfiles::MapWindowsPathForReplace(const AnsiString& windowsPath) {
  auto name = zfiles::MapWindowsPath(windowsPath, false);
  struct stat st;
  if (!name || ::lstat(name->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
  std::error_code ec;
  const fs::path target = fs::canonical(*name, ec);
  if (ec || !zfiles::InsideSomeDrive(target)) return std::nullopt;
  return name;
}

std::optional<AnsiString> UnixPathToWindows(const fs::path& unixPath) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(unixPath, ec);
  if (ec) return std::nullopt;
  const fs::path canon = fs::weakly_canonical(absolute, ec);
  if (ec) return std::nullopt;

  char best = 0;
  fs::path bestFolder;
  ptrdiff_t bestDepth = -1;
  for (char l = 'a'; l <= 'z'; ++l) {
    const auto folder = zfiles::DriveFolder(l);
    if (!folder || !zfiles::IsInside(canon, *folder)) continue;
    const ptrdiff_t depth = std::distance(folder->begin(), folder->end());
    if (depth > bestDepth) {
      best = l;
      bestFolder = *folder;
      bestDepth = depth;
    }
  }
  if (!best) return std::nullopt;

  AnsiString out(1, static_cast<char>(best - 'a' + 'A'));
  out += ":\\";
  bool first = true;
  for (const fs::path& part : canon.lexically_relative(bestFolder)) {
    if (part.empty() || part == ".") continue;
    if (!first) out += '\\';
    out += Utf16ToCp936(Utf8ToUtf16(part.string()));
    first = false;
  }
  return out;
}
