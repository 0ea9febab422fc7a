// Small helpers of the runtime library the logic relies on: path splitting.
#pragma once

#include "system/codepage.h"

// The part of a path up to and including its last backslash or colon; empty text when it has
// neither. Double-byte characters are stepped over whole, so a trail byte that happens to be
// 0x5C is not taken for a backslash.
AnsiString ExtractFilePath(const AnsiString& fileName);
