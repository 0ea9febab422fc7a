// The lock through the Windows API: LockFileEx on the file's first byte, held by its handle.
#include "system/file_lock.h"

#include "system/win32/api.h"

FileLock::FileLock(const AnsiString& path, std::chrono::milliseconds wait) {
  if (path.empty()) return;
  zwin::LockTrouble trouble = zwin::LockTrouble::None;
  void* handle = zwin::LockFirstByte(Cp936ToUtf16(path), static_cast<unsigned>(wait.count()), trouble);
  if (handle) {
    state_ = State::Held;
    handle_ = reinterpret_cast<intptr_t>(handle);
    return;
  }
  switch (trouble) {
    case zwin::LockTrouble::Busy: state_ = State::HeldByOther; break;
    case zwin::LockTrouble::NotAFile: trouble_ = Trouble::NotAFile; break;
    case zwin::LockTrouble::Denied: trouble_ = Trouble::Denied; break;
    default: trouble_ = Trouble::NoLocks; break;
  }
}

FileLock::~FileLock() {
  if (state_ == State::Held) zwin::UnlockAndClose(reinterpret_cast<void*>(handle_));
}
