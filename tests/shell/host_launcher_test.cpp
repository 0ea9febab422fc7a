// Launchers on the Linux desktop: a prefix whose Desktop Wine linked to the user's desktop
// folder (in a temporary home) gets a desktop entry that starts this program on this prefix
// beside the Windows link; the Start menu commands add the program to the host's menu; nothing
// lands outside the user's own folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "shell/commands.h"
#include "system/comobj.h"
#include "system/host_desktop.h"
#include "system/prefix/host/desktop_entry.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_home.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class HostLauncherTest : public ::testing::Test {
protected:
  void SetUp() override {
    CoInitialize(nullptr);
    prefix.MapDrive('z', "/", false);  // as Wine maps it: the home is on a drive
    const fs::path user = prefix.DriveC() / "users/u";
    fs::create_directories(user / "Start Menu/Programs");
    fs::create_directories(home.Path() / "Desktop");
    // As Wine sets a prefix up: the Windows desktop is the user's own.
    fs::create_directory_symlink(home.Path() / "Desktop", user / "Desktop");
    prefix.AddUser(
        "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 0\n"
        "\"Desktop\"=\"C:\\\\users\\\\u\\\\Desktop\"\n"
        "\"Start Menu\"=\"C:\\\\users\\\\u\\\\Start Menu\"\n"
        "\"Programs\"=\"C:\\\\users\\\\u\\\\Start Menu\\\\Programs\"\n");
    launcher = "zorvincd-" + PrefixKey(prefix.Root()) + ".desktop";
  }
  void TearDown() override { CoUninitialize(); }

  fs::path Menu() const { return home.Path() / ".local/share/applications"; }

  TempHome home;
  TempPrefix prefix;
  std::string launcher;
  const AnsiString title = A("绘影通之CorelDRAW篇");
};

TEST_F(HostLauncherTest, EachCommandWritesWhereTheHostShowsIt) {
  const std::string link = "绘影通之CorelDRAW篇.lnk";
  const struct {
    const char* command;
    void (*click)(const AnsiString&);
    std::vector<std::string> desktop, menu;
  } cases[] = {
      {"Desktop", DesktopClick, {launcher, link}, {}},
      {"Start menu", StartMenuClick, {}, {launcher}},
      {"Programs", ProgramsClick, {}, {launcher}},
      {"Quick Launch (no folder recorded)", QuickLaunchClick, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    fs::remove_all(Menu());
    for (const auto& name : Names(home.Path() / "Desktop")) fs::remove(home.Path() / "Desktop" / name);
    c.click(title);
    EXPECT_EQ(Names(home.Path() / "Desktop"), c.desktop);
    EXPECT_EQ(Names(Menu()), c.menu);
  }
}

TEST_F(HostLauncherTest, LauncherStartsThisProgramOnThisPrefixAndIsTrusted) {
  DesktopClick(title);
  const fs::path file = home.Path() / "Desktop" / launcher;
  const std::string entry = ReadBytes(file);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_NE(entry.find("\nExec=\"" + self + "\" --prefix \"" + prefix.Root().string() + "\"\n"), std::string::npos)
      << entry;
  // Named after the prefix too; gone from the menus with the program.
  EXPECT_NE(entry.find("\nName[zh_CN]=绘影通之CorelDRAW篇 — " + prefix.Root().filename().string() + "\n"), std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\nTryExec=" + self + "\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=cn.quenly_studio.ZorvinCD\n"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_TRUE(RunSucceeds({"desktop-file-validate", file.string()}));
}

TEST_F(HostLauncherTest, DesktopNamedByUserDirsCounts) {
  // A Chinese desktop calls the folder 桌面; the prefix's Desktop is linked there instead.
  fs::create_directories(home.Path() / "桌面");
  fs::create_directories(home.Path() / ".config");
  WriteBytes(home.Path() / ".config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
  const fs::path desktop = prefix.DriveC() / "users/u/Desktop";
  fs::remove(desktop);
  fs::create_directory_symlink(home.Path() / "桌面", desktop);
  DesktopClick(title);
  EXPECT_EQ(Names(home.Path() / "桌面").size(), 2u);
  EXPECT_TRUE(Names(home.Path() / "Desktop").empty());
}

TEST_F(HostLauncherTest, NothingOutsideTheUsersOwnFolders) {
  // The prefix's Desktop is a plain folder of its own: the link only.
  const fs::path desktop = prefix.DriveC() / "users/u/Desktop";
  fs::remove(desktop);
  fs::create_directories(desktop);
  // A data folder outside the home: no menu entry there.
  TempDir outside;
  setenv("XDG_DATA_HOME", outside.Path().c_str(), 1);
  DesktopClick(title);
  StartMenuClick(title);
  EXPECT_EQ(Names(desktop), std::vector<std::string>{"绘影通之CorelDRAW篇.lnk"});
  EXPECT_TRUE(Names(home.Path() / "Desktop").empty());
  EXPECT_TRUE(Names(outside.Path()).empty());
}

TEST(LauncherEntry, ExecQuotesEveryPathAndRefusesWhatCannotBeWritten) {
  const struct {
    const char* program;
    const char* prefix;
    const char* exec;  // nullptr: no entry
  } cases[] = {
      {"/usr/bin/ZorvinCD", "/home/u/.wine", R"(Exec="/usr/bin/ZorvinCD" --prefix "/home/u/.wine")"},
      {"/opt/Z CD/ZorvinCD", "/home/u/My Games/wine", R"(Exec="/opt/Z CD/ZorvinCD" --prefix "/home/u/My Games/wine")"},
      // Inside quotes " ` $ \ get a backslash; the entry's own escape doubles each backslash;
      // % is no field code.
      {"/bin/Z", R"(/p/a"b`c$d\e)", R"(Exec="/bin/Z" --prefix "/p/a\\"b\\`c\\$d\\\\e")"},
      {"/bin/Z", "/p/100%", R"(Exec="/bin/Z" --prefix "/p/100%%")"},
      {"/bin/Z", "/p/酷 乐", R"(Exec="/bin/Z" --prefix "/p/酷 乐")"},
      {"/bin/Z", "/p/a\nb", nullptr},
      {"/bin/Z", "/p/\xff\xfe", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    const auto entry = LauncherEntry(c.program, c.prefix, "", 3, 13);
    if (!c.exec) {
      EXPECT_FALSE(entry.has_value());
      continue;
    }
    ASSERT_TRUE(entry.has_value());
    EXPECT_NE(entry->find(std::string("\n") + c.exec + "\n"), std::string::npos) << *entry;
  }
}

TEST(LauncherEntry, SpeaksEveryLanguageLikeThePackagedLauncher) {
  // English by default, as the packaged launcher; the prefix's label after each name.
  const struct {
    const char* label;
    std::vector<std::string> lines;
  } cases[] = {
      {"",
       {"Name=ZorvinCD", "Comment=CorelDRAW 3-13 in the Wine prefix /home/u/.wine", "Name[zh_CN]=绘影通之CorelDRAW篇",
        "Comment[zh_CN]=Wine 环境 /home/u/.wine 中的 CorelDRAW 3-13", "Name[zh_TW]=繪影通之CorelDRAW篇",
        "Comment[zh_TW]=Wine 環境 /home/u/.wine 中的 CorelDRAW 3-13"}},
      {"Bottles: 绘图",
       {"Name=ZorvinCD — Bottles: 绘图", "Name[zh_CN]=绘影通之CorelDRAW篇 — Bottles: 绘图",
        "Name[zh_TW]=繪影通之CorelDRAW篇 — Bottles: 绘图"}},
      {"a\nb", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto entry = LauncherEntry("/usr/bin/ZorvinCD", "/home/u/.wine", c.label, 3, 13);
    if (c.lines.empty()) {
      EXPECT_FALSE(entry.has_value());
      continue;
    }
    ASSERT_TRUE(entry.has_value());
    for (const auto& line : c.lines) EXPECT_NE(entry->find("\n" + line + "\n"), std::string::npos) << line << "\n" << *entry;
  }
}

}  // namespace
