// Starting in a bad environment: WINEPREFIX unusable, or hives empty, cut short, of another
// version or with CRLF line ends. The program still starts, shows the welcome view, reports
// what it could read, and creates or changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "catalogue/program_texts.h"
#include "catalogue/showcase.h"
#include "catalogue/versions.h"
#include "tests/hardening/tree_snapshot.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// A machine hive with CorelDRAW 9 and 12 installed, and a user hive naming 9's workspace.
const std::string kMachine = TempPrefix::Header("\\\\Machine", "win64") +
                             "\n[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\9.0] 1700000000\n"
                             "#time=1d9f0a1b2c3d4e5\n\"Language\"=\"CHS\"\n"
                             "\n[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\9.0\\\\Setup] 1700000000\n"
                             "#time=1d9f0a1b2c3d4e5\n\"Installed\"=\"Yes\"\n"
                             "\n[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\12.0\\\\Setup] 1700000000\n"
                             "#time=1d9f0a1b2c3d4e5\n\"Installed\"=\"Yes\"\n";
const std::string kUser = TempPrefix::Header("\\\\User\\\\S-1-5-21-0-0-0-1000", "win64") +
                          "\n[Software\\\\Corel\\\\CorelDRAW\\\\9] 1700000000\n#time=1d9f0a1b2c3d4e5\n"
                          "\"LastWorkspaceUsed\"=\"C:\\\\WS\\\\_def\"\n";

std::string Crlf(std::string s) {
  for (size_t at = 0; (at = s.find('\n', at)) != std::string::npos; at += 2) s.insert(at, "\r");
  return s;
}

class BadEnvironment : public ::testing::Test {
protected:
  // Starts the way the window does: creation handler, then the timer's report.
  void Start() {
    FormCreate(view, Application, shown);
    created = view;  // the view as the creation handler left it
    DetectTimerTimer(view, Application, shown);
  }
  void ExpectWelcomeAfterCreation() {
    EXPECT_EQ(created.picture, "Welcome");
    EXPECT_EQ(created.status, IdleStatusText());
    EXPECT_EQ(created.versionCaption, WelcomeCaption());
    EXPECT_TRUE(boxes.boxes.empty());
  }
  AnsiString Installed() {
    AnsiString list;
    for (int n = kFirstVersion; n <= kLastVersion; ++n)
      if (Versions[n].Installed == "Yes") list += std::to_string(n) + " ";
    return list;
  }

  RecordingView view, created;
  int32_t shown = 0;  // the version the window shows
  BoxRecorder boxes;
};

TEST_F(BadEnvironment, UnusablePrefixIsAnEmptyRegistryAndNothingIsCreated) {
  TempDir dir;
  fs::create_directories(dir.Path() / "notaprefix" / "stuff");
  std::ofstream(dir.Path() / "afile") << "x";
  fs::create_directories(dir.Path() / "locked");
  std::ofstream(dir.Path() / "locked" / "system.reg") << kMachine;
  ::chmod((dir.Path() / "locked").c_str(), 0);
  const bool root = geteuid() == 0;  // root reads a folder whatever its mode

  const std::pair<std::string, std::string> rows[] = {
      {"relative", "relative/prefix"},
      {"a file", (dir.Path() / "afile").string()},
      {"not a prefix", (dir.Path() / "notaprefix").string()},
      {"missing", (dir.Path() / "missing").string()},
      {"unreadable", (dir.Path() / "locked").string()},
  };
  const auto before = SnapshotTree(dir.Path());
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.Path());  // a relative prefix would land here
  for (const auto& [what, prefix] : rows) {
    SCOPED_TRACE(what);
    if (what == "unreadable" && root) continue;
    setenv("WINEPREFIX", prefix.c_str(), 1);
    view = RecordingView();
    Start();
    ExpectWelcomeAfterCreation();
    EXPECT_EQ(Installed(), "");
    EXPECT_EQ(view.status, A("不好意思，您的电脑中没有安装 CorelDRAW 软件！不过您可以在这里了解它！"));
    EXPECT_TRUE(view.buttonsEnabled);
  }
  fs::current_path(cwd);
  unsetenv("WINEPREFIX");
  EXPECT_EQ(SnapshotTree(dir.Path()), before);
}

TEST_F(BadEnvironment, DamagedHivesReportWhatCouldBeRead) {
  struct Row {
    const char* what;
    std::string machine, user;
    const char* installed;   // versions found
    const char* workspace9;  // what version 9's workspace became
  };
  const Row rows[] = {
      {"empty hives", "", "", "", ""},
      {"header only", TempPrefix::Header("\\\\Machine", "win64"), "", "", ""},
      // Cut in 12's key line and in the workspace text: 9 is whole and still found, the
      // unfinished value reads as empty.
      {"cut short", kMachine.substr(0, kMachine.find("12.0") + 2), kUser.substr(0, kUser.size() - 4), "9 ", ""},
      {"another version", "WINE REGISTRY Version 1\n" + kMachine.substr(kMachine.find('\n') + 1), kUser, "9 12 ",
       "C:\\WS\\"},
      {"CRLF line ends", Crlf(kMachine), Crlf(kUser), "9 12 ", "C:\\WS\\"},
      {"binary junk", std::string("\0\xff[\\\\\n\"=\x81", 10), std::string(300, '['), "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempPrefix prefix;
    prefix.WriteFile("system.reg", row.machine);
    prefix.WriteFile("user.reg", row.user);
    const auto before = SnapshotTree(prefix.Root());
    view = RecordingView();
    Start();
    ExpectWelcomeAfterCreation();
    EXPECT_EQ(Installed(), row.installed);
    EXPECT_EQ(Versions[9].Workspace, row.workspace9);
    EXPECT_EQ(SnapshotTree(prefix.Root()), before);
  }
}

}  // namespace
