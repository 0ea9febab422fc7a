// Folder tests and file deletion on Windows paths.
#include <sys/stat.h>
#include <unistd.h>

#include "system/files.h"

bool DirectoryExists(const AnsiString& path) {
  if (path.empty()) return false;
  const auto mapped = WindowsPathToUnix(path);
  struct stat st;
  return mapped && ::stat(mapped->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const AnsiString& path) {
  // The mapping has resolved links already, so a link to a file deletes that file, as Wine does.
  const auto mapped = WindowsPathToUnix(path);
  struct stat st;
  if (!mapped || ::stat(mapped->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // A file without any write bit is read-only to Windows, which refuses to delete it, even
  // for root.
  if ((st.st_mode & 0222) == 0) return false;
  return ::unlink(mapped->c_str()) == 0;
}
