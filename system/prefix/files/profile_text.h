// The text of a profile file ("CorelDRAW.ini") as the Windows profile API sees it: sections of
// key=value lines, matched without case and surrounding blanks, written back with CRLF and no
// blank lines. The file keeps its encoding (ANSI, UTF-8 or UTF-16 with a byte order mark).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/codepage.h"

namespace zfiles {

enum class ProfileEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

// Names and values are held in the document's working text: CP936 bytes for an ANSI file,
// UTF-8 for the others.
struct ProfileEntry {
  std::string Key;
  std::optional<std::string> Value;  // nothing for a line without '=' (a comment, say)
};

struct ProfileSection {
  std::string Name;
  bool HasHeader = true;  // the lines before the first section have none
  std::vector<ProfileEntry> Entries;
};

struct ProfileDocument {
  ProfileEncoding Encoding = ProfileEncoding::Ansi;
  std::vector<ProfileSection> Sections;  // the first one is the headerless start of the file
};

ProfileDocument ParseProfile(std::string_view fileBytes);
std::string SerializeProfile(const ProfileDocument& doc);

// Sets key=value in the section, adding the key at the end of the section or the section at
// the end of the file. False when the key already holds exactly this value.
bool SetProfileString(ProfileDocument& doc, const AnsiString& section, const AnsiString& key, const AnsiString& value);
// The value of the key, without one pair of surrounding quotes; nothing when absent.
std::optional<AnsiString> GetProfileString(const ProfileDocument& doc, const AnsiString& section, const AnsiString& key);

}  // namespace zfiles
