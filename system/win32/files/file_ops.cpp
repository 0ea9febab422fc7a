// Drives and files through the Windows functions, with paths converted from code page 936.
// A Windows path is already the file's own name here: the "Unix" side of a path is the same
// file, as the C++ library names it.
#include "system/files.h"

#include <string_view>

#include "system/win32/api.h"

namespace {

// A path the functions below accept: a drive letter, a colon and a separator.
bool HasDriveRoot(const AnsiString& path) {
  if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return false;
  const char c = path[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<std::filesystem::path> WindowsPathToUnix(const AnsiString& windowsPath) {
  if (!HasDriveRoot(windowsPath)) return std::nullopt;
  const std::u16string wide = Cp936ToUtf16(windowsPath);
  // Characters no Windows name may hold name no file, as on the prefix. Looked for in UTF-16:
  // in CP936 a '|' may be the second byte of a character.
  for (size_t i = 2; i < wide.size(); ++i)
    if (wide[i] < 0x20 || std::u16string_view(u"<>:\"|?*").find(wide[i]) != std::u16string_view::npos)
      return std::nullopt;
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

std::optional<AnsiString> UnixPathToWindows(const std::filesystem::path& unixPath) {
  const std::wstring wide = unixPath.wstring();
  AnsiString text = Utf16ToCp936(std::u16string(wide.begin(), wide.end()));
  for (char& c : text)
    if (c == '/') c = '\\';
  if (!HasDriveRoot(text)) return std::nullopt;
  return text;
}

bool DirectoryExists(const AnsiString& path) { return !path.empty() && zwin::IsFolder(Cp936ToUtf16(path)); }

bool DeleteFile(const AnsiString& path) { return !path.empty() && zwin::RemoveFile(Cp936ToUtf16(path)); }

unsigned GetDriveTypeA(const AnsiString& rootPath) { return zwin::DriveType(Cp936ToUtf16(rootPath)); }

// The user who repairs may create files in the root of every fixed disk on Windows.
bool DriveRootWritable(const AnsiString&) { return true; }

int64_t DiskFree(uint8_t drive) {
  if (drive < 1 || drive > 26) return -1;
  const char16_t root[] = {static_cast<char16_t>(u'A' + drive - 1), u':', u'\\', 0};
  return zwin::FreeBytesForCaller(root).value_or(-1);
}
