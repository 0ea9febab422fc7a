// The repair as a transaction on small real prefixes: a write that cannot land leaves every
// file and value where it was; a repair and its undo leave the workspace and the options as
// they were; the restore points and the log.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "catalogue/versions.h"
#include "repair/one_key_repair.h"
#include "repair/repair_log.h"
#include "repair/repair_transaction.h"
#include "repair/repair_texts.h"
#include "system/files.h"
#include "system/registry.h"
#include "tests/hardening/tree_snapshot.h"
#include "tests/support/fake_wineserver.h"
#include "tests/support/recording_view.h"
#include "tests/support/repair_prefs.h"
#include "tests/support/repair_state.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// A small tmpfs, filled to the last byte, for a disk that is really full.
class FullDisk {
public:
  FullDisk() {
    if (::mkdtemp(mount_.data()) == nullptr) return;
    mounted_ = ::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    ::rmdir(mount_.c_str());
  }
  bool Mounted() const { return mounted_; }
  fs::path Path() const { return mount_; }
  void Fill() {
    std::ofstream out(fs::path(mount_) / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size())) {
    }
    out.close();
    std::ofstream(fs::path(mount_) / "filler", std::ios::app) << std::string(4096, 'x');
  }

private:
  std::string mount_ = (fs::temp_directory_path() / "zorvin-full-XXXXXX").string();
  bool mounted_ = false;
};

class Transaction : public ::testing::Test {
protected:
  void SetUp() override { ResetRepairState(); }

  // Version n shown, installed, its workspace at C:\WS with the six files and one of the user's.
  fs::path Show(TempPrefix& p, int n) {
    shown = n;
    Versions[n].Installed = "Yes";
    Versions[n].Workspace = "C:\\WS";
    const fs::path ws = p.DriveC() / "WS";
    fs::create_directories(ws);
    for (const char* f : WorkspaceFiles) WriteBytes(ws / f, std::string("mine: ") + f);
    WriteBytes(ws / "CorelDRAW.ini", "[Options - General]\r\nStartUpAppDisplay=0\r\n[Mine]\r\nx=1\r\n");
    return ws;
  }
  // The click as the window's handler guard runs it: the error's text, or "" when none.
  AnsiString Click() {
    try {
      OneKeyRepairClick(view, Application, shown, [] {});
    } catch (const Exception& e) {
      return e.Message;
    }
    return {};
  }

  // A repair of `version` in a process that ends, as a killed one does, when step 2 begins: the
  // workspace files are in the point, nothing is written yet.
  void RepairKilledAtStep2(int version) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      RepairHooks hooks;
      hooks.step = [](int step) {
        if (step == 2) ::_exit(0);
      };
      RepairVersion(version, hooks);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  RecordingView view;
  int32_t shown = 0;  // the version the window shows
  BoxRecorder boxes;
};

// The point of a version still under its temporary name, the only one there.
fs::path UnfinishedPoint(int version) {
  const std::vector<PointFolder> points = AllRestorePoints(version);
  if (points.size() != 1 || !points[0].unfinished) return {};
  return *WindowsPathToUnix(points[0].folder);
}

// The point as it is once the repair that made it is long gone.
fs::path Aged(const fs::path& point) {
  const fs::path old = point.parent_path() / "~20200101T000000000Z";
  fs::rename(point, old);
  return old;
}

TEST_F(Transaction, AWriteThatCannotLandTouchesNothing) {
  const AnsiString failedStartUp = "Failed to set data for 'StartUpAppDisplay'";
  FullDisk disk;
  struct Row {
    const char* what;
    int version;
    std::function<void(TempPrefix&)> arrange;
    AnsiString error;
    bool needsMount = false;
  };
  std::unique_ptr<FakeWineserver> server;
  const Row rows[] = {
      {"full disk, profile", 9, [&](TempPrefix&) { disk.Fill(); }, "Unable to write to C:\\WS\\CorelDRAW.ini", true},
      {"full disk, registry", 13, [&](TempPrefix&) { disk.Fill(); }, failedStartUp, true},
      {"CRLF hive", 12,
       [](TempPrefix& p) {
         std::string text = p.ReadFile("user.reg"), crlf;
         for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         p.WriteFile("user.reg", crlf);
       },
       failedStartUp},
      {"stray line", 12, [](TempPrefix& p) { p.AddUser("a line no hive has\n"); }, failedStartUp},
      {"read-only key", 11, [](TempPrefix& p) { fs::permissions(p.Hive("user.reg"), fs::perms(0444)); }, failedStartUp},
      {"wineserver refusing", 12,
       [&](TempPrefix& p) { server = std::make_unique<FakeWineserver>(p, "#!/bin/sh\nexit 1\n"); }, failedStartUp},
      {"no such version", 12, [&](TempPrefix&) { shown = 14; }, NoSuchVersionText(14)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.needsMount && !disk.Mounted()) {
      std::printf("no tmpfs can be mounted here: %s left out\n", row.what);
      continue;
    }
    SetUp();
    view = RecordingView();
    boxes.boxes.clear();
    // The full disk holds the whole prefix: hives and workspace alike.
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string keepTmp = oldTmp ? oldTmp : "";
    if (row.needsMount) ::setenv("TMPDIR", disk.Path().c_str(), 1);
    TempPrefix prefix;
    if (row.needsMount) {
      if (oldTmp) ::setenv("TMPDIR", keepTmp.c_str(), 1);
      else ::unsetenv("TMPDIR");
    }
    prefix.WriteFile("user.reg", kUserHeader + Preferences(row.version));
    Show(prefix, row.version);
    row.arrange(prefix);
    const auto before = SnapshotTree(prefix.Root());

    EXPECT_EQ(Click(), row.error);
    EXPECT_TRUE(view.statusHistory.empty());
    EXPECT_TRUE(boxes.boxes.empty());
    server.reset();
    auto after = SnapshotTree(prefix.Root());
    EXPECT_EQ(after, before);
    fs::permissions(prefix.Hive("user.reg"), fs::perms(0644));
    if (row.needsMount) fs::remove(disk.Path() / "filler");
  }
  // Any version the catalogue does not hold is refused, by the undo too, before it is looked up.
  for (const int version : {-1, 0, 1, 14, INT32_MAX}) {
    EXPECT_EQ(RepairVersion(version).result, RepairOutcome::Refused) << version;
    const UndoOutcome undo = UndoLastRepair(version);
    EXPECT_EQ(undo.result, UndoOutcome::Refused) << version;
    EXPECT_EQ(undo.message, NoSuchVersionText(version));
  }
}

TEST_F(Transaction, RepairThenUndoLeavesWorkspaceAndOptionsAsTheyWere) {
  for (const int version : {9, 12}) {
    SCOPED_TRACE(version);
    SetUp();
    boxes.boxes.clear();
    TempPrefix prefix;
    prefix.WriteFile("user.reg", kUserHeader + Preferences(version));
    const fs::path ws = Show(prefix, version);
    WriteBytes(ws / "keep.txt", "not one of the six");
    const auto workspace = SnapshotTree(ws);
    const std::string options = Options(version);

    EXPECT_EQ(Click(), "");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.starts_with(A("　　CorelDRAW ") + Versions[version].Name + A(" 完全修复成功")));
    const std::vector<AnsiString> points = RestorePointFolders(version);
    ASSERT_EQ(points.size(), 1u);
    const fs::path point = *WindowsPathToUnix(points[0]);
    for (const char* f : WorkspaceFiles) EXPECT_TRUE(fs::exists(point / f)) << f;
    EXPECT_EQ(ReadBytes(point / "FiltMan.ini"), "mine: FiltMan.ini");
    EXPECT_NE(SnapshotTree(ws), workspace);
    if (version >= 11) {
      EXPECT_NE(Options(version), options);
    }

    const UndoOutcome undo = UndoLastRepair(version);
    EXPECT_EQ(undo.result, UndoOutcome::Undone) << undo.message;
    EXPECT_EQ(undo.message, UndoneText(Versions[version].Name, {}, {}));
    EXPECT_EQ(SnapshotTree(ws), workspace);
    EXPECT_EQ(Options(version), options);
    EXPECT_FALSE(fs::exists(point));

    // Both are in the log, one line each.
    const std::string log = HistoryText().value_or("");
    EXPECT_NE(log.find(" repair " + Versions[version].Name + " repaired moved CorelDRAW.ini,FiltMan.ini"), std::string::npos) << log;
    EXPECT_NE(log.find(" undo " + Versions[version].Name + " undone"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);

    const UndoOutcome again = UndoLastRepair(version);
    EXPECT_EQ(again.result, UndoOutcome::NothingToUndo);
    EXPECT_EQ(again.message, NothingToUndoText(Versions[version].Name));
  }
}

// What changed after the repair is the user's: a file made since stays and the old one comes
// back beside it; a value set since stays; both are named.
TEST_F(Transaction, UndoKeepsWhatChangedSinceTheRepair) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", kUserHeader + Preferences(12));
  const fs::path ws = Show(prefix, 12);
  EXPECT_EQ(Click(), "");
  WriteBytes(ws / "cdrmenu.cfg", "made since");
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\Options - Advanced", false));
  reg.WriteString("MakeBackupOnSave", "1");

  const UndoOutcome undo = UndoLastRepair(12);
  EXPECT_EQ(undo.result, UndoOutcome::Undone);
  const AnsiString kept = A("cdrmenu (修复前).cfg");
  EXPECT_EQ(undo.keptBoth, std::vector<AnsiString>{kept});
  EXPECT_EQ(undo.changedValues, std::vector<AnsiString>{"MakeBackupOnSave"});
  EXPECT_EQ(undo.message, UndoneText("12.0", {kept}, {"MakeBackupOnSave"}));
  EXPECT_EQ(ReadBytes(ws / "cdrmenu.cfg"), "made since");
  EXPECT_EQ(ReadBytes(ws / Cp936ToUtf8(kept)), "mine: cdrmenu.cfg");
  EXPECT_EQ(Options(12), "StartUpAppDisplay=0;MakeBackupOnSave=1;TileMgrPrimeDisk=Q:;TileMgrSecDisk=<absent>;");
}

TEST_F(Transaction, OnlyTheLastFivePointsOfAVersionAreKept) {
  TempPrefix prefix;
  const fs::path ws = Show(prefix, 9);
  // An unfinished repair's point, older than all, stays whatever the count.
  RepairKilledAtStep2(9);
  const fs::path unfinished = Aged(UnfinishedPoint(9));
  const auto held = SnapshotTree(unfinished);
  for (int i = 0; i < 7; ++i) {
    for (const char* f : WorkspaceFiles) WriteBytes(ws / f, "run " + std::to_string(i));
    WriteBytes(ws / "CorelDRAW.ini", "[Options - General]\r\nStartUpAppDisplay=5\r\n");
    EXPECT_EQ(Click(), "");
  }
  EXPECT_EQ(SnapshotTree(unfinished), held);
  EXPECT_EQ(ReadBytes(unfinished / "FiltMan.ini"), "mine: FiltMan.ini");
  const std::vector<AnsiString> points = RestorePointFolders(9);
  ASSERT_EQ(points.size(), 5u);
  // Newest first: the last run's files are in the first point.
  EXPECT_EQ(ReadBytes(*WindowsPathToUnix(points[0]) / "FiltMan.ini"), "run 6");
  EXPECT_EQ(ReadBytes(*WindowsPathToUnix(points[4]) / "FiltMan.ini"), "run 2");
  const auto manifest = ParseManifest(ReadBytes(*WindowsPathToUnix(points[0]) / "manifest.txt"));
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->result, "repaired");
  EXPECT_EQ(manifest->workspace, "C:\\WS");
  EXPECT_EQ(manifest->files.size(), 6u);
  ASSERT_EQ(manifest->values.size(), 4u);
  EXPECT_EQ(manifest->values[0].name, "StartUpAppDisplay");
  EXPECT_TRUE(manifest->values[0].existed);
  EXPECT_EQ(manifest->values[0].before, "5");
  EXPECT_EQ(manifest->values[0].after, "1");
  EXPECT_FALSE(manifest->values[1].existed);
}

// A repair that stopped after its files moved, at step 2 or after it wrote (the process ended
// before the point took its final name), is taken back: every file byte for byte, the options
// as they were. While that repair may still be running, its point is not touched (the profile
// here has no folder for the lock: a repair of a build that takes none); one whose files could
// not all go back ("failed") is taken at once.
TEST_F(Transaction, AnUnfinishedRepairIsTakenBack) {
  enum Stop { AtStep2, AfterWriting };
  struct Row {
    int version;
    Stop stop;
    const char* result;  // the point's result as the undo finds it
  };
  for (const Row row : {Row{9, AtStep2, "pending"}, Row{9, AfterWriting, "pending"}, Row{12, AtStep2, "failed"},
                        Row{12, AfterWriting, "pending"}}) {
    SCOPED_TRACE(std::to_string(row.version) + (row.stop == AtStep2 ? " at step 2" : " after writing"));
    SetUp();
    TempPrefix prefix;
    prefix.WriteFile("user.reg", kUserHeader + Preferences(row.version));
    const fs::path ws = Show(prefix, row.version);
    WriteBytes(ws / "keep.txt", "not one of the six");
    const auto workspace = SnapshotTree(ws);
    const std::string options = Options(row.version);
    const AnsiString name = Versions[row.version].Name;

    RepairKilledAtStep2(row.version);
    fs::path point = UnfinishedPoint(row.version);
    ASSERT_FALSE(point.empty());
    EXPECT_EQ(ReadBytes(point / "cdrsbar.cfg"), "mine: cdrsbar.cfg");
    const auto unfinished = SnapshotTree(ws);
    const UndoOutcome running = UndoLastRepair(row.version);
    EXPECT_EQ(running.result, UndoOutcome::Refused);
    EXPECT_EQ(running.message, RepairRunningText(name));
    EXPECT_EQ(SnapshotTree(ws), unfinished);

    if (row.stop == AfterWriting) {
      const auto manifest = ParseManifest(ReadBytes(point / "manifest.txt"));
      ASSERT_TRUE(manifest);
      if (row.version < 11) {
        fs::rename(ws / "CorelDRAW.ini.zorvin-stage", ws / "CorelDRAW.ini");
      } else {
        for (const OptionValue& v : manifest->values) {
          TRegistry reg;
          reg.RootKey(HKEY_CURRENT_USER);
          ASSERT_TRUE(reg.OpenKey("Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\" + v.section, false));
          reg.WriteString(v.name, v.after);
        }
        EXPECT_NE(Options(row.version), options);
      }
    }
    if (std::string(row.result) == "pending") {
      point = Aged(point);
    } else {
      std::string manifest = ReadBytes(point / "manifest.txt");
      manifest.replace(manifest.find("result=pending"), 14, "result=failed");
      WriteBytes(point / "manifest.txt", manifest);
    }

    const UndoOutcome undo = UndoLastRepair(row.version);
    EXPECT_EQ(undo.result, UndoOutcome::Undone) << Cp936ToUtf8(undo.message);
    EXPECT_EQ(undo.message, UnfinishedUndoneText(name, {}, {}));
    EXPECT_EQ(SnapshotTree(ws), workspace);
    EXPECT_EQ(Options(row.version), options);
    EXPECT_FALSE(fs::exists(point));
    // The log names the values as put back only when the stopped repair had written them.
    const std::string log = HistoryText().value_or("");
    const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_EQ(last.find("StartUpAppDisplay=") != std::string::npos, row.stop == AfterWriting) << last;
    EXPECT_EQ(UndoLastRepair(row.version).result, UndoOutcome::NothingToUndo);
  }
}

// An undo that stopped after some files went back finishes when it runs again. The CorelDRAW.ini
// it put back already is the user's own, not one changed since the repair.
TEST_F(Transaction, AnUndoStoppedHalfWayFinishesWhenRunAgain) {
  for (const int version : {9, 12}) {
    SCOPED_TRACE(version);
    SetUp();
    TempPrefix prefix;
    prefix.WriteFile("user.reg", kUserHeader + Preferences(version));
    const fs::path ws = Show(prefix, version);
    const auto workspace = SnapshotTree(ws);
    const std::string options = Options(version), hive = prefix.ReadFile("user.reg");
    EXPECT_EQ(Click(), "");
    const fs::path point = *WindowsPathToUnix(RestorePointFolders(version).at(0));
    // The first run took the CorelDRAW.ini the repair wrote back into the point, or put the
    // values back, which it does before any file.
    if (version < 11) fs::rename(ws / "CorelDRAW.ini", point / "CorelDRAW.ini.undone");
    else prefix.WriteFile("user.reg", hive);
    for (const char* f : {"CorelDRAW.ini", "FiltMan.ini"}) fs::rename(point / f, ws / f);

    const UndoOutcome undo = UndoLastRepair(version);
    EXPECT_EQ(undo.result, UndoOutcome::Undone) << Cp936ToUtf8(undo.message);
    EXPECT_EQ(undo.message, UndoneText(Versions[version].Name, {}, {}));
    // What it reports and logs as moved is what moved this time.
    EXPECT_EQ(undo.point.files, (std::vector<AnsiString>{"cdrdcks.cfg", "cdrmenu.cfg", "cdrrols.cfg", "cdrsbar.cfg"}));
    if (version >= 11) {
      EXPECT_TRUE(undo.point.values.empty());  // none went back this time
    }
    EXPECT_EQ(SnapshotTree(ws), workspace);
    EXPECT_EQ(Options(version), options);
    EXPECT_FALSE(fs::exists(point));
  }
}

// One repair or undo at a time on a profile: while a repair in another process holds the
// profile's lock, a repair from the window and an undo change nothing and say why. The lock of
// a killed holder goes with it, and the point of its repair is taken back at once: it cannot
// still be running.
TEST_F(Transaction, WhileAnotherProcessRepairsNothingChanges) {
  TempPrefix prefix;
  prefix.WriteFile("user.reg", kUserHeader + Preferences(12));
  Show(prefix, 12);
  fs::create_directories(*WindowsPathToUnix(RoamingAppDataFolder()));
  EXPECT_EQ(Click(), "");
  boxes.boxes.clear();

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    RepairHooks hooks;
    hooks.step = [&](int step) {
      if (step != 2) return;
      (void)!::write(ready[1], "2", 1);
      for (;;) ::pause();
    };
    RepairVersion(12, hooks);
    ::_exit(1);
  }
  char step = 0;
  ASSERT_EQ(::read(ready[0], &step, 1), 1);
  const auto before = SnapshotTree(prefix.Root());
  const AnsiString busy = RepairBusyText(Versions[12].Name);
  EXPECT_EQ(Click(), busy);
  EXPECT_TRUE(boxes.boxes.empty());
  const UndoOutcome undo = UndoLastRepair(12);
  EXPECT_EQ(undo.result, UndoOutcome::Refused);
  EXPECT_EQ(undo.message, busy);
  EXPECT_EQ(SnapshotTree(prefix.Root()), before);

  ::kill(child, SIGKILL);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  ::close(ready[0]);
  ::close(ready[1]);
  const UndoOutcome after = UndoLastRepair(12);
  EXPECT_EQ(after.result, UndoOutcome::Undone) << Cp936ToUtf8(after.message);
  EXPECT_EQ(after.message, UnfinishedUndoneText(Versions[12].Name, {}, {}));
}

// The log is read and replaced whole: two processes appending at once keep every line.
TEST_F(Transaction, TwoProcessesAppendingToTheLogLoseNoLine) {
  TempPrefix prefix;
  fs::create_directories(*WindowsPathToUnix(RoamingAppDataFolder()));
  constexpr int kLines = 60;
  RestorePoint point;
  point.name = "9.0";
  std::fflush(nullptr);
  pid_t children[2];
  for (const char who : {'a', 'b'}) {
    const pid_t child = ::fork();
    if (child == 0) {
      bool all = true;
      for (int i = 0; i < kLines; ++i) all = AppendHistory("repair", point, who + std::to_string(i)) && all;
      ::_exit(all ? 0 : 1);
    }
    children[who - 'a'] = child;
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string log = HistoryText().value_or("");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 * kLines);
  for (const char* who : {"a", "b"})
    for (int i = 0; i < kLines; ++i)
      EXPECT_NE(log.find(std::string(" 9.0 ") + who + std::to_string(i) + "\n"), std::string::npos) << who << i;
}

// A point a repair left without a manifest (it ended before writing one, so before anything of
// the user's moved) goes with the next repair or undo of its version, once older than any
// repair runs. A younger one, one holding a workspace file, and one of another version stay.
TEST_F(Transaction, PointsLeftWithoutAManifestAreCleared) {
  TempPrefix prefix;
  Show(prefix, 9);
  const fs::path restore = *WindowsPathToUnix(RestoreFolder(9));
  const fs::path abandoned = restore / "~20200101T000000000Z";
  const std::vector<fs::path> kept = {restore / ("~" + FolderStamp(UtcTimeText())), restore / "~20200102T000000000Z",
                                      *WindowsPathToUnix(RestoreFolder(12)) / "~20200101T000000000Z"};
  const std::pair<const char*, std::function<void()>> runs[] = {{"undo", [] { UndoLastRepair(9); }},
                                                                {"repair", [] { RepairVersion(9); }}};
  for (const auto& [what, run] : runs) {
    SCOPED_TRACE(what);
    for (const fs::path& folder : {abandoned, kept[0], kept[2]}) {
      fs::create_directories(folder);
      WriteBytes(folder / "CorelDRAW.ini.repaired", "staged");
    }
    fs::create_directories(kept[1]);
    WriteBytes(kept[1] / "FiltMan.ini", "whose?");
    run();
    EXPECT_FALSE(fs::exists(abandoned));
    for (const fs::path& folder : kept) EXPECT_TRUE(fs::exists(folder)) << folder;
  }
}

}  // namespace
