// The lock through the Windows API: LockFileEx on the file's first byte, held by its handle.
#include "system/file_lock.h"

#include "system/win32/api.h"

FileLock::FileLock(const AnsiString& path, std::chrono::milliseconds wait) {
  if (path.empty()) return;
  void* handle = zwin::LockFirstByte(Cp936ToUtf16(path), static_cast<unsigned>(wait.count()), state_, trouble_);
  if (handle) handle_ = reinterpret_cast<intptr_t>(handle);
}

FileLock::~FileLock() {
  if (state_ == State::Held) zwin::UnlockAndClose(reinterpret_cast<void*>(handle_));
}
