// Reads back the three texts of a .lnk file, independently of the writer under test, following
// the published layout: header, optional IDList, LinkInfo, StringData.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "system/codepage.h"

struct ParsedLink {
  uint32_t flags = 0;
  AnsiString target;  // LinkInfo's local base path
  uint32_t driveType = 0;
  uint32_t driveSerial = 0;
  std::optional<AnsiString> workingDir;  // StringData, converted to CP936
  std::optional<AnsiString> arguments;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Nothing when the bytes are not a well-formed link.
inline std::optional<ParsedLink> ParseLink(const std::string& b) {
  size_t at = 0;
  auto u16 = [&](size_t pos) -> std::optional<uint32_t> {
    if (pos + 2 > b.size()) return std::nullopt;
    return uint8_t(b[pos]) | uint32_t(uint8_t(b[pos + 1])) << 8;
  };
  auto u32 = [&](size_t pos) -> std::optional<uint32_t> {
    if (pos + 4 > b.size()) return std::nullopt;
    return uint8_t(b[pos]) | uint32_t(uint8_t(b[pos + 1])) << 8 | uint32_t(uint8_t(b[pos + 2])) << 16 |
           uint32_t(uint8_t(b[pos + 3])) << 24;
  };
  if (u32(0) != 0x4Cu || b.compare(4, 16, std::string("\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 16)) != 0)
    return std::nullopt;
  ParsedLink link;
  link.flags = *u32(20);
  at = 0x4C;
  if (link.flags & 0x01) {  // IDList
    auto size = u16(at);
    if (!size) return std::nullopt;
    at += 2 + *size;
  }
  if (link.flags & 0x02) {  // LinkInfo
    auto size = u32(at);
    auto volume = u32(at + 12);
    auto base = u32(at + 16);
    if (!size || !volume || !base || at + *size > b.size()) return std::nullopt;
    link.driveType = u32(at + *volume + 4).value_or(0);
    link.driveSerial = u32(at + *volume + 8).value_or(0);
    size_t end = b.find('\0', at + *base);
    if (end == std::string::npos || end >= at + *size) return std::nullopt;
    link.target = b.substr(at + *base, end - (at + *base));
    at += *size;
  }
  // StringData in its fixed order: name, relative path, working dir, arguments, icon.
  for (uint32_t bit : {0x04u, 0x08u, 0x10u, 0x20u, 0x40u}) {
    if (!(link.flags & bit)) continue;
    auto count = u16(at);
    if (!count) return std::nullopt;
    const size_t unit = (link.flags & 0x80) ? 2 : 1;
    if (at + 2 + *count * unit > b.size()) return std::nullopt;
    std::u16string text;
    for (uint32_t i = 0; i < *count; ++i)
      text += unit == 2 ? char16_t(*u16(at + 2 + 2 * i)) : char16_t(uint8_t(b[at + 2 + i]));
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    at += 2 + *count * unit;
    if (bit == 0x10) link.workingDir = Utf16ToCp936(text);
    if (bit == 0x20) link.arguments = Utf16ToCp936(text);
  }
  if (u32(at) != 0u || at + 4 != b.size()) return std::nullopt;  // terminal block ends the file
  return link;
}
