#include "repair/profile_lock.h"

#include "repair/restore_point.h"
#include "system/files.h"

namespace {

// The repairs and undos run on one thread; the count says whether one of them holds the lock.
int held = 0;

}  // namespace

ProfileLock::ProfileLock(std::chrono::milliseconds wait) {
  const AnsiString folder = ProgramDataFolder();
  if (folder.empty() || !DirectoryExists(folder)) return;
  lock_.emplace(folder + "\\lock", wait);
  if (Held()) ++held;
}

ProfileLock::~ProfileLock() {
  if (Held()) --held;
}

bool ProfileLock::HeldHere() { return held > 0; }
