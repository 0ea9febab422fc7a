#include "system/prefix/core/atomic_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "system/prefix/core/replace_seam.h"

namespace fs = std::filesystem;

namespace {

ReplaceHook& Hook() {
  static ReplaceHook hook;
  return hook;
}

int Injected(ReplaceStep step) { return Hook() ? Hook()(step) : 0; }

// Our temporary file for `<name>` is ".<name>~zorvin-tmp~<pid>~" plus six letters or digits:
// it carries the name of the file it replaces, a mark nobody gives a file of their own, and
// the writing process. Only such a file is ever removed, and only once that process is gone:
// a user's file that merely looks like a temporary file (`thesis.zorvin-draft1`) is theirs.
constexpr std::string_view kTempMark = "~zorvin-tmp~";
constexpr size_t kTempTail = 6;

std::string TempPrefix(const fs::path& file) {
  // Appended piece by piece: GCC 12 warns (-Wrestrict) about an inlined `"." + std::string`.
  std::string name(1, '.');
  name += file.filename().string();
  name += kTempMark;
  return name;
}

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The writer of one of our temporary files for the file whose prefix is `prefix`; nothing when
// the name is not one.
std::optional<pid_t> TempWriter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const size_t sep = name.find('~');
  if (sep == 0 || sep == std::string_view::npos || sep > 9 || name.size() - sep - 1 != kTempTail) return std::nullopt;
  pid_t pid = 0;
  for (size_t i = 0; i < sep; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    pid = pid * 10 + (name[i] - '0');
  }
  for (const char c : name.substr(sep + 1))
    if (!IsAlnum(c)) return std::nullopt;
  return pid;
}

bool ProcessGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// A writer holds a lock on its temporary file from its creation to its rename. One whose
// writer has died and that nobody holds is removed while we hold the lock ourselves, so a
// writer that just created it finds it gone and takes another name.
void RemoveStaleTemps(const fs::path& file) {
  const fs::path folder = file.parent_path();
  const std::string prefix = TempPrefix(file);
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::optional<pid_t> writer = TempWriter(e->d_name, prefix);
    if (!writer || !ProcessGone(*writer)) continue;
    const fs::path temp = folder / e->d_name;
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::lstat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlink(temp.c_str());
    ::close(fd);
  }
  ::closedir(d);
}

// Opens a fresh temporary file beside `file`, locked for as long as we write it.
int CreateTemp(const fs::path& file, fs::path& temp) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TempPrefix(file);
    name += std::to_string(::getpid());
    name += '~';
    for (size_t i = 0; i < kTempTail; ++i) name += letters[rng() % (sizeof letters - 1)];
    temp = file.parent_path() / name;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    struct stat st;
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    // Taken for a crashed writer's file and removed before we held it: try another name.
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

void SetReplaceHookForTesting(ReplaceHook hook) { Hook() = std::move(hook); }

namespace zfiles {

int WriteAll(int fd, const std::vector<std::string_view>& pieces) {
  std::vector<iovec> left;
  for (const std::string_view piece : pieces)
    if (!piece.empty()) left.push_back(iovec{const_cast<char*>(piece.data()), piece.size()});
  size_t first = 0;
  while (first < left.size()) {
    const int count = static_cast<int>(std::min<size_t>(left.size() - first, IOV_MAX));
    ssize_t n = ::writev(fd, left.data() + first, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (; first < left.size() && static_cast<size_t>(n) >= left[first].iov_len; ++first) n -= left[first].iov_len;
    if (first < left.size()) {
      left[first].iov_base = static_cast<char*>(left[first].iov_base) + n;
      left[first].iov_len -= static_cast<size_t>(n);
    }
  }
  return 0;
}

bool Writable(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

int ReplaceFile(const fs::path& file, std::string_view bytes, const std::function<bool()>& stillCurrent) {
  return ReplaceFile(file, std::vector<std::string_view>{bytes}, stillCurrent);
}

std::optional<FileIdentity> IdentityOf(const fs::path& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

int ReplaceFile(const fs::path& file, const std::vector<std::string_view>& pieces,
                const std::function<bool()>& stillCurrent, FileIdentity* placed) {
  struct stat old;
  const bool existed = ::stat(file.c_str(), &old) == 0;

  if (int e = Injected(ReplaceStep::CreateTemp)) return e;
  RemoveStaleTemps(file);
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
  if (!err) err = WriteAll(fd, pieces);
  if (!err) err = Injected(ReplaceStep::SyncFile);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (!err && placed) {
    struct stat st;
    if (::fstat(fd, &st) == 0)
      *placed = FileIdentity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    else
      err = errno;
  }
  if (!err) err = Injected(ReplaceStep::Rename);
  if (!err && stillCurrent && !stillCurrent()) err = ESTALE;
  if (!err && ::rename(temp.c_str(), file.c_str()) != 0) err = errno;
  // Closed only now: the lock shows the temporary file is ours until it has its final name.
  // The data was flushed before the rename, so closing cannot undo it.
  ::close(fd);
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

FolderLock::FolderLock(const fs::path& folder) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace zfiles
