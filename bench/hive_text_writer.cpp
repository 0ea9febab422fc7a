/*
 * Turns registry keys and values into the text of a Wine hive and appends everything to one
 * growing buffer. Key splits its path at each '\', escapes every component and stamps the block
 * with the writer's Unix time and a FILETIME that grows by 7919 ticks per key. Each value method
 * writes the name through Name first and then its typed data, so values belong to the last key
 * written. Text goes from UTF-8 to code points to UTF-16 units to escaped ASCII, and HexData wraps
 * long binary data by tracking the column.
 */
#include "bench/hive_text_writer.h"

#include <cstdio>

namespace bench {

namespace {

// FILETIME counts 100 ns ticks from 1601; this is that count at the Unix epoch, which is why Key
// multiplies seconds by 10,000,000.
constexpr uint64_t kUnixEpochAsFiletime = 116444736000000000ull;

// The lead byte decides how many continuation bytes follow; for example c3 a9 gives 0x03 << 6 |
// 0x29 = 0xe9.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    char32_t cp = c;
    int extra = 0;
    if (c >= 0xf0) cp = c & 0x07, extra = 3;
    else if (c >= 0xe0) cp = c & 0x0f, extra = 2;
    else if (c >= 0xc0) cp = c & 0x1f, extra = 1;
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3f);
    out += cp;
  }
  return out;
}

bool IsHexDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (char32_t cp : DecodeUtf8(utf8)) {
    // Characters above U+FFFF become surrogate pairs, for example U+1F600 leaves 0xF600, giving
    // 0xd83d and 0xde00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xd800 + (cp >> 10));
      out += static_cast<char16_t>(0xdc00 + (cp & 0x3ff));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

}  // namespace

std::string EscapeForHive(std::string_view utf8, bool keyPath) {
  const std::u16string text = ToUtf16(utf8);
  std::string out;
  char buf[16];
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // The next unit decides how wide an escape must be: a control character followed by an octal
    // digit is padded to three digits, so 0x01 then '5' gives "\0015" and not "\15".
    const bool nextIsHex = i + 1 < text.size() && IsHexDigit(text[i + 1]);
    if (c == '\\') out += "\\\\";
    else if (c == '"' && !keyPath) out += "\\\"";
    else if ((c == '[' || c == ']') && keyPath) out += '\\', out += static_cast<char>(c);
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20) {
      std::snprintf(buf, sizeof buf, nextIsHex && text[i + 1] <= '7' ? "\\%03o" : "\\%o", c);
      out += buf;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // The same padding, to four hex digits, keeps a following hex digit out of the escape.
      std::snprintf(buf, sizeof buf, nextIsHex ? "\\x%04x" : "\\x%x", c);
      out += buf;
    }
  }
  return out;
}

void HiveTextWriter::Key(std::string_view path) {
  // Keys written a few hundred nanoseconds apart, as a busy installer leaves them.
  const uint64_t filetime = kUnixEpochAsFiletime + unixTime_ * 10000000 + (tick_ += 7919);
  std::string escaped;
  size_t start = 0;
  // Using <= keeps an empty last component after a trailing '\'; the components are joined with an
  // escaped backslash.
  while (start <= path.size()) {
    size_t stop = path.find('\\', start);
    if (stop == std::string_view::npos) stop = path.size();
    if (!escaped.empty()) escaped += "\\\\";
    escaped += EscapeForHive(path.substr(start, stop - start), true);
    start = stop + 1;
  }
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "] %llu\n#time=%llx\n", static_cast<unsigned long long>(unixTime_),
                static_cast<unsigned long long>(filetime));
  text_ += "\n[" + escaped + stamp;
  ++keys_;
}

void HiveTextWriter::Name(std::string_view name) {
  if (name.empty()) {
    text_ += "@=";
    return;
  }
  text_ += '"';
  text_ += EscapeForHive(name, false);
  text_ += "\"=";
}

void HiveTextWriter::String(std::string_view name, std::string_view utf8) {
  Name(name);
  text_ += '"';
  text_ += EscapeForHive(utf8, false);
  text_ += "\"\n";
}

void HiveTextWriter::ExpandString(std::string_view name, std::string_view utf8) {
  Name(name);
  text_ += "str(2):\"" + EscapeForHive(utf8, false) + "\"\n";
}

void HiveTextWriter::MultiString(std::string_view name, const std::vector<std::string>& utf8) {
  Name(name);
  std::string joined;
  // Each string ends with an escaped NUL, so an empty list writes str(7):"".
  for (const auto& s : utf8) joined += EscapeForHive(s, false) + "\\0";
  text_ += "str(7):\"" + joined + "\"\n";
}

void HiveTextWriter::Dword(std::string_view name, uint32_t value) {
  Name(name);
  char buf[32];
  std::snprintf(buf, sizeof buf, "dword:%08x\n", value);
  text_ += buf;
}

void HiveTextWriter::Binary(std::string_view name, const std::vector<uint8_t>& bytes) {
  Name(name);
  HexData("hex:", bytes);
}

void HiveTextWriter::HexData(std::string_view prefix, const std::vector<uint8_t>& bytes) {
  // Wine breaks long data after about 76 columns with a backslash and two leading blanks.
  size_t column = text_.size() - (text_.rfind('\n') + 1) + prefix.size();
  text_ += prefix;
  char buf[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    text_ += buf;
    column += 2;
    if (i + 1 < bytes.size()) {
      text_ += ',';
      ++column;
      // A wrap comes only after a comma with more bytes to follow; the new line starts with two
      // blanks, hence column 2.
      if (column > 76) {
        text_ += "\\\n  ";
        column = 2;
      }
    }
  }
  text_ += '\n';
}

}  // namespace bench
