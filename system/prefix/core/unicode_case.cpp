// Upper and lower case of Unicode letters on the prefix's host, as Windows compares names.
#include <locale.h>
#include <wctype.h>

#include "system/codepage.h"

namespace {

// towlower/towupper know letters beyond ASCII only in a UTF-8 locale; C.UTF-8 is always there
// on glibc, whatever the user's own locale is. Without it only ASCII is mapped.
locale_t Utf8Locale() {
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

}  // namespace

char32_t UnicodeLower(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  const locale_t loc = Utf8Locale();
  return loc && c <= 0x10FFFF ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

char32_t UnicodeUpper(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
  const locale_t loc = Utf8Locale();
  return loc && c <= 0x10FFFF ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
}
