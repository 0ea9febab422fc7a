// A whole session of the program on the demo environment, the way a user runs it: start, the
// detection report, a round of the showcase, a repair of each branch, the shortcut commands,
// the web and mail commands, back to the welcome view. Built with the sanitizers this is the
// proof that a session has no memory error and leaks nothing; without them it still checks
// what the session leaves on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>

#include "app/main_window.h"
#include "catalogue/versions.h"
#include "repair/one_key_repair.h"
#include "repair/repair_texts.h"
#include "system/comobj.h"
#include "system/registry.h"
#include "system/shell.h"
#include "tests/support/recording_view.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_home.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Steps the showcase until `version` is shown.
void ShowVersion(TMain& window, int version) {
  Dispatch(window, Form::Handler::AboutMeClick);
  while (window.ShownVersion() != version) Dispatch(window, Form::Handler::CorelDRAWXClick);
}

TEST(Session, WholeRunOnTheDemoEnvironment) {
  TempHome userHome;
  TempDir dir;
  const fs::path demo = dir.Path() / "demo";
  ASSERT_TRUE(RunSucceeds({"bash", ZORVIN_SOURCE_DIR "/scripts/make-demo-prefix.sh", demo.string()}));
  // A browser and a mail client cannot run here: a stand-in opener takes their place.
  fs::create_directories(dir.Path() / "bin");
  std::ofstream(dir.Path() / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
  fs::permissions(dir.Path() / "bin" / "xdg-open", fs::perms::owner_all);
  const std::string oldPath = getenv("PATH");
  setenv("PATH", (dir.Path() / "bin").string().append(":").append(oldPath).c_str(), 1);
  setenv("WINEPREFIX", demo.c_str(), 1);
  int opened = 0;
  SetShellExecuteObserver([&](const ShellExecuteCall&) { ++opened; });

  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  BoxRecorder boxes;
  {
    TMain window;
    window.show();
    Dispatch(window, Form::Handler::DetectTimerTimer);
    EXPECT_EQ(InstalledCount, 3);
    EXPECT_EQ(window.ShownVersion(), 9);
    for (int i = 0; i < 12; ++i) Dispatch(window, Form::Handler::CorelDRAWXClick);  // the whole round and its wrap

    // The profile branch (9) and the registry branch (12), with short pauses.
    ShowVersion(window, 9);
    Dispatch(window, Form::Handler::UndoLastRepairClick);  // nothing to take back yet
    ::OneKeyRepairClick(window, Application, window.ShownVersion(), [] {});
    ShowVersion(window, 12);
    ::OneKeyRepairClick(window, Application, window.ShownVersion(), [] {});

    using H = Form::Handler;
    for (H handler : {H::StartMenuClick, H::ProgramsClick, H::DesktopClick, H::QuickLaunchClick, H::AllShortClick,
                      H::ZorvinPSClick, H::SoftWWWUrlClick, H::MailToClick, H::TalkToFriendClick, H::QuenlyClick,
                      H::CorelDRAWLogoClick, H::AboutMeClick})
      Dispatch(window, handler);
    QApplication::processEvents();
  }
  CoUninitialize();
  SetShellExecuteObserver(nullptr);
  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("WINEPREFIX");

  // The wrap box, the undo's "nothing to take back" and the two success messages; nothing else
  // was shown.
  ASSERT_EQ(boxes.boxes.size(), 4u);
  EXPECT_EQ(boxes.boxes[1].text, NothingToUndoText("9.0"));
  for (const Box& box : boxes.boxes) EXPECT_EQ(box.flags, MB_ICONINFORMATION);
  const fs::path ws9 = demo / "drive_c/users/demo/AppData/Roaming/Corel/Graphics9/Workspace";
  EXPECT_EQ(ReadBytes(ws9 / "CorelDRAW.ini").rfind("[Options - General]\r\nStartUpAppDisplay=1\r\n", 0), 0u);
  EXPECT_FALSE(fs::exists(ws9 / "FiltMan.ini"));
  EXPECT_NE(ReadBytes(demo / "user.reg").find("\"StartUpAppDisplay\"=\"1\""), std::string::npos);
  const fs::path home = demo / "drive_c/users/demo";
  for (const char* folder : {"Desktop", "AppData/Roaming/Microsoft/Windows/Start Menu",
                             "AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
                             "AppData/Roaming/Microsoft/Internet Explorer/Quick Launch"})
    EXPECT_EQ(fs::file_size(home / folder / fs::path(u8"绘影通之CorelDRAW篇.lnk")) > 76, true) << folder;
  EXPECT_EQ(opened, 6);
  // The Start menu commands also put the program into the host's menu, once.
  const fs::path menu = userHome.Path() / ".local/share/applications";
  ASSERT_TRUE(fs::is_directory(menu));
  EXPECT_EQ(std::distance(fs::directory_iterator(menu), fs::directory_iterator()), 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
