// The Windows file and drive functions behind api.h, in plain C++ types.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "system/win32/api.h"

namespace zwin {

namespace {

// On Windows wchar_t is a 16-bit UTF-16 unit, so the text is handed to the W functions as it is;
// the pointer lives only as long as `s` does and while `s` is unchanged.
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

bool IsFolder(const std::u16string& path) {
  // Missing and unreadable paths both give INVALID_FILE_ATTRIBUTES and so false; a reparse point
  // that carries the directory bit counts as a folder here, unlike in KindOfPath.
  const DWORD attributes = GetFileAttributesW(W(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& path) { return DeleteFileW(W(path)) != 0; }

unsigned DriveType(const std::u16string& root) { return GetDriveTypeW(W(root)); }

std::optional<int64_t> FreeBytesForCaller(const std::u16string& root) {
  ULARGE_INTEGER available, total, free;
  // `available` is what the calling user may still use, which quotas can make smaller than `free`.
  if (!GetDiskFreeSpaceExW(W(root), &available, &total, &free)) return std::nullopt;
  return static_cast<int64_t>(available.QuadPart);
}

bool WriteProfileText(const std::u16string& section, const std::u16string& key, const std::u16string& value,
                      const std::u16string& file) {
  return WritePrivateProfileStringW(W(section), W(key), W(value), W(file)) != 0;
}

std::u16string ReadProfileText(const std::u16string& section, const std::u16string& key, const std::u16string& def,
                               const std::u16string& file) {
  // The function cuts what does not fit and says so only by the length: grow until it fits.
  std::u16string buffer(1024, u'\0');
  for (;;) {
    const DWORD n = GetPrivateProfileStringW(W(section), W(key), W(def), reinterpret_cast<wchar_t*>(buffer.data()),
                                             static_cast<DWORD>(buffer.size()), W(file));
    // A cut value comes back as buffer size minus one: with 1024 units, a 1023-unit value returns
    // 1023, 1023 + 1 is not below 1024, and the buffer grows to 4096; past 1 << 20 units the cut
    // text is returned as it is.
    if (n + 1 < buffer.size() || buffer.size() >= (1u << 20)) return buffer.substr(0, n);
    buffer.resize(buffer.size() * 4);
  }
}

bool MoveNoReplace(const std::u16string& from, const std::u16string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists; write-through makes a move
  // to another drive return only once the copy is on disk.
  return MoveFileExW(W(from), W(to), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != 0;
}

bool MakeFolder(const std::u16string& path) { return CreateDirectoryW(W(path), nullptr) != 0; }

bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b) {
  return CompareStringOrdinal(W(a), static_cast<int>(a.size()), W(b), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

int KindOfPath(const std::u16string& path) {
  const DWORD a = GetFileAttributesW(W(path));
  if (a == INVALID_FILE_ATTRIBUTES) return 0;
  // The reparse bit is tested first: a link to a folder carries both bits and must report 3, so
  // that callers do not treat it as a folder and follow it.
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) return 3;
  return (a & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
}

bool CanMakeFileIn(const std::u16string& folder) {
  // The process id in the name keeps two processes from probing with the same file; CREATE_NEW
  // fails rather than open a file that is already there.
  std::u16string probe = folder + u"\\~zorvin-probe-";
  for (const char c : std::to_string(GetCurrentProcessId())) probe += static_cast<char16_t>(c);
  const HANDLE h = CreateFileW(W(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // ERROR_FILE_EXISTS means this process's probe is already present, so files could be made there;
  // any other failure counts as not writable. FILE_FLAG_DELETE_ON_CLOSE removes the probe at
  // CloseHandle.
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(h);
  return true;
}

int64_t SizeOfFile(const std::u16string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(W(path), GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return -1;
  // The high and low halves are joined: high 1 and low 0 give 4294967296. A folder gives -1, like
  // a path that cannot be read.
  return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool RemoveFolder(const std::u16string& path) { return RemoveDirectoryW(W(path)) != 0; }

std::vector<std::u16string> ListFolder(const std::u16string& path, std::vector<bool>* folders) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found;
  // A folder that cannot be listed gives an empty list, the same result as an empty one. `folders`
  // gets one entry for each name that is kept, so the two vectors stay index for index.
  const HANDLE h = FindFirstFileW(W(path + u"\\*"), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
    if (name == u"." || name == u"..") continue;
    names.push_back(name);
    if (folders) folders->push_back((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

std::optional<std::string> ReadBytes(const std::u16string& path) {
  const HANDLE h = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  DWORD n = 0;
  bool ok = true;
  while ((ok = ReadFile(h, chunk, sizeof chunk, &n, nullptr) != 0) && n > 0) bytes.append(chunk, n);
  CloseHandle(h);
  if (!ok) return std::nullopt;
  return bytes;
}

bool ReplaceBytes(const std::u16string& path, const std::string& bytes) {
  // The temporary file sits beside `path`, on the same drive, so the rename below replaces the old
  // file in one step; CREATE_ALWAYS overwrites a temporary file left by an earlier failed call.
  const std::u16string temp = path + u".zorvin-new";
  const HANDLE h = CreateFileW(W(temp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size() && FlushFileBuffers(h);
  // The handle is closed before the move, because it was opened with no sharing.
  CloseHandle(h);
  if (ok && MoveFileExW(W(temp), W(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  // On any failure the old file is left untouched and the temporary one is removed.
  DeleteFileW(W(temp));
  return false;
}

void* LockFirstByte(const std::u16string& path, unsigned waitMs, FileLock::State& state, FileLock::Trouble& trouble) {
  state = FileLock::State::Unavailable;
  trouble = FileLock::Trouble::None;
  const DWORD there = GetFileAttributesW(W(path));
  // A folder or link already at the path is refused before anything is opened or made.
  if (there != INVALID_FILE_ATTRIBUTES && (there & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    trouble = FileLock::Trouble::NotAFile;
    return nullptr;
  }
  const HANDLE h = CreateFileW(W(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    trouble = FileLock::Trouble::Denied;
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info;
  // This is checked again through the handle, because the path may change between the first look
  // and the open. FILE_FLAG_OPEN_REPARSE_POINT makes the handle the link itself, so a link shows
  // here too; GetFileType keeps devices and pipes out.
  if (!GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
      GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    trouble = FileLock::Trouble::NotAFile;
    return nullptr;
  }
  const ULONGLONG until = GetTickCount64() + waitMs;
  for (;;) {
    OVERLAPPED at = {};
    // The lock covers byte 0 only; Windows allows locking beyond the end of a file, so this works
    // on an empty file. The call fails at once instead of blocking, and the loop tries again every
    // 50 ms until `until`.
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      state = FileLock::State::Held;
      return h;
    }
    // Only ERROR_LOCK_VIOLATION means another handle holds the byte; any other error means this
    // file cannot be locked at all.
    if (GetLastError() != ERROR_LOCK_VIOLATION) {
      trouble = FileLock::Trouble::NoLocks;
      break;
    }
    if (GetTickCount64() >= until) {
      state = FileLock::State::HeldByOther;
      break;
    }
    Sleep(50);
  }
  CloseHandle(h);
  return nullptr;
}

void UnlockAndClose(void* handle) {
  OVERLAPPED at = {};
  // The unlock must name exactly the range that was locked: offset 0, length 1.
  UnlockFileEx(handle, 0, 1, 0, &at);
  CloseHandle(handle);
}

std::u16string EnvironmentValue(const std::u16string& name) {
  std::u16string value(256, u'\0');
  for (;;) {
    const DWORD n = GetEnvironmentVariableW(W(name), reinterpret_cast<wchar_t*>(value.data()), static_cast<DWORD>(value.size()));
    if (n == 0) return {};
    if (n < value.size()) return value.substr(0, n);
    // When the buffer is too small, the call returns the size needed including the terminator: a
    // 300-unit value in 256 units returns 301, and the next call returns 300. Zero stands for both
    // an unset variable and an empty one.
    value.resize(n);
  }
}

}  // namespace zwin
