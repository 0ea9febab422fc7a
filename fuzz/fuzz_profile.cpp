// The profile writer over any existing file: parse it, set one value, write it. The result
// follows the rules of the Windows profile API as Wine shows them: CRLF lines and no blank
// ones, the byte order mark kept, every other entry kept in order, the new value read back,
// and setting the same value again changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "system/codepage.h"
#include "system/prefix/files/profile_text.h"

namespace {

using zfiles::ProfileDocument;
using zfiles::ProfileEncoding;

// A text the program could pass: valid CP936, on one line. Keys hold no '=' and start with no
// '[' (that line would read back as a section), section names end in no blank.
AnsiString Argument(FuzzedDataProvider& in, const char* drop) {
  static const char* const kCommon[] = {"Options - General", "StartUpAppDisplay", "Bitmap Tile Manager",
                                        "TileMgrPrimeDisk", "1", "C:", "a", "A"};
  AnsiString s = in.ConsumeBool() ? kCommon[in.ConsumeIntegralInRange<size_t>(0, std::size(kCommon) - 1)]
                                  : in.ConsumeRandomLengthString(24);
  s = A(Cp936ToUtf8(s));
  AnsiString out;
  for (char c : s)
    if (c != '\r' && c != '\n' && c != '\0' && !std::strchr(drop, c)) out += c;
  // A dropped byte may have been the second half of a character.
  return A(Cp936ToUtf8(out));
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::strchr(" \t\v\f", s.front())) s.remove_prefix(1);
  while (!s.empty() && std::strchr(" \t\v\f", s.back())) s.remove_suffix(1);
  return s;
}

// The text as the file's encoding carries it and back: lossless for ANSI files, through
// Unicode for the others.
AnsiString Carried(const ProfileDocument& doc, const AnsiString& s) {
  return doc.Encoding == ProfileEncoding::Ansi ? s : Utf16ToCp936(Utf8ToUtf16(Cp936ToUtf8(s)));
}

void CheckLines(const std::string& body) {
  // Every line ends in CRLF, none is empty, no CR or LF stands alone.
  FUZZ_CHECK(body.empty() || body.ends_with("\r\n"));
  FUZZ_CHECK(!body.starts_with("\r\n"));
  FUZZ_CHECK(body.find("\r\n\r\n") == std::string::npos);
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r') FUZZ_CHECK(i + 1 < body.size() && body[i + 1] == '\n');
    if (body[i] == '\n') FUZZ_CHECK(i > 0 && body[i - 1] == '\r');
  }
}

// Same sections and entries, names and values compared as a reader sees them.
void CheckSameEntries(const ProfileDocument& a, const ProfileDocument& b) {
  FUZZ_CHECK(a.Sections.size() == b.Sections.size());
  for (size_t i = 0; i < a.Sections.size(); ++i) {
    const auto& x = a.Sections[i];
    const auto& y = b.Sections[i];
    FUZZ_CHECK(Trim(x.Name) == Trim(y.Name) && x.HasHeader == y.HasHeader);
    FUZZ_CHECK(x.Entries.size() == y.Entries.size());
    for (size_t k = 0; k < x.Entries.size(); ++k) {
      FUZZ_CHECK(Trim(x.Entries[k].Key) == Trim(y.Entries[k].Key));
      FUZZ_CHECK(x.Entries[k].Value.has_value() == y.Entries[k].Value.has_value());
      if (x.Entries[k].Value) FUZZ_CHECK(Trim(*x.Entries[k].Value) == Trim(*y.Entries[k].Value));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  AnsiString section = Argument(in, "[]");
  while (!section.empty() && std::strchr(" \t\v\f", section.back())) section.pop_back();
  AnsiString key = Argument(in, "=[");
  const AnsiString value = Argument(in, "");
  const std::string file = in.ConsumeRemainingBytesAsString();
  if (Trim(key).empty()) key = "k";
  if (Trim(section).empty()) section = "s";  // the program always names its section

  ProfileDocument doc = zfiles::ParseProfile(file);
  zfiles::SetProfileString(doc, section, key, value);
  const std::string out = zfiles::SerializeProfile(doc);

  // An ANSI file whose first entry (before any section) starts with the bytes of a byte order
  // mark cannot keep that meaning once a blank line before it is dropped; leave that case out.
  if (doc.Encoding == ProfileEncoding::Ansi && (out.starts_with("\xEF\xBB\xBF") || out.starts_with("\xFF\xFE") || out.starts_with("\xFE\xFF")))
    return 0;
  // The encoding stays, the lines follow the rules, nothing else moves.
  ProfileDocument again = zfiles::ParseProfile(out);
  FUZZ_CHECK(again.Encoding == doc.Encoding);
  if (doc.Encoding == ProfileEncoding::Ansi) CheckLines(out);
  if (doc.Encoding == ProfileEncoding::Utf8) CheckLines(out.substr(3));
  CheckSameEntries(doc, again);

  // The value reads back (without one pair of quotes, as the reader gives it).
  const auto got = zfiles::GetProfileString(again, section, key);
  std::string expected(Trim(Carried(doc, value)));
  if (expected.size() >= 2 && (expected.front() == '"' || expected.front() == '\'') && expected.back() == expected.front())
    expected = expected.substr(1, expected.size() - 2);
  FUZZ_CHECK(got && *got == expected);

  // Setting it once more finds it in place (a value with trailing blanks is stored with them
  // but read without, so it always counts as new).
  if (value.empty() || !std::strchr(" \t\v\f", value.back()))
    FUZZ_CHECK(!zfiles::SetProfileString(again, section, key, value));
  return 0;
}
