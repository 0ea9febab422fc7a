// The lock through the Windows API: LockFileEx on the file's first byte, held by its handle.
#include "system/file_lock.h"

#include "system/win32/api.h"

FileLock::FileLock(const AnsiString& path, std::chrono::milliseconds wait) {
  if (path.empty()) return;
  bool busy = false;
  void* handle = zwin::LockFirstByte(Cp936ToUtf16(path), static_cast<unsigned>(wait.count()), busy);
  if (handle) {
    state_ = State::Held;
    handle_ = reinterpret_cast<intptr_t>(handle);
  } else {
    state_ = busy ? State::HeldByOther : State::Unavailable;
  }
}

FileLock::~FileLock() {
  if (state_ == State::Held) zwin::UnlockAndClose(reinterpret_cast<void*>(handle_));
}
