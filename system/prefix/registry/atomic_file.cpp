/*
 * Replaces a file's content by writing a temporary file in the same folder, flushing it, renaming
 * it over the target and then flushing the folder. A hook held in an atomic pointer is checked
 * before each step; when it answers true, the function returns at once and leaves behind whatever
 * a crash at that point would, so tests can check recovery.
 */
#include "system/prefix/registry/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace hive {

namespace {

// Atomic so that a test may set the hook while another thread is replacing a file.
std::atomic<ReplaceFaultHook> faultHook{nullptr};

bool Fault(ReplaceStep step) {
  const ReplaceFaultHook hook = faultHook.load();
  return hook && hook(step);
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    // Short writes move on by what was written; an interrupted call is retried.
    const ssize_t done = write(fd, p, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

}  // namespace

void SetReplaceFaultHook(ReplaceFaultHook hook) { faultHook = hook; }

bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  struct stat old;
  // All mode bits, the special ones included, carry over; a new file gets 0644.
  const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;

  if (Fault(ReplaceStep::CreateTemp)) return false;
  std::string temp = target.string() + ".zorvin-XXXXXX";
  // mkostemp fills in the X's and creates the file with owner-only rights, hence the fchmod that
  // follows; staying in the target's folder keeps the rename on one file system.
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  auto fail = [&] {
    close(fd);
    unlink(temp.c_str());
    return false;
  };

  if (fchmod(fd, mode) != 0) return fail();
  // A crash while writing leaves a torn temporary file beside the intact old one.
  const size_t half = bytes.size() / 2;
  if (!WriteAll(fd, bytes.data(), half)) return fail();
  // The temporary file is deliberately not unlinked, just as a crash would leave it.
  if (Fault(ReplaceStep::WriteData)) return close(fd), false;
  if (!WriteAll(fd, bytes.data() + half, bytes.size() - half)) return fail();

  if (Fault(ReplaceStep::SyncData)) return close(fd), false;
  if (fsync(fd) != 0) return fail();
  if (close(fd) != 0) {
    unlink(temp.c_str());
    return false;
  }

  if (Fault(ReplaceStep::Rename)) return false;
  if (rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }

  // The rename is done; syncing the folder only makes it durable across a power cut.
  if (Fault(ReplaceStep::SyncFolder)) return true;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // A failure to open or sync the folder is ignored: the new content is already in place.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace hive
