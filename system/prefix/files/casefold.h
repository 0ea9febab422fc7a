// Caseless comparison: of Unix file names (UTF-8), the way Windows programs expect names to
// match, every character compared by its upper-case form, not only ASCII; and of the words Wine
// itself matches by their ASCII letters only (a profile's names, a drive's kind, a shell verb).
#pragma once

#include <string>
#include <string_view>

namespace zfiles {

// The name with each character folded to upper case. Bytes that are not valid UTF-8 stay
// distinct from every real character, so a damaged name only ever matches itself.
std::u32string FoldCase(std::string_view utf8);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// A to Z folded to a to z; every other byte stays as it is.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace zfiles
