// A Windows path is already the file's own name here: the "Unix" side of a path is the same
// file, as the C++ library names it. Kept apart from the file operations: the window never
// converts a path to the C++ library's, and its program then links no C++ path class.
#include <string_view>

#include "system/files.h"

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

