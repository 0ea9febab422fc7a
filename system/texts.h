// The catalogue's texts (texts/texts.h) in the logic's own string type, code page 936, with
// values given in that type too.
#pragma once

#include <initializer_list>

#include "system/codepage.h"
#include "texts/texts.h"

AnsiString Txt(TextId id);
AnsiString Txt(TextId id, std::initializer_list<AnsiString> values);
// Puts values into a pattern in code page 936 at {1}, {2}, …, each double-byte character kept
// whole (a trail byte may look like "{").
AnsiString FillPlaceholders936(const AnsiString& pattern, std::initializer_list<AnsiString> values);
