// Profile files ("CorelDRAW.ini"), written with the byte behaviour of the Windows profile API
// as Wine shows it: CRLF lines, no blank lines, sections and keys matched without case and
// surrounding blanks, the stored spelling kept, new keys at the end of their section, an
// unchanged value leaves the file alone. The file is replaced atomically.
#pragma once

#include "system/codepage.h"
#include "system/exceptions.h"

class TIniFile {
public:
  // FileName is a Windows path of the prefix.
  explicit TIniFile(AnsiString fileName) : FileName(std::move(fileName)) {}
  // Raises EIniFileException "Unable to write to %s" (the file name) when it cannot write.
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
  void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
  AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue);

  const AnsiString FileName;
};
