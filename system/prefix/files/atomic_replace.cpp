#include "system/prefix/files/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "system/files_testing.h"

namespace fs = std::filesystem;

namespace {

ReplaceHook& Hook() {
  static ReplaceHook hook;
  return hook;
}

int Injected(ReplaceStep step) { return Hook() ? Hook()(step) : 0; }

// Opens a fresh temporary file beside `file`. The name starts with a dot and ends in
// ".zorvin-tmp" so a left-over one (after a crash) is easy to tell apart.
int CreateTemp(const fs::path& file, fs::path& temp) {
  static std::mt19937_64 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(rng() % 1000000000) + ".zorvin-tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

void SetReplaceHookForTesting(ReplaceHook hook) { Hook() = std::move(hook); }

namespace zfiles {

int ReplaceFile(const fs::path& file, std::string_view bytes) {
  struct stat old;
  const bool existed = ::stat(file.c_str(), &old) == 0;

  if (int e = Injected(ReplaceStep::CreateTemp)) return e;
  fs::path temp;
  const int fd = CreateTemp(file, temp);
  if (fd < 0) return errno;

  int err = 0;
  if (existed) {
    // Ownership first: changing the owner may clear set-id bits that the mode then restores.
    // Only root may give a file away; anyone else keeps the file as their own, as Wine would.
    [[maybe_unused]] const int chowned = ::fchown(fd, old.st_uid, old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  }
  if (!err) err = Injected(ReplaceStep::Write);
  if (!err) err = WriteAll(fd, bytes);
  if (!err) err = Injected(ReplaceStep::SyncFile);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err) err = Injected(ReplaceStep::Rename);
  if (!err && ::rename(temp.c_str(), file.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return err;
  }

  // The new file is in place now; a folder that cannot be flushed does not undo that.
  if (Injected(ReplaceStep::SyncFolder) == 0) {
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return 0;
}

}  // namespace zfiles
