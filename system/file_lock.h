// A lock between processes, on a file of the program's own (the lock in its folder of the
// roaming profile). It is an exclusive lock on the file's first byte, held through an open
// handle: the system drops it when the handle closes, however the process ends, so a lock a
// killed process held goes with it and the file left behind decides nothing. Two locks on one
// file exclude each other, in one process as in two.
//
// On a prefix it is a record lock of the open file (fcntl F_OFD_SETLK) on the prefix's file;
// through the Windows API it is LockFileEx, which Wine carries out as a POSIX record lock on the
// same file. So the Linux program and ZorvinCD.exe under Wine on one prefix see each other's
// lock, both ways.
#pragma once

#include <chrono>
#include <cstdint>

#include "system/codepage.h"

class FileLock {
 public:
  enum class State {
    Held,         // this object holds the lock until it goes
    HeldByOther,  // another holder kept it for the whole wait
    Unavailable,  // the file could not be opened or made, or its file system takes no locks
  };
  // Why a lock is unavailable.
  enum class Trouble {
    None,
    NotAFile,  // a link, a folder or anything but a plain file stands at the path: never followed
    Denied,    // the file may not be opened for writing (another user's, a read-only folder)
    NoLocks,   // it opened, but its file system takes no locks
  };

  // Takes the lock on the file at the Windows path `path` (made, empty, when missing; its folder
  // must be there), trying again until `wait` has passed. A link at the path is never followed.
  explicit FileLock(const AnsiString& path, std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  Trouble trouble() const { return trouble_; }

 private:
  State state_ = State::Unavailable;
  Trouble trouble_ = Trouble::None;
  intptr_t handle_ = -1;
};
