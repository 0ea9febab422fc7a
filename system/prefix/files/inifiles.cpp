// TIniFile over the prefix: every write re-reads the file, changes one value and replaces the
// file whole, as the Windows profile API does.
#include "system/inifiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

#include "system/files.h"
#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/core/file_text.h"
#include "system/prefix/files/path_mapping.h"
#include "system/prefix/files/profile_text.h"
#include "system/texts.h"

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  const auto fail = [this] { throw EIniFileException(Txt(TextId::ErrorWriteTo, {FileName})); };

  // A link at the name is replaced by the new file; what it points to is only read.
  const auto file = zfiles::MapWindowsPathForReplace(FileName);
  if (!file || file->filename().empty()) fail();
  // The folder must be there already and open to writing; nothing is created on the way.
  struct stat st;
  const std::filesystem::path folder = file->parent_path();
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !zfiles::Writable(folder)) fail();

  // Another window of ours writing the same file waits until this value is in place.
  const zfiles::FolderLock lock(folder);
  std::string before;
  if (::stat(file->c_str(), &st) == 0) {
    // Refused even when the value would not change, as Windows refuses it.
    if (!S_ISREG(st.st_mode) || !zfiles::Writable(*file)) fail();
    if (auto bytes = zfiles::ReadWholeFile(*file, zfiles::kProfileFileLimit))
      before = std::move(*bytes);
    else
      fail();
  } else if (errno != ENOENT) {
    fail();
  }

  zfiles::ProfileDocument doc = zfiles::ParseProfile(before);
  if (!zfiles::SetProfileString(doc, section, ident, value)) return;  // unchanged: leave the file alone
  if (zfiles::ReplaceFile(*file, zfiles::SerializeProfile(doc)) != 0) fail();
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) {
  const auto file = WindowsPathToUnix(FileName);
  const auto bytes = file ? zfiles::ReadWholeFile(*file, zfiles::kProfileFileLimit) : std::nullopt;
  if (!bytes) return defaultValue;
  return zfiles::GetProfileString(zfiles::ParseProfile(*bytes), section, ident).value_or(defaultValue);
}
