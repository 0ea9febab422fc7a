#include <windows.h>

#include <vector>

#include "system/win32/api.h"

namespace zwin {

namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(W(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::u16string& path) { return DeleteFileW(W(path)) != 0; }

unsigned DriveType(const std::u16string& root) { return GetDriveTypeW(W(root)); }

std::optional<int64_t> FreeBytesForCaller(const std::u16string& root) {
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExW(W(root), &available, &total, &free)) return std::nullopt;
  return static_cast<int64_t>(available.QuadPart);
}

bool WriteProfileText(const char* section, const char* key, const char* value, const char* file) {
  return WritePrivateProfileStringA(section, key, value, file) != 0;
}

std::string ReadProfileText(const char* section, const char* key, const char* def, const char* file) {
  // The function cuts what does not fit and says so only by the length: grow until it fits.
  std::vector<char> buffer(1024);
  for (;;) {
    const DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), static_cast<DWORD>(buffer.size()), file);
    if (n + 1 < buffer.size() || buffer.size() >= (1u << 20)) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 4);
  }
}

}  // namespace zwin
