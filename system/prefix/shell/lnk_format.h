// The bytes of a .lnk file (the shell link binary format) for a link with a target path,
// arguments and a working directory, laid out the way Wine's own shell link writes them, so
// that Wine and Windows read back the same three texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "system/codepage.h"

struct ShellLinkFields {
  AnsiString path;                       // the target; empty for none
  std::optional<AnsiString> arguments;   // written when set, even when empty
  std::optional<AnsiString> workingDir;  // written when set
  // The target volume, for the LinkInfo block: its drive type and serial number.
  uint32_t driveType = 3;
  uint32_t driveSerial = 0;
};

// The target's drive letter (upper case), or 0 when the target does not start with "X:".
char TargetDriveLetter(const AnsiString& path);

std::string BuildShellLinkFile(const ShellLinkFields& link);
