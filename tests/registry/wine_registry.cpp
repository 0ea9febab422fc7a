// Checks against Wine itself: what Wine's `reg` writes we read, what we write Wine's `reg`
// reads, Wine's own hives survive our writer, and with a wineserver running our write goes
// through it and survives its exit.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "system/prefix/files/files_testing.h"
#include "system/registry.h"
#include "system/prefix/registry/hive_edit.h"
#include "system/prefix/registry/wineserver.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/wine_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path kWine64 = "/usr/lib/wine/wine64";
const fs::path kWineserver = "/usr/lib/wine/wineserver";

// Runs a program with WINEPREFIX set, output discarded; its exit status.
int RunIn(const fs::path& prefix, std::vector<std::string> args) {
  const pid_t pid = StartProgram(args, {"WINEPREFIX=" + prefix.string(), "WINEDEBUG=-all", "LC_ALL=C.UTF-8"});
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WineRegistry : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!fs::exists(kWine64) || !fs::exists(kWineserver)) return;
    dir_ = new TempDir;
    prefix_ = dir_->Path() / "pfx";
    ready_ = RunIn(prefix_, {kWine64.string(), "wineboot", "-i"}) == 0 && WaitForServerExit();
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
  }
  void TearDown() override { unsetenv("WINEPREFIX"); }

  // Hives are saved when the server exits.
  static bool WaitForServerExit() { return RunIn(prefix_, {kWineserver.string(), "-w"}) == 0; }

  // Wine's own export of a key (UTF-16 .reg text), as UTF-8.
  static std::string Export(const std::string& key, const std::string& view = "") {
    const fs::path out = dir_->Path() / "export.reg";
    fs::remove(out);
    std::vector<std::string> args{"wine", "reg", "export", key, out.string(), "/y"};
    if (!view.empty()) args.push_back(view);
    if (RunIn(prefix_, args) != 0) return "<reg export failed>";
    const std::string bytes = ReadBytes(out);
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return Utf16ToUtf8(text);
  }

  // Starts a server for the prefix that stays `seconds` after its last client, and waits
  // until it holds its lock.
  static bool StartServer(int seconds) {
    if (RunIn(prefix_, {kWineserver.string(), "-p" + std::to_string(seconds)}) != 0) return false;
    for (int i = 0; i < 400 && !hive::WineserverRunning(prefix_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return hive::WineserverRunning(prefix_);
  }

  // Wine's own answer for a value: `reg query` output, or "" when the key is not there.
  static std::string Query(const std::string& key, const std::string& name) {
    const WineResult r = RunWithPrefix(prefix_, Wine64Path(), {"reg", "query", key, "/v", name});
    return r.exitCode == 0 ? r.output : "";
  }

  static TempDir* dir_;
  static fs::path prefix_;
  static bool ready_;
};

TempDir* WineRegistry::dir_ = nullptr;
fs::path WineRegistry::prefix_;
bool WineRegistry::ready_ = false;

TEST_F(WineRegistry, WhatWineWritesWeRead) {
  ASSERT_EQ(RunIn(prefix_, {"wine", "reg", "add", "HKLM\\Software\\Corel\\CorelDRAW\\13.0\\绘影通", "/v", "名", "/t",
                          "REG_SZ", "/d", "绘影通 \"C:\\x\"", "/f", "/reg:32"}),
            0);
  ASSERT_EQ(RunIn(prefix_, {"wine", "reg", "add", "HKLM\\Software\\Corel\\CorelDRAW\\13.0\\Setup", "/v", "Installed",
                          "/t", "REG_DWORD", "/d", "1", "/f", "/reg:32"}),
            0);
  ASSERT_TRUE(WaitForServerExit());
  EXPECT_TRUE(hive::IsCompletelyUnderstood(ReadBytes(prefix_ / "system.reg")));
  EXPECT_TRUE(hive::IsCompletelyUnderstood(ReadBytes(prefix_ / "user.reg")));

  TRegistry reg;
  reg.RootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(A("\\SOFTWARE\\COREL\\CorelDRAW\\13.0\\绘影通"), false));
  EXPECT_EQ(reg.ReadString(A("名")), A("绘影通 \"C:\\x\""));
  ASSERT_TRUE(reg.OpenKey("\\Software\\Corel\\CorelDRAW\\13.0\\Setup", false));
  EXPECT_THROW(reg.ReadString("Installed"), ERegistryException);
  // Wine's link keys: the 32-bit view of HKLM\Software\Classes\AppID is a link to the shared key.
  EXPECT_TRUE(reg.OpenKey("\\Software\\Classes\\AppID", false));
  TRegistry native(KEY_READ | KEY_WOW64_64KEY);
  native.RootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(native.OpenKey("\\Software\\Corel", false));
  EXPECT_TRUE(native.OpenKey("\\Software\\Wow6432Node\\Corel", false));
}

TEST_F(WineRegistry, WhatWeWriteWineReadsAndItsOtherKeysKeepTheirBytes) {
  const std::string before = ReadBytes(prefix_ / "user.reg");
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\Options - General", true));
    reg.WriteString("StartUpAppDisplay", "1");
    reg.WriteString(A("名"), A("绘影通 \"q\" C:\\x ā0 āg"));
  }
  const std::string after = ReadBytes(prefix_ / "user.reg");
  ASSERT_TRUE(hive::IsCompletelyUnderstood(after));
  // Everything but the one new block is Wine's bytes, unchanged.
  const size_t start = after.find("[Software\\\\Corel\\\\CorelDRAW\\\\12.0");
  ASSERT_NE(start, std::string::npos);
  const size_t stop = after.find("\n[", start) + 1;
  EXPECT_EQ(after.substr(0, start) + after.substr(stop), before);

  const std::string exported =
      Export("HKCU\\Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\Options - General");
  EXPECT_NE(exported.find("\"StartUpAppDisplay\"=\"1\""), std::string::npos) << exported;
  EXPECT_NE(exported.find("\"名\"=\"绘影通 \\\"q\\\" C:\\\\x ā0 āg\""), std::string::npos) << exported;
  ASSERT_TRUE(WaitForServerExit());
}

TEST_F(WineRegistry, WithAServerRunningTheWriteGoesThroughItAndSurvivesItsExit) {
  ASSERT_EQ(RunIn(prefix_, {kWineserver.string(), "-p3"}), 0);
  for (int i = 0; i < 200 && !hive::WineserverRunning(prefix_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(hive::WineserverRunning(prefix_));
  {
    TRegistry reg;
    reg.RootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Corel\\Live", true));
    reg.WriteString("Value", A("绘影通"));
  }
  EXPECT_NE(Export("HKLM\\Software\\Corel\\Live", "/reg:32").find("\"Value\"=\"绘影通\""), std::string::npos);
  ASSERT_TRUE(WaitForServerExit());
  EXPECT_FALSE(hive::WineserverRunning(prefix_));
  TRegistry reg(KEY_READ);
  reg.RootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey("\\Software\\Wow6432Node\\Corel\\Live", false));
  EXPECT_EQ(reg.ReadString("value"), A("绘影通"));
}

// A server that starts while we replace user.reg may read the old hive, before our rename, and
// later save that copy over ours. Our write must reach it whatever the moment: the seam before
// the rename starts a real server there and waits a little longer each round, so that it reads
// the hive before our rename in some rounds and after it in others.
TEST_F(WineRegistry, AServerStartingWhileWeWriteLosesNothing) {
  const std::string key = "Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\Options - General";
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(key, true));
  }
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    SetReplaceHookForTesting([round](ReplaceStep step) {
      if (step == ReplaceStep::Rename) {
        EXPECT_TRUE(StartServer(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(60 * round));
      }
      return 0;
    });
    {
      TRegistry reg;
      reg.RootKey(HKEY_CURRENT_USER);
      ASSERT_TRUE(reg.OpenKey(key, false));
      reg.WriteString("Round", std::to_string(round));
    }
    SetReplaceHookForTesting(nullptr);
    EXPECT_NE(Query("HKCU\\" + key, "Round").find("REG_SZ    " + std::to_string(round)), std::string::npos);
    // Something else changes in the server, so that it saves its copy when it exits.
    EXPECT_EQ(RunIn(prefix_, {"wine", "reg", "add", "HKCU\\Software\\Other", "/v", "n", "/d", std::to_string(round), "/f"}), 0);
    ASSERT_TRUE(WaitForServerExit());
    TRegistry saved(KEY_READ);
    saved.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(saved.OpenKey(key, false));
    EXPECT_EQ(saved.ReadString("Round"), std::to_string(round));
  }
}

// While a server runs its copy is the registry: a key deleted there a moment ago (by CorelDRAW,
// say) is still in user.reg until the server saves. It must not be opened for writing, nor made
// again by a write to it.
TEST_F(WineRegistry, AKeyDeletedInTheRunningServerIsNeitherWrittenNorMadeAgain) {
  const std::string base = "Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences";
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    for (const char* sub : {"Options - General", "Options - Advanced"}) {
      ASSERT_TRUE(reg.OpenKey("\\" + base + "\\" + sub, true));
      reg.WriteString("Keep", "k");
    }
  }
  ASSERT_TRUE(StartServer(3));
  TRegistry openBefore;
  openBefore.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(openBefore.OpenKey(base + "\\Options - Advanced", false));
  for (const char* sub : {"Options - General", "Options - Advanced"})
    ASSERT_EQ(RunIn(prefix_, {"wine", "reg", "delete", "HKCU\\" + base + "\\" + sub, "/f"}), 0);
  ASSERT_TRUE(hive::WineserverRunning(prefix_));

  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey(base + "\\Options - General", false));
  EXPECT_THROW(openBefore.WriteString("MakeBackupOnSave", "0"), ERegistryException);
  for (const char* sub : {"Options - General", "Options - Advanced"})
    EXPECT_NE(RunIn(prefix_, {"wine", "reg", "query", "HKCU\\" + base + "\\" + sub}), 0) << sub;
  ASSERT_TRUE(WaitForServerExit());
}

// The running server decides whether a key is there, also for the open for reading that tells
// a key we may not change from one that is missing: one deleted in the server but still in the
// file is missing; one made in the server since its last save is there, and written through it.
TEST_F(WineRegistry, KeysAsTheRunningServerHasThem) {
  const std::string base = "Software\\Corel\\CorelDRAW\\13.0\\CorelDRAW\\Application Preferences";
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\" + base + "\\Deleted", true));
    reg.WriteString("Keep", "k");
  }
  ASSERT_TRUE(StartServer(3));
  ASSERT_EQ(RunIn(prefix_, {"wine", "reg", "delete", "HKCU\\" + base + "\\Deleted", "/f"}), 0);
  ASSERT_EQ(RunIn(prefix_, {"wine", "reg", "add", "HKCU\\" + base + "\\Made", "/f"}), 0);
  struct Row {
    const char* key;
    bool there;
  };
  for (const Row row : {Row{"Deleted", false}, Row{"Made", true}}) {
    SCOPED_TRACE(row.key);
    TRegistry write(KEY_ALL_ACCESS), read(KEY_READ);
    write.RootKey(HKEY_CURRENT_USER);
    read.RootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(write.OpenKey(base + "\\" + row.key, false), row.there);
    EXPECT_EQ(read.OpenKey(base + "\\" + row.key, false), row.there);
    if (row.there) {
      write.WriteString("StartUpAppDisplay", "1");
      EXPECT_NE(Query("HKCU\\" + base + "\\" + row.key, "StartUpAppDisplay").find("REG_SZ    1"), std::string::npos);
    }
  }
  ASSERT_TRUE(WaitForServerExit());
}

// A server that read the hive before our rename and ends just after it, before we look for a
// server, saves its copy over ours: the seam holds the writer after the rename until that real
// server has ended. The hive there is then not the file we placed, and our value is made anew.
TEST_F(WineRegistry, AServerEndingJustAfterOurRenameLosesNothing) {
  const std::string key = "Software\\Corel\\Late";
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(key, true));
  }
  bool once = true;
  SetReplaceHookForTesting([&](ReplaceStep step) {
    if (once && step == ReplaceStep::Rename) {
      // It reads the hive as it is before our rename, and has a change of its own to save.
      EXPECT_TRUE(StartServer(1));
      EXPECT_EQ(RunIn(prefix_, {"wine", "reg", "add", "HKCU\\Software\\Other", "/v", "n", "/d", "late", "/f"}), 0);
    }
    if (once && step == ReplaceStep::SyncFolder) {
      once = false;
      EXPECT_TRUE(WaitForServerExit());
    }
    return 0;
  });
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(key, false));
    reg.WriteString("Ours", "o");
  }
  SetReplaceHookForTesting(nullptr);
  EXPECT_FALSE(once);
  ASSERT_TRUE(WaitForServerExit());
  TRegistry saved(KEY_READ);
  saved.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(saved.OpenKey(key, false));
  EXPECT_EQ(saved.ReadString("Ours"), "o");
  ASSERT_TRUE(saved.OpenKey("\\Software\\Other", false));
  EXPECT_EQ(saved.ReadString("n"), "late");
}

// Wine saves the hive after we read it and before our rename: its change and ours both land.
TEST_F(WineRegistry, AHiveWineSavesWhileWeWriteKeepsBothChanges) {
  const std::string key = "Software\\Corel\\Both";
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(key, true));
  }
  bool once = true;
  SetReplaceHookForTesting([&](ReplaceStep step) {
    if (step == ReplaceStep::Rename && once) {
      once = false;
      EXPECT_EQ(RunIn(prefix_, {"wine", "reg", "add", "HKCU\\" + key, "/v", "Theirs", "/d", "t", "/f"}), 0);
      EXPECT_TRUE(WaitForServerExit());
    }
    return 0;
  });
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(key, false));
    reg.WriteString("Ours", "o");
  }
  SetReplaceHookForTesting(nullptr);
  EXPECT_NE(Query("HKCU\\" + key, "Theirs").find("REG_SZ    t"), std::string::npos);
  EXPECT_NE(Query("HKCU\\" + key, "Ours").find("REG_SZ    o"), std::string::npos);
  ASSERT_TRUE(WaitForServerExit());
}

// Waits up to `seconds` for a child to end; ends it when it does not.
bool EndsWithin(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

// Servers we do not start ourselves: one started with another TMPDIR (its folder is not where
// our own `wine` would look) is found and written through, with its TMPDIR; one in a mount
// namespace of its own, whose folder we cannot reach, is found too, and nothing is written:
// the write is refused with the reason, and the hive stays as it was.
TEST_F(WineRegistry, AServerStartedElsewhereIsFoundAndWrittenThroughOrRefused) {
  const std::string key = "Software\\Corel\\Elsewhere";
  {
    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString("v", "old");
  }
  const fs::path other = dir_->Path() / "other-tmp", hidden = dir_->Path() / "hidden-tmp";
  fs::create_directories(other);
  fs::create_directories(hidden);
  // Each starts a server in the foreground (its pid is the server's) that ends a second after
  // its last client.
  struct Row {
    const char* what;
    std::function<pid_t()> start;
    bool reachable;
  };
  const Row rows[] = {
      {"another TMPDIR",
       [&] {
         return StartProgram({kWineserver.string(), "-f", "-p1"},
                             {"WINEPREFIX=" + prefix_.string(), "WINEDEBUG=-all", "TMPDIR=" + other.string()});
       },
       true},
      {"a private /tmp of its own",
       [&] {
         const pid_t pid = fork();
         if (pid == 0) {
           if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
               mount("none", hidden.c_str(), "tmpfs", 0, nullptr) != 0)
             _exit(3);
           setenv("TMPDIR", hidden.c_str(), 1);
           setenv("WINEPREFIX", prefix_.c_str(), 1);
           setenv("WINEDEBUG", "-all", 1);
           execl(kWineserver.c_str(), "wineserver", "-f", "-p1", nullptr);
           _exit(4);
         }
         return pid;
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const pid_t server = row.start();
    ASSERT_GT(server, 0);
    for (int i = 0; i < 200 && !hive::WineserverRunning(prefix_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!row.reachable && !hive::WineserverRunning(prefix_) && waitpid(server, nullptr, WNOHANG) == server)
      GTEST_SKIP() << "no mount namespace can be made here";
    const hive::Wineservers found = hive::FindWineservers(prefix_);
    EXPECT_TRUE(found.running);
    EXPECT_EQ(found.reachable, row.reachable);
    const std::string before = ReadBytes(prefix_ / "user.reg");

    TRegistry reg;
    reg.RootKey(HKEY_CURRENT_USER);
    if (row.reachable) {
      EXPECT_EQ(found.tmpdir, other.string());
      EXPECT_TRUE(reg.OpenKey(key, false));
      reg.WriteString("v", "through");
      // The server ends after our `wine reg` and saves its copy: ours.
      const pid_t waiter = StartProgram({kWineserver.string(), "-w"}, {"WINEPREFIX=" + prefix_.string(), "TMPDIR=" + other.string()});
      EXPECT_TRUE(EndsWithin(waiter, 90));  // wine reg, and the server's own processes, on a busy machine
      EXPECT_TRUE(EndsWithin(server, 5));
    } else {
      try {
        const bool opened = reg.OpenKey(key, false);
        ADD_FAILURE() << "not refused beside a server it cannot reach; opened: " << opened
                      << ", running: " << hive::FindWineservers(prefix_).running;
      } catch (const ERegistryException& e) {
        EXPECT_NE(e.Message.find(A("请先关闭")), std::string::npos);
      }
      EXPECT_EQ(ReadBytes(prefix_ / "user.reg"), before);
      // Reading still works.
      TRegistry read(KEY_READ);
      read.RootKey(HKEY_CURRENT_USER);
      EXPECT_TRUE(read.OpenKey(key, false));
      EXPECT_EQ(read.ReadString("v"), "through");
      // Nobody talks to it: it is ended.
      kill(server, SIGTERM);
      EndsWithin(server, 10);
    }
    EXPECT_FALSE(hive::WineserverRunning(prefix_));
    TRegistry saved(KEY_READ);
    saved.RootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(saved.OpenKey(key, false));
    EXPECT_EQ(saved.ReadString("v"), "through");
  }
}

}  // namespace
