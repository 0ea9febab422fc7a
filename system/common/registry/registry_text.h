// Texts every registry backend reads the same way: the key path an open asks for, and the text
// of a string value.
#pragma once

#include <string>

#include "system/codepage.h"

namespace zreg {

// The path below the root that OpenKey(key) names: absolute with a leading backslash, else
// relative to the current key, or to the root when none is open. Empty levels are left in.
AnsiString RequestedPath(const AnsiString& key, bool hasCurrent, const AnsiString& currentPath);
// A string value's UTF-16LE data up to its first NUL, in CP936.
AnsiString StringValueText(const std::string& utf16le);

}  // namespace zreg
