// Case mappings by the system's own tables, the ones Windows compares names with.
#include <windows.h>

#include "system/codepage.h"

namespace {

char32_t Mapped(char32_t c, DWORD (WINAPI *map)(LPWSTR, DWORD)) {
  if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return c;  // the tables map single UTF-16 units
  wchar_t unit = static_cast<wchar_t>(c);
  map(&unit, 1);
  return unit;
}

}  // namespace

char32_t UnicodeLower(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  return Mapped(c, CharLowerBuffW);
}

char32_t UnicodeUpper(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
  return Mapped(c, CharUpperBuffW);
}
