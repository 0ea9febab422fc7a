// TIniFile over the Windows profile functions. The ANSI ones: the system then writes the
// program's bytes into the file as they are, the way the versions reading the file expect.
#include "system/inifiles.h"

#include <string>

#include "system/win32/api.h"

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  if (!zwin::WriteProfileText(section.c_str(), ident.c_str(), value.c_str(), FileName.c_str()))
    throw EIniFileException(FormatMessage1("Unable to write to %s", FileName));
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) {
  return zwin::ReadProfileText(section.c_str(), ident.c_str(), defaultValue.c_str(), FileName.c_str());
}
