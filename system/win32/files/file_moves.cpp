// Whole files and folders through the Windows file functions, paths converted from code page
// 936 to UTF-16.
#include "system/files.h"

#include "system/win32/api.h"

namespace {

bool RemoveTreeW(const std::u16string& path) {
  std::vector<bool> folders;
  const std::vector<std::u16string> names = zwin::ListFolder(path, &folders);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::u16string child = path + u"\\" + names[i];
    if (folders[i] ? !RemoveTreeW(child) : !zwin::RemoveFile(child)) return false;
  }
  return zwin::RemoveFolder(path);
}

}  // namespace

bool MovePath(const AnsiString& from, const AnsiString& to) {
  return !from.empty() && !to.empty() && zwin::MoveNoReplace(Cp936ToUtf16(from), Cp936ToUtf16(to));
}

bool ForceDirectories(const AnsiString& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  const size_t cut = path.find_last_of('\\');
  // Split as UTF-16 would split it: in CP936 a backslash byte may end a character, so look at
  // the wide form for where the parent ends.
  const std::u16string wide = Cp936ToUtf16(path);
  const size_t wideCut = wide.find_last_of(u'\\');
  if (cut != AnsiString::npos && wideCut != std::u16string::npos && wideCut > 2 &&
      !ForceDirectories(Utf16ToCp936(wide.substr(0, wideCut))))
    return false;
  return zwin::MakeFolder(wide) || DirectoryExists(path);
}

std::vector<AnsiString> FolderEntries(const AnsiString& path) {
  std::vector<AnsiString> names;
  if (path.empty()) return names;
  for (const std::u16string& name : zwin::ListFolder(Cp936ToUtf16(path))) names.push_back(Utf16ToCp936(name));
  return names;
}

std::optional<std::string> FileBytes(const AnsiString& path) {
  if (path.empty()) return std::nullopt;
  return zwin::ReadBytes(Cp936ToUtf16(path));
}

bool PutFileBytes(const AnsiString& path, std::string_view bytes) {
  return !path.empty() && zwin::ReplaceBytes(Cp936ToUtf16(path), std::string(bytes));
}

bool RemoveTree(const AnsiString& path) { return !path.empty() && RemoveTreeW(Cp936ToUtf16(path)); }

AnsiString RoamingAppDataFolder() { return Utf16ToCp936(zwin::EnvironmentValue(u"APPDATA")); }

PathKind KindOf(const AnsiString& path) {
  if (path.empty()) return PathKind::Missing;
  switch (zwin::KindOfPath(Cp936ToUtf16(path))) {
    case 0: return PathKind::Missing;
    case 1: return PathKind::File;
    case 2: return PathKind::Folder;
    default: return PathKind::Link;
  }
}

bool FolderWritable(const AnsiString& path) {
  return KindOf(path) == PathKind::Folder && zwin::CanMakeFileIn(Cp936ToUtf16(path));
}

// Windows tells a file's owner through its security descriptor, which a user reads as an
// account; the messages that name an owner say what to do without it.
AnsiString OwnerName(const AnsiString&) { return {}; }

int64_t FileSize(const AnsiString& path) { return path.empty() ? -1 : zwin::SizeOfFile(Cp936ToUtf16(path)); }

bool SameFileName(const AnsiString& a, const AnsiString& b) { return zwin::SameNameIgnoringCase(Cp936ToUtf16(a), Cp936ToUtf16(b)); }
