// Reading the prefix's hives through TRegistry: key opening rules, value types, Wine's
// escapes, case-insensitive names, the 32-bit view and link keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "system/registry.h"
#include "system/prefix/registry/hive_index.h"
#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"
#include "system/prefix/registry/server_registry.h"
#include "tests/support/temp_prefix.h"

namespace {

// "SymbolicLinkValue"=hex(6):… holding `target` as UTF-16LE, as Wine stores a link.
std::string LinkBlock(const std::string& key, const std::string& target) {
  // Builds a key section with a stamp, a #time line, the #link marker and the value header. Each
  // target byte then becomes "xx,00", so only single-byte characters come out as their own
  // UTF-16LE code units; for example, "\R" gives "5c,00,52,00".
  std::string block = "[" + key + "] 1796996824\n#time=1dd89761b5a377e\n#link\n\"SymbolicLinkValue\"=hex(6):";
  for (size_t i = 0; i < target.size(); ++i) {
    char byte[8];
    // Only the first byte goes without a leading comma, so ",xx,00" plus its terminator is at most
    // 7 bytes and fits the 8-byte buffer.
    std::snprintf(byte, sizeof byte, "%s%02x,00", i ? "," : "", static_cast<unsigned char>(target[i]));
    block += byte;
  }
  return block + "\n";
}

// Returns "<absent>" when the key cannot be opened, so a test can tell a missing key from an
// existing key that lacks the value; ReadString gives "" for the latter. Passing KEY_WOW64_64KEY
// in access selects the 64-bit view.
std::string Read(HKEY root, const AnsiString& key, const AnsiString& name, uint32_t access = KEY_READ) {
  TRegistry reg(access);
  reg.RootKey(root);
  if (!reg.OpenKey(key, false)) return "<absent>";
  return reg.ReadString(name);
}

TEST(RegistryOpen, RelativeAbsoluteAndCurrentKeyRules) {
  TempPrefix prefix;
  prefix.AddUser(
      "[Software\\\\Corel\\\\CorelDRAW\\\\12.0\\\\CorelDRAW] 0\n\"Where\"=\"deep\"\n\n"
      "[Software\\\\Corel\\\\CorelDRAW\\\\13.0] 0\n\"Where\"=\"v13\"\n");
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);

  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\COREL\\CorelDRAW", false));  // implicit key: no line of its own
  // The current path has no leading backslash and keeps the spelling passed to OpenKey, not the
  // spelling stored in the hive.
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\COREL\\CorelDRAW");
  // Relative to the current key, several levels at once.
  ASSERT_TRUE(reg.OpenKey("12.0\\CorelDRAW", false));
  // Value names match in any case: "where" finds "Where".
  EXPECT_EQ(reg.ReadString("where"), "deep");
  // A failed open keeps the current key.
  EXPECT_FALSE(reg.OpenKey("Missing", false));
  // An absolute path that misses only at its last component also leaves the current key as it was,
  // which the next two checks confirm.
  EXPECT_FALSE(reg.OpenKey("\\Software\\Corel\\CorelDRAW\\14.0", false));
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\COREL\\CorelDRAW\\12.0\\CorelDRAW");
  EXPECT_EQ(reg.ReadString("Where"), "deep");
  // Absolute opens start at the root; a trailing backslash is allowed and relative opens
  // below such a key still work.
  ASSERT_TRUE(reg.OpenKey("\\Software\\Corel\\CorelDRAW\\", false));
  // After the absolute open that ended in a backslash, "13.0" is resolved below the key just
  // opened.
  ASSERT_TRUE(reg.OpenKey("13.0", false));
  EXPECT_EQ(reg.ReadString("Where"), "v13");
  // Without a current key a relative open starts at the root.
  reg.CloseKey();
  EXPECT_FALSE(reg.HasCurrentKey());
  // With no key open, ReadString returns an empty string and does not raise.
  EXPECT_EQ(reg.ReadString("Where"), "");
  // "13.0" does not exist at the root, which shows that a relative open with no current key starts
  // there.
  EXPECT_FALSE(reg.OpenKey("13.0", false));
  ASSERT_TRUE(reg.OpenKey("Software\\Corel\\CorelDRAW\\13.0", false));
  // Setting the root closes the key.
  reg.RootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(reg.HasCurrentKey());
  // The key exists only in the user hive, so under HKEY_LOCAL_MACHINE it is not found.
  EXPECT_FALSE(reg.OpenKey("Software\\Corel\\CorelDRAW\\13.0", false));
  // Roots without a hive here are simply not there.
  reg.RootKey(HKEY_USERS);
  EXPECT_FALSE(reg.OpenKey("Software", false));
}

TEST(RegistryOpen, KeyNamesMatchWholeComponentsInAnyCase) {
  TempPrefix prefix;
  // Lines deliberately out of Wine's order: a hand-made hive must be found the same way.
  prefix.AddUser(
      "[Zeta] 0\n\"v\"=\"z\"\n\n[A B] 0\n\"v\"=\"space\"\n\n[AB] 0\n\"v\"=\"ab\"\n\n"
      "[A\\\\x\\\\y] 0\n\"v\"=\"deep\"\n\n[\\x410\\x42f] 0\n\"v\"=\"cyrillic\"\n\n[Caf\\xc9] 0\n\"v\"=\"latin\"\n");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\a", "v"), "");  // exists through A\x\y, has no values
  // Component matching ignores case at every level, including keys that exist only as parents.
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\a\\X", "v"), "");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\A\\X\\Y", "V"), "deep");
  // "A B" and "AB" are separate whole names, so spaces inside a component count.
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\a b", "v"), "space");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\ab", "v"), "ab");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\ZETA", "v"), "z");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\A\\x\\y\\z", "v"), "<absent>");
  // "Zet" does not match "Zeta": a component must match in full, not as a prefix.
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Zet", "v"), "<absent>");
  // Unicode lowercase, not just ASCII: Cyrillic and Latin-1 letters, given in CP936 / escapes.
  EXPECT_EQ(Read(HKEY_CURRENT_USER, A("\\ая"), "v"), "cyrillic");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, A("\\café"), "v"), "latin");
}

// The same keys in the arrangements a hive may have. Wine writes keys in tree order, but loads
// a hive in any order: keys swapped, a subkey before its parent, one key in several sections
// (merged, the later value winning, whatever the times on their lines say).
std::vector<std::pair<const char*, std::string>> Arrangements() {
  // dupFirst carries the later time on its key line, yet in every arrangement it comes before
  // dupSecond. Its "v" therefore loses to dupSecond's "V": names equal except for case are one
  // value, and the later section wins.
  const std::string dupFirst = "[Dup] 1700000002\n\"only1\"=\"a\"\n\"v\"=\"first\"\n\n";
  const std::string dupSecond = "[Dup] 1700000001\n\"only2\"=\"b\"\n\"V\"=\"second\"\n\n";
  const std::string sub = "[Dup\\\\Sub] 0\n\"s\"=\"1\"\n\n";
  const std::string v12 = "[Software\\\\Corel\\\\CorelDRAW\\\\12.0\\\\Setup] 0\n\"Installed\"=\"Yes\"\n\n";
  const std::string v13 = "[Software\\\\Corel\\\\CorelDRAW\\\\13.0\\\\Setup] 0\n\"Installed\"=\"No\"\n\n";
  // zeta ends without a blank line, so the arrangements add "\n\n" wherever another section
  // follows it.
  const std::string zeta = "[Zeta] 0\n\"v\"=\"z\"\n";
  // Each label is used as the trace text, and the index test compares it to find the one
  // arrangement in tree order.
  return {
      {"in Wine's order", dupFirst + dupSecond + sub + v12 + v13 + zeta},
      {"two keys swapped", dupFirst + dupSecond + sub + v13 + v12 + zeta},
      {"a subkey before its parent", sub + dupFirst + dupSecond + v12 + v13 + zeta},
      {"a key's sections apart", dupFirst + sub + v12 + v13 + zeta + "\n\n" + dupSecond},
      {"the last key first", zeta + "\n\n" + dupFirst + dupSecond + sub + v12 + v13},
  };
}

TEST(RegistryRead, KeysAreFoundInAnyOrderAsWineLoadsThem) {
  const struct {
    const char* key;
    const char* name;
    const char* value;
  } reads[] = {
      {"\\Dup", "v", "second"},
      {"\\Dup", "only1", "a"},
      {"\\DUP", "only2", "b"},
      {"\\Dup\\Sub", "s", "1"},
      {"\\Dup\\Sub\\X", "s", "<absent>"},
      {"\\Software\\Corel\\CorelDRAW\\12.0\\Setup", "Installed", "Yes"},
      {"\\Software\\Corel\\CorelDRAW\\13.0\\Setup", "Installed", "No"},
      {"\\Software\\Corel\\CorelDRAW\\13.0", "Installed", ""},
      {"\\Software\\Corel\\CorelDRAW\\14.0", "Installed", "<absent>"},
      {"\\Zeta", "v", "z"},
      {"\\Zet", "v", "<absent>"},
      {"\\A", "v", "<absent>"},
  };
  // A fresh prefix for each arrangement keeps one arrangement's keys out of the next.
  for (const auto& [what, blocks] : Arrangements()) {
    SCOPED_TRACE(what);
    TempPrefix prefix;
    prefix.AddUser(blocks);
    // Rows cover value merging across sections, keys that exist only as parents (reading ""), and
    // near-miss names (reading "<absent>").
    for (const auto& r : reads) EXPECT_EQ(Read(HKEY_CURRENT_USER, r.key, r.name), r.value) << r.key << " " << r.name;
  }
}

// A hive found in tree order once is not passed over again: look-ups search the file itself.
// They find what the index of every key line finds, and a hive in any other order is never
// taken for one in order.
TEST(RegistryRead, SearchingAHiveKnownInOrderFindsWhatTheFullIndexFinds) {
  TempDir cache;
  const char* saved = std::getenv("XDG_CACHE_HOME");
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  // Points the cache at a temporary folder, so the record of hives found in order goes there; the
  // old value is put back at the end.
  setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
  const std::u16string queries[] = {u"", u"Dup", u"dup\\sub", u"Dup\\Sub\\X", u"Du", u"Dupe", u"Software",
                                    u"Software\\Corel\\CorelDRAW", u"software\\corel\\coreldraw\\12.0\\setup",
                                    u"Software\\Corel\\CorelDRAW\\13.0\\Setup", u"Software\\Corel\\CorelDRAW\\14.0",
                                    u"Zeta", u"Zeta\\Under", u"A", u"ZZZ", u"Software\\Corel\\CorelDRAW\\12.0\\Setup\\X"};
  // From the checks below, the record gains one line for each hive remembered as being in order.
  const auto record = cache.Path() / "ZorvinCD" / "hive-order";
  size_t remembered = 0;
  for (const auto& [what, blocks] : Arrangements()) {
    SCOPED_TRACE(what);
    TempDir dir;
    // A hive header, a blank line, then the arrangement's sections, written out as a user hive.
    const std::string text = TempPrefix::Header("\\\\User\\\\S-1-5-21-0-0-0-1000", "win64") + "\n" + blocks;
    const auto file = dir.Path() / "user.reg";
    // Binary mode writes the bytes unchanged, so positions in the file match positions in `text`.
    std::ofstream(file, std::ios::binary) << text;
    // The index built from every key line is the reference that the file-based look-ups must
    // match.
    const auto full = hive::HiveIndex::FromBytes(text);
    const auto first = hive::HiveIndex::Map(file);
    const bool inOrder = std::string(what) == "in Wine's order";
    std::ifstream in(record);
    const size_t lines = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    // Each arrangement is written to a new file, so only the in-order one may add a line; the
    // other four must add none.
    EXPECT_EQ(lines, remembered + inOrder);
    remembered = lines;
    // A second Map of the same file may now take the path for a hive already recorded as in order.
    const auto second = hive::HiveIndex::Map(file);
    ASSERT_TRUE(full && first && second);
    EXPECT_TRUE(second->Win64());
    EXPECT_EQ(second->RootPath(), full->RootPath());
    for (const std::u16string& q : queries) {
      // SIZE_MAX folds every component; the empty query checks the hive's root.
      const std::u32string folded = hive::FoldKeyPath(hive::SplitKeyPath(q), SIZE_MAX);
      const auto want = full->Lookup(folded);
      // Both the first and the second Map must agree with the full index, on existence and on the
      // value blocks.
      for (const auto& index : {first, second}) {
        const auto got = index->Lookup(folded);
        EXPECT_EQ(got.exists, want.exists) << Utf16ToCp936(q);
        EXPECT_EQ(got.blocks, want.blocks);
      }
    }
    // Positions, for an edit, are there on demand.
    EXPECT_EQ(second->KeyCount(), full->KeyCount());
  }
  if (before) setenv("XDG_CACHE_HOME", before->c_str(), 1);
  else unsetenv("XDG_CACHE_HOME");
}

TEST(RegistryRead, ValueTypes) {
  TempPrefix prefix;
  // The section sits under Wow6432Node yet is opened as "\Software\T", so the default view
  // redirects it.
  prefix.AddMachine(
      "[Software\\\\Wow6432Node\\\\T] 1796994824\n#time=1dd897172cd33ee\n"
      "@=\"default\"\n"
      "\"bad\"=nonsense\n"
      "\"bin\"=hex:01,02\n"
      "\"dw\"=dword:0000000a\n"
      "\"emptybin\"=hex:\n"
      "\"emptydw\"=hex(4):\n"
      "\"emptysz\"=\"\"\n"
      "\"exp\"=str(2):\"%ProgramFiles%\\\\Corel\"\n"
      "\"hex1\"=hex(1):61,00,62,00,00,00\n"
      "\"hex1odd\"=hex(1):61,00,62\n"
      "\"hex2\"=hex(2):25,00,41,00,25,00,00,00,62,00\n"
      "\"long\"=hex(2):43,00,3a,00,5c,00,50,00,72,00,6f,00,67,00,72,00,61,00,6d,00,20,\\\n"
      "  00,46,00,69,00,6c,00,65,00,73,00,00,00\n"
      "\"multi\"=str(7):\"a\\0b\"\n"
      "\"nul\"=\"ab\\0cd\"\n"
      "\"sz\"=\"text\"\n");
  struct Case {
    const char* name;
    // Rows with expected text cover how each stored type turns into a string.
    const char* expected;  // nullptr: raises
  } cases[] = {
      {"", "default"},          {"sz", "text"},         {"nul", "ab"},
      {"exp", "%ProgramFiles%\\Corel"},                 {"hex1", "ab"},
      {"hex1odd", "a"},         {"hex2", "%A%"},        {"long", "C:\\Program Files"},
      {"emptysz", ""},          {"emptybin", ""},       {"emptydw", ""},
      {"bad", ""},              {"absent", ""},         {"dw", nullptr},
      {"bin", nullptr},         {"multi", nullptr},
  };
  TRegistry reg;
  reg.RootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey("\\Software\\T", false));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.expected) {
      EXPECT_EQ(reg.ReadString(c.name), c.expected);
    } else {
      try {
        reg.ReadString(c.name);
        ADD_FAILURE() << "no exception";
      } catch (const ERegistryException& e) {
        // The message quotes the name exactly as it was passed in.
        EXPECT_EQ(e.Message, std::string("Invalid data type for '") + c.name + "'");
      }
    }
  }
  // ValueExists also ignores case: "DW" finds "dw".
  EXPECT_TRUE(reg.ValueExists("DW"));
  EXPECT_FALSE(reg.ValueExists("absent"));
}

TEST(RegistryRead, EscapesAndChineseComeOutAsCp936) {
  TempPrefix prefix;
  // The key name escapes its brackets as \[ and \], and it is opened below as "a[1]", in different
  // case.
  prefix.AddUser(
      "[Software\\\\\\x7ed8\\x5f71\\x901a\\\\A\\[1\\]] 0\n"
      "\"\\x540d\"=\"\\x7ed8\\x5f71\\x901a\"\n"
      "\"ctl\"=\"\\a\\b\\t\\n\\v\\f\\r\\e|\\0015|\\37x|\\101|\\x41|\\x0041B|\\q\\\\\\\"\"\n"
      "\"raw\"=\"\xe7\xbb\x98\xe5\xbd\xb1\xe9\x80\x9a\"\n");
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(A("\\Software\\绘影通\\a[1]"), false));
  EXPECT_EQ(reg.ReadString(A("名")), A("绘影通"));
  EXPECT_EQ(reg.ReadString("raw"), A("绘影通"));  // raw UTF-8 in a hand-edited hive
  // Octal escapes take at most three digits ("\0015" gives \x01 then '5'; "\37x" stops at 'x').
  // "\x" takes at most four hex digits ("\x0041B" gives 'A' then 'B'). "\e" is 0x1b, and an
  // unknown escape such as "\q" yields the letter itself.
  EXPECT_EQ(reg.ReadString("ctl"), "\a\b\t\n\v\f\r\x1b|\x01" "5|\x1fx|A|A|AB|q\\\"");
}

TEST(RegistryView, Win64PrefixShowsHklmSoftwareThroughWow6432Node) {
  const std::string hive =
      "[Software\\\\Classes\\\\.cdr] 0\n@=\"native\"\n\n"
      "[Software\\\\Classes\\\\Wow6432Node\\\\.cdr] 0\n@=\"32-bit\"\n\n"
      "[Software\\\\Corel\\\\CorelDRAW\\\\13.0] 0\n\"Language\"=\"native\"\n\n"
      "[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\13.0] 0\n\"Language\"=\"32-bit\"\n\n"
      "[System\\\\Setup] 0\n\"v\"=\"system\"\n";
  {
    TempPrefix prefix("win64");
    prefix.AddMachine(hive);
    prefix.AddUser("[Software\\\\Corel\\\\CorelDRAW\\\\13.0] 0\n\"Language\"=\"user\"\n");
    // On a 64-bit prefix, HKLM\Software reads through Wow6432Node by default.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Corel\\CorelDRAW\\13.0", "Language"), "32-bit");
    // A path that already names Wow6432Node is not redirected a second time.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Wow6432Node\\Corel\\CorelDRAW\\13.0", "Language"), "32-bit");
    // Software\Classes has its own Wow6432Node below it and is redirected there.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Classes\\.cdr", ""), "32-bit");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\System\\Setup", "v"), "system");
    // KEY_WOW64_64KEY turns the redirection off and reads the native key.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Corel\\CorelDRAW\\13.0", "Language", KEY_READ | KEY_WOW64_64KEY),
              "native");
    // HKEY_CURRENT_USER is not redirected.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Corel\\CorelDRAW\\13.0", "Language"), "user");
  }
  {
    TempPrefix prefix("win32");
    prefix.AddMachine(hive);
    // A 32-bit prefix ignores the Wow6432Node sections and reads the native keys.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Corel\\CorelDRAW\\13.0", "Language"), "native");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Classes\\.cdr", ""), "native");
  }
}

TEST(RegistryView, LinkKeysAreFollowed) {
  TempPrefix prefix("win64");
  prefix.AddMachine(
      "[Software\\\\Shared\\\\Sub] 0\n\"v\"=\"shared\"\n\n" +
      LinkBlock("Software\\\\Wow6432Node\\\\Linked", "\\Registry\\Machine\\Software\\Shared") + "\n" +
      LinkBlock("Software\\\\Wow6432Node\\\\Nowhere", "\\Registry\\Machine\\Software\\Missing"));
  // In the 32-bit view, Software\Linked is the link section; its target leads to Software\Shared,
  // so Sub is found there.
  EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Linked\\Sub", "v"), "shared");
  // The link key itself opens, since its target exists through Shared\Sub, but holds no "v".
  EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Linked", "v"), "");
  // A link whose target does not exist makes the key absent.
  EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Nowhere", "v"), "<absent>");
}

TEST(RegistryRead, MissingPrefixOrHiveIsAnEmptyRegistryAndNothingIsCreated) {
  TempDir dir;
  const std::filesystem::path missing = dir.Path() / "no-prefix";
  {
    TempPrefix prefix;  // restores WINEPREFIX afterwards
    setenv("WINEPREFIX", missing.c_str(), 1);
    TRegistry reg;
    reg.RootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.OpenKey("\\Software", false));
    // Even with create set, the open fails, and no folder is made for the missing prefix.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Corel", true));
    EXPECT_EQ(reg.ReadString("x"), "");
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
  TempPrefix prefix;
  std::filesystem::remove(prefix.Hive("user.reg"));
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey("\\Software\\Corel", false));
  // With the user hive removed, create fails too, and the file is not brought back.
  EXPECT_FALSE(reg.OpenKey("\\Software\\Corel", true));
  EXPECT_FALSE(std::filesystem::exists(prefix.Hive("user.reg")));
}

}  // namespace

namespace {

// What `wine reg export` writes (UTF-16LE with its mark, CRLF), read as a hive: every form of
// value a server hands over, keys below the exported one, and text that is no export refused.
TEST(ServerCopy, AnExportReadsAsTheHiveWouldHoldIt) {
  const std::string exported =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Corel\\Prefs]\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Corel\\Prefs\\Options - General]\r\n"
      "@=\"def\"\r\n"
      "\"E\"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,78,00,00,00\r\n"
      "\"StartUpAppDisplay\"=\"a\\\"b\\\\c \xE4\xB8\xAD\xE6\x96\x87\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Corel\\Prefs\\Options - General\\Sub]\r\n"
      "\"X\"=dword:00000005\r\n\r\n";
  // The UTF-16LE mark, followed by each code unit low byte first, as the export tool writes it.
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : Utf8ToUtf16(exported)) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  // Returns nothing for text that is not an export; otherwise returns hive text for the index.
  const auto text = hive::ExportAsHive(bytes);
  ASSERT_TRUE(text);
  const auto index = hive::HiveIndex::FromBytes(*text);
  ASSERT_TRUE(index->Understood()) << *text;
  // Splits a path and folds all of its components, then looks the key up.
  const auto key = [&](const char* path) {
    const hive::KeyPath p = hive::SplitKeyPath(hive::ToUtf16(path));
    return index->Lookup(hive::FoldKeyPath(p, p.size()));
  };
  const auto value = [&](const char* path, const char* name) {
    const auto v = hive::HiveIndex::FindValue(key(path), hive::FoldForCompare(hive::ToUtf16(name), false));
    // A value's stored bytes, or "<absent>" when the name is not in the key.
    return v ? v->bytes : std::string("<absent>");
  };
  // UTF-16LE bytes without the mark, for comparing against the stored string data.
  const auto wide = [](const std::string& utf8) {
    std::string out;
    for (const char16_t c : Utf8ToUtf16(utf8)) (out += static_cast<char>(c & 0xFF)) += static_cast<char>(c >> 8);
    return out;
  };
  EXPECT_TRUE(key("Software\\Corel\\Prefs").exists);
  EXPECT_TRUE(key("software\\corel\\prefs\\OPTIONS - GENERAL\\sub").exists);
  EXPECT_FALSE(key("Software\\Corel\\Prefs\\Options - Advanced").exists);
  EXPECT_EQ(value("Software\\Corel\\Prefs\\Options - General", "StartUpAppDisplay"),
            wide("a\"b\\c \xE4\xB8\xAD\xE6\x96\x87") + std::string(2, '\0'));
  EXPECT_EQ(value("Software\\Corel\\Prefs\\Options - General", ""), wide("def") + std::string(2, '\0'));
  EXPECT_EQ(value("Software\\Corel\\Prefs\\Options - General", "E"), wide("%PATH%x") + std::string(2, '\0'));
  // A dword is stored as four little-endian bytes, so 5 becomes 05 00 00 00.
  EXPECT_EQ(value("Software\\Corel\\Prefs\\Options - General\\Sub", "X"), std::string("\x05\0\0\0", 4));

  // A REGEDIT4 header that is not UTF-16 with the mark is refused.
  EXPECT_FALSE(hive::ExportAsHive("REGEDIT4\r\n"));
  // The mark followed by text that is no export is refused as well.
  EXPECT_FALSE(hive::ExportAsHive(std::string("\xFF\xFE", 2) + std::string("x\0", 2)));
}

}  // namespace
