// Data other programs wrote, with the oddities the fuzzers found: hives edited by hand, broken
// double-byte characters in paths and profile files, byte strings that only look like UTF-8.
#include <gtest/gtest.h>

#include <fstream>

#include "system/codepage.h"
#include "system/files.h"
#include "system/prefix/files/profile_text.h"
#include "system/prefix/registry/hive_edit.h"
#include "system/prefix/registry/hive_index.h"
#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"
#include "tests/support/temp_prefix.h"

namespace {

std::string Utf16Bytes(std::u16string_view s) {
  std::string b;
  for (char16_t c : s) b += static_cast<char>(c & 0xFF), b += static_cast<char>(c >> 8);
  return b + std::string(2, '\0');
}

TEST(OddBytes, HiveEditSetValueReadsBackWhateverTheHiveHolds) {
  struct Row {
    const char* what;
    std::string body;
    hive::KeyPath path;
  };
  const Row rows[] = {
      {"value defined twice in its key", "[A] 0\n\"v\"=\"1\"\n\"V\"=\"2\"\n", {u"A"}},
      {"key written in two blocks", "[A] 0\n\"v\"=\"1\"\n\n[B] 0\n\n[a] 0\n\"v\"=\"2\"\n", {u"A"}},
      // A character beyond the BMP is two escaped surrogates in the hive, as Wine writes it.
      {"key beyond the BMP", "[\\xd83d\\xde00] 0\n\"v\"=\"1\"\n", {u"\U0001F600"}},
      {"new key beyond the BMP", "[A] 0\n", {u"\U0001F600", u"x"}},
      {"unsorted hand-made hive", "[b] 0\n\n[A\\\\c] 0\n\n[a] 0\n\"v\"=\"1\"\n", {u"a"}},
      {"no final line end", "[A] 0\n\"w\"=\"1\"", {u"A"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string text = "WINE REGISTRY Version 2\n\n" + row.body;
    ASSERT_TRUE(hive::IsCompletelyUnderstood(text));
    const auto before = hive::HiveIndex::FromBytes(text);
    const std::string out =
        hive::EditedText(before, hive::SetStringValueEdit(*before, row.path, u"v", u"new", hive::Stamp{0x1d9f0a1b2c3d4e5ull}));
    EXPECT_TRUE(hive::IsCompletelyUnderstood(out)) << out;
    const auto after = hive::HiveIndex::FromBytes(out);
    const auto key = after->Find(hive::FoldKeyPath(row.path, row.path.size()));
    ASSERT_TRUE(key.exists) << out;
    const auto value = after->FindValue(key, hive::FoldForCompare(u"v", false));
    ASSERT_TRUE(value) << out;
    EXPECT_EQ(value->bytes, Utf16Bytes(u"new")) << out;
  }
}

TEST(OddBytes, BrokenDoubleByteCharactersNeverHideASeparatorInAPathName) {
  TempPrefix prefix;
  std::filesystem::create_directories(prefix.DriveC() / "Data" / u8"\uFFFD");
  const auto c = std::filesystem::canonical(prefix.DriveC());
  const std::pair<AnsiString, std::optional<std::filesystem::path>> rows[] = {
      {"C:\\Data\\\x81/..", c / "Data"},             // 81 2F: a broken character, then a separator
      {"C:\\Data\\\x81/../..", c},
      {"C:\\Data\\\x81", c / "Data" / u8"\uFFFD"},      // a lead byte at the very end
      {AnsiString("C:\\Data\\\x81\0x", 10), std::nullopt},  // a NUL after a lead byte still cuts no path short
      {"C:\\" + A("乗") + "\\x", c / u8"乗" / "x"},      // 81 5C is one character
  };
  for (const auto& [windows, unix] : rows) {
    SCOPED_TRACE(windows);
    EXPECT_EQ(WindowsPathToUnix(windows), unix);
  }
}

// A NUL in a key name ends it, as the Windows API reads one: a hive's spelling could not tell
// it from the break between two levels, and a key written under such a name was not found again.
TEST(OddBytes, AKeyNameEndsAtItsFirstNul) {
  using namespace std::string_literals;
  EXPECT_EQ(hive::SplitKeyPath(u"Software\\A\0B\\C"s), (hive::KeyPath{u"Software", u"A"}));
  EXPECT_TRUE(hive::SplitKeyPath(u"\0\\Setup"s).empty());
  const std::string text = "WINE REGISTRY Version 2\n\n[Software\\A] 1\n#time=1\n";
  const auto before = hive::HiveIndex::FromBytes(text);
  const hive::KeyPath path = hive::SplitKeyPath(u"Software\\B\0\\C"s);
  const auto after = hive::HiveIndex::FromBytes(
      hive::EditedText(before, hive::SetStringValueEdit(*before, path, u"v", u"x", hive::Stamp{1})));
  EXPECT_TRUE(after->Find(hive::FoldKeyPath(path, path.size())).exists);
  EXPECT_TRUE(after->Find(hive::FoldKeyPath({u"Software", u"B"}, 2)).exists);
}

TEST(OddBytes, ASectionEndingInABrokenCharacterStaysASection) {
  // 81 20 is no CP936 character; the blank is taken as its second half, so the name keeps it.
  const std::string file = "[A]\r\nx=1\r\n[B\x81 ]\r\ny=2\r\n";
  zfiles::ProfileDocument doc = zfiles::ParseProfile(file);
  ASSERT_TRUE(zfiles::SetProfileString(doc, "A", "z", "3"));
  const std::string out = zfiles::SerializeProfile(doc);
  EXPECT_EQ(out, "[A]\r\nx=1\r\nz=3\r\n[B\x81 ]\r\ny=2\r\n");
  const zfiles::ProfileDocument again = zfiles::ParseProfile(out);
  ASSERT_EQ(again.Sections.size(), 3u);
  EXPECT_EQ(again.Sections[2].Name, "B\x81 ");
  ASSERT_EQ(again.Sections[2].Entries.size(), 1u);
  EXPECT_EQ(again.Sections[2].Entries[0].Value, "2");
}

TEST(OddBytes, OnlyRealUtf8CountsAsUtf8) {
  const std::pair<std::string, bool> rows[] = {
      {"\xE5\xB7\xA5", true},       {"\xF0\x9F\x98\x80", true},  {"\xEF\xBF\xBF", true},
      {"\xE0\x80\x80", false},      // overlong
      {"\xED\xA0\x80", false},      // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xF0\x80\x80\x80", false},  // overlong
  };
  for (const auto& [bytes, valid] : rows) {
    EXPECT_EQ(IsValidUtf8(bytes), valid) << bytes;
    if (valid) {
      EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(bytes)), bytes);
    }
  }
}

}  // namespace
