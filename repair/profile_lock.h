// One repair or undo at a time on a Windows user's profile, whichever window, terminal, script
// or build runs it: the lock %APPDATA%\ZorvinCD\lock (see system/file_lock.h), held for the
// whole run. The history log's append takes it too, unless this process holds it already.
#pragma once

#include <chrono>
#include <optional>

#include "system/codepage.h"
#include "system/file_lock.h"

class ProfileLock {
 public:
  // Takes the lock, waiting at most `wait` for another holder to let go. A profile without the
  // program's folder has nothing a run could change: there is no lock to take.
  explicit ProfileLock(std::chrono::milliseconds wait);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // Another process (or another run in this one) holds the lock: nothing may change.
  bool Refused() const { return lock_ && lock_->state() == FileLock::State::HeldByOther; }
  // The lock file is there but cannot be had (not a plain file, another user's, no locks on its
  // file system): nothing may change; Problem() says why.
  bool Unavailable() const { return lock_ && lock_->state() == FileLock::State::Unavailable; }
  // Why the lock cannot be had, as the user is told; empty when nothing is wrong with it.
  AnsiString Problem() const;
  // This object holds the lock.
  bool Held() const { return lock_ && lock_->state() == FileLock::State::Held; }
  // This process holds the lock now.
  static bool HeldHere();

 private:
  std::optional<FileLock> lock_;
  AnsiString path_;
};

// How long a repair or an undo waits for another to finish before it gives up: long enough for
// one run of the command line or a log line, short enough that a click is answered at once.
constexpr std::chrono::milliseconds kRepairLockWait{2000};
