#include "repair/profile_lock.h"

#include "repair/repair_texts.h"
#include "repair/restore_point.h"
#include "system/files.h"

namespace {

// The repairs and undos run one at a time; the count says whether one of them holds the lock.
int held = 0;

}  // namespace

ProfileLock::ProfileLock(std::chrono::milliseconds wait) {
  const AnsiString folder = ProgramDataFolder();
  if (folder.empty() || !DirectoryExists(folder)) return;
  path_ = folder + "\\lock";
  lock_.emplace(path_, wait);
  if (Held()) ++held;
}

ProfileLock::~ProfileLock() {
  if (Held()) --held;
}

AnsiString ProfileLock::Problem() const {
  if (!Unavailable()) return {};
  return LockTroubleText(path_, lock_->trouble(), OwnerName(path_));
}

bool ProfileLock::HeldHere() { return held > 0; }
