// What the window shows along the run: the creation handler's texts, the report for a few
// registries, the showcase cycle with its wrap, and the welcome view chosen from the popup.
#include <QAbstractButton>
#include <QAction>
#include <QTest>
#include <QTimer>

#include "app/assets.h"
#include "app/image.h"
#include "catalogue/program_texts.h"
#include "system/application.h"
#include "tests/app/window_fixture.h"

namespace {

const char* const kReleaseDates[] = {"1992年", "1993年", "1994年", "1995年",     "1996年",       "1998年",
                                     "1999年", "2001年", "2002年7月", "2004年2月中旬", "2006年1月17日"};

QString CaptionOf(int version) {
  return Q("CorelDRAW ") + QString::number(version) + Q(".0 于") + Q(kReleaseDates[version - 3]) + Q("发布！");
}

TEST_F(WindowTest, CreationHandlerTextsReachTheScreen) {
  TMain& main = Make();
  const QString idle = Q("绘影通之CorelDRAW篇  v0.09  Build 0602");
  EXPECT_EQ(main.windowTitle(), idle);
  EXPECT_EQ(Status(), idle);
  EXPECT_EQ(VersionCaption(), Q("CorelDRAW 版本及发布时间信息！"));
  EXPECT_TRUE(Shows("Welcome"));
  EXPECT_FALSE(CreditsShown());
  EXPECT_EQ(Application.HintPause, 2000);
  EXPECT_EQ(Application.HintHidePause, 15000);

  // Hints byte for byte: the CP936 texts of the logic arrive as the same characters, CRs kept.
  EXPECT_EQ(Get<QWidget>("OtherTools")->toolTip(),
            Q("\u3000\u3000这里是绘影通系列工具\r\r及工作室的其它软件、客服支\r\r持、官方主页！"));
  const std::pair<const char*, AnsiString> hints[] = {{"ADFlash", ADFlashHint()},
                                                      {"OneKeyRepair", OneKeyRepairHint()},
                                                      {"CorelDRAWX", CorelDRAWXHint()},
                                                      {"OtherTools", OtherToolsHint()}};
  for (const auto& [name, hint] : hints)
    EXPECT_EQ(Get<QWidget>(name)->toolTip().toStdString(), Cp936ToUtf8(hint)) << name;
}

// A window on another prefix than ~/.wine says which one after the program's own caption.
TEST_F(WindowTest, CaptionNamesAnyPrefixButWines) {
  TMain::CaptionLabel = Q("Bottles: Graphics");
  TMain& main = Make();
  TMain::CaptionLabel.clear();
  EXPECT_EQ(main.windowTitle(), Q("绘影通之CorelDRAW篇  v0.09  Build 0602 — Bottles: Graphics"));
  EXPECT_EQ(Status(), Q("绘影通之CorelDRAW篇  v0.09  Build 0602"));
}

struct ReportCase {
  const char* name;
  std::vector<int> installed;
  const char* status;
  int shown;  // 0: the welcome view stays
};
// The test lists show a case by its name rather than as bytes.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class Report : public WindowTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(Report, TimerTick) {
  const ReportCase& c = GetParam();
  for (int v : c.installed) prefix.AddMachine(InstalledKey(v));
  prefix.AddMachine(InstalledKey(5, "yes"));  // not exactly "Yes": never counted
  TMain& main = Make();
  Dispatch(main, Form::Handler::DetectTimerTimer);
  EXPECT_EQ(Status(), Q(c.status));
  EXPECT_FALSE(Get<QTimer>("DetectTimer")->isActive());
  EXPECT_TRUE(Get<QWidget>("OneKeyRepair")->isEnabled());
  EXPECT_TRUE(Get<QWidget>("CorelDRAWX")->isEnabled());
  EXPECT_TRUE(boxes.boxes.empty());
  if (c.shown == 0) {
    EXPECT_TRUE(Shows("Welcome"));
    EXPECT_EQ(VersionCaption(), Q("CorelDRAW 版本及发布时间信息！"));
    EXPECT_FALSE(CreditsShown());
    EXPECT_EQ(Get<TImage>("CorelDRAWLogo")->Picture().cacheKey(), QPixmap::fromImage(Assets::Artwork("placeholder_logo.png")).cacheKey());
    return;
  }
  const std::string holder = "CorelDRAW" + std::to_string(c.shown);
  EXPECT_TRUE(Shows(holder.c_str()));
  EXPECT_EQ(VersionCaption(), CaptionOf(c.shown));
  EXPECT_TRUE(CreditsShown());
  EXPECT_EQ(Get<TImage>("CorelDRAWLogo")->Picture().cacheKey(),
            Get<TImageList>("CorelDRAWLogoS")->Get(c.shown).cacheKey());
}

INSTANTIATE_TEST_SUITE_P(
    Installs, Report,
    ::testing::Values(
        ReportCase{"none", {}, "不好意思，您的电脑中没有安装 CorelDRAW 软件！不过您可以在这里了解它！", 0},
        ReportCase{"only13", {13}, "您的电脑中安装有13.0等1个 CorelDRAW 版本！", 13},
        ReportCase{"several", {12, 9, 3}, "您的电脑中安装有3.0、9.0、12.0等3个 CorelDRAW 版本！", 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowTest, ShowcaseCycleWrapsAfterThirteen) {
  Make();
  Dispatch(*window, Form::Handler::DetectTimerTimer);  // none installed: buttons on, welcome view kept
  const QString before = Status();
  for (int click = 1; click <= 11; ++click) {
    Dispatch(*window, Form::Handler::CorelDRAWXClick);
    const int n = click + 2;
    EXPECT_EQ(VersionCaption(), CaptionOf(n));
    EXPECT_TRUE(Shows(("CorelDRAW" + std::to_string(n)).c_str())) << n;
  }
  EXPECT_TRUE(boxes.boxes.empty());
  // The wrap message comes first, with version 13 still on screen.
  boxes.onBox = [this] {
    EXPECT_EQ(VersionCaption(), CaptionOf(13));
    EXPECT_TRUE(Shows("CorelDRAW13"));
  };
  Dispatch(*window, Form::Handler::CorelDRAWXClick);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, A("已经是最新版本，要重头开始了！"));
  EXPECT_EQ(boxes.boxes[0].caption, A("绘影通之CorelDRAW篇 - 温馨提示"));
  EXPECT_EQ(boxes.boxes[0].flags, MB_ICONINFORMATION);
  EXPECT_EQ(VersionCaption(), CaptionOf(3));
  EXPECT_TRUE(Shows("CorelDRAW3"));
  EXPECT_EQ(Status(), before);  // the showcase leaves the status line alone
}

TEST_F(WindowTest, ButtonClicksReachTheirHandlers) {
  Make();
  Get<QAbstractButton>("CorelDRAWX")->click();  // disabled before the report: nothing happens
  EXPECT_TRUE(Shows("Welcome"));
  // The tick, through the event loop.
  auto* timer = Get<QTimer>("DetectTimer");
  timer->start(0);
  for (int i = 0; i < 200 && timer->isActive(); ++i) QTest::qWait(10);
  ASSERT_FALSE(timer->isActive());
  Get<QAbstractButton>("CorelDRAWX")->click();
  EXPECT_TRUE(Shows("CorelDRAW3"));
  Get<QAbstractButton>("OneKeyRepair")->click();  // nothing installed: the repair says so
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, A("绘影通之CorelDRAW篇 - 温馨提示"));
  EXPECT_EQ(boxes.boxes[0].flags, MB_ICONINFORMATION);
}

TEST_F(WindowTest, AboutItemBeforeAndAfterTheReport) {
  TMain& main = Make({10, 11});
  // During the first five seconds the welcome view is already up: nothing changes.
  const QImage first = main.grab().toImage();
  Get<QAction>("AboutMe")->trigger();
  EXPECT_EQ(main.grab().toImage(), first);

  Dispatch(main, Form::Handler::DetectTimerTimer);
  EXPECT_TRUE(Shows("CorelDRAW10"));
  Dispatch(main, Form::Handler::CorelDRAWXClick);
  EXPECT_TRUE(Shows("CorelDRAW11"));
  const qint64 logo11 = Get<TImage>("CorelDRAWLogo")->Picture().cacheKey();

  Get<QAction>("AboutMe")->trigger();
  EXPECT_TRUE(Shows("Welcome"));
  EXPECT_EQ(Status(), Q("绘影通之CorelDRAW篇  v0.09  Build 0602"));
  EXPECT_EQ(VersionCaption(), Q("CorelDRAW 版本及发布时间信息！"));
  EXPECT_FALSE(CreditsShown());
  EXPECT_EQ(Get<TImage>("CorelDRAWLogo")->Picture().cacheKey(), logo11);  // the logo stays
  EXPECT_TRUE(Get<QWidget>("CorelDRAWX")->isEnabled());
  Dispatch(main, Form::Handler::CorelDRAWXClick);
  EXPECT_TRUE(Shows("CorelDRAW3"));
}

}  // namespace
