// Faults while the repair writes: a full disk, refused permissions, a failing rename, a hive
// or profile file that turned into a folder or a link, a wineserver that starts halfway. Each
// ends in the error box the program's logic expects or in a clear refusal, and every file is
// the complete old one or the complete new one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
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
#include "repair/repair_texts.h"
#include "system/prefix/files/files_testing.h"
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
    shown = n;
    Versions[n].Installed = "Yes";
    Versions[n].Workspace = "C:\\WS";
    BoxRecorder boxes;
    int pauses = 0;
    try {
      OneKeyRepairClick(view, Application, shown, [&] {
        if (pauses++ == 0) midway();
      });
    } catch (const Exception& e) {
      Application.ShowException(e);
    }
    EXPECT_EQ(boxes.boxes.size(), 1u);
    return boxes.boxes.empty() ? AnsiString() : boxes.boxes.back().text;
  }
  // Every workspace file is its old bytes, in the workspace or kept in a restore point, or the
  // complete new CorelDRAW.ini; no temporary file is left in the workspace.
  void ExpectWholeFiles(bool stageMayStay = false) {
    std::map<std::string, std::string> kept;
    const fs::path own = prefix.DriveC() / "users";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(own, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file()) kept[it->path().filename().string()] = ReadBytes(it->path());
    for (const char* f : WorkspaceFiles) {
      const std::string old = "old " + std::string(f);
      if (!fs::is_regular_file(ws / f)) {
        EXPECT_EQ(kept[f], old) << f << " is lost";
        continue;
      }
      const std::string bytes = ReadBytes(ws / f);
      if (bytes == old) continue;
      EXPECT_STREQ(f, "CorelDRAW.ini");
      EXPECT_EQ(bytes.rfind("[Options - General]\r\nStartUpAppDisplay=1\r\n", 0), 0u) << bytes;
      EXPECT_EQ(kept[f], old);
    }
    for (const auto& e : fs::directory_iterator(ws)) {
      const std::string name = e.path().filename().string();
      // The new file staged beside the old cannot leave a folder that turned read-only; the
      // next repair removes it.
      if (stageMayStay && name == "CorelDRAW.ini.zorvin-stage") continue;
      EXPECT_EQ(name.find("zorvin"), std::string::npos) << name;
    }
  }

  TempPrefix prefix{"win64"};
  RecordingView view;
  int32_t shown = 0;  // the version the window shows
  fs::path ws;
  std::unique_ptr<FakeWineserver> server;
};

const AnsiString kUnableIni = "Unable to write to C:\\WS\\CorelDRAW.ini.";
const AnsiString kFailedStartUp = "Failed to set data for 'StartUpAppDisplay'";
// A write that fails once the files have moved: they are back and the box says so.
const AnsiString kPutBack = PutBackText(kFailedStartUp);

TEST_F(WriteFaults, ProfileBranchFaultsGiveTheErrorBoxAndWholeFiles) {
  struct Row {
    const char* what;
    std::function<void()> arrange;
    bool midway;  // after step 1 moved the files; else before the repair starts
  };
  const auto inject = [](ReplaceStep step, int error) {
    return [step, error] { SetReplaceHookForTesting([=](ReplaceStep s) { return s == step ? error : 0; }); };
  };
  const Row rows[] = {
      {"disk full", inject(ReplaceStep::Write, ENOSPC), false},
      {"flush fails", inject(ReplaceStep::SyncFile, EIO), false},
      {"rename fails", inject(ReplaceStep::Rename, EXDEV), false},
      {"temporary file refused", inject(ReplaceStep::CreateTemp, EACCES), false},
      {"folder made read-only midway", [this] { ::chmod(ws.c_str(), 0555); }, true},
      {"file turned into a folder midway", [this] { fs::create_directories(ws / "CorelDRAW.ini" / "sub"); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    view = RecordingView();
    if (!row.midway) row.arrange();
    const AnsiString box = Repair(9, row.midway ? row.arrange : [] {});
    EXPECT_TRUE(box.ends_with(kUnableIni)) << box;
    if (row.midway) {
      EXPECT_EQ(view.status, A("3、正在把优化参数写入到 CorelDRAW 9.0 软件配置文件里 ..."));
    } else {
      // Refused before step 1: nothing moved, the status line untouched.
      EXPECT_EQ(box, kUnableIni);
      EXPECT_TRUE(view.statusHistory.empty());
      for (const char* f : WorkspaceFiles) EXPECT_EQ(ReadBytes(ws / f), "old " + std::string(f));
    }
    ::chmod(ws.c_str(), 0755);
    SetReplaceHookForTesting(nullptr);
    ExpectWholeFiles(row.midway);
    fs::remove_all(ws);
    fs::remove_all(prefix.DriveC() / "users");
  }
}

TEST_F(WriteFaults, RegistryBranchFaultsLeaveTheWholeOldHive) {
  const std::string hive = TempPrefix::Header("\\\\User\\\\S-1-5-21-0-0-0-1000", "win64") + "\n[" + kPrefs +
                           "] 1700000000\n#time=1d9f0a1b2c3d4e5\n\n[" + kPrefs +
                           "\\\\Options - General] 1700000000\n#time=1d9f0a1b2c3d4e5\n\"StartUpAppDisplay\"=\"0\"\n";
  struct Row {
    const char* what;
    std::function<void()> arrange;
    AnsiString box;
  };
  const Row rows[] = {
      {"disk full", [] { SetReplaceHookForTesting([](ReplaceStep s) { return s == ReplaceStep::Write ? ENOSPC : 0; }); }, kPutBack},
      {"rename fails", [] { SetReplaceHookForTesting([](ReplaceStep s) { return s == ReplaceStep::Rename ? EIO : 0; }); }, kPutBack},
      {"hive turned into a folder midway", [this] {
         fs::remove(prefix.Hive("user.reg"));
         fs::create_directories(prefix.Hive("user.reg") / "sub");
       }, kPutBack},
      {"hive no longer understood midway", [this, &hive] { prefix.WriteFile("user.reg", hive + "garbage line\n"); }, kPutBack},
      // The server has the key but refuses the value.
      {"wineserver started midway", [this] { server = std::make_unique<FakeWineserver>(prefix, "#!/bin/sh\n[ \"$2\" = query ]\n"); }, kPutBack},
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

// A wineserver of the prefix that we cannot reach (it works in a folder of a TMPDIR that is not
// where our `wine` would look, as inside a sandbox with a private /tmp): the repair refuses
// before step 1 with the reason, deletes nothing and leaves the hive as it was.
TEST_F(WriteFaults, AWineserverWeCannotReachRefusesTheRepairBeforeAnythingGoes) {
  prefix.WriteFile("user.reg", TempPrefix::Header("\\User\\S-1-5-21-0-0-0-1000", "win64") + "\n[" + kPrefs +
                                   "\\\\Options - General] 1700000000\n\"StartUpAppDisplay\"=\"0\"\n");
  WriteBytes(prefix.Root() / "wineserver", "wine-ours\n");
  struct stat st;
  ASSERT_EQ(::stat(prefix.Root().c_str(), &st), 0);
  char serverDir[64];
  std::snprintf(serverDir, sizeof serverDir, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  TempDir sandbox;
  const fs::path folder = sandbox.Path() / "wine-theirs" / serverDir;
  fs::create_directories(folder);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t server = fork();
  if (server == 0) {
    ::prctl(PR_SET_NAME, "wineserver64");
    if (::chdir(folder.c_str()) != 0) _exit(1);
    const int lock = ::open("lock", O_RDWR | O_CREAT, 0600);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_len = 1;
    if (lock < 0 || ::fcntl(lock, F_SETLK, &fl) != 0) _exit(1);
    (void)!::write(ready[1], "x", 1);
    ::pause();
    _exit(0);
  }
  // Until the child has its name, its folder and its lock.
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  const auto before = SnapshotTree(prefix.Root());
  BoxRecorder boxes;
  shown = 12;
  Versions[12].Installed = "Yes";
  Versions[12].Workspace = "C:\\WS";
  try {
    OneKeyRepairClick(view, Application, shown, [] {});
  } catch (const Exception& e) {
    Application.ShowException(e);
  }
  ::kill(server, SIGKILL);
  ::waitpid(server, nullptr, 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].flags, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_NE(boxes.boxes[0].text.find(A("请先关闭")), std::string::npos);
  EXPECT_EQ(SnapshotTree(prefix.Root()), before);
}

}  // namespace
