// TIniFile on real files of a temporary prefix: the bytes each write leaves, the refusals, and
// what an interrupted replacement leaves on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "system/prefix/files/files_testing.h"
#include "system/inifiles.h"
#include "tests/files/profile_cases.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

ino_t Inode(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_ino;
}

// Files in the folder other than the ones named.
std::vector<std::string> Leftovers(const fs::path& folder, const std::string& keep) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename() != keep) out.push_back(e.path().filename().string());
  return out;
}

void ExpectUnableToWrite(TIniFile& ini, const AnsiString& value) {
  try {
    ini.WriteString("A", "k", value);
    ADD_FAILURE() << "no error for " << ini.FileName;
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message, "Unable to write to " + ini.FileName);
  }
}

class ProfileTable : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileTable, LeavesTheBytesWineLeaves) {
  const ProfileCase& c = GetParam();
  TempPrefix prefix;
  const fs::path file = prefix.DriveC() / "t.ini";
  if (c.Before) WriteBytes(file, *c.Before);
  const ino_t before = c.Before ? Inode(file) : 0;

  TIniFile ini("C:\\t.ini");
  for (const auto& call : c.Calls) ini.WriteString(call.Section, call.Key, call.Value);

  EXPECT_EQ(ReadBytes(file), c.After);
  if (c.Untouched) {
    EXPECT_EQ(Inode(file), before) << "rewritten although nothing changed";
  }
  EXPECT_TRUE(Leftovers(prefix.DriveC(), "t.ini").empty());
}

std::string CaseName(const ::testing::TestParamInfo<ProfileCase>& c) { return c.param.Name; }
INSTANTIATE_TEST_SUITE_P(Cases, ProfileTable, ::testing::ValuesIn(ProfileCases()), CaseName);

TEST(ProfileWriter, WriteIntegerStoresDecimalTextAndCaselessPathFindsTheFile) {
  TempPrefix prefix;
  fs::create_directories(prefix.DriveC() / "Corel" / "Work");
  TIniFile ini("c:\\CORE L\\..\\corel\\WORK\\CorelDRAW.ini");
  ini.WriteInteger("Options - Advanced", "MakeBackupOnSave", 0);
  ini.WriteInteger("Options - Advanced", "Min", -2147483647 - 1);
  EXPECT_EQ(ReadBytes(prefix.DriveC() / "Corel" / "Work" / "CorelDRAW.ini"),
            "[Options - Advanced]\r\nMakeBackupOnSave=0\r\nMin=-2147483648\r\n");
}

TEST(ProfileWriter, KeepsTheFileModeAndNewFilesFollowTheUmask) {
  TempPrefix prefix;
  const fs::path file = prefix.DriveC() / "t.ini";
  WriteBytes(file, "[A]\r\nk=1\r\n");
  ::chmod(file.c_str(), 0640);
  TIniFile("C:\\t.ini").WriteString("A", "k", "2");
  struct stat st {};
  ::stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const mode_t mask = ::umask(022);
  TIniFile("C:\\new.ini").WriteString("A", "k", "2");
  ::umask(mask);
  ::stat((prefix.DriveC() / "new.ini").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(ProfileWriter, RefusesWhatCannotBeWritten) {
  TempPrefix prefix;
  const fs::path c = prefix.DriveC();
  // Read-only means no write bit at all, so this holds for root too.
  fs::create_directories(c / "ro");
  WriteBytes(c / "ro" / "in.ini", "[A]\r\nk=1\r\n");
  WriteBytes(c / "locked.ini", "[A]\r\nk=1\r\n");
  ::chmod((c / "locked.ini").c_str(), 0444);
  ::chmod((c / "ro").c_str(), 0555);
  fs::create_directories(c / "folder.ini");

  struct Row {
    AnsiString file;
    AnsiString value;
  };
  const Row rows[] = {
      {"C:\\missing\\x.ini", "1"},                // folder missing: nothing is created
      {"Q:\\x.ini", "1"},                         // unmapped drive
      {"\\\\server\\share\\x.ini", "1"},          // UNC
      {"C:\\locked.ini", "2"},                    // read-only file
      {"C:\\locked.ini", "1"},                    // ... even for the value it already holds
      {"C:\\ro\\new.ini", "1"},                   // read-only folder
      {"C:\\ro\\in.ini", "1"},                    // ... even for an unchanged file in it
      {"C:\\folder.ini", "1"},                    // a folder
      {"C:\\" + A("绘影通") + "\\x.ini", "1"},    // the message names the file as given
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    TIniFile ini(row.file);
    ExpectUnableToWrite(ini, row.value);
  }
  EXPECT_FALSE(fs::exists(c / "missing"));
  EXPECT_EQ(ReadBytes(c / "locked.ini"), "[A]\r\nk=1\r\n");
  EXPECT_EQ(Leftovers(c / "ro", "in.ini"), std::vector<std::string>{});
}

// Each step of the replacement failing: the old file stays whole and no temporary file is left;
// only a failure to flush the folder comes after the new file is in place.
TEST(ProfileWriter, FailedReplaceStepKeepsOldFile) {
  const std::string oldBytes = "[A]\r\nk=1\r\n", newBytes = "[A]\r\nk=2\r\n";
  const std::pair<ReplaceStep, bool> steps[] = {
      {ReplaceStep::CreateTemp, true}, {ReplaceStep::Write, true},       {ReplaceStep::SyncFile, true},
      {ReplaceStep::Rename, true},     {ReplaceStep::SyncFolder, false},
  };
  for (const auto& [step, fails] : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    TempPrefix prefix;
    const fs::path file = prefix.DriveC() / "t.ini";
    WriteBytes(file, oldBytes);
    SetReplaceHookForTesting([step = step](ReplaceStep s) { return s == step ? EIO : 0; });
    TIniFile ini("C:\\t.ini");
    if (fails) ExpectUnableToWrite(ini, "2");
    else EXPECT_NO_THROW(ini.WriteString("A", "k", "2"));
    SetReplaceHookForTesting(nullptr);
    EXPECT_EQ(ReadBytes(file), fails ? oldBytes : newBytes);
    EXPECT_TRUE(Leftovers(prefix.DriveC(), "t.ini").empty());
  }
}

// The process dying at each step: the file holds the old bytes or the new ones, never a mix.
TEST(ProfileWriterDeathTest, CrashAtAnyStepLeavesOldOrNewFile) {
  const std::string oldBytes = "[A]\r\nk=1\r\n", newBytes = "[A]\r\nk=" + std::string(5000, 'x') + "\r\n";
  for (ReplaceStep step : {ReplaceStep::CreateTemp, ReplaceStep::Write, ReplaceStep::SyncFile, ReplaceStep::Rename,
                           ReplaceStep::SyncFolder}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempPrefix prefix;
    const fs::path file = prefix.DriveC() / "t.ini";
    WriteBytes(file, oldBytes);
    EXPECT_EXIT(
        {
          SetReplaceHookForTesting([step](ReplaceStep s) {
            if (s == step) ::_exit(7);
            return 0;
          });
          TIniFile("C:\\t.ini").WriteString("A", "k", std::string(5000, 'x'));
        },
        ::testing::ExitedWithCode(7), "");
    // The file must be the old one or the new one, whole; which one depends on the step.
    EXPECT_TRUE(ReadBytes(file) == (step == ReplaceStep::SyncFolder ? newBytes : oldBytes));
  }
}

TEST(ProfileReader, ReadsWhatWindowsReads) {
  TempPrefix prefix;
  WriteBytes(prefix.DriveC() / "a.ini", "[Opt]\r\n q = \"two words\" \r\nbare\r\n[opt]\r\nlater=1\r\n");
  WriteBytes(prefix.DriveC() / "u.ini", "\xEF\xBB\xBF[A]\r\nname=" + kHuiYingTongUtf8 + "\r\n");
  TIniFile a("C:\\a.ini");
  EXPECT_EQ(a.ReadString("OPT", "Q", "d"), "two words");
  EXPECT_EQ(a.ReadString("opt", "bare", "d"), "d");  // a line without '=' has no value
  EXPECT_EQ(a.ReadString("opt", "later", "d"), "d");  // only the first [opt] counts
  EXPECT_EQ(a.ReadString("none", "q", "d"), "d");
  EXPECT_EQ(TIniFile("C:\\u.ini").ReadString("a", "name", ""), kHuiYingTongGbk);
  EXPECT_EQ(TIniFile("C:\\missing.ini").ReadString("a", "name", "d"), "d");
}

}  // namespace
