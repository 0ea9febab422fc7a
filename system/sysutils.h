// Small helpers of the runtime library the logic relies on: path splitting and the platform id.
#pragma once

#include "system/codepage.h"

constexpr int VER_PLATFORM_WIN32s = 0;
constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr int VER_PLATFORM_WIN32_NT = 2;

// The platform id the system reports. The prefix is an NT-family system.
extern const int Win32Platform;

// The part of a path up to and including its last backslash or colon; empty text when it has
// neither. Double-byte characters are stepped over whole, so a trail byte that happens to be
// 0x5C is not taken for a backslash.
AnsiString ExtractFilePath(const AnsiString& fileName);
