// The logic on both backends from one start: a Wine prefix is seeded by the Windows build
// through Wine's own functions, copied, and then repaired by the Windows build under Wine and by
// the Linux build on the copy. Both must show the same and leave the same behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_prefix.h"
#include "tests/support/wine_run.h"

namespace fs = std::filesystem;

namespace {

std::string WithoutCr(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// Everything runs with a home folder of the test's own: Wine links the prefix's Desktop to the
// home folder, and no shortcut or launcher may land in the user's. Wine's menu builder stays off.
WineResult RunIn(const fs::path& prefix, const fs::path& home, std::vector<std::string> command) {
  command.insert(command.begin(), {"HOME=" + home.string(), "WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml="});
  return RunWithPrefix(prefix, "/usr/bin/env", command);
}

// The Windows build under Wine, with code page 936 as Wine's ANSI code page.
WineResult RunWindows(const fs::path& prefix, const fs::path& home, const fs::path& locales, const std::string& program,
                      const std::string& mode) {
  return RunIn(prefix, home, {"LC_ALL=zh_CN.UTF-8", "LOCPATH=" + locales.string(), Wine64Path(), program, mode});
}

TEST(WindowsLogic, DetectionRepairAndShortcutEqualTheLinuxProgramsOnACopy) {
  if (!fs::exists(ZORVIN_WINDOWS_LOGIC_RUN)) GTEST_SKIP() << "no Windows build: run scripts/build-windows.sh";
  TempDir dir;
  const fs::path wine = dir.Path() / "wine", copy = dir.Path() / "copy", locales = dir.Path() / "locale",
                 home = dir.Path() / "home";
  fs::create_directories(home);
  RunIn(wine, home, {Wine64Path(), "wineboot", "-i"});
  WaitForWineserver(wine);
  ASSERT_TRUE(fs::exists(wine / "user.reg"));
  fs::create_directories(locales);
  RunWithPrefix(wine, "/usr/bin/localedef", {"-i", "zh_CN", "-f", "UTF-8", (locales / "zh_CN.UTF-8").string()});
  ASSERT_TRUE(fs::exists(locales / "zh_CN.UTF-8"));

  const WineResult seeded = RunWindows(wine, home, locales, ZORVIN_WINDOWS_LOGIC_RUN, "seed");
  ASSERT_EQ(seeded.exitCode, 0) << seeded.output;
  WaitForWineserver(wine);
  // Two disks with the same free space: D: is a folder on C:'s file system, read by each build
  // while others write there, and both must put C: first and D: second. Z: (the host's root) goes:
  // a user other than root may not write it, which only the Linux build asks.
  fs::remove(wine / "dosdevices" / "z:");
  fs::create_directory(wine / "drive_d");
  fs::create_directory_symlink("../drive_d", wine / "dosdevices" / "d:");
  fs::copy_file(ZORVIN_WINDOWS_LOGIC_RUN, wine / "drive_c" / "ZorvinDemo" / "logic_run.exe");

  // The copy holds what the Linux program reads: the hives, the drive letters, the demo folder
  // and the user's folders, with the drive links as Wine made them. Its Desktop is a folder of
  // its own, where Wine's leads into the (test's) home folder.
  fs::create_directories(copy / "drive_c");
  fs::create_directories(copy / "drive_d");
  for (const char* hive : {"system.reg", "user.reg", "userdef.reg"}) fs::copy_file(wine / hive, copy / hive);
  const auto options = fs::copy_options::copy_symlinks | fs::copy_options::recursive;
  fs::copy(wine / "dosdevices", copy / "dosdevices", options);
  fs::copy(wine / "drive_c" / "ZorvinDemo", copy / "drive_c" / "ZorvinDemo", options);
  fs::copy(wine / "drive_c" / "users", copy / "drive_c" / "users", options);
  for (const auto& user : fs::directory_iterator(copy / "drive_c" / "users")) {
    if (!fs::is_symlink(user.path() / "Desktop")) continue;
    fs::remove(user.path() / "Desktop");
    fs::create_directory(user.path() / "Desktop");
  }

  const WineResult linux = RunIn(copy, home, {ZORVIN_NATIVE_LOGIC_RUN, "repair"});
  const WineResult windows = RunWindows(wine, home, locales, "C:\\ZorvinDemo\\logic_run.exe", "repair");
  WaitForWineserver(wine);
  ASSERT_EQ(linux.exitCode, 0) << linux.output;
  ASSERT_EQ(windows.exitCode, 0) << windows.output;
  EXPECT_NE(linux.output.find("installed 3\n"), std::string::npos) << linux.output;
  EXPECT_NE(linux.output.find("link "), std::string::npos) << linux.output;
  EXPECT_NE(linux.output.find("12 Bitmap Tile Manager\\TileMgrPrimeDisk 433a\n12 Bitmap Tile Manager\\TileMgrSecDisk 443a\n"),
            std::string::npos)
      << linux.output;

  std::istringstream a(linux.output), b(WithoutCr(windows.output));
  std::string left, right;
  int line = 0;
  while (std::getline(a, left)) {
    ++line;
    ASSERT_TRUE(std::getline(b, right)) << "the Windows build stopped before line " << line << ": " << left;
    EXPECT_EQ(left, right) << "line " << line;
  }
  EXPECT_FALSE(std::getline(b, right)) << "the Windows build printed more: " << right;

  // The command line of both programs: the same JSON for the same repair on the same state; and
  // a repair made by ZorvinCD.exe taken back by the Linux program, the workspace as it was.
  if (!fs::exists(ZORVIN_WINDOWS_PROGRAM) || !fs::exists(ZORVIN_NATIVE_PROGRAM)) return;
  fs::copy_file(ZORVIN_WINDOWS_PROGRAM, wine / "drive_c" / "ZorvinDemo" / "ZorvinCD.exe");
  const fs::path ws9 = wine / "drive_c" / "ZorvinDemo" / "Roaming" / "Corel" / "Graphics9" / "Workspace";
  std::vector<std::pair<std::string, std::string>> before;
  for (const auto& e : fs::directory_iterator(ws9)) before.push_back({e.path().filename().string(), ReadBytes(e.path())});
  std::sort(before.begin(), before.end());
  const WineResult exe = RunIn(wine, home, {"LC_ALL=zh_CN.UTF-8", "LOCPATH=" + locales.string(), Wine64Path(),
                                            "C:\\ZorvinDemo\\ZorvinCD.exe", "--repair", "9", "--json"});
  WaitForWineserver(wine);
  const WineResult native = RunIn(copy, home, {ZORVIN_NATIVE_PROGRAM, "--prefix", copy.string(), "--repair", "9", "--json"});
  EXPECT_EQ(exe.exitCode, 0) << exe.output;
  EXPECT_EQ(native.exitCode, 0) << native.output;
  // The restore points differ only in their time.
  const std::regex stamp("[0-9]{8}T[0-9]{9}Z");
  EXPECT_EQ(std::regex_replace(WithoutCr(exe.output), stamp, "T"), std::regex_replace(native.output, stamp, "T"));
  EXPECT_NE(native.output.find("\"result\": \"repaired\""), std::string::npos) << native.output;
  // One version, the project's, from both.
  const WineResult exeVersion = RunIn(wine, home, {Wine64Path(), "C:\\ZorvinDemo\\ZorvinCD.exe", "--version"});
  const WineResult nativeVersion = RunIn(copy, home, {ZORVIN_NATIVE_PROGRAM, "--version"});
  EXPECT_EQ(exeVersion.exitCode, 0);
  EXPECT_EQ(WithoutCr(exeVersion.output), nativeVersion.output);
  EXPECT_TRUE(nativeVersion.output.starts_with("ZorvinCD " ZORVIN_VERSION "\n")) << nativeVersion.output;

  const WineResult undo = RunIn(wine, home, {ZORVIN_NATIVE_PROGRAM, "--prefix", wine.string(), "--undo", "9", "--json"});
  EXPECT_EQ(undo.exitCode, 0) << undo.output;
  std::vector<std::pair<std::string, std::string>> after;
  for (const auto& e : fs::directory_iterator(ws9)) after.push_back({e.path().filename().string(), ReadBytes(e.path())});
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);

  // One repair or undo at a time on the profile across the two builds: Wine keeps the lock
  // ZorvinCD.exe takes as a record lock on the same file, so each build sees the other's.
  fs::path lock;
  for (const auto& user : fs::directory_iterator(wine / "drive_c" / "users"))
    if (fs::exists(user.path() / "AppData" / "Roaming" / "ZorvinCD" / "lock"))
      lock = user.path() / "AppData" / "Roaming" / "ZorvinCD" / "lock";
  ASSERT_FALSE(lock.empty());
  const auto heldByOther = [&lock] {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_len = 1;
    const bool held = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    if (fd >= 0) ::close(fd);
    return held;
  };
  {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    struct flock hold {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    hold.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &hold), 0);
    const WineResult refused = RunIn(wine, home, {"LC_ALL=zh_CN.UTF-8", "LOCPATH=" + locales.string(), Wine64Path(),
                                                  "C:\\ZorvinDemo\\ZorvinCD.exe", "--repair", "9"});
    ::close(fd);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find(": refused"), std::string::npos) << refused.output;
  }
  WineResult holder;
  std::thread hold([&] { holder = RunWindows(wine, home, locales, "C:\\ZorvinDemo\\logic_run.exe", "hold"); });
  for (int i = 0; i < 300 && !heldByOther(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(heldByOther());
  const WineResult refused = RunIn(wine, home, {ZORVIN_NATIVE_PROGRAM, "--prefix", wine.string(), "--repair", "9"});
  WriteBytes(wine / "drive_c" / "ZorvinDemo" / "release", "");
  hold.join();
  WaitForWineserver(wine);
  EXPECT_EQ(WithoutCr(holder.output), "held\n");
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.output.find(": refused"), std::string::npos) << refused.output;
  EXPECT_FALSE(heldByOther());
}

}  // namespace
