// Writing files so that nothing is ever lost or torn: one rule for what may be written, and one
// way to replace a file (hives, profile files, links). The new bytes go to a temporary file in
// the same folder, which is flushed and renamed over the old one.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zfiles {

// A file or folder we may change: the user has write access and it has a write bit. Windows
// sees one without any write bit as read-only, so root must not slip past that either.
bool Writable(const std::filesystem::path& path);

// Writes all `pieces` to `fd`, in as few system calls as the kernel takes them in. Returns 0 or
// the errno of the write that failed.
int WriteAll(int fd, const std::vector<std::string_view>& pieces);

// Writes `bytes` as `file`, keeping the old file's owner, group and mode (the owner only where
// we may give a file away, as root may). A new file gets the usual mode (0666 less the umask).
// `stillCurrent`, when given, is asked right before the rename; false gives up with ESTALE (the
// caller read the file before another writer replaced it). Returns 0 or the errno of the step
// that failed; on failure the old file is untouched and no temporary file is left.
// Temporary files a crashed writer left for this same file are removed first: only names that
// can only be ours, only when the process named in them is gone and nobody holds them.
int ReplaceFile(const std::filesystem::path& file, std::string_view bytes,
                const std::function<bool()>& stillCurrent = {});

// Which file a name stands for: its device and inode. A file replaced by a rename is another.
struct FileIdentity {
  unsigned long long dev = 0, ino = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

// The same with the bytes given as pieces, written one after another; `placed`, when given,
// receives the identity of the new file.
int ReplaceFile(const std::filesystem::path& file, const std::vector<std::string_view>& pieces,
                const std::function<bool()>& stillCurrent = {}, FileIdentity* placed = nullptr);

// Keeps other writers of this program out of a folder while it lives, so that reading a file,
// changing it and replacing it is one step for them. Wine does not take it; a folder that
// cannot be opened is not locked.
class FolderLock {
public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

private:
  int fd_ = -1;
};

}  // namespace zfiles
