// Folder tests and file deletion on Windows paths.
#include <sys/stat.h>
#include <unistd.h>

#include "system/prefix/core/atomic_replace.h"
#include "system/files.h"
#include "system/prefix/files/path_mapping.h"

bool DirectoryExists(const AnsiString& path) {
  if (path.empty()) return false;
  const auto mapped = WindowsPathToUnix(path);
  struct stat st;
  return mapped && ::stat(mapped->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const AnsiString& path) {
  // A name that is a link deletes the link, never what it points to: whatever the path names is
  // all that may go, wherever a link would lead.
  const auto mapped = zfiles::MapWindowsPath(path, false);
  struct stat st;
  if (!mapped || ::lstat(mapped->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // Deleting follows the rule writing does, even for root: nothing goes from a folder we may
  // not write.
  if (!zfiles::Writable(mapped->parent_path())) return false;
  if (S_ISLNK(st.st_mode)) {
    struct stat target;
    if (::stat(mapped->c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return false;
    return ::unlink(mapped->c_str()) == 0;
  }
  // A file without any write bit is read-only to Windows, which refuses to delete it.
  if ((st.st_mode & 0222) == 0) return false;
  return ::unlink(mapped->c_str()) == 0;
}
