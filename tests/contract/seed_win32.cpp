// The contract cases under Windows run in the system they find (under Wine: the test run's own
// prefix); values are set with the registry functions.
#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/contract/seed.h"

namespace {

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace


void SeedValue(uint32_t root, const std::string& path, const std::string& name, uint32_t type, const std::string& bytes) {
  HKEY key = nullptr;
  const HKEY base = reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(root)));
  if (RegCreateKeyExW(base, Wide(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, Wide(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

bool ReadOnlyFilesRefuseWrites(const std::string& readOnlyFile) {
  const HANDLE file = CreateFileA(readOnlyFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;
  CloseHandle(file);
  return false;
}
