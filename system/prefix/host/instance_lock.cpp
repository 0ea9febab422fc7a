#include "system/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder of the locks: the session's runtime folder, else one of our own below /tmp. Other
// users must not be able to plant or remove anything in it.
fs::path LockFolder(const HostFolders& folders) {
  const fs::path folder = folders.runtimeDir.empty()
                              ? fs::temp_directory_path() / ("zorvincd-" + std::to_string(getuid()))
                              : folders.runtimeDir / "zorvincd";
  ::mkdir(folder.c_str(), 0700);
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 0077) != 0)
    return {};
  return folder;
}

}  // namespace

InstanceLock::InstanceLock(const HostFolders& folders, const std::string& key) {
  const fs::path folder = LockFolder(folders);
  if (folder.empty()) return;
  channel_ = folder / (key + ".socket");
  const fs::path file = folder / (key + ".lock");
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    return;
  }
  state_ = errno == EWOULDBLOCK ? State::HeldByOther : State::Unavailable;
  ::close(fd_);
  fd_ = -1;
}

InstanceLock::~InstanceLock() {
  // The lock file stays: removing it could let a third start lock a fresh file while a second
  // still holds the old one.
  if (fd_ >= 0) ::close(fd_);
}
