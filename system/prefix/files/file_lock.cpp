// The lock on a prefix's file: a record lock owned by the open file itself (not by the process,
// as a classic fcntl lock is), so that a second lock in the same process is refused and closing
// another descriptor of the file never drops it. It conflicts with the classic record locks
// wineserver takes for LockFileEx.
#include "system/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "system/files.h"

namespace {

enum class Try { Held, Busy, Failed };

Try LockFirstByte(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return Try::Held;
  return errno == EAGAIN || errno == EACCES ? Try::Busy : Try::Failed;
}

}  // namespace

FileLock::FileLock(const AnsiString& path, std::chrono::milliseconds wait) {
  const auto file = WindowsPathToUnix(path);
  if (!file) return;
  const int fd = ::open(file->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return;
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const Try result = LockFirstByte(fd);
    if (result == Try::Held) {
      state_ = State::Held;
      handle_ = fd;
      return;
    }
    if (result == Try::Failed || std::chrono::steady_clock::now() >= until) {
      state_ = result == Try::Busy ? State::HeldByOther : State::Unavailable;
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
