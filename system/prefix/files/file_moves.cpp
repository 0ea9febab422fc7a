// Whole files and folders on Windows paths of the prefix: moves that never lose the original,
// folders made on the way, files read and replaced whole.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "system/files.h"
#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/core/file_text.h"
#include "system/prefix/files/casefold.h"
#include "system/prefix/files/path_mapping.h"
#include "system/registry.h"

namespace fs = std::filesystem;

namespace {

// Workspace files, restore-point manifests and the history are small; a file above this is
// not one of them.
constexpr size_t kWholeFileLimit = 64 << 20;

std::optional<fs::path> Map(const AnsiString& path) { return zfiles::MapWindowsPath(path, false); }

bool Exists(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

void RemoveAll(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}

// A copy of a file or a folder tree whose bytes are read back and compared before it counts.
bool CopyVerified(const fs::path& from, const fs::path& to) {
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    if (::mkdir(to.c_str(), st.st_mode & 07777) != 0) return false;
    DIR* d = ::opendir(from.c_str());
    if (!d) return false;
    bool ok = true;
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name(e->d_name);
      if (name == "." || name == "..") continue;
      if (!CopyVerified(from / e->d_name, to / e->d_name)) {
        ok = false;
        break;
      }
    }
    ::closedir(d);
    return ok;
  }
  if (!S_ISREG(st.st_mode)) return false;
  const auto bytes = zfiles::ReadWholeFile(from, kWholeFileLimit);
  if (!bytes || zfiles::ReplaceFile(to, *bytes) != 0) return false;
  ::chmod(to.c_str(), st.st_mode & 07777);
  return zfiles::ReadWholeFile(to, kWholeFileLimit) == bytes;
}

}  // namespace

bool MovePath(const AnsiString& from, const AnsiString& to) {
  const auto source = Map(from);
  const auto target = Map(to);
  if (!source || !target || !Exists(*source) || Exists(*target)) return false;
  // The same rule as deleting: nothing leaves a folder we may not write, nothing enters one.
  if (!zfiles::Writable(source->parent_path()) || !zfiles::Writable(target->parent_path())) return false;
  if (::rename(source->c_str(), target->c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  if (!CopyVerified(*source, *target)) {
    RemoveAll(*target);
    return false;
  }
  RemoveAll(*source);
  return !Exists(*source);
}

bool ForceDirectories(const AnsiString& path) {
  const auto folder = zfiles::MapWindowsPath(path, true);
  if (!folder) return false;
  std::error_code ec;
  fs::create_directories(*folder, ec);
  return fs::is_directory(*folder, ec);
}

std::vector<AnsiString> FolderEntries(const AnsiString& path) {
  std::vector<AnsiString> names;
  const auto folder = zfiles::MapWindowsPath(path, true);
  if (!folder) return names;
  DIR* d = ::opendir(folder->c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name(e->d_name);
    if (name != "." && name != "..") names.push_back(Utf16ToCp936(Utf8ToUtf16(name)));
  }
  ::closedir(d);
  return names;
}

std::optional<std::string> FileBytes(const AnsiString& path) {
  const auto file = WindowsPathToUnix(path);
  if (!file) return std::nullopt;
  return zfiles::ReadWholeFile(*file, kWholeFileLimit);
}

bool PutFileBytes(const AnsiString& path, std::string_view bytes) {
  const auto file = WindowsPathToUnix(path);
  if (!file || file->filename().empty() || !zfiles::Writable(file->parent_path())) return false;
  struct stat st;
  if (::stat(file->c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !zfiles::Writable(*file))) return false;
  const zfiles::FolderLock lock(file->parent_path());
  return zfiles::ReplaceFile(*file, bytes) == 0;
}

bool RemoveTree(const AnsiString& path) {
  const auto folder = Map(path);
  if (!folder || !Exists(*folder)) return false;
  RemoveAll(*folder);
  return !Exists(*folder);
}

bool SameFileName(const AnsiString& a, const AnsiString& b) {
  return zfiles::SameNameIgnoringCase(Cp936ToUtf8(a), Cp936ToUtf8(b));
}

PathKind KindOf(const AnsiString& path) {
  const auto p = Map(path);
  struct stat st;
  if (!p || ::lstat(p->c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISLNK(st.st_mode)) return PathKind::Link;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return S_ISREG(st.st_mode) ? PathKind::File : PathKind::Other;
}

bool FolderWritable(const AnsiString& path) {
  const auto p = Map(path);
  return p && KindOf(path) == PathKind::Folder && zfiles::Writable(*p);
}

AnsiString OwnerName(const AnsiString& path) {
  const auto p = Map(path);
  struct stat st;
  if (!p || ::lstat(p->c_str(), &st) != 0) return {};
  if (const passwd* pw = ::getpwuid(st.st_uid)) return Utf16ToCp936(Utf8ToUtf16(pw->pw_name));
  return std::to_string(st.st_uid);
}

int64_t FileSize(const AnsiString& path) {
  const auto p = Map(path);
  struct stat st;
  if (!p || ::stat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

AnsiString RoamingAppDataFolder() {
  // Where the shell folders say, as every Windows program finds it.
  TRegistry reg(KEY_READ);
  reg.RootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false)) {
    try {
      const AnsiString appData = reg.ReadString("AppData");
      if (!appData.empty()) return appData;
    } catch (const ERegistryException&) {
    }
  }
  // A prefix whose Explorer never ran: the folder Wine makes for the user it runs as.
  const char* user = std::getenv("USER");
  std::string name = user && *user ? user : "";
  if (name.empty())
    if (const passwd* pw = ::getpwuid(::getuid())) name = pw->pw_name;
  if (name.empty()) return {};
  return "C:\\users\\" + Utf16ToCp936(Utf8ToUtf16(name)) + "\\AppData\\Roaming";
}
