// One repair or undo at a time on a Windows user's profile, whichever window, terminal, script
// or build runs it: the lock %APPDATA%\ZorvinCD\lock (see system/file_lock.h), held for the
// whole run. The history log's append takes it too, unless this process holds it already.
#pragma once

#include <chrono>
#include <optional>

#include "system/file_lock.h"

class ProfileLock {
 public:
  // Takes the lock, waiting at most `wait` for another holder to let go. A profile without the
  // program's folder, or whose file system takes no locks, has no lock to take: the run goes on
  // without it, as one of an older build would.
  explicit ProfileLock(std::chrono::milliseconds wait);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // Another process (or another run in this one) holds the lock: nothing may change.
  bool Refused() const { return lock_ && lock_->state() == FileLock::State::HeldByOther; }
  // This object holds the lock.
  bool Held() const { return lock_ && lock_->state() == FileLock::State::Held; }
  // This process holds the lock now.
  static bool HeldHere();

 private:
  std::optional<FileLock> lock_;
};

// How long a repair or an undo waits for another to finish before it gives up: long enough for
// one run of the command line or a log line, short enough that a click is answered at once.
constexpr std::chrono::milliseconds kRepairLockWait{2000};
