#include "system/prefix/registry/hive_values.h"

#include <array>
#include <cstring>

#include "system/prefix/registry/hive_text.h"

namespace hive {

namespace {

// A table, not comparisons: binary data is random hex, which defeats branch prediction, and
// hives are mostly such data.
constexpr auto kHexDigits = [] {
  std::array<signed char, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  return t;
}();

int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

bool StartsWith(const char* p, const char* end, const char* text) {
  const size_t n = std::strlen(text);
  return static_cast<size_t>(end - p) >= n && std::memcmp(p, text, n) == 0;
}

void SkipBlanks(const char*& p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
}

// Only blanks may follow the data on its line.
bool AtLineEnd(const char* p, const char* end, const char** next) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
  if (p < end && *p != '\n') return false;
  *next = p;
  return true;
}

// "(N):" after str/hex; N is hex.
bool ReadTypeSuffix(const char*& p, const char* end, uint32_t& type) {
  if (p >= end || *p != '(') return false;
  ++p;
  uint32_t v = 0;
  int digits = 0;
  for (; p < end && HexDigit(*p) >= 0 && digits < 8; ++p, ++digits) v = v * 16 + HexDigit(*p);
  if (!digits || !StartsWith(p, end, "):")) return false;
  p += 2;
  type = v;
  return true;
}

// A quoted string: decoded into `text` when given, otherwise only its end is found.
bool ReadQuoted(const char*& p, const char* end, std::u16string* text) {
  if (p >= end || *p != '"') return false;
  const char* stop;
  if (text) *text = UnescapeString(p + 1, end, &stop);
  else stop = SkipEscapedString(p + 1, end);
  if (stop >= end || *stop != '"') return false;
  p = stop + 1;
  return true;
}

std::string StringBytes(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  bytes.append(2, '\0');
  return bytes;
}

// Whether the 15 bytes at p (16 readable) are five hex bytes, each with its comma.
bool FiveHexBytes(const char* p) {
  static constexpr Bytes16 kCommas = {0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0};
  static constexpr Bytes16 kLanes = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                     0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0};
  const Bytes16 v = Load16(p);
  const Bytes16 digit = reinterpret_cast<Bytes16>((Bytes16(v - '0') < 10) | (Bytes16((v | 0x20) - 'a') < 6));
  const Bytes16 comma = reinterpret_cast<Bytes16>(v == ',');
  const Bytes16 good = (kCommas & comma) | (~kCommas & digit);
  return FirstLane(~good & kLanes) == 16;
}

// Comma-separated hex bytes; a backslash at a line end continues on the next line.
bool ReadHexList(const char*& p, const char* end, std::string* bytes) {
  for (;;) {
    // Most of a hive is lists of two digits and a comma: a check alone takes them five at a
    // time, then three bytes at a time, as the steps below would.
    if (!bytes) {
      while (end - p >= 16 && FiveHexBytes(p)) p += 15;
      while (end - p >= 3 && HexDigit(p[0]) >= 0 && HexDigit(p[1]) >= 0 && p[2] == ',') p += 3;
    }
    SkipBlanks(p, end);
    if (p < end && *p == '\\') {
      const char* q = p + 1;
      if (q < end && *q == '\r') ++q;
      if (q >= end || *q != '\n') return false;
      p = q + 1;
      continue;
    }
    if (p >= end || HexDigit(*p) < 0) return true;
    int v = HexDigit(*p++);
    if (p < end && HexDigit(*p) >= 0) v = v * 16 + HexDigit(*p++);
    if (bytes) *bytes += static_cast<char>(v);
    SkipBlanks(p, end);
    if (p < end && *p == ',') ++p;
    else return true;
  }
}

// One reader for both uses, as for the data below: with `line` it keeps the name and where it
// lies, without it only checks the form.
bool ReadName(const char* p, const char* end, ValueLine* line, const char** afterEquals) {
  if (line) line->nameBegin = p;
  if (p < end && *p == '@') {
    if (line) line->name.clear();
    ++p;
  } else if (!ReadQuoted(p, end, line ? &line->name : nullptr)) {
    return false;
  }
  if (line) line->nameEnd = p;
  SkipBlanks(p, end);
  if (p >= end || *p != '=') return false;
  *afterEquals = p + 1;
  return true;
}

}  // namespace

bool ReadValueName(const char* p, const char* end, ValueLine& line, const char** afterEquals) {
  return ReadName(p, end, &line, afterEquals);
}

bool CheckValueName(const char* p, const char* end, const char** afterEquals) {
  return ReadName(p, end, nullptr, afterEquals);
}

namespace {

// A quoted string's data: kept as UTF-16LE bytes with `bytes`, only checked without.
bool ReadStringData(const char*& p, const char* end, std::string* bytes) {
  std::u16string text;
  if (!ReadQuoted(p, end, bytes ? &text : nullptr)) return false;
  if (bytes) *bytes = StringBytes(text);
  return true;
}

// One reader for both uses: with `data` it keeps the bytes, without it only checks the form,
// which is what a whole-hive check before an edit needs, without building every value.
bool ReadValueData(const char* p, const char* end, ValueData* data, const char** next) {
  ValueData scratch;
  ValueData& d = data ? *data : scratch;
  d = ValueData{};
  SkipBlanks(p, end);
  if (p < end && *p == '"') {
    if (!ReadStringData(p, end, data ? &d.bytes : nullptr)) return false;
    d.type = 1;
    return AtLineEnd(p, end, next);
  }
  if (StartsWith(p, end, "str")) {
    p += 3;
    if (!ReadTypeSuffix(p, end, d.type) || !ReadStringData(p, end, data ? &d.bytes : nullptr)) return false;
    return AtLineEnd(p, end, next);
  }
  if (StartsWith(p, end, "dword:")) {
    p += 6;
    uint32_t v = 0;
    int digits = 0;
    for (; p < end && HexDigit(*p) >= 0 && digits < 8; ++p, ++digits) v = v * 16 + HexDigit(*p);
    if (!digits) return false;
    d.type = 4;
    if (data)
      for (int i = 0; i < 4; ++i) d.bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    return AtLineEnd(p, end, next);
  }
  if (StartsWith(p, end, "hex")) {
    p += 3;
    if (StartsWith(p, end, ":")) {
      ++p;
      d.type = 3;
    } else if (!ReadTypeSuffix(p, end, d.type)) {
      return false;
    }
    if (!ReadHexList(p, end, data ? &d.bytes : nullptr)) return false;
    return AtLineEnd(p, end, next);
  }
  return false;
}

}  // namespace

bool ParseValueData(const char* p, const char* end, ValueData& data, const char** next) {
  return ReadValueData(p, end, &data, next);
}

bool CheckValueData(const char* p, const char* end, const char** next) {
  return ReadValueData(p, end, nullptr, next);
}

const char* SkipValue(const char* p, const char* end) {
  for (;;) {
    const void* nl = std::memchr(p, '\n', end - p);
    if (!nl) return end;
    const char* q = static_cast<const char*>(nl);
    // A continued hex list ends its line with a backslash.
    const char* last = q;
    if (last > p && last[-1] == '\r') --last;
    if (last > p && last[-1] == '\\') {
      p = q + 1;
      continue;
    }
    return q;
  }
}

}  // namespace hive
