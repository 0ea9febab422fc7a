// The lock on a prefix's file: a record lock owned by the open file itself (not by the process,
// as a classic fcntl lock is), so that a second lock in the same process is refused and closing
// another descriptor of the file never drops it. It conflicts with the classic record locks
// wineserver takes for LockFileEx.
#include "system/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "system/files.h"
#include "system/prefix/files/path_mapping.h"

namespace {

// One try: held, held by another, or refused by a file system that takes no locks.
FileLock::State LockFirstByte(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return FileLock::State::Held;
  return errno == EAGAIN || errno == EACCES ? FileLock::State::HeldByOther : FileLock::State::Unavailable;
}

}  // namespace

FileLock::FileLock(const AnsiString& path, std::chrono::milliseconds wait) {
  // The link itself, never where it leads: open refuses it below.
  const auto file = zfiles::MapWindowsPath(path, false);
  if (!file) {
    trouble_ = Trouble::Denied;
    return;
  }
  // Not blocking: a FIFO put there would hold the open.
  const int fd = ::open(file->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) {
    trouble_ = errno == ELOOP || errno == EISDIR || errno == ENXIO ? Trouble::NotAFile : Trouble::Denied;
    return;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    trouble_ = Trouble::NotAFile;
    ::close(fd);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    state_ = LockFirstByte(fd);
    if (state_ == State::Held) {
      handle_ = fd;
      return;
    }
    if (state_ == State::Unavailable || std::chrono::steady_clock::now() >= until) {
      if (state_ == State::Unavailable) trouble_ = Trouble::NoLocks;
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

FileLock::~FileLock() {
  // The file stays: removing it could let a third process lock a fresh file while a second
  // still holds the old one.
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}
