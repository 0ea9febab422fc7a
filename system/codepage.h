// Code page 936: every text of the program's logic is a byte string in this code page, as a
// Chinese Windows hands it to an ANSI program. Conversions to UTF-8 (Qt, Unix file names) and
// UTF-16 (registry hives, shell links) happen only at those edges, here.
#pragma once

#include <string>
#include <string_view>

// A CP936 byte string. Lengths and cuts count bytes.
using AnsiString = std::string;

// Converts readable UTF-8 source text to CP936 once. Characters without a CP936 form become '?'.
AnsiString A(std::string_view utf8);

std::string Cp936ToUtf8(std::string_view cp936);
std::u16string Cp936ToUtf16(std::string_view cp936);
AnsiString Utf16ToCp936(std::u16string_view utf16);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unicode simple case mappings (the whole range, not only ASCII), as names compare on Windows.
char32_t UnicodeLower(char32_t c);
char32_t UnicodeUpper(char32_t c);
// True when the bytes form valid UTF-8.
bool IsValidUtf8(std::string_view bytes);
