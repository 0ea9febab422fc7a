// The one-key repair end to end on small real prefixes: files on drive C, CorelDRAW.ini bytes,
// REG_SZ values in user.reg, the status line in order and the message boxes byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "catalogue/program_texts.h"
#include "catalogue/versions.h"
#include "repair/one_key_repair.h"
#include "repair/repair_texts.h"
#include "repair/swap_disks.h"
#include "system/registry.h"
#include "tests/support/recording_view.h"
#include "tests/support/repair_state.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class Repair : public ::testing::Test {
protected:
  void SetUp() override {
    ResetRepairState();
  }
  // Puts version n on screen as installed, with its workspace at C:\WS (a real folder).
  fs::path Show(int n, bool makeWorkspace = true) {
    shown = n;
    Versions[n].Installed = "Yes";
    Versions[n].Workspace = "C:\\WS";
    fs::path ws = prefix.DriveC() / "WS";
    if (makeWorkspace) {
      fs::create_directories(ws);
      for (const char* f : WorkspaceFiles) std::ofstream(ws / f) << "old";
      std::ofstream(ws / "keep.txt") << "mine";
    }
    return ws;
  }
  void Run() {
    OneKeyRepairClick(view, Application, shown, [this] { ++pauses; });
  }
  AnsiString Final(const std::vector<std::string>& items) {
    AnsiString t = A("　　CorelDRAW ") + CurrentName() + A(" 完全修复成功！并优化了以下参数：") + "\r" +
                   std::string(74, '-') + "\r\r";
    for (const auto& i : items) t += A(i) + "\r\r";
    return t + std::string(74, '-') + "\r" + A("　　如果您想知道更多 CorelDRAW 软件版本的信息请点击 『 CorelDRAW X 』 按钮！");
  }
  AnsiString CurrentName() { return Versions[shown].Name; }
  AnsiString NotFound(const AnsiString& name) {
    return A("　　没有找到 CorelDRAW ") + name + A("工作空间文件夹，请成功运行一次 CorelDRAW ") + name + "\r\r" +
           A(" 后再运行本软件进行修复及参数优化！");
  }
  std::vector<AnsiString> Steps(const AnsiString& name, int upTo) {
    std::vector<AnsiString> s = {A("1、正在查找 CorelDRAW ") + name + A(" 软件工作空间文件 ..."),
                                 A("2、正在计算电脑的磁盘大小用来作交换磁盘 ..."),
                                 A("3、正在把优化参数写入到 CorelDRAW ") + name + A(" 软件配置文件里 ..."),
                                 A("4、修复完毕！")};
    s.resize(upTo);
    return s;
  }

  TempPrefix prefix{"win64"};
  RecordingView view;
  int32_t shown = 0;  // the version the window shows
  BoxRecorder boxes;
  int pauses = 0;
};

// Three refusals: no version installed at all, the shown version marked "No", and the welcome
// record 2 with no count. Boxes are cleared per case but pauses is not, so the final check proves
// no case paused.
TEST_F(Repair, GuardRefusesWithoutTouchingAnything) {
  struct Case {
    int32_t count;
    int version;
    const char* installed;
    const char* name;
  } cases[] = {{0, 9, "Yes", "9.0"}, {3, 9, "No", "9.0"}, {0, 2, "", ""}};
  for (const Case& c : cases) {
    InstalledCount = c.count;
    shown = c.version;
    Versions[c.version].Installed = c.installed;
    boxes.boxes.clear();
    // A marker status: if the guard touched the status line, this text would be gone.
    view.status = "before";
    Run();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, A("　　您的电脑中没有安装 CorelDRAW ") + A(c.name) + A("，所以也不用修复！") +
                                       "\r\r" + A("非常感谢您使用本软件！！"));
    EXPECT_EQ(boxes.boxes[0].caption, A("绘影通之CorelDRAW篇 - 温馨提示"));
    EXPECT_EQ(boxes.boxes[0].flags, MB_ICONINFORMATION);
    EXPECT_EQ(view.status, "before");
    EXPECT_EQ(pauses, 0);
  }
}

// Version 9 takes the profile branch: workspace files are deleted and CorelDRAW.ini is rewritten,
// with no registry involved.
TEST_F(Repair, ProfileBranchDeletesSixFilesAndWritesFreshIni) {
  const fs::path ws = Show(9);
  // Called before Run so that the expected ini text and box text use the same drive choice the
  // repair makes.
  const SwapDisks disks = ChooseSwapDisks();
  Run();
  for (const char* f : WorkspaceFiles) {
    // CorelDRAW.ini is skipped because the repair writes a new one in its place.
    if (std::string(f) != "CorelDRAW.ini") {
      EXPECT_FALSE(fs::exists(ws / f)) << f;
    }
  }
  EXPECT_EQ(ReadBytes(ws / "keep.txt"), "mine");
  // Three sections in a fixed order, CRLF line ends, and every earlier key dropped, since the old
  // "old" content is gone.
  EXPECT_EQ(ReadBytes(ws / "CorelDRAW.ini"),
            "[Options - General]\r\nStartUpAppDisplay=1\r\n[Options - Advanced]\r\nMakeBackupOnSave=0\r\n"
            "[Bitmap Tile Manager]\r\nTileMgrPrimeDisk=" + disks.PrimaryDisk + "\r\nTileMgrSecDisk=" +
                disks.SecondaryDisk + "\r\n");
  auto steps = Steps("9.0", 4);
  steps.push_back(IdleStatusText());
  EXPECT_EQ(view.statusHistory, steps);
  // Each of the first three steps is a status then a refresh; step 4's status is replaced at once
  // by the idle text, with one refresh for both.
  EXPECT_EQ(view.events, (std::vector<std::string>{"status", "refresh", "status", "refresh", "status", "refresh",
                                                   "status", "status", "refresh"}));
  EXPECT_EQ(pauses, 3);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The disk names are AnsiString, so they go through Cp936ToUtf8 first; Final passes each item
  // through A along with the fixed text.
  EXPECT_EQ(boxes.boxes[0].text,
            Final({"　　1、软件一运行就开始一个新的文件；", "　　2、存储文件时不建立存储备份；",
                   "　　3、交换磁盘改为：     主=" + Cp936ToUtf8(disks.PrimaryDisk) + "    辅=" +
                       Cp936ToUtf8(disks.SecondaryDisk)}));
}

// The stored workspace text usually ends in a backslash once its last four bytes are cut, so
// the file paths carry two backslashes in a row, which Windows reads as one.
TEST_F(Repair, WorkspaceWithTrailingBackslash) {
  // The workspace is given in lower case as "ws" with a trailing backslash. The test expects the
  // repair to act on the WS folder that Show made.
  const fs::path ws = Show(9);
  Versions[9].Workspace = "C:\\ws\\";
  Run();
  EXPECT_FALSE(fs::exists(ws / "FiltMan.ini"));
  // "[Options - General]" is 19 bytes and CRLF adds 2, giving the 21 bytes compared here.
  EXPECT_EQ(ReadBytes(ws / "CorelDRAW.ini").substr(0, 21), "[Options - General]\r\n");
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

// With no workspace folder, the status line still reaches step 3 before the not-found box. The run
// pauses twice, not three times.
TEST_F(Repair, ProfileBranchWithoutWorkspaceShowsNotFound) {
  Show(9, false);
  Run();
  auto steps = Steps("9.0", 3);
  steps.push_back(IdleStatusText());
  EXPECT_EQ(view.statusHistory, steps);
  EXPECT_EQ(pauses, 2);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, NotFound("9.0"));
}

// The welcome view while versions are installed: record 2 has an empty name and an empty
// installation flag, so the guard passes and the not-found message names no version.
TEST_F(Repair, WelcomeViewRunsThroughToNotFound) {
  shown = 2;
  Run();
  // The empty name leaves two spaces between "CorelDRAW" and the next word.
  EXPECT_EQ(view.statusHistory.front(), A("1、正在查找 CorelDRAW  软件工作空间文件 ..."));
  EXPECT_EQ(view.statusHistory.back(), IdleStatusText());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, NotFound(""));
}

// The ini cannot be written, so the repair raises from step 3. It shows no box and puts the moved
// files back.
TEST_F(Repair, ProfileWriteFailureEndsAtStepThree) {
  const fs::path ws = Show(9);
  fs::remove(ws / "CorelDRAW.ini");
  fs::create_directory(ws / "CorelDRAW.ini");  // a folder where the file should be: it cannot be written
  try {
    Run();
    FAIL() << "no error raised";
  } catch (const Exception& e) {
    // The raised message is the write error as PutBackText wraps it.
    EXPECT_EQ(e.Message, PutBackText("Unable to write to C:\\WS\\CorelDRAW.ini"));
    // The box text for this error ends with the path and a full stop.
    EXPECT_TRUE(ExceptionBoxText(e.Message).ends_with("Unable to write to C:\\WS\\CorelDRAW.ini."));
  }
  // The exception leaves the status at step 3; the idle text is never set.
  EXPECT_EQ(view.status, Steps("9.0", 3).back());
  EXPECT_EQ(pauses, 2);
  EXPECT_TRUE(boxes.boxes.empty());
  // The files the repair had moved away are back.
  for (const char* f : WorkspaceFiles) {
    if (std::string(f) != "CorelDRAW.ini") {
      EXPECT_EQ(ReadBytes(ws / f), "old") << f;
    }
  }
}

// Registry-branch tests, where options live under Application Preferences in user.reg rather than
// in an ini file.
class RegistryRepair : public Repair {
protected:
  void Preferences(std::initializer_list<const char*> subkeys) {
    // One parent block holding "Other", then one block per subkey holding "Keep". Backslashes in
    // hive key names are written doubled, hence four in the literal.
    std::string blocks = "[" + kPrefs + "] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"Other\"=\"x\"\n\n";
    for (const char* s : subkeys)
      blocks += "[" + kPrefs + "\\\\" + s + "] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"Keep\"=\"k\"\n\n";
    prefix.AddUser(blocks);
  }
  // The key path is fixed to 12.0, so this helper only reads what version 12 tests wrote. A
  // missing subkey reads as "<no key>".
  AnsiString Read(const char* subkey, const char* name) {
    TRegistry reg(KEY_READ);
    reg.RootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKey("Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\" + AnsiString(subkey), false))
      return "<no key>";
    return reg.ReadString(name);
  }
};

TEST_F(RegistryRepair, WritesFourStringValues) {
  Show(12, false);  // no workspace folder: nothing deleted, the registry is still written
  Preferences({"Options - General", "Options - Advanced", "Bitmap Tile Manager"});
  const SwapDisks disks = ChooseSwapDisks();
  Run();
  EXPECT_EQ(Read("Options - General", "StartUpAppDisplay"), "1");
  EXPECT_EQ(Read("Options - Advanced", "MakeBackupOnSave"), "0");
  EXPECT_EQ(Read("Bitmap Tile Manager", "TileMgrPrimeDisk"), disks.PrimaryDisk);
  EXPECT_EQ(Read("Bitmap Tile Manager", "TileMgrSecDisk"), disks.SecondaryDisk);
  // A value the repair does not own survives in the same subkey.
  EXPECT_EQ(Read("Options - General", "Keep"), "k");
  // The on-disk hive text is checked as well, so the values reached user.reg itself.
  const std::string hive = prefix.ReadFile("user.reg");
  EXPECT_NE(hive.find("\"StartUpAppDisplay\"=\"1\""), std::string::npos);
  EXPECT_NE(hive.find("\"MakeBackupOnSave\"=\"0\""), std::string::npos);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text,
            Final({"　　1、软件一运行就开始一个新的文件；", "　　2、存储文件时不建立存储备份；",
                   "　　3、交换磁盘改为：     主=" + Cp936ToUtf8(disks.PrimaryDisk) + "    辅=" +
                       Cp936ToUtf8(disks.SecondaryDisk)}));
  EXPECT_EQ(view.status, IdleStatusText());
}

// Only what was written is reported, numbered from 1; missing keys are never created.
TEST_F(RegistryRepair, MissingSubkeyIsLeftOutOfTheMessage) {
  Show(12, false);
  Preferences({"Options - General", "Bitmap Tile Manager"});
  const SwapDisks disks = ChooseSwapDisks();
  Run();
  // Options - Advanced was never created, so MakeBackupOnSave is neither written nor reported.
  EXPECT_EQ(Read("Options - Advanced", "MakeBackupOnSave"), "<no key>");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The swap item moves up to number 2 once the advanced item drops out.
  EXPECT_EQ(boxes.boxes[0].text, Final({"　　1、软件一运行就开始一个新的文件；",
                                        "　　2、交换磁盘改为：     主=" + Cp936ToUtf8(disks.PrimaryDisk) +
                                            "    辅=" + Cp936ToUtf8(disks.SecondaryDisk)}));
}

// No preferences key at all. The repair shows its own not-found box, leaves the hive byte for
// byte, and stops after two pauses.
TEST_F(RegistryRepair, MissingPreferencesKeyIsNotReportedAsSuccess) {
  Show(12, false);
  const std::string before = prefix.ReadFile("user.reg");
  Run();
  EXPECT_EQ(prefix.ReadFile("user.reg"), before);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, PreferencesNotFoundText("12.0"));
  EXPECT_EQ(view.status, IdleStatusText());
  EXPECT_EQ(pauses, 2);
}

TEST_F(RegistryRepair, HiveThatCannotBeWrittenSafelyRaises) {
  Show(12, false);
  Preferences({"Options - General"});
  // A line in no hive format, appended after valid blocks.
  prefix.AddUser("this line is not part of any hive format\n");
  const std::string before = prefix.ReadFile("user.reg");
  try {
    Run();
    FAIL() << "no error raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Failed to set data for 'StartUpAppDisplay'");
    // Because the message ends in an apostrophe, the box text is the message unchanged.
    EXPECT_EQ(ExceptionBoxText(e.Message), e.Message);  // ends in an apostrophe: no full stop
  }
  EXPECT_EQ(prefix.ReadFile("user.reg"), before);
  // Refused before step 1: the status line never moved.
  EXPECT_TRUE(view.statusHistory.empty());
  // An error raised before step 1 produces no information box either.
  EXPECT_TRUE(boxes.boxes.empty());
}

// When step 3 cannot write, step 1 has deleted nothing: the user keeps the workspace and is told
// why, never that a folder is missing when it is the preferences that cannot be written.
TEST_F(RegistryRepair, ARepairThatCannotWriteDeletesNothing) {
  const AnsiString kFailedStartUp = "Failed to set data for 'StartUpAppDisplay'";
  struct Row {
    const char* what;
    int version;
    std::function<void()> arrange;
    AnsiString message;  // the error raised, or the information box shown
    bool raises;
  };
  // Mode 0555 keeps read and execute but removes every write bit.
  const auto noWriteBits = [](const fs::path& p) { fs::permissions(p, fs::perms(0555)); };
  const Row rows[] = {
      {"no preferences key", 12, [] {}, PreferencesNotFoundText("12.0"), false},
      {"preferences key without option keys", 12, [this] { Preferences({}); }, PreferencesNotFoundText("12.0"), false},
      {"user.reg without write bits", 12,
       [&, this] {
         Preferences({"Options - General"});
         fs::permissions(prefix.Hive("user.reg"), fs::perms(0444));
       },
       kFailedStartUp, true},
      {"prefix folder without write bits", 12,
       [&, this] {
         Preferences({"Options - General"});
         noWriteBits(prefix.Root());
       },
       kFailedStartUp, true},
      {"only a read-only advanced key", 13,
       [this] {
         // For version 13 only the advanced subkey exists. The first value with a key to write is
         // MakeBackupOnSave, so that is the one the error names.
         prefix.AddUser("[Software\\\\Corel\\\\CorelDRAW\\\\13.0\\\\CorelDRAW\\\\Application Preferences\\\\Options - Advanced] 0\n");
         fs::permissions(prefix.Hive("user.reg"), fs::perms(0444));
       },
       "Failed to set data for 'MakeBackupOnSave'", true},
      // Deleting follows the rule writing does, for root too.
      {"workspace folder without write bits", 9, [&, this] { noWriteBits(prefix.DriveC() / "WS"); },
       "Unable to write to C:\\WS\\CorelDRAW.ini", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Rows share one prefix, so each row resets state, rewrites user.reg to a bare header, and
    // clears the view, boxes and pauses. This stops one row's blocks or counts from reaching the
    // next.
    SetUp();
    prefix.WriteFile("user.reg", TempPrefix::Header("\\\\User\\\\S-1-5-21-0-0-0-1000", "win64"));
    view = RecordingView();
    boxes.boxes.clear();
    pauses = 0;
    const fs::path ws = Show(row.version);
    row.arrange();
    // Taken after arrange, so the later comparison only covers what the repair itself did.
    const std::string hive = prefix.ReadFile("user.reg");
    AnsiString raised;
    try {
      Run();
    } catch (const Exception& e) {
      raised = e.Message;
    }
    // Write bits are restored before any assertion, even for rows that never removed them.
    // Otherwise a failing row could leave folders the next row or teardown cannot change.
    fs::permissions(prefix.Root(), fs::perms(0755));
    fs::permissions(ws, fs::perms(0755));
    fs::permissions(prefix.Hive("user.reg"), fs::perms(0644));
    if (row.raises) {
      EXPECT_EQ(raised, row.message);
      EXPECT_TRUE(boxes.boxes.empty());
      EXPECT_TRUE(view.statusHistory.empty());
    } else {
      // Rows that do not raise must show exactly one information box carrying the row's text.
      EXPECT_EQ(raised, "");
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text, row.message);
    }
    // In every row, raising or not, all workspace files still exist.
    for (const char* f : WorkspaceFiles) EXPECT_TRUE(fs::exists(ws / f)) << f;
    EXPECT_EQ(prefix.ReadFile("user.reg"), hive);
    // Removes the folder so the next row's Show starts from a fresh workspace.
    fs::remove_all(ws);
  }
}

// The pause used outside tests is pinned by the value it returns.
TEST(RepairPauseTest, RealPauseCountsEveryStep) { EXPECT_EQ(RepairPause(), 500000001u); }

}  // namespace
