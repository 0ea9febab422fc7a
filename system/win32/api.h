// The Windows API calls of this backend, in plain C++ types. The system headers reuse the
// Windows names (HKEY, MB_OK, IShellLinkA…) for the logic's sake, so no file may see both them
// and <windows.h>: the files that call Windows include only this header's declarations, the
// files that implement the system headers only call these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system/file_lock.h"

namespace zwin {

// Registry. `root` is one of the predefined keys (HKEY_CURRENT_USER…) by its number; a key
// handle is opaque. Paths and names are UTF-16. `sam` is the access mask with the view bits.
struct RegValue {
  uint32_t type = 0;
  std::string bytes;
};
void* RegOpen(uint32_t root, const std::u16string& path, uint32_t sam, bool create);
void RegClose(void* key);
std::optional<RegValue> RegQuery(void* key, const std::u16string& name);
bool RegSetString(void* key, const std::u16string& name, const std::u16string& value);
bool RegDeleteNamedValue(void* key, const std::u16string& name);
// True when the key can be opened with the right to set its values.
bool RegKeyWritable(uint32_t root, const std::u16string& path, uint32_t sam);

// Files and drives, by UTF-16 paths.
bool IsFolder(const std::u16string& path);
bool RemoveFile(const std::u16string& path);
unsigned DriveType(const std::u16string& root);
std::optional<int64_t> FreeBytesForCaller(const std::u16string& root);
std::u16string ModuleFileName();
// Moves a file or folder to a name not taken yet (copied and the original deleted when it goes
// to another drive).
bool MoveNoReplace(const std::u16string& from, const std::u16string& to);
bool MakeFolder(const std::u16string& path);
// Two file names compared as the file system compares them (ordinal, without case).
bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b);
// 0 nothing, 1 a file, 2 a folder, 3 a reparse point (a link), not followed.
int KindOfPath(const std::u16string& path);
// True when a file can be made in the folder (a probe made and gone at once).
bool CanMakeFileIn(const std::u16string& folder);
// A file's size, -1 when it cannot be read.
int64_t SizeOfFile(const std::u16string& path);
bool RemoveFolder(const std::u16string& path);
// The names in a folder, without "." and ".."; `folders` tells which are folders.
std::vector<std::u16string> ListFolder(const std::u16string& path, std::vector<bool>* folders = nullptr);
std::optional<std::string> ReadBytes(const std::u16string& path);
// Writes a temporary file beside `path`, flushes it and moves it over `path` in one step.
bool ReplaceBytes(const std::u16string& path, const std::string& bytes);
// Opens a file (made when missing; a link or folder there is never followed) and takes an
// exclusive lock on its first byte, trying again until `waitMs` has passed: its handle, with
// `state` Held; or null, with the lock's state and, when unavailable, why.
void* LockFirstByte(const std::u16string& path, unsigned waitMs, FileLock::State& state, FileLock::Trouble& trouble);
void UnlockAndClose(void* handle);
// An environment variable's value; empty when it is not set.
std::u16string EnvironmentValue(const std::u16string& name);

// Profile files through the wide profile functions, so that a path in any script works on any
// ANSI code page; the system writes the file's bytes as it does for that call.
bool WriteProfileText(const std::u16string& section, const std::u16string& key, const std::u16string& value,
                      const std::u16string& file);
std::u16string ReadProfileText(const std::u16string& section, const std::u16string& key, const std::u16string& def,
                               const std::u16string& file);

// The shell: ShellExecuteW; the result as the shell gives it.
intptr_t ShellOpen(void* owner, const std::u16string* operation, const std::u16string* file,
                   const std::u16string* parameters, const std::u16string* directory, int show);

// COM.
int32_t EnterApartment();
void LeaveApartment();

// The system's shell link object (IShellLinkW and IPersistFile). Texts are UTF-16.
class RealShellLink {
 public:
  // Creates the object; Status() is its error code when it could not.
  RealShellLink();
  ~RealShellLink();
  RealShellLink(const RealShellLink&) = delete;
  RealShellLink& operator=(const RealShellLink&) = delete;
  int32_t Status() const { return status_; }

  int32_t SetPath(const std::u16string& text);
  int32_t SetArguments(const std::u16string& text);
  int32_t SetWorkingDirectory(const std::u16string& text);
  int32_t GetPath(std::u16string& out);
  int32_t GetArguments(std::u16string& out);
  int32_t GetWorkingDirectory(std::u16string& out);
  int32_t Save(const std::u16string& file);

 private:
  void* link_ = nullptr;     // IShellLinkW*
  void* persist_ = nullptr;  // IPersistFile*
  int32_t status_ = 0;
};

// A message box through MessageBoxW.
int MessageBoxUtf16(void* owner, const std::u16string& text, const std::u16string& caption, unsigned flags);

}  // namespace zwin
