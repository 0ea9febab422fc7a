#include "system/prefix/shell/lnk_format.h"

namespace {

// LinkFlags
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kHasWorkingDir = 0x10;
constexpr uint32_t kHasArguments = 0x20;
constexpr uint32_t kIsUnicode = 0x80;

constexpr uint32_t kHeaderSize = 0x4C;
constexpr uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr uint32_t kShowNormal = 1;

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A StringData entry: a count of UTF-16 units, then the units. Like Wine we count and write the
// terminating NUL; readers take it either way.
void PutString(std::string& out, const AnsiString& text) {
  std::u16string units = Cp936ToUtf16(text);
  // The count is 16 bits wide; a longer text is cut rather than let the count wrap round
  // and tear the rest of the file.
  if (units.size() > 0xFFFE) units.resize(0xFFFE);
  units.push_back(u'\0');
  Put16(out, static_cast<uint16_t>(units.size()));
  for (char16_t u : units) Put16(out, static_cast<uint16_t>(u));
}

std::string LinkInfo(const ShellLinkFields& link) {
  // VolumeID: size, drive type, serial, label offset, then the (empty) label.
  std::string volume;
  Put32(volume, 0x11);
  Put32(volume, link.driveType);
  Put32(volume, link.driveSerial);
  Put32(volume, 0x10);
  volume += '\0';

  const uint32_t basePathOffset = kLinkInfoHeaderSize + static_cast<uint32_t>(volume.size());
  const uint32_t suffixOffset = basePathOffset + static_cast<uint32_t>(link.path.size()) + 1;
  const uint32_t size = suffixOffset + 1;

  std::string info;
  Put32(info, size);
  Put32(info, kLinkInfoHeaderSize);
  Put32(info, kVolumeIdAndLocalBasePath);
  Put32(info, kLinkInfoHeaderSize);  // VolumeID follows the header
  Put32(info, basePathOffset);
  Put32(info, 0);  // no network location
  Put32(info, suffixOffset);
  info += volume;
  info += link.path;  // the local base path, in ANSI bytes
  info += '\0';
  info += '\0';  // empty common path suffix
  return info;
}

}  // namespace

char TargetDriveLetter(const AnsiString& path) {
  if (path.size() < 2 || path[1] != ':') return 0;
  const char c = path[0];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

std::string BuildShellLinkFile(const ShellLinkFields& link) {
  // Without a drive the target cannot be given as a local path; the link then has no LinkInfo.
  const bool hasLinkInfo = !link.path.empty() && TargetDriveLetter(link.path) != 0;
  uint32_t flags = kIsUnicode;
  if (hasLinkInfo) flags |= kHasLinkInfo;
  if (link.workingDir) flags |= kHasWorkingDir;
  if (link.arguments) flags |= kHasArguments;

  std::string out;
  Put32(out, kHeaderSize);
  // CLSID_ShellLink {00021401-0000-0000-C000-000000000046}, in its stored byte order.
  Put32(out, 0x00021401);
  Put16(out, 0);
  Put16(out, 0);
  out += std::string("\xC0\0\0\0\0\0\0\x46", 8);
  Put32(out, flags);
  Put32(out, 0);                // file attributes
  out.append(3 * 8, '\0');      // creation, access and write times
  Put32(out, 0);                // file size
  Put32(out, 0);                // icon index
  Put32(out, kShowNormal);      // show command
  Put16(out, 0);                // hot key
  out.append(2 + 4 + 4, '\0');  // reserved

  if (hasLinkInfo) out += LinkInfo(link);
  if (link.workingDir) PutString(out, *link.workingDir);
  if (link.arguments) PutString(out, *link.arguments);
  Put32(out, 0);  // terminal block
  return out;
}
