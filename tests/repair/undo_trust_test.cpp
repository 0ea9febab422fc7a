// The undo keeps its promise where the profile holds what the program did not write: a lock that
// cannot be had refuses the run; a point that names another folder, file or value, or holds a
// link, is never followed; an unreadable newest point is set aside; every run reports exactly
// what it changed, also when it stops on an error; the log is never cut.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "catalogue/versions.h"
#include "repair/one_key_repair.h"
#include "repair/repair_log.h"
#include "repair/repair_texts.h"
#include "repair/repair_transaction.h"
#include "system/files.h"
#include "system/registry.h"
#include "tests/hardening/tree_snapshot.h"
#include "tests/support/repair_prefs.h"
#include "tests/support/repair_state.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

std::string U(const AnsiString& cp936) { return Cp936ToUtf8(cp936); }

class UndoTrust : public ::testing::Test {
protected:
  void SetUp() override { ResetRepairState(); }

  // Version n installed, its workspace C:\WS with the six files, the profile's folder there.
  fs::path Install(int n, const std::vector<std::string>& names = {}) {
    prefix.reset();  // first: a prefix puts back the WINEPREFIX it found when it goes
    prefix = std::make_unique<TempPrefix>();
    prefix->WriteFile("user.reg", kUserHeader + Preferences(n));
    Versions[n].Installed = "Yes";
    InstalledCount = 1;
    Versions[n].Workspace = "C:\\WS";
    const fs::path ws = prefix->DriveC() / "WS";
    fs::create_directories(ws);
    for (const char* f : WorkspaceFiles) WriteBytes(ws / f, std::string("mine: ") + f);
    for (const std::string& f : names) WriteBytes(ws / f, "mine: " + f);
    WriteBytes(ws / "CorelDRAW.ini", "[Options - General]\r\nStartUpAppDisplay=0\r\n");
    fs::create_directories(Own());
    return ws;
  }
  fs::path Own() const { return *WindowsPathToUnix(ProgramDataFolder()); }
  fs::path NewestPoint(int n) const { return *WindowsPathToUnix(RestorePointFolders(n).at(0)); }

  fs::path Root() const { return prefix->Root(); }

  std::unique_ptr<TempPrefix> prefix;
};

// No lock, no run: a link, a folder or a pipe at the lock's place refuses the repair and the
// undo with the reason, nothing changes, and the link is never followed.
TEST_F(UndoTrust, ALockThatCannotBeHadRefusesTheRun) {
  struct Row {
    const char* what;
    std::function<void(const fs::path& lock, const fs::path& elsewhere)> place;
  };
  const Row rows[] = {
      {"link to a missing file", [](const fs::path& lock, const fs::path& elsewhere) { fs::create_symlink(elsewhere, lock); }},
      {"link to a file",
       [](const fs::path& lock, const fs::path& elsewhere) {
         WriteBytes(elsewhere, "someone's");
         fs::create_symlink(elsewhere, lock);
       }},
      {"folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
      {"pipe", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    Install(12);
    EXPECT_EQ(RepairVersion(12).result, RepairOutcome::Repaired);
    const fs::path lock = Own() / "lock", elsewhere = Root() / "elsewhere";
    fs::remove(lock);
    row.place(lock, elsewhere);
    const auto before = SnapshotTree(Root());
    const std::string elsewhereBefore = ReadBytes(elsewhere);

    const RepairOutcome repair = RepairVersion(12);
    EXPECT_EQ(repair.result, RepairOutcome::Refused);
    EXPECT_EQ(repair.message, LockTroubleText(ProgramDataFolder() + "\\lock", FileLock::Trouble::NotAFile, ""));
    const UndoOutcome undo = UndoLastRepair(12);
    EXPECT_EQ(undo.result, UndoOutcome::Refused);
    EXPECT_EQ(undo.message, repair.message);
    EXPECT_EQ(SnapshotTree(Root()), before);
    EXPECT_EQ(ReadBytes(elsewhere), elsewhereBefore);
  }
}

// A point is only what a repair writes. One edited to name another workspace, a file outside
// the six, a value outside the four, or that is or holds a link, is refused and nothing is
// written anywhere; the honest point beside it stays for a later undo.
TEST_F(UndoTrust, AHostilePointIsRefused) {
  struct Row {
    const char* what;
    int version;
    std::function<void(const fs::path& point)> edit;
  };
  const auto replace = [](const fs::path& point, const std::string& from, const std::string& to) {
    std::string m = ReadBytes(point / "manifest.txt");
    ASSERT_NE(m.find(from), std::string::npos) << from;
    m.replace(m.find(from), from.size(), to);
    WriteBytes(point / "manifest.txt", m);
  };
  const Row rows[] = {
      {"workspace elsewhere", 12,
       [&](const fs::path& p) { replace(p, "workspace=C:\\\\WS", "workspace=Z:\\\\tmp\\\\autostart"); }},
      {"a file of its own", 12,
       [&](const fs::path& p) {
         replace(p, "file=CorelDRAW.ini", "file=evil.desktop\nfile=CorelDRAW.ini");
         WriteBytes(p / "evil.desktop", "[Desktop Entry]\nExec=evil\n");
       }},
      {"a path as a file", 9, [&](const fs::path& p) { replace(p, "file=FiltMan.ini", "file=..\\\\..\\\\FiltMan.ini"); }},
      {"a value of its own", 12,
       [&](const fs::path& p) { replace(p, "value=Options - General\tStartUpAppDisplay", "value=Options - General\tRunThis"); }},
      {"a link inside", 9,
       [&](const fs::path& p) {
         fs::remove(p / "FiltMan.ini");
         fs::create_symlink("/etc/hostname", p / "FiltMan.ini");
       }},
      {"the point a link", 9,
       [&](const fs::path& p) {
         fs::rename(p, p.string() + ".real");
         fs::create_directory_symlink(p.string() + ".real", p);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    Install(row.version);
    ASSERT_EQ(RepairVersion(row.version).result, RepairOutcome::Repaired);
    const fs::path point = NewestPoint(row.version);
    row.edit(point);
    const auto before = SnapshotTree(Root());

    const UndoOutcome undo = UndoLastRepair(row.version);
    EXPECT_EQ(undo.result, UndoOutcome::Refused) << U(undo.message);
    EXPECT_TRUE(U(undo.message).starts_with(U(A("　　还原点 ")))) << U(undo.message);
    EXPECT_TRUE(undo.point.files.empty());
    EXPECT_TRUE(undo.point.values.empty());
    EXPECT_EQ(SnapshotTree(Root()), before);
    EXPECT_FALSE(fs::exists("/tmp/autostart/FiltMan.ini"));
  }
}

// The newest point without its manifest (an undo killed while removing it, or an empty folder at
// a point's name) never blocks the older ones: it is set aside with a note, or just goes when it
// holds nothing, and the older repair is undone.
TEST_F(UndoTrust, AnUnreadableNewestPointIsSetAside) {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty folder" : "no manifest");
    SetUp();
    const fs::path ws = Install(9);
    const auto original = SnapshotTree(ws);
    ASSERT_EQ(RepairVersion(9).result, RepairOutcome::Repaired);
    const fs::path older = NewestPoint(9);
    const fs::path newer = older.parent_path() / "29991231T000000000Z";
    fs::create_directory(newer);
    if (!empty) WriteBytes(newer / "cdrmenu.cfg", "whose?");
    // A point an undo renamed for removal and was killed in: cleared.
    fs::create_directory(older.parent_path() / "removing-20200101T000000000Z");

    const UndoOutcome undo = UndoLastRepair(9);
    ASSERT_EQ(undo.result, UndoOutcome::Undone) << U(undo.message);
    EXPECT_EQ(SnapshotTree(ws), original);
    EXPECT_FALSE(fs::exists(older));
    EXPECT_FALSE(fs::exists(newer));
    EXPECT_FALSE(fs::exists(older.parent_path() / "removing-20200101T000000000Z"));
    const fs::path aside = older.parent_path() / "damaged-29991231T000000000Z";
    EXPECT_EQ(fs::exists(aside), !empty);
    EXPECT_EQ(undo.setAside.size(), empty ? 0u : 1u);
    if (!empty) {
      EXPECT_EQ(ReadBytes(aside / "cdrmenu.cfg"), "whose?");
      EXPECT_NE(U(undo.message).find(U(undo.setAside[0])), std::string::npos);
    }
  }
}

// Every run tells exactly what it changed. An undo that stops on an error after the values went
// back says so in its result, its lists and the log; run again it finishes and lists only what
// it moved then. A point another user owns is refused before anything changes, naming the owner;
// so is a repair whose folder of points is not the user's.
TEST_F(UndoTrust, EveryRunReportsWhatItChanged) {
  const fs::path ws = Install(12);
  const std::string options = Options(12);
  ASSERT_EQ(RepairVersion(12).result, RepairOutcome::Repaired);
  const fs::path point = NewestPoint(12);

  fs::permissions(point, fs::perms(0555));
  const auto before = SnapshotTree(Root());
  const UndoOutcome refused = UndoLastRepair(12);
  EXPECT_EQ(refused.result, UndoOutcome::Refused);
  EXPECT_EQ(refused.message, NotWritableText(RestorePointFolders(12).at(0), OwnerName(RestorePointFolders(12).at(0))));
  EXPECT_EQ(SnapshotTree(Root()), before);
  fs::permissions(point, fs::perms(0755));
  fs::permissions(point.parent_path(), fs::perms(0555));
  const auto beforeRepair = SnapshotTree(Root());
  const RepairOutcome repair = RepairVersion(12);
  EXPECT_EQ(repair.result, RepairOutcome::Refused);
  EXPECT_EQ(repair.message, NotWritableText(RestoreFolder(12), OwnerName(RestoreFolder(12))));
  EXPECT_EQ(SnapshotTree(Root()), beforeRepair);
  fs::permissions(point.parent_path(), fs::perms(0755));

  // The files cannot go back into a workspace that became read-only; the values did.
  fs::permissions(ws, fs::perms(0555));
  const UndoOutcome stopped = UndoLastRepair(12);
  fs::permissions(ws, fs::perms(0755));
  EXPECT_EQ(stopped.result, UndoOutcome::Failed);
  EXPECT_TRUE(stopped.point.files.empty());
  ASSERT_EQ(stopped.point.values.size(), 4u);
  // Before and after this run: the repaired value, then the one put back (none: removed).
  EXPECT_EQ(stopped.point.values[0].before, "1");
  EXPECT_EQ(stopped.point.values[0].after, "0");
  EXPECT_FALSE(stopped.point.values[1].existsAfter);
  EXPECT_EQ(Options(12), options);
  std::string log = HistoryText().value_or("");
  EXPECT_NE(log.find(" undo 12.0 failed "), std::string::npos) << log;
  EXPECT_NE(log.find("StartUpAppDisplay=\"1\"->\"0\" MakeBackupOnSave=\"0\"->(none)"), std::string::npos) << log;

  // The file the point lost is named; the rest come back, and no value moves this time.
  fs::remove(point / "cdrmenu.cfg");
  const UndoOutcome again = UndoLastRepair(12);
  EXPECT_EQ(again.result, UndoOutcome::Undone) << U(again.message);
  EXPECT_EQ(again.point.files.size(), 5u);
  EXPECT_TRUE(again.point.values.empty());
  EXPECT_EQ(again.missing, std::vector<AnsiString>{"cdrmenu.cfg"});
  EXPECT_NE(U(again.message).find("cdrmenu.cfg"), std::string::npos);
  EXPECT_FALSE(fs::exists(point));
}

// A workspace file is kept and brought back under the name it had, whatever its case.
TEST_F(UndoTrust, FilesKeepTheNamesTheyHad) {
  const fs::path ws = Install(9);
  fs::rename(ws / "FiltMan.ini", ws / "FILTMAN.INI");
  const auto original = SnapshotTree(ws);
  const RepairOutcome repair = RepairVersion(9);
  ASSERT_EQ(repair.result, RepairOutcome::Repaired);
  EXPECT_NE(std::find(repair.point.files.begin(), repair.point.files.end(), "FILTMAN.INI"), repair.point.files.end());
  EXPECT_TRUE(fs::exists(NewestPoint(9) / "FILTMAN.INI"));
  ASSERT_EQ(UndoLastRepair(9).result, UndoOutcome::Undone);
  EXPECT_EQ(SnapshotTree(ws), original);
}

// What a killed run leaves is cleared by the next start of the program on the profile: the
// staged CorelDRAW.ini beside the workspace's own, and points left without a manifest, a bounded
// number per run, so that thousands of them never keep the lock long.
TEST_F(UndoTrust, LeftoversOfADeadRunAreCleared) {
  const fs::path ws = Install(9);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    RepairHooks hooks;
    hooks.step = [](int step) {
      if (step == 2) ::_exit(0);
    };
    RepairVersion(9, hooks);
    ::_exit(1);
  }
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  ASSERT_TRUE(fs::exists(ws / "CorelDRAW.ini.zorvin-stage"));
  const fs::path restore = *WindowsPathToUnix(RestoreFolder(9));
  for (int i = 0; i < 120; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "~20190101T%09dZ", i);
    fs::create_directory(restore / name);
  }
  const auto count = [&] {
    return std::count_if(fs::directory_iterator(restore), fs::directory_iterator(), [](const auto&) { return true; });
  };
  const auto stale = count();

  ClearDeadRunLeftovers();
  EXPECT_FALSE(fs::exists(ws / "CorelDRAW.ini.zorvin-stage"));
  EXPECT_GE(count(), stale - 50);
  EXPECT_LT(count(), stale);
  // The killed repair's own point is whole and is undone.
  EXPECT_EQ(UndoLastRepair(9).result, UndoOutcome::Undone);
}

// An undo killed anywhere (between its writes, in the middle of its point's removal) loses
// nothing: run again, it finishes, and the workspace and the options are as before the repair.
// The kills fall at times spread over one undo's whole length, measured first.
TEST_F(UndoTrust, AnUndoKilledAnywhereFinishesWhenRunAgain) {
  for (const int version : {9, 12}) {
    SCOPED_TRACE(version);
    const fs::path ws = Install(version);
    const auto original = SnapshotTree(ws);
    const std::string options = Options(version);
    ASSERT_EQ(RepairVersion(version).result, RepairOutcome::Repaired);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(UndoLastRepair(version).result, UndoOutcome::Undone);
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(round);
      ASSERT_EQ(RepairVersion(version).result, RepairOutcome::Repaired);
      std::fflush(nullptr);
      const pid_t child = ::fork();
      if (child == 0) {
        UndoLastRepair(version);
        ::_exit(0);
      }
      std::this_thread::sleep_for(length * round / kRounds);
      ::kill(child, SIGKILL);
      ASSERT_EQ(::waitpid(child, nullptr, 0), child);
      for (int again = 0; again < 3 && UndoLastRepair(version).result == UndoOutcome::Undone; ++again) {
      }
      EXPECT_EQ(SnapshotTree(ws), original);
      EXPECT_EQ(Options(version), options);
      EXPECT_TRUE(RestorePointFolders(version).empty());
    }
  }
}

// Past its limit the log is moved aside whole and a new one begun; it is never cut.
TEST_F(UndoTrust, TheLogIsRotatedNeverCut) {
  Install(9);
  const std::string big(static_cast<size_t>(kHistoryLimit) + 10, 'x');
  WriteBytes(Own() / "history.log", big);
  RestorePoint point;
  point.name = "9.0";
  ASSERT_TRUE(AppendHistory("repair", point, "repaired"));
  const std::string log = HistoryText().value_or("");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(Own()))
    if (entry.path().filename().string().starts_with("history-")) kept += ReadBytes(entry.path()) == big;
  EXPECT_EQ(kept, 1);
}

}  // namespace
