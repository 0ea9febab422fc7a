// Files that are not files: a FIFO, a link to /dev/zero or an oversized file where the program
// expects a hive, a profile file, its cache or its remembered choice. Each read must end at
// once with "nothing there", and what the program keeps for itself is written anew.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "catalogue/detection.h"
#include "catalogue/versions.h"
#include "system/host_desktop.h"
#include "system/prefix/host/desktop_entry.h"
#include "system/inifiles.h"
#include "system/prefix/prefix.h"
#include "system/prefix/core/file_text.h"
#include "system/prefix/host/prefixes.h"
#include "tests/support/small_prefixes.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

enum class Odd { Fifo, DevZero, Oversized };

const char* Name(Odd odd) {
  switch (odd) {
    case Odd::Fifo: return "FIFO";
    case Odd::DevZero: return "link to /dev/zero";
    case Odd::Oversized: return "oversized file";
  }
  return "";
}

// Puts the odd thing at `file` in place of whatever is there.
void Plant(const fs::path& file, Odd odd, size_t oversize) {
  fs::create_directories(file.parent_path());
  fs::remove(file);
  switch (odd) {
    case Odd::Fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
    case Odd::DevZero: fs::create_symlink("/dev/zero", file); break;
    case Odd::Oversized: WriteBytes(file, "/x\n" + std::string(oversize, 'x')); break;
  }
}

// Runs `work` in a child process, so that a hang costs the test a few seconds, not the run.
// True when it ended within the time and all its checks held (exit status 0).
bool FinishesInTime(const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) _exit(work() ? 0 : 1);
  for (int i = 0; i < 100; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return false;
}

// The prefix's hives: the prefix is still found (or, without a machine hive, is no prefix),
// and reading its registry finds nothing in the odd hive instead of waiting or growing.
TEST(NotFiles, AHiveThatIsNoFileReadsAsEmpty) {
  for (const char* hive : {"system.reg", "user.reg"}) {
    for (const Odd odd : {Odd::Fifo, Odd::DevZero}) {
      SCOPED_TRACE(std::string(hive) + " as a " + Name(odd));
      TempHome home;
      MakeSmallPrefix(home.Path() / ".wine", {12});
      Plant(home.Path() / ".wine" / hive, odd, 0);
      EXPECT_TRUE(FinishesInTime([&] {
        const auto found = DiscoverPrefixes(HostFolders::FromEnvironment());
        if (found.size() != (std::string(hive) == "user.reg" ? 1u : 0u)) return false;
        UsePrefix(home.Path() / ".wine");
        InitialiseCatalogue();
        DetectInstalledVersions();
        return std::string(hive) == "user.reg" || Versions[12].Installed != "Yes";
      }));
    }
  }
}

// What the program keeps for itself (the chosen prefix, the cache of hives in Wine's order) is
// ignored when it is no small regular file, and written anew as one.
TEST(NotFiles, OurOwnFilesAreIgnoredAndWrittenAnew) {
  for (const Odd odd : {Odd::Fifo, Odd::DevZero, Odd::Oversized}) {
    SCOPED_TRACE(Name(odd));
    TempHome home;
    MakeSmallPrefix(home.Path() / ".wine", {12});
    const fs::path remembered = home.Path() / ".config/ZorvinCD/prefix";
    const fs::path cache = home.Path() / ".cache/ZorvinCD/hive-order";
    Plant(remembered, odd, zfiles::kStateFileLimit);
    Plant(cache, odd, zfiles::kStateFileLimit);
    EXPECT_TRUE(FinishesInTime([&] {
      const HostFolders folders = HostFolders::FromEnvironment();
      if (RememberedPrefix(folders)) return false;
      UsePrefix(home.Path() / ".wine");
      InitialiseCatalogue();
      DetectInstalledVersions();
      return Versions[12].Installed == "Yes" && RememberPrefix(folders, home.Path() / ".wine") &&
             RememberedPrefix(folders) == home.Path() / ".wine";
    }));
    std::error_code ec;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(remembered, ec)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cache, ec)));
    EXPECT_LT(fs::file_size(cache, ec), zfiles::kStateFileLimit);
  }
}

// Files other programs keep: a profile file in the prefix, the desktop's user-dirs.dirs and a
// Lutris game file. Each reads as absent.
TEST(NotFiles, OtherFilesReadAsAbsent) {
  for (const Odd odd : {Odd::Fifo, Odd::DevZero}) {
    SCOPED_TRACE(Name(odd));
    TempHome home;
    const fs::path prefix = home.Path() / ".wine";
    MakeSmallPrefix(prefix);
    fs::create_directories(prefix / "drive_c");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    Plant(prefix / "drive_c/CorelDRAW.ini", odd, 0);
    Plant(home.Path() / ".config/user-dirs.dirs", odd, 0);
    Plant(home.Path() / ".config/lutris/games/corel.yml", odd, 0);
    EXPECT_TRUE(FinishesInTime([&] {
      UsePrefix(prefix);
      TIniFile ini("C:\\CorelDRAW.ini");
      const HostFolders folders = HostFolders::FromEnvironment();
      return ini.ReadString("A", "b", "none") == "none" && HostDesktopFolder(folders) == home.Path() / "Desktop" &&
             DiscoverPrefixes(folders).size() == 1;
    }));
  }
}

}  // namespace
