// The creation handler, the welcome view, the detection report and the showcase cycle, driven
// through a recording stand-in for the window.
#include <gtest/gtest.h>

#include "catalogue/program_texts.h"
#include "catalogue/showcase.h"
#include "catalogue/versions.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_prefix.h"

namespace {

// A Setup key marking one version installed, in the 32-bit view.
std::string Installed(int version) {
  return "[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\" + std::to_string(version) +
         ".0\\\\Setup] 0\n\"Installed\"=\"Yes\"\n";
}

// The fixture holds the prefix, a recording view, the version number the window shows and a
// recorder of message boxes, whose onBox hook runs as each box appears.
class Showcase : public ::testing::Test {
protected:
  // Keys go in before the creation handler, so anything read from creation onwards sees them.
  void Create(std::initializer_list<int> installed) {
    for (int v : installed) prefix.AddMachine(Installed(v));
    FormCreate(view, Application, shown);
  }
  TempPrefix prefix{"win64"};
  RecordingView view;
  // Creation sets this to 2, the welcome view, and the next button click moves it to 3.
  int32_t shown = 0;  // the version the window shows
  BoxRecorder boxes;
};

TEST_F(Showcase, CreationSetsTextsHintsAndWelcomeView) {
  Create({});
  EXPECT_EQ(ProgramTitle, A("绘影通之CorelDRAW篇"));
  EXPECT_EQ(view.caption, A("绘影通之CorelDRAW篇  v0.09  Build 0602"));
  EXPECT_EQ(view.status, view.caption);
  EXPECT_EQ(view.versionCaption, A("CorelDRAW 版本及发布时间信息！"));
  EXPECT_EQ(view.picture, "Welcome");
  EXPECT_FALSE(view.credits);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Application.HintPause, 2000);
  EXPECT_EQ(Application.HintHidePause, 15000);
  // The four hints come in this order.
  ASSERT_EQ(view.hints.size(), 4u);
  EXPECT_EQ(view.hints[0].first, "ADFlash");
  EXPECT_EQ(view.hints[1].first, "OneKeyRepair");
  EXPECT_EQ(view.hints[1].second,
            A("　　一键修复 CorelDRAW 使用\r\r中出现的奇怪问题，例如：\r\r　　1、出现乱码菜单；\r\r　　2、虚拟内存不足；"
              "\r\r　　3、突然中止程序；\r\r　　4、不能创建文件；\r\r　　5、出现.CDR_的备份等等。"));
  EXPECT_EQ(view.hints[2].second,
            A("　　您想知道您正在使用中的\r\rCorelDRAW 曾经有过哪些版本\r\r吗？点击这里吧，让您一览绝\r\r大多数的 CorelDRAW 版本！"));
  EXPECT_EQ(view.hints[3].second, A("　　这里是绘影通系列工具\r\r及工作室的其它软件、客服支\r\r持、官方主页！"));
  EXPECT_EQ(ReminderCaption(), A("绘影通之CorelDRAW篇 - 温馨提示"));
}

// With nothing installed, the report leaves the welcome view, stops the timer and enables the
// buttons.
TEST_F(Showcase, ReportWithNothingInstalledKeepsWelcomeView) {
  Create({});
  DetectTimerTimer(view, Application, shown);
  EXPECT_EQ(view.status, A("不好意思，您的电脑中没有安装 CorelDRAW 软件！不过您可以在这里了解它！"));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(view.picture, "Welcome");
  EXPECT_FALSE(view.credits);
  EXPECT_FALSE(view.timerEnabled);
  EXPECT_TRUE(view.buttonsEnabled);
  CorelDRAWXClick(view, Application, shown);
  EXPECT_EQ(shown, 3);
}

// Installed versions are listed in ascending order whatever order the keys were added in, and the
// lowest one is shown without any message box.
TEST_F(Showcase, ReportListsInstalledAndShowsLowest) {
  Create({12, 9});
  DetectTimerTimer(view, Application, shown);
  EXPECT_EQ(view.status, A("您的电脑中安装有9.0、12.0等2个 CorelDRAW 版本！"));
  EXPECT_EQ(InstalledCount, 2);
  EXPECT_EQ(shown, 9);
  EXPECT_EQ(view.picture, "CorelDRAW9");
  EXPECT_EQ(view.logo, 9);
  EXPECT_EQ(view.versionCaption, A("CorelDRAW 9.0 于1999年发布！"));
  EXPECT_TRUE(view.credits);
  EXPECT_TRUE(boxes.boxes.empty());
}

// Clicking on from 13 wraps round to 3 after one information box.
TEST_F(Showcase, OnlyThirteenThenWrap) {
  Create({13});
  DetectTimerTimer(view, Application, shown);
  EXPECT_EQ(view.status, A("您的电脑中安装有13.0等1个 CorelDRAW 版本！"));
  EXPECT_EQ(view.versionCaption, A("CorelDRAW 13.0 于2006年1月17日发布！"));
  EXPECT_TRUE(boxes.boxes.empty());
  // The wrap message comes first, with the old view still up.
  boxes.onBox = [&] { EXPECT_EQ(view.picture, "CorelDRAW13"); };
  CorelDRAWXClick(view, Application, shown);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, A("已经是最新版本，要重头开始了！"));
  EXPECT_EQ(boxes.boxes[0].caption, A("绘影通之CorelDRAW篇 - 温馨提示"));
  EXPECT_EQ(boxes.boxes[0].flags, MB_ICONINFORMATION);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(view.picture, "CorelDRAW3");
  EXPECT_EQ(view.versionCaption, A("CorelDRAW 3.0 于1992年发布！"));
}

// Eleven clicks from the welcome view step through 3 to 13, each with its picture, logo and
// release date; the twelfth wraps.
TEST_F(Showcase, FullCycleFromWelcome) {
  Create({});
  const char* dates[] = {"1992年", "1993年", "1994年", "1995年", "1996年", "1998年",
                         "1999年", "2001年", "2002年7月", "2004年2月中旬", "2006年1月17日"};
  for (int n = 3; n <= 13; ++n) {
    CorelDRAWXClick(view, Application, shown);
    EXPECT_EQ(view.picture, "CorelDRAW" + std::to_string(n));
    EXPECT_EQ(view.logo, n);
    EXPECT_EQ(view.versionCaption, A("CorelDRAW ") + std::to_string(n) + A(".0 于") + A(dates[n - 3]) + A("发布！"));
  }
  EXPECT_TRUE(boxes.boxes.empty());
  CorelDRAWXClick(view, Application, shown);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(shown, 3);
}

// Only the exact text "Yes" counts: "yes" and "Yes " are not listed, so 7 alone is reported.
TEST_F(Showcase, InstalledTextMustBeExactlyYes) {
  prefix.AddMachine("[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\4.0\\\\Setup] 0\n\"Installed\"=\"yes\"\n");
  prefix.AddMachine("[Software\\\\Wow6432Node\\\\Corel\\\\CorelDRAW\\\\5.0\\\\Setup] 0\n\"Installed\"=\"Yes \"\n");
  Create({7});
  DetectTimerTimer(view, Application, shown);
  EXPECT_EQ(view.status, A("您的电脑中安装有7.0等1个 CorelDRAW 版本！"));
}

// About before the report changes nothing. After the report it returns to welcome (2) with the
// caption as status, but the logo stays at 9 and the buttons stay enabled.
TEST_F(Showcase, AboutReturnsToWelcomeButKeepsLogoAndButtons) {
  Create({9});
  AboutMeClick(view, shown);  // during the first five seconds: nothing visible changes
  EXPECT_EQ(view.picture, "Welcome");
  EXPECT_EQ(view.logo, -1);
  DetectTimerTimer(view, Application, shown);
  EXPECT_EQ(shown, 9);
  AboutMeClick(view, shown);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(view.picture, "Welcome");
  EXPECT_EQ(view.status, A("绘影通之CorelDRAW篇  v0.09  Build 0602"));
  EXPECT_FALSE(view.credits);
  EXPECT_EQ(view.logo, 9);
  EXPECT_TRUE(view.buttonsEnabled);
  CorelDRAWXClick(view, Application, shown);
  EXPECT_EQ(shown, 3);
}

}  // namespace
