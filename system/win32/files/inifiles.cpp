// TIniFile over the Windows profile functions. The wide ones: the path reaches the system in
// UTF-16, so a workspace below a Chinese folder name is written on any ANSI code page; the
// system writes the file's bytes as it does for that call.
#include "system/inifiles.h"

#include <string>

#include "system/texts.h"
#include "system/win32/api.h"

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  if (!zwin::WriteProfileText(Cp936ToUtf16(section), Cp936ToUtf16(ident), Cp936ToUtf16(value), Cp936ToUtf16(FileName)))
    throw EIniFileException(Txt(TextId::ErrorWriteTo, {FileName}));
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) {
  return Utf16ToCp936(zwin::ReadProfileText(Cp936ToUtf16(section), Cp936ToUtf16(ident), Cp936ToUtf16(defaultValue),
                                            Cp936ToUtf16(FileName)));
}
