// Writing through TRegistry into hive files: only the changed key's block changes, values and
// keys land in Wine's sorted places, and a hive is never damaged or half written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <fstream>
#include <functional>
#include <vector>

#include "system/registry.h"
#include "system/prefix/files/files_testing.h"
#include "system/prefix/registry/hive_edit.h"
#include "system/prefix/registry/hive_text.h"
#include "tests/support/fake_wineserver.h"
#include "tests/support/temp_prefix.h"

namespace {

namespace fs = std::filesystem;

// A user.reg as Wine writes it (from a real prefix, trimmed).
const std::string kUserHive =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Control Panel\\\\Desktop] 1796996829\n"
    "#time=1dd89761e0a98b0\n"
    "\"ActiveWndTrkTimeout\"=dword:00000000\n"
    "\"UserPreferencesMask\"=hex:9e,1e,07,80,12,00,00,00\n"
    "\n"
    "[Software\\\\Corel\\\\CorelDRAW\\\\12.0\\\\CorelDRAW\\\\Application Preferences\\\\Options - Advanced] 1700000000\n"
    "#time=1da1b2c3d4e5f60\n"
    "#class=\"Corel\"\n"
    "\n"
    "[Software\\\\Corel\\\\CorelDRAW\\\\12.0\\\\CorelDRAW\\\\Application Preferences\\\\Options - General] 1700000000\n"
    "#time=1da1b2c3d4e5f60\n"
    "\"Alpha\"=\"a\"\n"
    "\"StartUpAppDisplay\"=\"0\"\n"
    "\"Zulu\"=\"z\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] 1796996829\n"
    "#time=1dd89761e0a98b0\n"
    "\"AppData\"=str(2):\"%USERPROFILE%\\\\AppData\\\\Roaming\"\n"
    "\"Blob\"=hex(3):00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18\n"
    "\"\\x540d\"=\"\\x7ed8\\x5f71\\x901a\"\n";

const std::string kOptionsGeneral =
    "Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\Options - General";

// The file split at its key lines; element 0 is the header.
std::vector<std::string> Blocks(const std::string& text) {
  std::vector<std::string> blocks{""};
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    nl = nl == std::string::npos ? text.size() : nl + 1;
    if (text[start] == '[') blocks.emplace_back();
    blocks.back() += text.substr(start, nl - start);
    start = nl;
  }
  return blocks;
}

void Write(const AnsiString& key, const AnsiString& name, const AnsiString& value, HKEY root = HKEY_CURRENT_USER) {
  TRegistry reg;
  reg.RootKey(root);
  ASSERT_TRUE(reg.OpenKey(key, false)) << key;
  reg.WriteString(name, value);
}

AnsiString ReadBack(const AnsiString& key, const AnsiString& name) {
  TRegistry reg(KEY_READ);
  reg.RootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(key, false)) return "<absent>";
  return reg.ReadString(name);
}

std::string FailureOf(const AnsiString& key, const AnsiString& name, uint32_t access = KEY_ALL_ACCESS) {
  TRegistry reg(access);
  reg.RootKey(HKEY_CURRENT_USER);
  reg.OpenKey(key, false);
  try {
    reg.WriteString(name, "1");
  } catch (const ERegistryException& e) {
    return e.Message;
  }
  return "<written>";
}

TEST(RegistryWrite, OnlyTheChangedKeyChangesAndItGetsNewTimestamps) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", kUserHive);
  ASSERT_TRUE(hive::IsCompletelyUnderstood(kUserHive));
  const time_t before = time(nullptr);
  Write(kOptionsGeneral, "startupappdisplay", "1");

  const auto oldBlocks = Blocks(kUserHive);
  const auto newBlocks = Blocks(prefix.ReadFile("user.reg"));
  ASSERT_EQ(oldBlocks.size(), newBlocks.size());
  for (size_t i = 0; i < oldBlocks.size(); ++i)
    if (i != 3) {
      EXPECT_EQ(oldBlocks[i], newBlocks[i]) << i;
    }

  // The stored spelling of the name stays; the key gets Wine's two timestamp lines.
  const std::string& changed = newBlocks[3];
  const size_t close = changed.find("] ");
  const long long seconds = std::stoll(changed.substr(close + 2));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, time(nullptr));
  const size_t timeAt = changed.find("#time=");
  const unsigned long long filetime = std::stoull(changed.substr(timeAt + 6), nullptr, 16);
  EXPECT_EQ((filetime - 116444736000000000ull) / 10000000, static_cast<unsigned long long>(seconds));
  EXPECT_EQ(changed.substr(changed.find('\n', timeAt) + 1), "\"Alpha\"=\"a\"\n\"StartUpAppDisplay\"=\"1\"\n\"Zulu\"=\"z\"\n\n");
  EXPECT_EQ(ReadBack(kOptionsGeneral, "StartUpAppDisplay"), "1");
}

TEST(RegistryWrite, NewValuesTakeWinesSortedPlaceAndEscaping) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", kUserHive);
  Write(kOptionsGeneral, "Ba", "x");
  Write(kOptionsGeneral, "B_", "y");  // '_' sorts before letters once lowercased
  Write(kOptionsGeneral, "", "default");
  Write(kOptionsGeneral, "Zz", A("绘影通 \"C:\\x\" ā0 āg"));
  Write("Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\Options - Advanced", "Only", "1");

  const auto blocks = Blocks(prefix.ReadFile("user.reg"));
  const std::string& general = blocks[3];
  EXPECT_EQ(general.substr(general.find('\n', general.find("#time=")) + 1),
            "@=\"default\"\n\"Alpha\"=\"a\"\n\"B_\"=\"y\"\n\"Ba\"=\"x\"\n\"StartUpAppDisplay\"=\"0\"\n\"Zulu\"=\"z\"\n"
            "\"Zz\"=\"\\x7ed8\\x5f71\\x901a \\\"C:\\\\x\\\" \\x01010 \\x101g\"\n\n");
  EXPECT_NE(blocks[2].find("#class=\"Corel\"\n\"Only\"=\"1\"\n\n"), std::string::npos) << blocks[2];
  EXPECT_EQ(ReadBack(kOptionsGeneral, "zz"), A("绘影通 \"C:\\x\" ā0 āg"));
  EXPECT_TRUE(hive::IsCompletelyUnderstood(prefix.ReadFile("user.reg")));
}

TEST(RegistryWrite, CreatedKeysGoInTreeOrderWithTheStoredSpellingOfTheirParents) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", kUserHive);
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\Bitmap Tile Manager", true));
  reg.WriteString("TileMgrPrimeDisk", "C");
  ASSERT_TRUE(reg.OpenKey(A("\\Software\\新建"), true));

  const auto blocks = Blocks(prefix.ReadFile("user.reg"));
  ASSERT_EQ(blocks.size(), 7u);
  EXPECT_TRUE(blocks[2].starts_with(
      "[Software\\\\Corel\\\\CorelDRAW\\\\12.0\\\\CorelDRAW\\\\Application Preferences\\\\Bitmap Tile Manager] "));
  EXPECT_TRUE(blocks[2].ends_with("\n\"TileMgrPrimeDisk\"=\"C\"\n\n"));
  EXPECT_TRUE(blocks[6].starts_with("[Software\\\\\\x65b0\\x5efa] ")) << blocks[6];
  EXPECT_EQ(blocks[5], Blocks(kUserHive)[4] + "\n");  // the old last block, now followed by one
  // Opening an existing key with create changes nothing.
  const std::string before = prefix.ReadFile("user.reg");
  ASSERT_TRUE(reg.OpenKey("\\Control Panel\\Desktop", true));
  ASSERT_TRUE(reg.OpenKey("\\Software\\Corel", true));  // implicit key
  EXPECT_EQ(prefix.ReadFile("user.reg"), before);
}

TEST(RegistryWrite, RefusalsRaiseTheMessageAndLeaveTheHiveAlone) {
  TempPrefix prefix;
  // A line Wine would not write: we could not keep what we do not understand.
  const std::string odd = kUserHive + "\n[Software\\\\Odd] 0\nsomething unexpected\n";
  prefix.WriteFile("user.reg", odd);
  EXPECT_EQ(FailureOf("\\Software\\Odd", "Name"), "Failed to set data for 'Name'");
  EXPECT_EQ(prefix.ReadFile("user.reg"), odd);

  prefix.WriteFile("user.reg", kUserHive);
  EXPECT_EQ(FailureOf(kOptionsGeneral, "Name", KEY_READ), "Failed to set data for 'Name'");
  EXPECT_EQ(FailureOf("\\Software\\Missing", "Name"), "Failed to set data for 'Name'");  // no key open
  EXPECT_EQ(prefix.ReadFile("user.reg"), kUserHive);
}

TEST(RegistryWrite, ReadOnlyHiveOrFolderRefusesWriteAccessButNotReading) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", kUserHive);
  for (const fs::path& target : {prefix.Hive("user.reg"), prefix.Root()}) {
    SCOPED_TRACE(target);
    const auto perms = fs::status(target).permissions();
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    TRegistry writer;
    writer.RootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(writer.OpenKey(kOptionsGeneral, false));
    EXPECT_FALSE(writer.OpenKey("\\Software\\New", true));
    EXPECT_EQ(ReadBack(kOptionsGeneral, "Alpha"), "a");
    fs::permissions(target, perms);
  }
  EXPECT_EQ(prefix.ReadFile("user.reg"), kUserHive);
}

// The write of a child process that is killed right before `step`; the parent then looks at
// what a crash there leaves.
void WriteKilledAt(ReplaceStep step) {
  const pid_t child = fork();
  if (child == 0) {
    SetReplaceHookForTesting([step](ReplaceStep s) {
      if (s == step) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    try {
      Write(kOptionsGeneral, "StartUpAppDisplay", "1");
    } catch (...) {
    }
    _exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

TEST(RegistryWrite, ACrashAtAnyStepLeavesTheWholeOldOrTheWholeNewHive) {
  TempPrefix prefix;
  for (ReplaceStep step : {ReplaceStep::CreateTemp, ReplaceStep::Write, ReplaceStep::SyncFile, ReplaceStep::Rename,
                           ReplaceStep::SyncFolder}) {
    SCOPED_TRACE(static_cast<int>(step));
    prefix.WriteFile("user.reg", kUserHive);
    WriteKilledAt(step);
    const std::string now = prefix.ReadFile("user.reg");
    if (step == ReplaceStep::SyncFolder) {
      EXPECT_TRUE(hive::IsCompletelyUnderstood(now));
      EXPECT_EQ(ReadBack(kOptionsGeneral, "StartUpAppDisplay"), "1");
    } else {
      EXPECT_EQ(now, kUserHive);
    }
    // The next write is not stopped by what the crash left, and clears it away.
    Write(kOptionsGeneral, "StartUpAppDisplay", "2");
    EXPECT_EQ(ReadBack(kOptionsGeneral, "StartUpAppDisplay"), "2");
    for (const auto& e : fs::directory_iterator(prefix.Root()))
      EXPECT_EQ(e.path().filename().string().find("zorvin"), std::string::npos) << e.path();
  }
}

// Another writer changes the hive while our write is between reading it and putting the new
// one in place: another window of ours (its own process), or Wine saving its copy. Neither
// change may be lost.
TEST(RegistryWrite, TwoWritersBothLand) {
  TempPrefix prefix;
  pid_t other = -1;
  struct Row {
    const char* what;
    std::function<void()> otherWriter;  // runs while our write waits at its rename
  };
  const Row rows[] = {
      {"another window of ours",
       [&other] {
         // It starts its write now, from the hive as it is on disk, and is given time to get
         // as far as it can before ours goes on.
         other = fork();
         if (other == 0) {
           // Another program has none of our open files, the lock on the folder among them.
           ::close_range(3, ~0U, 0);
           SetReplaceHookForTesting(nullptr);
           Write(kOptionsGeneral, "Theirs", "t");
           _exit(ReadBack(kOptionsGeneral, "Theirs") == "t" ? 0 : 1);
         }
         ::usleep(200000);
       }},
      {"a save by Wine",
       [&prefix] {
         // Wine writes its own temporary file and renames it over the hive.
         std::string text = prefix.ReadFile("user.reg");
         text.replace(text.find("\"Alpha\"=\"a\""), 11, "\"Alpha\"=\"a\"\n\"Theirs\"=\"t\"");
         WriteBytes(prefix.Root() / "reg1234.tmp", text);
         fs::rename(prefix.Root() / "reg1234.tmp", prefix.Hive("user.reg"));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    prefix.WriteFile("user.reg", kUserHive);
    bool once = true;
    SetReplaceHookForTesting([&](ReplaceStep step) {
      if (step == ReplaceStep::Rename && once) {
        once = false;
        row.otherWriter();
      }
      return 0;
    });
    Write(kOptionsGeneral, "Ours", "o");
    SetReplaceHookForTesting(nullptr);
    if (other > 0) {
      int status = -1;
      ::waitpid(other, &status, 0);
      EXPECT_EQ(status, 0);
      other = -1;
    }
    EXPECT_EQ(ReadBack(kOptionsGeneral, "Ours"), "o");
    EXPECT_EQ(ReadBack(kOptionsGeneral, "Theirs"), "t");
    EXPECT_EQ(ReadBack(kOptionsGeneral, "Zulu"), "z");
    EXPECT_TRUE(hive::IsCompletelyUnderstood(prefix.ReadFile("user.reg")));
  }
}

// A fake `wine` on PATH records its arguments: with a server running the hive file must not
// be touched, and the write goes to Wine's own `reg`.
TEST(RegistryWrite, WithAWineserverRunningTheWriteGoesThroughWine) {
  TempPrefix prefix("win64");
  prefix.WriteFile("system.reg", TempPrefix::Header("\\\\Machine", "win64") +
                                     "\n[Software\\\\Wow6432Node\\\\Corel] 0\n\"v\"=\"0\"\n");
  TempDir tools;
  const fs::path argsFile = tools.Path() / "args";
  const std::string before = prefix.ReadFile("system.reg");
  {
    FakeWineserver server(prefix, "#!/bin/sh\nprintf '%s\\n' \"$WINEPREFIX\" \"$@\" > '" + argsFile.string() + "'\n");
    Write("\\Software\\Corel", A("名"), A("绘影通"), HKEY_LOCAL_MACHINE);
  }

  EXPECT_EQ(prefix.ReadFile("system.reg"), before);
  std::ifstream in(argsFile);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  const std::vector<std::string> expected{prefix.Root().string(), "reg", "add", "HKLM\\Software\\Corel", "/reg:32",
                                          "/f", "/v", "名", "/t", "REG_SZ", "/d", "绘影通"};
  EXPECT_EQ(args, expected);
}

// The four values the repair writes for CorelDRAW 12, each in its own key, with old values.
const std::string kPreferences = "Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\";

std::string StepThreeHive() {
  const std::string key = "[Software\\\\Corel\\\\CorelDRAW\\\\12.0\\\\CorelDRAW\\\\Application Preferences\\\\";
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n" + key +
         "Bitmap Tile Manager] 1700000000\n#time=1da1b2c3d4e5f60\n\"TileMgrPrimeDisk\"=\"C:\"\n"
         "\"TileMgrSecDisk\"=\"C:\"\n\n" +
         key + "Options - Advanced] 1700000000\n#time=1da1b2c3d4e5f60\n\"MakeBackupOnSave\"=\"1\"\n\n" + key +
         "Options - General] 1700000000\n#time=1da1b2c3d4e5f60\n\"StartUpAppDisplay\"=\"0\"\n";
}

struct StepThreeValue {
  const char* key;
  const char* name;
  const char* before;
  const char* after;
};
const StepThreeValue kStepThree[] = {{"Options - General", "StartUpAppDisplay", "0", "1"},
                                     {"Options - Advanced", "MakeBackupOnSave", "1", "0"},
                                     {"Bitmap Tile Manager", "TileMgrPrimeDisk", "C:", "D:"},
                                     {"Bitmap Tile Manager", "TileMgrSecDisk", "C:", "E:"}};

// Writes the four values in one group; `afterWrite` runs after each write with its number.
void WriteStepThree(const std::function<void(int)>& afterWrite = {}) {
  RegistryWriteGroup group;
  for (int i = 0; i < 4; ++i) {
    Write(kPreferences + kStepThree[i].key, kStepThree[i].name, kStepThree[i].after);
    if (afterWrite) afterWrite(i + 1);
  }
  group.Commit();
}

// How many of the four values read as written: 0 or 4 is all or nothing.
int StepThreeLanded() {
  int landed = 0;
  for (const StepThreeValue& v : kStepThree) {
    const AnsiString now = ReadBack(kPreferences + v.key, v.name);
    EXPECT_TRUE(now == v.before || now == v.after) << v.name << " reads " << now;
    landed += now == v.after;
  }
  return landed;
}

TEST(RegistryWriteGroup, FourValuesLandInOneReplacementAndReadBackBefore) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", StepThreeHive());
  int renames = 0;
  SetReplaceHookForTesting([&](ReplaceStep step) {
    renames += step == ReplaceStep::Rename;
    return 0;
  });
  WriteStepThree([&](int written) {
    // Nothing is on disk before the group ends, yet every value written reads back.
    EXPECT_EQ(prefix.ReadFile("user.reg"), StepThreeHive()) << written;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ReadBack(kPreferences + kStepThree[i].key, kStepThree[i].name),
                i < written ? kStepThree[i].after : kStepThree[i].before);
  });
  SetReplaceHookForTesting(nullptr);
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(StepThreeLanded(), 4);
  EXPECT_TRUE(hive::IsCompletelyUnderstood(prefix.ReadFile("user.reg")));
}

// A crash after any of the writes, or at any step of the one replacement, leaves all four
// values old or all four new.
TEST(RegistryWriteGroup, ACrashLeavesAllFourOldOrAllFourNew) {
  TempPrefix prefix;
  struct Crash {
    int afterWrite;             // 1..4, or 0 for none
    std::optional<ReplaceStep> step;  // during the replacement
    int landed;
  };
  const Crash crashes[] = {{1, {}, 0}, {2, {}, 0}, {3, {}, 0}, {4, {}, 0},
                           {0, ReplaceStep::CreateTemp, 0}, {0, ReplaceStep::Write, 0},
                           {0, ReplaceStep::SyncFile, 0}, {0, ReplaceStep::Rename, 0},
                           {0, ReplaceStep::SyncFolder, 4}};
  for (const Crash& c : crashes) {
    SCOPED_TRACE(c.afterWrite);
    SCOPED_TRACE(c.step ? static_cast<int>(*c.step) : -1);
    prefix.WriteFile("user.reg", StepThreeHive());
    const pid_t child = fork();
    if (child == 0) {
      if (c.step)
        SetReplaceHookForTesting([step = *c.step](ReplaceStep s) {
          if (s == step) ::kill(::getpid(), SIGKILL);
          return 0;
        });
      WriteStepThree([&](int written) {
        if (written == c.afterWrite) ::kill(::getpid(), SIGKILL);
      });
      _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not stopped";
    EXPECT_EQ(StepThreeLanded(), c.landed);
    EXPECT_TRUE(hive::IsCompletelyUnderstood(prefix.ReadFile("user.reg")));
  }
}

// A write that fails ends the run at once; the values written before it still land.
TEST(RegistryWriteGroup, ValuesBeforeAFailedWriteStillLand) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", StepThreeHive());
  try {
    RegistryWriteGroup group;
    Write(kPreferences + kStepThree[0].key, kStepThree[0].name, kStepThree[0].after);
    TRegistry reg(KEY_READ);
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kPreferences + kStepThree[1].key, false));
    reg.WriteString(kStepThree[1].name, kStepThree[1].after);
    ADD_FAILURE() << "a key opened for reading took a write";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, "Failed to set data for 'MakeBackupOnSave'");
  }
  EXPECT_EQ(ReadBack(kPreferences + kStepThree[0].key, kStepThree[0].name), "1");
  EXPECT_EQ(ReadBack(kPreferences + kStepThree[1].key, kStepThree[1].name), "1");
  EXPECT_NE(prefix.ReadFile("user.reg").find("\"StartUpAppDisplay\"=\"1\""), std::string::npos);
}

// A hive that cannot be replaced when the group ends: nothing lands, and the error names the
// first value of the group.
TEST(RegistryWriteGroup, AHiveThatCannotBeWrittenRaisesForTheFirstValue) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", StepThreeHive());
  SetReplaceHookForTesting([](ReplaceStep step) { return step == ReplaceStep::Write ? ENOSPC : 0; });
  std::string message;
  try {
    WriteStepThree();
  } catch (const ERegistryException& e) {
    message = e.Message;
  }
  SetReplaceHookForTesting(nullptr);
  EXPECT_EQ(message, "Failed to set data for 'StartUpAppDisplay'");
  EXPECT_EQ(prefix.ReadFile("user.reg"), StepThreeHive());
  EXPECT_EQ(StepThreeLanded(), 0);
}

// The text with every timestamp a write sets blanked: "] <seconds>" and "#time=<filetime>".
std::string WithoutStamps(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    const bool stamp = (text[i] == ' ' && i > 0 && text[i - 1] == ']') ||
                       (i >= 5 && text.compare(i - 5, 6, "#time=") == 0);
    if (stamp)
      while (i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
  }
  return out;
}

// A group holds its edits as changes of key blocks and writes them at its end: the hive it
// writes is the one the same writes make one at a time, whatever order the hive is in.
TEST(RegistryWriteGroup, WritesWhatTheSameWritesMakeOneByOne) {
  const std::string head = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n";
  const std::pair<const char*, std::string> hives[] = {
      {"in Wine's order", StepThreeHive()},
      {"keys out of order, one key in two sections",
       head + "[Software\\\\Zed] 0\n\"z\"=\"1\"\n\n[Software\\\\Corel\\\\b] 0\n\"v\"=\"1\"\n\n"
              "[Software\\\\Corel] 0\n\"w\"=\"1\"\n\n[Software\\\\corel\\\\B] 0\n\"x\"=\"2\"\n"},
      {"no line end after the last value", head + "[Software\\\\Corel] 0\n\"w\"=\"1\""},
      {"no line end after a key left alone", head + "[Software\\\\Corel\\\\Zz] 0\n\"w\"=\"1\""},
      {"no keys at all", head},
  };
  const auto writeAll = [] {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    for (const char* key : {"Software\\Corel", "Software\\Corel\\B", "Software\\Corel\\New\\Deeper", "Software\\Aaa",
                            "Software\\Zzz", kPreferences.c_str()}) {
      if (!reg.OpenKey(std::string("\\") + key, true)) continue;
      reg.WriteString("v", "new");
      reg.WriteString("a", "first");
      reg.WriteString("A", "again");
      reg.WriteString("", "default");
    }
    for (const StepThreeValue& v : kStepThree)
      if (reg.OpenKey("\\" + kPreferences + v.key, false)) reg.WriteString(v.name, v.after);
  };
  for (const auto& [what, text] : hives) {
    SCOPED_TRACE(what);
    TempPrefix prefix;
    prefix.WriteFile("user.reg", text);
    writeAll();
    const std::string oneByOne = prefix.ReadFile("user.reg");
    prefix.WriteFile("user.reg", text);
    {
      RegistryWriteGroup group;
      writeAll();
      group.Commit();
    }
    const std::string grouped = prefix.ReadFile("user.reg");
    EXPECT_NE(grouped, text);
    EXPECT_EQ(WithoutStamps(grouped), WithoutStamps(oneByOne));
    EXPECT_TRUE(hive::IsCompletelyUnderstood(grouped)) << grouped;
  }
}

}  // namespace

// The check before a write reads strings without building them; it must stop where the parser
// stops, or a hive the parser would misread could be written over.
TEST(RegistryWrite, WholeHiveCheckReadsStringsAsTheParserDoes) {
  const std::string strings[] = {
      "plain",       "esc\\\"aped quote", "back\\\\slash",   "\\x4e2d\\x6587", "\\101\\0",
      "\xe4\xb8\xad", "cut\xe4\xb8",       "cut\xe4",        "\\\xe4\xb8\xad",  "trailing\\",
      "\\x",         "\\\n continued",    "",
  };
  for (const std::string& s : strings) {
    for (const std::string& tail : {std::string("\""), std::string("\n"), std::string()}) {
      const std::string text = s + tail;
      const char* stop = nullptr;
      hive::UnescapeString(text.data(), text.data() + text.size(), &stop);
      EXPECT_EQ(hive::SkipEscapedString(text.data(), text.data() + text.size()) - text.data(), stop - text.data())
          << text;
    }
  }
  const std::string head = "WINE REGISTRY Version 2\n\n[Software\\\\Test] 1700000000\n";
  const std::pair<const char*, bool> lines[] = {
      {"\"Name\"=\"value\"", true},
      {"\"Na\\\"me\"=\"va\\\"lue\"", true},
      {"@=str(2):\"%PATH%\"", true},
      {"\"Name\"=\"unclosed", false},
      {"\"Name=\"value\"", false},
      {"\"Name\"=\"value\" extra", false},
      {"\"unclosed=dword:00000001", false},
  };
  for (const auto& [line, understood] : lines)
    EXPECT_EQ(hive::IsCompletelyUnderstood(head + line + "\n"), understood) << line;
}
