/*
 * Decodes UTF-8 by hand into code points and maps each one to its upper case through UnicodeUpper.
 * Two names match when their folded sequences are equal. Each invalid byte becomes a value above
 * 0x10FFFF of its own.
 */
#include "system/prefix/files/casefold.h"

#include "system/codepage.h"

namespace zfiles {

std::u32string FoldCase(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = s[i];
    size_t n = 0;
    char32_t cp = 0;
    if (c < 0x80) cp = c;
    else if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
    else n = SIZE_MAX;
    // Checks that the n continuation bytes fit: with two bytes left, a lead byte of a three-byte
    // form (n = 2) fails.
    bool ok = n != SIZE_MAX && s.size() - i > n;
    for (size_t k = 1; ok && k <= n; ++k) {
      const unsigned char t = s[i + k];
      ok = (t & 0xC0) == 0x80;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (ok && n > 0) {
      // Overlong forms and surrogates are not characters either.
      static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
      // An overlong form, for example E0 80 80, decodes to 0, which is below 0x800, so it is
      // refused.
      ok = cp >= kMin[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (!ok) {
      // Outside the Unicode range, so it equals only the same stray byte.
      out.push_back(0x110000 + c);
      // Only the lead byte is consumed, so decoding resumes at the very next byte.
      ++i;
      continue;
    }
    out.push_back(UnicodeUpper(cp));
    i += n + 1;
  }
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return FoldCase(a) == FoldCase(b);
}

}  // namespace zfiles
