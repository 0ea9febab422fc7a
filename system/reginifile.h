// A registry key of the current user read like a profile file: sections are its subkeys,
// identifiers their values.
#pragma once

#include "system/codepage.h"
#include "system/registry.h"

class TRegIniFile {
 public:
  // Opens the key (a path below HKEY_CURRENT_USER) with full access, creating it when absent.
  // A failed open leaves the object usable; every read then yields its default.
  explicit TRegIniFile(const AnsiString& fileName);
  ~TRegIniFile() = default;  // the registry object closes its key
  TRegIniFile(const TRegIniFile&) = delete;
  TRegIniFile& operator=(const TRegIniFile&) = delete;

  // The text of value `ident` in subkey `section` (the key itself when section is empty), as
  // stored, without expansion; `def` when the subkey or the value is absent. A value that is
  // not a string raises ERegistryException.
  AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def);

  const AnsiString& FileName() const { return fileName_; }

 private:
  AnsiString fileName_;
  bool opened_ = false;
  TRegistry registry_;
};
