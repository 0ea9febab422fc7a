/*
 * Replaces a file's bytes so that readers see the old file or the whole new one. The bytes go to a
 * hidden temporary file in the same folder, which is flushed to disk, renamed over the target, and
 * then the folder is flushed too. The result is 0 or an errno value.
 */
#include "system/shell/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace {

// write may store only part of the bytes, so it loops. A signal interruption is retried.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

int ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  // O_EXCL with a name of our own; mode 0666 lets the umask decide, as for any new file.
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The pid and a shared counter make each name unique; for "a.lnk" the name is
    // ".a.lnk.1234.7.tmp".
    temp = folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "." +
                     std::to_string(serial++) + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int err = WriteAll(fd, bytes);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  // The rename comes only after fsync, so the name never points to unwritten bytes.
  if (!err && ::rename(temp.c_str(), file.c_str()) != 0) err = errno;
  // On any failure the target is left as it was.
  if (err) {
    ::unlink(temp.c_str());
    return err;
  }
  // Make the rename itself durable.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}
