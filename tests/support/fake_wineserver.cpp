/*
 * Sets up a wineserver that looks running for a test prefix: a folder named from the prefix root's
 * device and inode, the prefix's `wineserver` file naming `wine-test`, and a lock file whose first
 * byte a forked child write-locks. The constructor waits on a pipe for the child, then puts the
 * temp folder first on PATH and sets TMPDIR to it. The destructor restores both, then kills and
 * reaps the child.
 */
#include "tests/support/fake_wineserver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

FakeWineserver::FakeWineserver(const TempPrefix& prefix, const std::string& wineScript) {
  struct stat st;
  if (::stat(prefix.Root().c_str(), &st) != 0) throw std::runtime_error("no prefix");
  char serverDir[64];
  // Unpadded hex: device 0x803 and inode 0x1a2 give "server-803-1a2".
  std::snprintf(serverDir, sizeof serverDir, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  fs::create_directories(tmp_.Path() / "wine-test" / serverDir);
  WriteBytes(prefix.Root() / "wineserver", "wine-test\n");
  const fs::path lock = tmp_.Path() / "wine-test" / serverDir / "lock";
  WriteBytes(lock, std::string(1, '\0'));
  WriteBytes(tmp_.Path() / "wine", wineScript);
  fs::permissions(tmp_.Path() / "wine", fs::perms::owner_all);

  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
  holder_ = fork();
  if (holder_ == 0) {
    const int fd = open(lock.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_len = 1;
    fcntl(fd, F_SETLK, &fl);
    (void)!write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  // Blocks until the child has requested its lock, so the lock is in place before the constructor
  // returns.
  char byte;
  (void)!read(ready[0], &byte, 1);
  close(ready[0]);
  close(ready[1]);
  oldPath_ = getenv("PATH");
  if (const char* t = getenv("TMPDIR")) {
    hadTmp_ = true;
    oldTmp_ = t;
  }
  setenv("PATH", (tmp_.Path().string() + ":" + oldPath_).c_str(), 1);
  setenv("TMPDIR", tmp_.Path().c_str(), 1);
}

FakeWineserver::~FakeWineserver() {
  setenv("PATH", oldPath_.c_str(), 1);
  if (hadTmp_) setenv("TMPDIR", oldTmp_.c_str(), 1);
  else unsetenv("TMPDIR");
  // SIGKILL ends the child's pause(), and waitpid reaps it.
  kill(holder_, SIGKILL);
  waitpid(holder_, nullptr, 0);
}
