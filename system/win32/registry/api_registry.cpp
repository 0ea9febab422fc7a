// The Windows registry functions behind api.h, in plain C++ types.
#include <windows.h>

#include "system/win32/api.h"

namespace zwin {

namespace {

// The predefined keys are small negative handle values, sign-extended on 64-bit Windows.
HKEY Root(uint32_t root) { return reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(root))); }

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

void* RegOpen(uint32_t root, const std::u16string& path, uint32_t sam, bool create) {
  HKEY key = nullptr;
  LONG rc;
  if (create)
    rc = RegCreateKeyExW(Root(root), W(path), 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &key, nullptr);
  else
    rc = RegOpenKeyExW(Root(root), W(path), 0, sam, &key);
  // The error code is dropped; callers see only null.
  return rc == ERROR_SUCCESS ? key : nullptr;
}

void RegClose(void* key) {
  // A null key is accepted, so callers may close without checking.
  if (key) RegCloseKey(static_cast<HKEY>(key));
}

std::optional<RegValue> RegQuery(void* key, const std::u16string& name) {
  // The value may change between asking its size and reading it; ask again then.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0, size = 0;
    // Asked with no buffer, the call gives the value's type and its size in bytes.
    LONG rc = RegQueryValueExW(static_cast<HKEY>(key), W(name), nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    RegValue value;
    value.type = type;
    value.bytes.resize(size);
    rc = RegQueryValueExW(static_cast<HKEY>(key), W(name), nullptr, &type,
                          reinterpret_cast<BYTE*>(value.bytes.data()), &size);
    // ERROR_MORE_DATA means the value grew after its size was read; after four such tries the read
    // gives up and returns nothing.
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return std::nullopt;
    value.type = type;
    // The second call sets `size` to the bytes it wrote, which can be fewer than first reported.
    value.bytes.resize(size);
    return value;
  }
  return std::nullopt;
}

bool RegSetString(void* key, const std::u16string& name, const std::u16string& value) {
  // The size counts the terminating null in bytes: "ab" gives (2 + 1) × 2 = 6.
  const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(char16_t));
  return RegSetValueExW(static_cast<HKEY>(key), W(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        bytes) == ERROR_SUCCESS;
}

bool RegDeleteNamedValue(void* key, const std::u16string& name) {
  return RegDeleteValueW(static_cast<HKEY>(key), W(name)) == ERROR_SUCCESS;
}

bool RegKeyWritable(uint32_t root, const std::u16string& path, uint32_t sam) {
  HKEY key = nullptr;
  // The key is opened with the set-value right only to test that right, and is closed at once.
  if (RegOpenKeyExW(Root(root), W(path), 0, sam | KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace zwin
