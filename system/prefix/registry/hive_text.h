// The text language of Wine's hive files: escaped strings and key paths, case folding of
// names, and the tree order in which Wine writes keys and values.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace hive {

// Markers used while comparing key paths: the end of a path sorts before a separator, and a
// separator before every character, which gives the parent-before-children tree order.
constexpr int kEnd = -1;
constexpr int kSep = 0;

// Unicode lowercase, as Wine compares and sorts names.
char32_t FoldCase(char32_t c);

// Reads one character of escaped text at p (p < end) and advances p past it: Wine's
// backslash escapes, raw UTF-8, or a plain byte.
char32_t DecodeChar(const char*& p, const char* end);

// Reads one unit of a raw key path (the text after '['): a folded character, kSep for an
// escaped backslash, or kEnd at the closing ']', a line end or `end`.
int NextKeyUnit(const char*& p, const char* end);

// Tree-order comparison of two raw key paths (texts after '['). Negative, zero or positive.
int CompareRawKeys(const char* a, const char* b, const char* end);

enum class KeyOrder { Less, Equal, Greater, Ancestor };
// Compares a folded query path (characters, with kSep between components) with a raw key
// path. Ancestor: the raw key lies below the query key.
KeyOrder CompareQueryToRaw(std::u32string_view query, const char* raw, const char* end);

// A path or name as folded code points, for comparisons; '\\' becomes kSep when `isPath`.
std::u32string FoldForCompare(std::u16string_view text, bool isPath);

// The characters between the quotes of a hive string, decoded. Stops at an unescaped '"' or
// a line end; `stop` receives where it stopped.
std::u16string UnescapeString(const char* p, const char* end, const char** stop = nullptr);
// Where UnescapeString would stop, found without building the text.
const char* SkipEscapedString(const char* p, const char* end);

// Sixteen bytes at a time, for the scans that read every byte of a hive: a lane of a
// comparison is 0xff where it holds.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
inline Bytes16 Load16(const char* p) {
  Bytes16 v;
  __builtin_memcpy(&v, p, 16);
  return v;
}
// The first lane that holds, or 16.
inline int FirstLane(Bytes16 mask) {
  static_assert(std::endian::native == std::endian::little);
  uint64_t half[2];
  __builtin_memcpy(half, &mask, 16);
  if (half[0]) return __builtin_ctzll(half[0]) / 8;
  return half[1] ? 8 + __builtin_ctzll(half[1]) / 8 : 16;
}

// Wine's escaping of text for a hive file. Key paths escape [ and ], strings escape ".
std::string EscapeString(std::u16string_view text, bool keyPath);

// CP936 to UTF-16, without the converter for plain ASCII.
std::u16string ToUtf16(std::string_view cp936);

}  // namespace hive
