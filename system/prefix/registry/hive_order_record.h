// Which hive files are known to hold their keys in Wine's tree order. Knowing it takes a pass
// over every key line; a hive that Wine saved stays in that order until it is saved again, so
// what one start of the program found is kept (in the user's cache folder) for the next, for
// exactly that file: the same device, inode, size and times, and the same bytes at a few dozen
// places through it (times may be coarse, and a file rewritten in place keeps its inode).
#pragma once

#include <sys/stat.h>

namespace hive {

// `fd` is the file open for reading, `st` its status.
bool KnownInTreeOrder(int fd, const struct stat& st);
void RememberInTreeOrder(int fd, const struct stat& st);

}  // namespace hive
