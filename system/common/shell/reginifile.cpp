#include "system/reginifile.h"

namespace {

AnsiString WithoutOuterBackslashes(AnsiString path) {
  while (!path.empty() && path.front() == '\\') path.erase(0, 1);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

TRegIniFile::TRegIniFile(const AnsiString& fileName)
    : fileName_(WithoutOuterBackslashes(fileName)), registry_(KEY_ALL_ACCESS) {
  registry_.RootKey(HKEY_CURRENT_USER);
  opened_ = registry_.OpenKey(fileName_, true);
}

AnsiString TRegIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                   const AnsiString& def) {
  if (!opened_) return def;
  // The section is looked up below our key by a registry object of its own, so the key this
  // object holds stays current whatever happens to the section.
  TRegistry reader(KEY_READ);
  reader.RootKey(HKEY_CURRENT_USER);
  const AnsiString key = section.empty() ? fileName_ : fileName_ + "\\" + section;
  if (!reader.OpenKey("\\" + key, false)) return def;
  if (!reader.ValueExists(ident)) return def;
  return reader.ReadString(ident);
}
