// Faults while the repair writes: a full disk, refused permissions, a failing rename, a hive
// or profile file that turned into a folder or a link, a wineserver that starts halfway. Each
// ends in the error box the program's logic expects or in a clear refusal, and every file is
// the complete old one or the complete new one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "catalogue/program_texts.h"
#include "catalogue/versions.h"
#include "repair/one_key_repair.h"
#include "system/files_testing.h"
#include "system/prefix/registry/hive_edit.h"
#include "tests/hardening/tree_snapshot.h"
#include "tests/support/fake_wineserver.h"
#include "tests/support/recording_view.h"
#include "tests/support/repair_state.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {


class WriteFaults : public ::testing::Test {
protected:
  void SetUp() override {
    ResetRepairState();
    ws = prefix.DriveC() / "WS";
    fs::create_directories(ws);
    for (const char* f : WorkspaceFiles) std::ofstream(ws / f) << "old " << f;
  }
  void TearDown() override {
    SetReplaceHookForTesting(nullptr);
  }
  // The repair of version n as the window's handler guard runs it; `midway` runs in its
  // first pause. The text of the one box shown, or "" when none was.
  AnsiString Repair(int n, const std::function<void()>& midway = [] {}) {
    CurrentVersion = n;
    Versions[n].Installed = "Yes";
    Versions[n].Workspace = "C:\\WS";
    BoxRecorder boxes;
    int pauses = 0;
    try {
      OneKeyRepairClick(view, CurrentVersion, [&] {
        if (pauses++ == 0) midway();
      });
    } catch (const Exception& e) {
      Application.ShowException(e);
    }
    EXPECT_EQ(boxes.boxes.size(), 1u);
    return boxes.boxes.empty() ? AnsiString() : boxes.boxes.back().text;
  }
  // Every workspace file is gone, its old bytes, or the complete new CorelDRAW.ini.
  void ExpectWholeFiles() {
    for (const char* f : WorkspaceFiles) {
      std::ifstream in(ws / f, std::ios::binary);
      if (!in) continue;
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (bytes == "old " + std::string(f)) continue;
      EXPECT_STREQ(f, "CorelDRAW.ini");
      EXPECT_EQ(bytes.rfind("[Options - General]\r\nStartUpAppDisplay=1\r\n", 0), 0u) << bytes;
    }
    for (const auto& e : fs::directory_iterator(ws)) EXPECT_EQ(e.path().string().find("zorvin"), std::string::npos);
  }

  TempPrefix prefix{"win64"};
  RecordingView view;
  fs::path ws;
  std::unique_ptr<FakeWineserver> server;
};

const AnsiString kUnableIni = "Unable to write to C:\\WS\\CorelDRAW.ini.";
const AnsiString kFailedStartUp = "Failed to set data for 'StartUpAppDisplay'";

TEST_F(WriteFaults, ProfileBranchFaultsGiveTheErrorBoxAndWholeFiles) {
  struct Row {
    const char* what;
    std::function<void()> arrange;
  };
  const Row rows[] = {
      {"disk full", [] { SetReplaceHookForTesting([](ReplaceStep s) { return s == ReplaceStep::Write ? ENOSPC : 0; }); }},
      {"flush fails", [] { SetReplaceHookForTesting([](ReplaceStep s) { return s == ReplaceStep::SyncFile ? EIO : 0; }); }},
      {"rename fails", [] { SetReplaceHookForTesting([](ReplaceStep s) { return s == ReplaceStep::Rename ? EXDEV : 0; }); }},
      {"temporary file refused", [] { SetReplaceHookForTesting([](ReplaceStep s) { return s == ReplaceStep::CreateTemp ? EACCES : 0; }); }},
      {"folder made read-only midway", [this] { ::chmod(ws.c_str(), 0555); }},
      {"file turned into a folder midway", [this] {
         fs::remove(ws / "CorelDRAW.ini");
         fs::create_directories(ws / "CorelDRAW.ini" / "sub");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    view = RecordingView();
    EXPECT_EQ(Repair(9, row.arrange), kUnableIni);
    EXPECT_EQ(view.status, A("3、正在把优化参数写入到 CorelDRAW 9.0 软件配置文件里 ..."));
    ::chmod(ws.c_str(), 0755);
    SetReplaceHookForTesting(nullptr);
    if (fs::is_regular_file(ws / "CorelDRAW.ini") || !fs::exists(ws / "CorelDRAW.ini")) ExpectWholeFiles();
    fs::remove_all(ws);
  }
}

TEST_F(WriteFaults, RegistryBranchFaultsLeaveTheWholeOldHive) {
  const std::string hive = TempPrefix::Header("\\\\User\\\\S-1-5-21-0-0-0-1000", "win64") + "\n[" + kPrefs +
                           "] 1700000000\n#time=1d9f0a1b2c3d4e5\n\n[" + kPrefs +
                           "\\\\Options - General] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"StartUpAppDisplay\"=\"0\"\n";
  const AnsiString notFound = A("　　没有找到 CorelDRAW 12.0工作空间文件夹，请成功运行一次 CorelDRAW 12.0\r\r 后再运行本软件进行修复及参数优化！");
  struct Row {
    const char* what;
    std::function<void()> arrange;
    AnsiString box;
  };
  const Row rows[] = {
      {"disk full", [] { SetReplaceHookForTesting([](ReplaceStep s) { return s == ReplaceStep::Write ? ENOSPC : 0; }); }, kFailedStartUp},
      {"rename fails", [] { SetReplaceHookForTesting([](ReplaceStep s) { return s == ReplaceStep::Rename ? EIO : 0; }); }, kFailedStartUp},
      {"hive turned into a folder midway", [this] {
         fs::remove(prefix.Hive("user.reg"));
         fs::create_directories(prefix.Hive("user.reg") / "sub");
       }, notFound},
      {"hive no longer understood midway", [this, &hive] { prefix.WriteFile("user.reg", hive + "garbage line\n"); }, kFailedStartUp},
      // The server has the key but refuses the value.
      {"wineserver started midway", [this] { server = std::make_unique<FakeWineserver>(prefix, "#!/bin/sh\n[ \"$2\" = query ]\n"); }, kFailedStartUp},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(prefix.Hive("user.reg"));
    prefix.WriteFile("user.reg", hive);
    const auto snapshot = [&] { return SnapshotTree(prefix.Hive("user.reg")); };
    std::map<std::string, std::string> before;
    EXPECT_EQ(Repair(12, [&] {
                row.arrange();
                before = snapshot();
              }),
              row.box);
    server.reset();
    SetReplaceHookForTesting(nullptr);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(WriteFaults, AHiveThatIsALinkIsReplacedWholeAndItsTargetKept) {
  // user.reg a link to a hive elsewhere: the new hive takes the link's place by a rename, as
  // Wine saves it; the file the link named keeps every byte.
  const std::string hive = TempPrefix::Header("\\\\User\\\\S-1-5-21-0-0-0-1000", "win64") + "\n[" + kPrefs +
                           "\\\\Options - General] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"StartUpAppDisplay\"=\"0\"\n";
  TempDir elsewhere;
  std::ofstream(elsewhere.Path() / "user.reg") << hive;
  fs::remove(prefix.Hive("user.reg"));
  fs::create_symlink(elsewhere.Path() / "user.reg", prefix.Hive("user.reg"));
  EXPECT_TRUE(Repair(12).starts_with(A("　　CorelDRAW 12.0 完全修复成功")));
  std::ifstream in(elsewhere.Path() / "user.reg", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), hive);
  const std::string now = prefix.ReadFile("user.reg");
  EXPECT_TRUE(hive::IsCompletelyUnderstood(now));
  EXPECT_NE(now.find("\"StartUpAppDisplay\"=\"1\""), std::string::npos);
}

}  // namespace
