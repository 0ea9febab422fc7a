#include "system/prefix/host/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of ours for the locks: made if missing, and used only when it is a folder (not a
// link) that this user owns and nobody else may enter. Anyone who could plant or remove a file
// in it could turn the lock off or answer for the window.
bool PrivateFolder(const fs::path& folder) {
  ::mkdir(folder.c_str(), 0700);
  struct stat st;
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0077) == 0;
}

// The session's runtime folder; without one a folder below /tmp; and when that is not ours
// (another user may have made it first), one in the user's own cache folder.
fs::path LockFolder(const HostFolders& folders) {
  std::vector<fs::path> candidates;
  if (!folders.runtimeDir.empty()) candidates.push_back(folders.runtimeDir / "zorvincd");
  else candidates.push_back(fs::temp_directory_path() / ("zorvincd-" + std::to_string(::getuid())));
  if (!folders.cacheHome.empty()) {
    std::error_code ec;
    fs::create_directories(folders.cacheHome / "ZorvinCD", ec);
    candidates.push_back(folders.cacheHome / "ZorvinCD" / "instances");
  }
  for (const fs::path& folder : candidates)
    if (PrivateFolder(folder)) return folder;
  return {};
}

}  // namespace

std::string PrefixLockKey(const fs::path& prefix) {
  struct stat st;
  if (::stat(prefix.c_str(), &st) != 0) return PrefixKey(prefix);
  char key[48];
  std::snprintf(key, sizeof key, "%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  return key;
}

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
