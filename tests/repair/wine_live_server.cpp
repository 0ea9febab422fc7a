// The repair and its undo while Wine runs on the prefix (a wineserver kept alive, as when
// CorelDRAW or ZorvinCD.exe is open): the server holds values newer than the hive file, and
// they are the ones recorded, restored and left alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "catalogue/versions.h"
#include "repair/repair_transaction.h"
#include "system/files.h"
#include "system/prefix/registry/wineserver.h"
#include "system/registry.h"
#include "tests/support/repair_state.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/wine_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path kWine64 = "/usr/lib/wine/wine64";
const fs::path kWineserver = "/usr/lib/wine/wineserver";
const std::string kBase = "HKCU\\Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\";

int RunIn(const fs::path& prefix, std::vector<std::string> args) {
  const pid_t pid = StartProgram(args, {"WINEPREFIX=" + prefix.string(), "WINEDEBUG=-all", "LC_ALL=C.UTF-8"});
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LiveServer : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!fs::exists(kWine64) || !fs::exists(kWineserver)) return;
    dir_ = new TempDir;
    prefix_ = dir_->Path() / "pfx";
    ready_ = RunIn(prefix_, {kWine64.string(), "wineboot", "-i"}) == 0 && RunIn(prefix_, {kWineserver.string(), "-w"}) == 0;
  }
  static void TearDownTestSuite() {
    if (dir_) {
      RunIn(prefix_, {kWineserver.string(), "-k"});
      RunIn(prefix_, {kWineserver.string(), "-w"});
    }
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "Wine is not usable here";
    setenv("WINEPREFIX", prefix_.c_str(), 1);
    ResetRepairState();
    Versions[12].Installed = "Yes";
    InstalledCount = 1;
    Versions[12].Workspace = "C:\\WS12";
    fs::create_directories(prefix_ / "drive_c" / "WS12");
    // CorelDRAW's option keys, saved in the hive file while no server runs.
    for (const char* sub : {"Options - General", "Options - Advanced", "Bitmap Tile Manager"})
      ASSERT_EQ(Wine({"reg", "add", kBase + sub, "/v", "Other", "/d", "x", "/f"}), 0);
    ASSERT_EQ(Wine({"reg", "add", kBase + "Options - General", "/v", "StartUpAppDisplay", "/d", "0", "/f"}), 0);
    ASSERT_EQ(RunIn(prefix_, {kWineserver.string(), "-w"}), 0);
  }
  void TearDown() override {
    RunIn(prefix_, {kWineserver.string(), "-k"});
    RunIn(prefix_, {kWineserver.string(), "-w"});
    unsetenv("WINEPREFIX");
  }

  static int Wine(std::vector<std::string> args) {
    args.insert(args.begin(), "wine");
    return RunIn(prefix_, args);
  }
  // A server that stays a while after its last client, as one of a program left open.
  static bool StartServer() {
    if (RunIn(prefix_, {kWineserver.string(), "-p60"}) != 0) return false;
    for (int i = 0; i < 400 && !hive::WineserverRunning(prefix_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return hive::WineserverRunning(prefix_);
  }
  // The value as the running server has it ("" when absent).
  static std::string Live(const std::string& sub, const std::string& name) {
    const WineResult r = RunWithPrefix(prefix_, Wine64Path(), {"reg", "query", kBase + sub, "/v", name});
    if (r.exitCode != 0) return "";
    const size_t at = r.output.find("REG_SZ");
    if (at == std::string::npos) return "?";
    std::string value = r.output.substr(at + 6);
    value.erase(0, value.find_first_not_of(' '));
    return value.substr(0, value.find_first_of("\r\n"));
  }

  static TempDir* dir_;
  static fs::path prefix_;
  static bool ready_;
};

TempDir* LiveServer::dir_ = nullptr;
fs::path LiveServer::prefix_;
bool LiveServer::ready_ = false;

// Values set and keys deleted in the running server, not yet in the file: the repair records
// and skips as the server has them, and an undo at once (the server has not saved yet) restores
// the values the server had, there and, once it saves, in the file.
TEST_F(LiveServer, TheServersValuesAreTheOnesRecordedAndRestored) {
  struct Row {
    const char* what;
    std::vector<std::string> change;  // a `reg` command run through the live server
    bool backupOption;                // the repair writes MakeBackupOnSave
  };
  const Row rows[] = {
      {"value set live", {"reg", "add", kBase + "Options - General", "/v", "StartUpAppDisplay", "/d", "7", "/f"}, true},
      {"key deleted live", {"reg", "delete", kBase + "Options - Advanced", "/f"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (&row != &rows[0]) SetUp();
    ASSERT_TRUE(StartServer());
    ASSERT_EQ(Wine(row.change), 0);
    const std::string startUp = Live("Options - General", "StartUpAppDisplay");

    const RepairOutcome repair = RepairVersion(12);
    ASSERT_EQ(repair.result, RepairOutcome::Repaired) << Cp936ToUtf8(repair.message);
    bool backup = false;
    for (const OptionValue& v : repair.point.values) {
      backup = backup || v.name == "MakeBackupOnSave";
      if (v.name == "StartUpAppDisplay") {
        EXPECT_EQ(v.before, startUp);
      }
    }
    EXPECT_EQ(backup, row.backupOption);
    EXPECT_EQ(Live("Options - General", "StartUpAppDisplay"), "1");

    const UndoOutcome undo = UndoLastRepair(12);
    ASSERT_EQ(undo.result, UndoOutcome::Undone) << Cp936ToUtf8(undo.message);
    EXPECT_TRUE(undo.changedValues.empty());
    EXPECT_EQ(Live("Options - General", "StartUpAppDisplay"), startUp);
    EXPECT_EQ(Live("Bitmap Tile Manager", "TileMgrPrimeDisk"), "");
    ASSERT_EQ(RunIn(prefix_, {kWineserver.string(), "-k"}), 0);
    ASSERT_EQ(RunIn(prefix_, {kWineserver.string(), "-w"}), 0);
    TRegistry reg(KEY_READ);
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\Options - General", false));
    EXPECT_EQ(reg.ReadString("StartUpAppDisplay"), startUp);
    TearDown();
  }
}

}  // namespace
