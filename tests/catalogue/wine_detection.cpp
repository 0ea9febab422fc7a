// Against Wine itself: keys added with Wine's own `reg add` in the 32-bit view of a prefix made
// by wineboot are exactly what our detection finds once the server has saved the hives.
#include <gtest/gtest.h>

#include "catalogue/detection.h"
#include "catalogue/versions.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/wine_run.h"

namespace {

// Runs only where Wine is installed; the prefix comes from a real wineboot.
TEST(WineDetection, FindsWhatRegAddWrote) {
  if (Wine64Path().empty()) GTEST_SKIP() << "Wine is not installed";
  TempDir dir;
  const auto prefix = dir.Path() / "prefix";
  ASSERT_TRUE(MakeWinePrefix(prefix));

  // One `reg add` call: key, value name, registry type and data.
  struct Add {
    std::string key, name, type, data;
  };
  const std::string m = "HKLM\\Software\\Corel\\CorelDRAW\\";
  const std::string u = "HKCU\\Software\\Corel\\CorelDRAW\\";
  // Version 13 is written with Installed "No" explicitly, and must read the same as an absent one.
  const std::vector<Add> adds = {
      {m + "9.0", "Destination", "REG_SZ", "C:\\Program Files\\Corel\\Graphics9"},
      {m + "9.0", "Language", "REG_SZ", "CHS"},
      {m + "9.0\\Setup", "Installed", "REG_SZ", "Yes"},
      {m + "12.0\\CorelDRAW", "Destination", "REG_SZ", "C:\\Corel\\12"},
      {m + "12.0\\Setup", "Installed", "REG_SZ", "Yes"},
      {m + "13.0\\Setup", "Installed", "REG_SZ", "No"},
      {u + "9", "LastWorkspaceUsed", "REG_SZ", "C:\\用户\\工作区\\_def"},
      {u + "12.0\\CorelDRAW", "LastWorkspaceUsed", "REG_EXPAND_SZ", "%APPDATA%\\Corel\\WS12\\_def"},
  };
  for (const Add& a : adds) {
    // /reg:32 writes into the 32-bit view, which is where detection looks.
    WineResult r = RunWine(prefix, {"reg", "add", a.key, "/v", a.name, "/t", a.type, "/d", a.data, "/reg:32", "/f"});
    ASSERT_EQ(r.exitCode, 0) << a.key << " " << a.name;
  }
  // Detection reads the hive files, so the server must have written its changes to disk first.
  WaitForWineserver(prefix);

  setenv("WINEPREFIX", prefix.c_str(), 1);
  DetectInstalledVersions();
  unsetenv("WINEPREFIX");

  EXPECT_EQ(Versions[9].Destination, "C:\\Program Files\\Corel\\Graphics9");
  EXPECT_EQ(Versions[9].Language, "CHS");
  EXPECT_EQ(Versions[9].Installed, "Yes");
  // "_def" is cut from the workspace path, and the expandable value for 12 is kept unexpanded.
  EXPECT_EQ(Versions[9].Workspace, A("C:\\用户\\工作区\\"));
  EXPECT_EQ(Versions[12].Destination, "C:\\Corel\\12");
  EXPECT_EQ(Versions[12].Installed, "Yes");
  EXPECT_EQ(Versions[12].Workspace, "%APPDATA%\\Corel\\WS12\\");
  EXPECT_EQ(Versions[13].Installed, "No");
  // Versions given no keys keep the initial catalogue state.
  for (int n : {3, 4, 5, 6, 7, 8, 10, 11}) {
    EXPECT_EQ(Versions[n].Installed, "No") << n;
    EXPECT_TRUE(Versions[n].Destination.empty() && Versions[n].Workspace.empty()) << n;
  }
}

}  // namespace
