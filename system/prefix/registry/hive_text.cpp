#include "system/prefix/registry/hive_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "system/codepage.h"

namespace hive {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A hand-edited hive may hold raw UTF-8; a broken sequence yields its first byte as is.
char32_t DecodeUtf8(const char*& p, const char* end) {
  const unsigned char c = static_cast<unsigned char>(*p);
  int more;
  char32_t cp;
  if (c >= 0xC2 && c <= 0xDF) more = 1, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) more = 2, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) more = 3, cp = c & 0x07;
  else return ++p, c;
  if (end - p <= more) return ++p, c;
  for (int k = 1; k <= more; ++k) {
    const unsigned char b = static_cast<unsigned char>(p[k]);
    if ((b & 0xC0) != 0x80) return ++p, c;
    cp = (cp << 6) | (b & 0x3F);
  }
  p += more + 1;
  return cp;
}

// Plain key-path bytes: ASCII that stands for itself, mapped to its folded value. Zero marks
// bytes that need the full decoder (escapes, UTF-8, the closing bracket, line ends).
constexpr std::array<unsigned char, 256> MakePlainTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 1; c < 0x80; ++c) t[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  t['\\'] = t[']'] = t['\n'] = t['\r'] = 0;
  return t;
}
constexpr std::array<unsigned char, 256> kPlain = MakePlainTable();

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp > 0xFFFF && cp <= 0x10FFFF) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

}  // namespace

char32_t FoldCase(char32_t c) { return UnicodeLower(c); }

char32_t DecodeChar(const char*& p, const char* end) {
  if (*p != '\\') {
    if (static_cast<unsigned char>(*p) < 0x80) return static_cast<unsigned char>(*p++);
    return DecodeUtf8(p, end);
  }
  if (++p == end) return '\\';
  const char c = *p;
  switch (c) {
    case 'a': ++p; return 0x07;
    case 'b': ++p; return 0x08;
    case 't': ++p; return 0x09;
    case 'n': ++p; return 0x0A;
    case 'v': ++p; return 0x0B;
    case 'f': ++p; return 0x0C;
    case 'r': ++p; return 0x0D;
    case 'e': ++p; return 0x1B;
    case 'x': {
      ++p;
      char32_t v = 0;
      int n = 0;
      for (; n < 4 && p < end && HexValue(*p) >= 0; ++n, ++p) v = v * 16 + HexValue(*p);
      return n ? v : U'x';
    }
    default:
      break;
  }
  if (c >= '0' && c <= '7') {
    char32_t v = 0;
    for (int n = 0; n < 3 && p < end && *p >= '0' && *p <= '7'; ++n, ++p) v = v * 8 + (*p - '0');
    return v;
  }
  // Any other escaped character stands for itself.
  if (static_cast<unsigned char>(c) < 0x80) return ++p, static_cast<unsigned char>(c);
  return DecodeUtf8(p, end);
}

int NextKeyUnit(const char*& p, const char* end) {
  if (p >= end || *p == ']' || *p == '\n' || *p == '\r') return kEnd;
  const char32_t c = DecodeChar(p, end);
  if (c == '\\') return kSep;
  return static_cast<int>(FoldCase(c));
}

int CompareRawKeys(const char* a, const char* b, const char* end) {
  // Neighbouring keys share long prefixes byte for byte. Skip the identical bytes a word at a
  // time, then step back to the start of the last backslash run: a backslash is never inside
  // an escape other than its own, so that is where a character starts in both texts.
  const size_t limit = static_cast<size_t>(end - std::max(a, b));
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  size_t same = 0;
  // The skip ends at the key's end too: what follows the ']' of two equal keys (the time Wine
  // wrote them) must not order them.
  for (uint64_t wa, wb; same + 8 <= limit; same += 8) {
    std::memcpy(&wa, a + same, 8);
    std::memcpy(&wb, b + same, 8);
    const uint64_t nl = wa ^ (kOnes * '\n'), close = wa ^ (kOnes * ']');
    if (wa != wb || (((nl - kOnes) & ~nl) | ((close - kOnes) & ~close)) & (kOnes << 7)) break;
  }
  while (same < limit && a[same] == b[same] && a[same] != '\n' && a[same] != ']') ++same;
  // An escape is at most six bytes; with no backslash just before the first difference and
  // no UTF-8 tail there, it already is where characters start.
  bool boundary = same < limit && (same == 0 || static_cast<unsigned char>(a[same - 1]) < 0x80);
  for (size_t k = same > 5 ? same - 5 : 0; boundary && k < same; ++k) boundary = a[k] != '\\';
  if (!boundary) {
    while (same > 0 && a[same - 1] != '\\') --same;
    while (same > 0 && a[same - 1] == '\\') --same;
  }
  a += same;
  b += same;

  for (;;) {
    if (a < end && b < end) {
      const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
      if (kPlain[x] && kPlain[y]) {
        if (kPlain[x] != kPlain[y]) return kPlain[x] < kPlain[y] ? -1 : 1;
        ++a, ++b;
        continue;
      }
      if (x == '\\' && y == '\\' && end - a > 1 && end - b > 1 && a[1] == '\\' && b[1] == '\\') {
        a += 2, b += 2;
        continue;
      }
    }
    const int ua = NextKeyUnit(a, end), ub = NextKeyUnit(b, end);
    if (ua != ub) return ua < ub ? -1 : 1;
    if (ua == kEnd) return 0;
  }
}

KeyOrder CompareQueryToRaw(std::u32string_view query, const char* raw, const char* end) {
  for (size_t i = 0;; ++i) {
    const int u = NextKeyUnit(raw, end);
    if (i == query.size()) {
      if (u == kEnd) return KeyOrder::Equal;
      return u == kSep ? KeyOrder::Ancestor : KeyOrder::Less;
    }
    if (u == kEnd) return KeyOrder::Greater;
    const int q = static_cast<int>(query[i]);
    if (q != u) return q < u ? KeyOrder::Less : KeyOrder::Greater;
  }
}

std::u32string FoldForCompare(std::u16string_view text, bool isPath) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A key path stays in UTF-16 units: a hive spells a character beyond the BMP as two
    // escaped surrogates, and NextKeyUnit reads them one by one.
    if (!isPath && c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    out += isPath && c == '\\' ? static_cast<char32_t>(kSep) : FoldCase(c);
  }
  return out;
}

std::u16string UnescapeString(const char* p, const char* end, const char** stop) {
  std::u16string out;
  while (p < end && *p != '"' && *p != '\n') AppendUtf16(out, DecodeChar(p, end));
  if (stop) *stop = p;
  return out;
}

const char* SkipEscapedString(const char* p, const char* end) {
  for (;;) {
    // Any byte but these three stands for itself or belongs to a UTF-8 sequence, and a UTF-8
    // sequence never takes in one of them; only an escape needs the decoder.
    while (end - p >= 16) {
      const Bytes16 v = Load16(p);
      const int lane = FirstLane(reinterpret_cast<Bytes16>((v == '"') | (v == '\n') | (v == '\\')));
      p += lane;
      if (lane < 16) break;
    }
    while (p < end && *p != '"' && *p != '\n' && *p != '\\') ++p;
    if (p >= end || *p != '\\') return p;
    DecodeChar(p, end);
  }
}

std::string EscapeString(std::u16string_view text, bool keyPath) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case 0x07: out += "\\a"; continue;
      case 0x08: out += "\\b"; continue;
      case 0x09: out += "\\t"; continue;
      case 0x0A: out += "\\n"; continue;
      case 0x0B: out += "\\v"; continue;
      case 0x0C: out += "\\f"; continue;
      case 0x0D: out += "\\r"; continue;
      case 0x1B: out += "\\e"; continue;
      default: break;
    }
    if (keyPath ? (c == '[' || c == ']') : c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // Shortest octal, unless a following octal digit would be read as part of it.
      const bool pad = next >= '0' && next <= '7';
      out += '\\';
      if (pad || c >= 0100) out += kHex[(c >> 6) & 7];
      if (pad || c >= 010) out += kHex[(c >> 3) & 7];
      out += kHex[c & 7];
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Shortest hex, padded to four digits when a hex digit follows.
      const bool pad = next < 0x80 && HexValue(static_cast<char>(next)) >= 0;
      out += "\\x";
      bool started = pad;
      for (int shift = 12; shift >= 0; shift -= 4) {
        const int digit = (c >> shift) & 0xF;
        if (digit || started || shift == 0) {
          out += kHex[digit];
          started = true;
        }
      }
    }
  }
  return out;
}

std::u16string ToUtf16(std::string_view cp936) {
  for (unsigned char c : cp936)
    if (c >= 0x80) return Cp936ToUtf16(cp936);
  return std::u16string(cp936.begin(), cp936.end());
}

}  // namespace hive
