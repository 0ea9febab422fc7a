// ZorvinCD.exe's window under Wine: laid out and painted as its form says, the report about five
// seconds after start, the showcase round, the repair and the Desktop shortcut through the
// window's own buttons and commands, and the handler guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/program_texts.h"
#include "catalogue/versions.h"
#include "frontend/box_lines.h"
#include "repair/one_key_repair.h"
#include "repair/repair_texts.h"
#include "repair/swap_disks.h"
#include "system/application.h"
#include "texts/language.h"
#include "tests/support/form_override.h"
#include "tests/support/shown_texts.h"
#include "tests/winapp/form_window_probe.h"
#include "tests/winapp/windows_side.h"
#include "winapp/main_window.h"
#include "winapp/ui/message_box.h"

namespace {

struct ShownBox {
  std::string text, caption;  // UTF-8
  unsigned flags;
};

// What PictureOf names for entry n of the logo list.
std::string ListEntry(int n) {
  std::string s = std::to_string(n);
  s.insert(s.begin(), '#');
  return s;
}
std::string Utf8(const std::u16string& s) { return Utf16ToUtf8(s); }

class WinWindow : public ::testing::Test {
protected:
  void SetUp() override {
    win::ClearCorel();
    Application.Title = A("绘影通之CorelDRAW篇");
    Application.presenter = [this](const AnsiString& text, const AnsiString& caption, unsigned flags) {
      boxes.push_back({Cp936ToUtf8(text), Cp936ToUtf8(caption), flags});
      return IDOK;
    };
  }
  void TearDown() override {
    window.reset();
    win::ClearCorel();
    Application.presenter = nullptr;
  }
  TMain& Make(TMain::Creation creation = TMain::Creation::Full) {
    window = std::make_unique<TMain>(creation);
    return *window;
  }
  ui::FormWindow& W() { return window->Window(); }
  std::string Status() { return Utf8(W().Text("InstallStatus")); }

  std::unique_ptr<TMain> window;
  std::vector<ShownBox> boxes;
};

TEST_F(WinWindow, LaidOutAsTheFormSays) {
  TMain& main = Make(TMain::Creation::ElementsOnly);
  EXPECT_EQ(probe::ClientRect(W()), (ui::Rect{0, 0, 512, 386}));
  const win::Frame frame = win::FrameOf(main.Handle());
  EXPECT_FALSE(frame.resizable);
  EXPECT_FALSE(frame.maximisable);
  EXPECT_TRUE(frame.minimisable);
  EXPECT_EQ(Utf8(W().Caption()), "绘影通Corel家族之CorelDRAW篇");
  for (const Form::Element& e : Form::Elements()) {
    const ui::Rect box = W().ElementBox(e.name);
    if (e.kind != Form::Kind::Label) {
      EXPECT_EQ(box, (ui::Rect{e.box.left, e.box.top, e.box.width, e.box.height})) << e.name;
    } else {
      // A label takes its text's size in the face that stands in, so only roughly the stored
      // one; it keeps its left edge, or its right edge when right-justified.
      EXPECT_EQ(box.top, e.box.top) << e.name;
      if (e.justify == Form::Justify::Right) {
        EXPECT_EQ(box.left + box.width, e.box.Right()) << e.name;
      } else {
        EXPECT_EQ(box.left, e.box.left) << e.name;
      }
      EXPECT_NEAR(box.width, e.box.width, e.box.width / 5) << e.name;
      EXPECT_NEAR(box.height, e.box.height, 4) << e.name;
    }
    if (void* child = probe::ElementWindow(W(), e.name)) {
      EXPECT_EQ(win::ChildBox(child), (win::Box{e.box.left, e.box.top, e.box.width, e.box.height})) << e.name;
    }
    EXPECT_EQ(probe::Visible(W(), e.name), e.visible) << e.name;
    EXPECT_EQ(probe::Enabled(W(), e.name), e.enabled) << e.name;
  }
  EXPECT_EQ(win::TabOrder(main.Handle()),
            (std::vector<void*>{probe::ElementWindow(W(), "OneKeyRepair"), probe::ElementWindow(W(), "OtherTools"),
                                probe::ElementWindow(W(), "CorelDRAWX"), probe::ElementWindow(W(), "ADFlash")}));
  EXPECT_EQ(Utf8(probe::Hint(W(), "OneKeyRepair")), "一键修复");
  EXPECT_EQ(probe::PictureOf(W(), "CorelDRAWLogo"), "placeholder_logo.png");
  EXPECT_EQ(probe::PictureOf(W(), "MainImage"), "");
  EXPECT_TRUE(probe::DetectTimerRunning(W()));
  EXPECT_EQ(Application.HintPause, 200);
}

// The buttons are push buttons to the keyboard, the mouse and screen readers: Tab goes from one
// to the next, Space and Enter press the focused one, a press let go off the button does
// nothing, a double click presses twice, and a disabled one cannot be pressed at all.
TEST_F(WinWindow, TheButtonsAnswerAsPushButtons) {
  using H = Form::Handler;
  std::vector<H> ran;
  ui::FormWindow w([&ran](H h) { ran.push_back(h); });
  w.Show();
  void* repair = probe::ElementWindow(w, "OneKeyRepair");
  void* tools = probe::ElementWindow(w, "OtherTools");
  void* corel = probe::ElementWindow(w, "CorelDRAWX");

  win::Click(repair);
  EXPECT_TRUE(ran.empty()) << "pressed while disabled";
  w.SetEnabled("OneKeyRepair", true);
  w.SetEnabled("CorelDRAWX", true);
  win::Click(repair);
  win::Drag(repair, 5, 5, 6, 6);
  win::Drag(repair, 5, 5, 300, 5);  // let go outside
  win::DoubleClick(repair, 5, 5);
  EXPECT_EQ(ran, std::vector<H>(4, H::OneKeyRepairClick));

  win::Focus(repair);
  win::Press(w.Handle(), win::Key::Tab);
  EXPECT_EQ(win::Focused(), tools);
  win::Focus(corel);
  EXPECT_EQ(win::ButtonStateOf(corel), (win::ButtonLook{false, true}));
  EXPECT_EQ(win::ButtonStateOf(repair), (win::ButtonLook{false, false}));
  ran.clear();
  win::Press(w.Handle(), win::Key::Space);
  win::Press(w.Handle(), win::Key::Enter);
  EXPECT_EQ(ran, (std::vector<H>{H::CorelDRAWXClick, H::CorelDRAWXClick}));
  EXPECT_EQ(win::ButtonStateOf(corel), (win::ButtonLook{false, true}));

  const win::AccessibleNode a = win::AccessibleTree(repair);
  EXPECT_EQ(a.role, win::kPushButtonRole);
  EXPECT_EQ(a.name, "一键修复");
}

// A caption's Latin is drawn in the sans face the layout names, black as Windows draws it, not
// in the thin grey Latin of the Song face that draws its Chinese (which leaves no pixel dark
// there; a smoothed sans face some thirty).
TEST_F(WinWindow, AButtonDrawsItsLatinInTheSansFace) {
  ui::FormWindow w([](Form::Handler) {});
  w.Show();
  w.SetEnabled("CorelDRAWX", true);
  win::Pump(100);
  const Form::Element& corel = *Form::Find("CorelDRAWX");
  // "relDRAW X", right of the glyph and the caption's first letters.
  const win::Box latin{corel.box.left + 40, corel.box.top + 4, corel.box.width - 44, corel.box.height - 8};
  EXPECT_GT(win::DarkPixels(w.Handle(), latin), 20);
}

// A screen reader finds every part of the window under its client object, with the texts
// the window shows now, and presses what can be pressed through the default action.
TEST_F(WinWindow, AScreenReaderReadsAndPressesEveryPart) {
  using H = Form::Handler;
  std::vector<H> ran;
  ui::FormWindow w([&ran](H h) { ran.push_back(h); });
  w.SetHint("ADFlash", u"广告位招租\r\r\u3000\u3000联系电话");
  w.SetText("CorelDRAWVersion", u"CorelDRAW 9.0 于2000年发布！");
  w.Show();
  const std::string logo = "这是 CorelDRAW 软件的LOGO，单击这里进入 Corel 公司网站！";
  struct Row {
    long role;
    std::string name, action;
    long state;  // unavailable, invisible
  };
  const Row rows[] = {
      {win::kGraphicRole, "CorelDRAW 9.0 于2000年发布！", "", 0},  // the shown picture, named by the caption
      {win::kStaticTextRole, "安装路径： C:\\Program Files\\Corel\\Graphics9", "", 0},
      {win::kStaticTextRole, "CorelDRAW 9.0 于2000年发布！", "", 0},
      {win::kPushButtonRole, logo, "Press", 0},
      {win::kStaticTextRole, "青蔓软件工作室 荣誉出品 ", "", win::kInvisible},
      {win::kStaticTextRole, "(C) 2006 青蔓软件", "", win::kInvisible},
      {win::kPushButtonRole, "青蔓软件工作室", "Press", win::kInvisible},  // no hint: the popup item's caption
      {win::kPushButtonRole, "一键修复", "Press", win::kUnavailable},
      {win::kPushButtonRole, "其它工具", "Press", 0},
      {win::kPushButtonRole, "CorelDRAW X", "Press", win::kUnavailable},
      {win::kPushButtonRole, "广告位招租联系电话", "Press", 0},  // the banner's hint as one line
  };
  const win::AccessibleNode tree = win::AccessibleTree(w.Handle());
  EXPECT_EQ(tree.role, win::kClientRole);
  EXPECT_EQ(tree.name, "绘影通Corel家族之CorelDRAW篇");
  ASSERT_EQ(tree.children.size(), std::size(rows) + 1);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const win::AccessibleNode& n = tree.children[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(n.role, rows[i].role);
    EXPECT_EQ(n.name, rows[i].name);
    EXPECT_EQ(n.action, rows[i].action);
    EXPECT_EQ(n.state & (win::kUnavailable | win::kInvisible), rows[i].state);
  }

  // The popup last: its items by their captions, each submenu below the item that opens it.
  const win::AccessibleNode& popup = tree.children.back();
  EXPECT_EQ(popup.role, win::kMenuPopupRole);
  std::vector<std::string> top;
  for (const win::AccessibleNode& item : popup.children) top.push_back(item.name);
  EXPECT_EQ(top, (std::vector<std::string>{"绘影通系列软件", "", "桌角精灵", "", "撤销上次修复", "", "建立快捷方式", "技术支持", "关于．．．"}));
  EXPECT_EQ(popup.children[1].role, win::kSeparatorRole);
  const win::AccessibleNode& shortcuts = popup.children[6];
  EXPECT_EQ(shortcuts.role, win::kMenuItemRole);
  ASSERT_EQ(shortcuts.children.size(), 1u);
  ASSERT_EQ(shortcuts.children[0].children.size(), 6u);
  EXPECT_EQ(shortcuts.children[0].children[2].name, "桌面");
  EXPECT_EQ(shortcuts.children[0].children[2].action, "Execute");
  // The menu itself carries the captions too, for the system's own reading of an open popup.
  const std::vector<std::string> texts = win::MenuTexts(probe::PopupMenu(w));
  for (const char* caption : {"开始菜单", "桌面", "技术支持", "关于．．．"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;

  // Pressing: what is hidden or disabled takes no press.
  EXPECT_TRUE(win::AccessiblePress(w.Handle(), {4}));
  EXPECT_FALSE(win::AccessiblePress(w.Handle(), {7}));
  EXPECT_FALSE(win::AccessiblePress(w.Handle(), {8}));
  w.SetEnabled("CorelDRAWX", true);
  EXPECT_TRUE(win::AccessiblePress(w.Handle(), {10}));
  EXPECT_TRUE(win::AccessiblePress(w.Handle(), {11}));
  EXPECT_TRUE(win::AccessiblePress(w.Handle(), {12, 7, 1, 3}));
  EXPECT_EQ(ran, (std::vector<H>{H::CorelDRAWLogoClick, H::CorelDRAWXClick, H::ADFlashClick, H::DesktopClick}));

  // A new status line is announced.
  const std::vector<long> changed =
      win::NameChangesDuring(w.Handle(), [&w] { w.SetText("InstallStatus", u"您的电脑中安装有9.0等1个 CorelDRAW 版本！"); });
  EXPECT_EQ(changed, std::vector<long>{2});
  EXPECT_EQ(win::AccessibleTree(w.Handle()).children[1].name, "您的电脑中安装有9.0等1个 CorelDRAW 版本！");
}

// Moved to a monitor of twice the resolution, the window lays itself out at twice the pixels,
// buttons and painted elements alike, with its pictures at twice the pixels; and back.
TEST_F(WinWindow, ComesToAMonitorOfAnotherResolutionAtItsSize) {
  TMain& main = Make(TMain::Creation::ElementsOnly);
  W().Show();
  win::Pump(200);
  for (int dpi : {192, 96}) {
    SCOPED_TRACE(dpi);
    const int k = dpi / 96;
    win::ChangeDpi(main.Handle(), dpi);
    win::Pump(300);
    EXPECT_EQ(probe::ClientRect(W()), (ui::Rect{0, 0, 512 * k, 386 * k}));
    const Form::Element& repair = *Form::Find("OneKeyRepair");
    EXPECT_EQ(W().ElementBox("OneKeyRepair"),
              (ui::Rect{repair.box.left * k, repair.box.top * k, repair.box.width * k, repair.box.height * k}));
    EXPECT_EQ(win::ChildBox(probe::ElementWindow(W(), "OneKeyRepair")),
              (win::Box{repair.box.left * k, repair.box.top * k, repair.box.width * k, repair.box.height * k}));
    EXPECT_EQ(W().ElementBox("InstallStatus").top, 313 * k);
    // The ridge under the banner (a box two layout pixels high: lit top, shaded bottom), and
    // the strip at its own resolution below it.
    EXPECT_EQ(win::ClientPixel(main.Handle(), 100, 71 * k), win::ButtonHighlight());
    EXPECT_EQ(win::ClientPixel(main.Handle(), 100, 73 * k - 1), win::ButtonShadow());
    EXPECT_EQ(win::ClientPixel(main.Handle(), 5, 340 * k), win::ArtworkPixel("background.jpg", 0, (340 + 34) * k));
  }
}

TEST_F(WinWindow, PaintsTheRidgesTheFrameAndTheStripBelowItsTop) {
  TMain& main = Make(TMain::Creation::ElementsOnly);
  W().Show();
  win::Pump(300);
  struct Probe {
    int x, y;
    unsigned expected;
  };
  const unsigned light = win::ButtonHighlight(), dark = win::ButtonShadow();
  const Probe probes[] = {
      {100, 71, light}, {100, 72, dark},  // the ridge under the banner
      {100, 333, light}, {100, 334, dark},  // the ridge above the buttons
      {2, 320, light}, {511, 320, dark}, {200, 310, light}, {200, 329, dark},  // the status frame
      // Client rows show the strip from its row 34 on: its top 34 rows never show.
      {5, 74, win::ArtworkPixel("background.jpg", 0, 74 + 34)},
      {5, 340, win::ArtworkPixel("background.jpg", 0, 340 + 34)},
      {300, 385, win::ArtworkPixel("background.jpg", 0, 419)},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(win::ClientPixel(main.Handle(), p.x, p.y), p.expected) << p.x << "," << p.y;
}

// The banner plays on the screen while the window shows, and stands still while it is
// minimised, from where it goes on when the window comes back.
TEST_F(WinWindow, TheBannerPlaysOnTheScreenAndRestsWhileMinimised) {
  TMain& main = Make(TMain::Creation::ElementsOnly);
  W().Show();
  void* banner = probe::ElementWindow(W(), "ADFlash");
  // A row of pixels through the studio's leaf, which sways on every frame.
  const auto leafRow = [banner] {
    std::vector<unsigned> row;
    for (int x = 465; x < 500; ++x) row.push_back(win::ClientPixel(banner, x, 30));
    return row;
  };
  win::Pump(300);
  const std::vector<unsigned> before = leafRow();
  const int first = probe::BannerFrame(W());
  win::Pump(600);
  EXPECT_GE(probe::BannerFrame(W()) - first, 3);
  EXPECT_NE(leafRow(), before);

  win::Minimise(main.Handle());
  win::Pump(100);
  const int resting = probe::BannerFrame(W());
  win::Pump(600);
  EXPECT_EQ(probe::BannerFrame(W()), resting);
  win::Restore(main.Handle());
  EXPECT_TRUE(win::PumpUntil([&] { return probe::BannerFrame(W()) != resting; }, 2000));
}

TEST_F(WinWindow, ReportAboutFiveSecondsAfterStartThenTheShowcaseGoesRoundAfter13) {
  const std::string folder = win::FreshFolder("zorvin-report");
  win::SeedInstalled(9, folder);
  win::SeedInstalled(12, folder);
  const long long start = win::Now();
  Make();
  W().Show();
  const std::string idle = "绘影通之CorelDRAW篇  v0.09  Build 0602";
  EXPECT_EQ(Status(), idle);
  EXPECT_EQ(Utf8(W().Caption()), idle);
  ASSERT_TRUE(win::PumpUntil([&] { return Status() != idle; }, 15000));
  const long long after = win::Now() - start;
  EXPECT_GE(after, 4500);
  EXPECT_LE(after, 12000);  // a loaded machine delivers the tick late, never early
  EXPECT_EQ(Status(), "您的电脑中安装有9.0、12.0等2个 CorelDRAW 版本！");
  EXPECT_FALSE(probe::DetectTimerRunning(W()));
  EXPECT_TRUE(probe::Enabled(W(), "OneKeyRepair"));
  EXPECT_TRUE(probe::Enabled(W(), "CorelDRAWX"));

  // The report shows the lowest installed version; each click the next, round after 13.
  const int shown[] = {9, 10, 11, 12, 13, 3, 4};
  for (size_t i = 0; i < std::size(shown); ++i) {
    if (i > 0) win::Click(probe::ElementWindow(W(), "CorelDRAWX"));
    const int n = shown[i];
    SCOPED_TRACE(n);
    EXPECT_EQ(window->ShownVersion(), n);
    EXPECT_EQ(Utf8(W().Text("CorelDRAWVersion")),
              "CorelDRAW " + Cp936ToUtf8(Versions[n].Name) + " 于" + Cp936ToUtf8(Versions[n].ReleaseDate) + "发布！");
    EXPECT_EQ(probe::PictureOf(W(), "MainImage"), Form::SplashFile(n));
    EXPECT_EQ(probe::PictureOf(W(), "CorelDRAWLogo"), ListEntry(n));
    EXPECT_EQ(W().ElementBox("CorelDRAWVersion").left + W().ElementBox("CorelDRAWVersion").width, 479);
    for (const char* credit : {"Quenlylogo", "QuenlyStudio", "Copyright"}) EXPECT_TRUE(probe::Visible(W(), credit));
    EXPECT_EQ(boxes.size(), i >= 5 ? 1u : 0u);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "已经是最新版本，要重头开始了！");
  EXPECT_EQ(boxes[0].caption, "绘影通之CorelDRAW篇 - 温馨提示");
  EXPECT_EQ(boxes[0].flags, MB_ICONINFORMATION);
  EXPECT_EQ(Status(), "您的电脑中安装有9.0、12.0等2个 CorelDRAW 版本！");
}

TEST_F(WinWindow, AHintShowsAfterTheApplicationsPauseAboveAndRightOfThePointer) {
  TMain& main = Make();
  W().Show();
  win::Pump(200);
  const win::Point pointer = win::MovePointer(main.Handle(), 460, 360);  // over OtherTools
  const long long start = win::Now();
  win::Pump(1000);
  EXPECT_EQ(probe::HintBox(W()).width, 0) << "shown before the pause of 2000 ms";
  ASSERT_TRUE(win::PumpUntil([&] { return probe::HintBox(W()).width > 0; }, 4000));
  EXPECT_GE(win::Now() - start, 1900);
  // The tail's tip, the balloon's bottom-left corner, is on the pointer.
  const ui::Rect balloon = probe::HintBox(W());
  EXPECT_EQ(balloon.left, pointer.x);
  EXPECT_EQ(balloon.top + balloon.height - 1, pointer.y);
  win::MovePointer(main.Handle(), 250, 200);  // over the picture area, which has no hint
  EXPECT_TRUE(win::PumpUntil([&] { return probe::HintBox(W()).width == 0; }, 2000));
}

TEST_F(WinWindow, TheBalloonFollowsTheForm) {
  TMain& main = Make();
  W().Show();
  W().SetHintTimings(50, 15000);
  win::Pump(200);
  const auto shown = [&] {
    const win::Point pointer = win::MovePointer(main.Handle(), 460, 360);  // over OtherTools
    EXPECT_TRUE(win::PumpUntil([&] { return probe::HintBox(W()).width > 0; }, 2000));
    const ui::Rect balloon = probe::HintBox(W());
    EXPECT_EQ(balloon.left, pointer.x);
    win::MovePointer(main.Handle(), 250, 200);
    EXPECT_TRUE(win::PumpUntil([&] { return probe::HintBox(W()).width == 0; }, 2000));
    return balloon;
  };
  const ui::Rect before = shown();
  FormOverride hintStyle(HintStyleUnderTest());
  hintStyle->padding += 10;
  const ui::Rect after = shown();
  EXPECT_EQ(after.width, before.width + 20);
  EXPECT_EQ(after.height, before.height + 20);
}

TEST_F(WinWindow, ThePopupFollowsTheForm) {
  const auto popupBox = [&] {
    window.reset();
    Make();
    W().Show();
    win::Pump(100);
    return win::PopupBoxWhile([&] { W().Popup(100, 100); });
  };
  const win::Box before = popupBox();
  ASSERT_GT(before.width, 0);
  FormOverride menuStyle(MenuStyleUnderTest());
  menuStyle->iconWidth += 20;
  const win::Box after = popupBox();
  EXPECT_EQ(after.width, before.width + 20);
  EXPECT_EQ(after.height, before.height);
}

TEST_F(WinWindow, RepairLeavesWhatTheLinuxProgramLeaves) {
  const std::string ws9 = win::FreshFolder("zorvin-ws9"), ws12 = win::FreshFolder("zorvin-ws12");
  for (const std::string& ws : {ws9, ws12}) {
    for (const char* f : WorkspaceFiles) win::WriteText(ws + "\\" + f, "; a workspace file\r\n");
    win::WriteText(ws + "\\keep.txt", "mine");
  }
  win::SeedInstalled(9, ws9);
  win::SeedInstalled(12, ws12);
  Make();
  Dispatch(*window, Form::Handler::DetectTimerTimer);
  ASSERT_EQ(window->ShownVersion(), 9);
  // Two drives on one file system (C: and Z: under Wine) swap places as their shared free space
  // moves; each repair is held to the pair it chose and reported.
  const SwapDisks disks = ChooseSwapDisks();
  const auto reported = [this](size_t box) {
    const std::string& text = boxes.at(box).text;
    const size_t primary = text.find("主="), secondary = text.find("辅=");
    return std::make_pair(text.substr(primary + 4, 2), text.substr(secondary + 4, 2));
  };
  const auto samePair = [&disks](const std::pair<std::string, std::string>& p) {
    return (p.first == disks.PrimaryDisk && p.second == disks.SecondaryDisk) ||
           (p.first == disks.SecondaryDisk && p.second == disks.PrimaryDisk);
  };

  // Versions 3 to 10: the six files go, CorelDRAW.ini comes back with the four options.
  win::Click(probe::ElementWindow(W(), "OneKeyRepair"));
  ASSERT_EQ(boxes.size(), 1u);
  const auto chosen9 = reported(0);
  EXPECT_TRUE(samePair(chosen9)) << chosen9.first << " " << chosen9.second;
  for (const char* f : WorkspaceFiles)
    if (std::string(f) != "CorelDRAW.ini") {
      EXPECT_FALSE(win::Exists(ws9 + "\\" + f)) << f;
    }
  EXPECT_EQ(win::ReadBytes(ws9 + "\\keep.txt"), "mine");
  EXPECT_EQ(win::ReadBytes(ws9 + "\\CorelDRAW.ini"),
            "[Options - General]\r\nStartUpAppDisplay=1\r\n[Options - Advanced]\r\nMakeBackupOnSave=0\r\n"
            "[Bitmap Tile Manager]\r\nTileMgrPrimeDisk=" + chosen9.first + "\r\nTileMgrSecDisk=" + chosen9.second +
                "\r\n");
  EXPECT_EQ(Status(), "绘影通之CorelDRAW篇  v0.09  Build 0602");

  // Versions 11 to 13: the six files go, the options go into the per-user preferences.
  for (int i = 0; i < 3; ++i) win::Click(probe::ElementWindow(W(), "CorelDRAWX"));
  ASSERT_EQ(window->ShownVersion(), 12);
  win::Click(probe::ElementWindow(W(), "OneKeyRepair"));
  ASSERT_EQ(boxes.size(), 2u);
  const auto chosen12 = reported(1);
  EXPECT_TRUE(samePair(chosen12)) << chosen12.first << " " << chosen12.second;
  for (const char* f : WorkspaceFiles) EXPECT_FALSE(win::Exists(ws12 + "\\" + f)) << f;
  EXPECT_EQ(win::ReadBytes(ws12 + "\\keep.txt"), "mine");
  const std::string prefs = "Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\";
  EXPECT_EQ(win::UserText(prefs + "Options - General", "StartUpAppDisplay"), "1");
  EXPECT_EQ(win::UserText(prefs + "Options - Advanced", "MakeBackupOnSave"), "0");
  EXPECT_EQ(win::UserText(prefs + "Bitmap Tile Manager", "TileMgrPrimeDisk"), chosen12.first);
  EXPECT_EQ(win::UserText(prefs + "Bitmap Tile Manager", "TileMgrSecDisk"), chosen12.second);
  for (const ShownBox& box : boxes) {
    EXPECT_EQ(box.caption, "绘影通之CorelDRAW篇 - 温馨提示");
    EXPECT_EQ(box.flags, MB_ICONINFORMATION);
  }
}

TEST_F(WinWindow, TheDesktopShortcutLeadsToTheProgram) {
  Make();
  const std::string link = win::ShellFolder("Desktop") + "\\绘影通之CorelDRAW篇.lnk";
  win::Remove(link);
  Dispatch(*window, Form::Handler::DesktopClick);
  ASSERT_TRUE(win::Exists(link));
  EXPECT_EQ(win::LinkTarget(link), win::ModulePath());
  win::Remove(link);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WinWindow, AnErrorInAHandlerIsShownAndTheWindowGoesOn) {
  Make();
  const std::string folders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  const std::string desktop = win::ShellFolder("Desktop");
  win::SetUserDword(folders, "Desktop", 7);
  Dispatch(*window, Form::Handler::DesktopClick);
  win::SetUserText(folders, "Desktop", desktop);
  ASSERT_EQ(boxes.size(), 1u);
  // The message ends in a character that sorts before the full stop: none is added.
  EXPECT_EQ(boxes[0].text, "Invalid data type for 'Desktop'");
  EXPECT_EQ(boxes[0].caption, "绘影通之CorelDRAW篇");
  EXPECT_EQ(boxes[0].flags, MB_ICONERROR);
  Dispatch(*window, Form::Handler::AboutMeClick);
  EXPECT_EQ(Status(), "绘影通之CorelDRAW篇  v0.09  Build 0602");
}

// Every text of the catalogue fits where the window shows it, in every language and at 96 and
// 192 dpi, measured as the window measures it (GDI's text extents in the faces it draws in):
// the labels inside the strip, beside the buttons or left of the logo; a button's glyph and
// caption inside its focus frame; the popup beside its submenu within the window's width; a
// hint's balloon within the window's size; no word of a box wider than the box's lines.
TEST_F(WinWindow, EveryTextFitsItsBoxInEveryLanguage) {
  const Form::Box strip = Form::Find("Bevel2")->box, repair = Form::Find("OneKeyRepair")->box;
  const int versionRight = Form::Find("CorelDRAWVersion")->box.Right();
  for (const Language language : kLanguages) {
    SetLanguage(language);
    ui::FormWindow w([](Form::Handler) {});
    w.Show();
    for (const int dpi : {96, 192}) {
      win::ChangeDpi(w.Handle(), dpi);
      win::Pump(50);
      const int k = dpi / 96;
      const auto measured = [&](const char* where, const std::string& what, int need, int room) {
        return std::string(LanguageCode(language)) + " " + std::to_string(dpi) + " dpi " + where + " " + what + ": " +
               std::to_string(need) + " px, room " + std::to_string(room);
      };
      for (const ShownText& l : LabelTexts()) {
        w.SetText(l.element, Cp936ToUtf16(l.text));
        const ui::Rect g = w.ElementBox(l.element);
        const std::string_view element = l.element;
        if (element == "InstallStatus")
          EXPECT_LE(g.left + g.width, strip.Right() * k - 1)
              << measured(l.element, l.name, g.width, strip.Right() * k - 1 - g.left);
        else if (element == "CorelDRAWVersion")
          EXPECT_GE(g.left, strip.left * k + 1) << measured(l.element, l.name, g.width, versionRight * k - strip.left * k - 1);
        else
          EXPECT_LE(g.left + g.width, repair.left * k - 1) << measured(l.element, l.name, g.width, repair.left * k - 1 - g.left);
      }
      for (const Form::Element& e : Form::Elements()) {
        if (e.kind != Form::Kind::Button) continue;
        const int need = probe::ButtonContentWidth(w, e.name), room = (e.box.width - 6) * k;
        EXPECT_LE(need, room) << measured(e.name, Utf8(w.Text(e.name)), need, room);
      }
      int popup = 0, submenu = 0;
      for (size_t i = 0; i < Form::Menu().size(); ++i) {
        if (Form::Menu()[i].outsideOnly) continue;
        int& widest = Form::Menu()[i].depth == 0 ? popup : submenu;
        widest = std::max(widest, probe::MenuItemWidth(w, i));
      }
      EXPECT_LE(popup + submenu, 512 * k) << measured("ppmMain", "with its submenu", popup + submenu, 512 * k);
      for (const ShownText& h : HintTexts()) {
        const ui::Rect balloon = probe::HintBalloon(Cp936ToUtf16(h.text));
        EXPECT_LE(balloon.width, 512 * k) << measured("hint", h.name, balloon.width, 512 * k);
        EXPECT_LE(balloon.height, 386 * k) << measured("hint (height)", h.name, balloon.height, 386 * k);
      }
      // A box breaks its lines between words and Chinese characters: a word wider than a line
      // would be cut.
      for (const ShownText& b : BoxTexts()) {
        const std::u16string text = Cp936ToUtf16(b.text);
        for (size_t i = 0; i < text.size();) {
          const auto latin = [](char16_t c) { return c < 0x2E80 && c != u' ' && c != u'\t' && c != u'\r' && c != u'\n'; };
          size_t end = i;
          while (end < text.size() && latin(text[end])) ++end;
          if (end > i) {
            const int need = ui::BoxTextWidth(std::u16string_view(text).substr(i, end - i));
            EXPECT_LE(need, ui::BoxTextRoom()) << measured("box", b.name, need, ui::BoxTextRoom());
          }
          i = end + 1;
        }
      }
    }
    win::ChangeDpi(w.Handle(), 96);
  }
  SetLanguage(Language::SimplifiedChinese);
}

// Every box the program shows reads on any Windows, whatever faces it has: its text in the
// window's own Song face with no character missing from it, broken into lines where Chinese
// allows; and it is built as the system's box is and does what it does: "确定", Enter, Esc, Ctrl+C.
TEST_F(WinWindow, MessageBoxesAreDrawnInTheWindowsOwnFaces) {
  SwapDisks disks;
  disks.PrimaryDisk = "D:";
  const AnsiString name = "12.0";
  const AnsiString texts[] = {
      A("已经是最新版本，要重头开始了！"),
      FinalText(name, disks, true, true, true),
      UndoneText(name, {A("cdrmenu.cfg")}, {"TileMgrPrimeDisk"}),
      PutBackText("Failed to set data for 'TileMgrPrimeDisk'"),
      RepairBusyText(name),
      NothingToUndoText(name),
      ExceptionBoxText("Invalid data type for 'Desktop'"),
  };
  // ZORVIN_BOX_SHOTS names a folder for a picture of each box (scripts/windows-box-pictures.sh).
  const char* shots = std::getenv("ZORVIN_BOX_SHOTS");
  int shot = 0;
  for (const AnsiString& text : texts) {
    ++shot;
    const std::u16string wide = Cp936ToUtf16(text);
    SCOPED_TRACE(Cp936ToUtf8(text));
    std::string shownText, face, button, copied;
    int missing = -1;
    std::string boxClass, partClasses;
    void* shown = nullptr;
    win::WhileBoxShows(
        [&](void* box) {
          shown = box;
          if (shots) {
            win::Pump(300);
            win::SavePicture(box, std::string(shots) + "/box-" + std::to_string(shot) + ".bmp");
          }
          shownText = win::WindowText(win::BoxPart(box, 0xFFFF));
          face = win::FontFace(win::BoxPart(box, 0xFFFF));
          missing = win::MissingGlyphs(win::BoxPart(box, 0xFFFF));
          button = win::WindowText(win::BoxPart(box, IDOK));
          boxClass = win::ClassName(box);
          partClasses = win::ClassName(win::BoxPart(box, 0xFFFF)) + " " + win::ClassName(win::BoxPart(box, IDOK));
          win::CopyBox(box);
          copied = win::ClipboardText();
          win::PressOnBox(box, 0x0D);  // Enter
        },
        [&] { EXPECT_EQ(ui::ShowBox(window ? window->Handle() : nullptr, wide, u"绘影通之CorelDRAW篇 - 温馨提示",
                                    MB_ICONINFORMATION),
                        IDOK); });
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(win::WindowThere(shown));
    EXPECT_EQ(face, win::SongFace());
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(button, "确定");
    // The text as shown is the box's text: only where the lines break differs.
    std::string joined, original = Cp936ToUtf8(text);
    for (char c : shownText) {
      if (c != '\r' && c != '\n') joined += c;
    }
    std::erase_if(original, [](char c) { return c == '\r' || c == '\n'; });
    EXPECT_EQ(joined, original);
    for (const std::u16string& line : ui::BoxTextLines(wide)) {
      if (!line.empty()) {
        EXPECT_FALSE(ClosingPunctuation(line.front())) << Utf8(line);
      }
    }
    // The system box's parts, which screen readers know: a dialog with a static text and a push
    // button by the ids the system gives them. Ctrl+C copies caption, text and button.
    EXPECT_EQ(boxClass, "#32770");
    EXPECT_EQ(partClasses, "Static Button");
    EXPECT_NE(copied.find("绘影通之CorelDRAW篇 - 温馨提示"), std::string::npos) << copied;
    EXPECT_NE(copied.find("确定"), std::string::npos) << copied;
  }
  // Esc closes the box as OK does.
  void* shown = nullptr;
  win::WhileBoxShows(
      [&](void* box) {
        shown = box;
        win::PressOnBox(box, 0x1B);  // Esc
      },
                     [&] { EXPECT_EQ(ui::ShowBox(nullptr, u"撤销完成！", u"提示", MB_ICONERROR), IDOK); });
  EXPECT_NE(shown, nullptr);
}

}  // namespace

namespace {

// One window per user: a second ZorvinCD.exe brings the first one's window forward, restored
// from the taskbar, and ends without a window of its own; the first one goes on.
TEST(WinProgram, ASecondStartBringsTheFirstWindowForwardAndEnds) {
  ASSERT_FALSE(win::ProgramFile().empty()) << "the test run names ZorvinCD.exe";
  void* first = win::Start(win::ProgramFile());
  ASSERT_NE(first, nullptr);
  std::vector<void*> shown;
  ASSERT_TRUE(win::PumpUntil([&] { return (shown = win::MainWindows(first)).size() == 1; }, 15000));
  win::Minimise(shown[0]);
  ASSERT_TRUE(win::PumpUntil([&] { return win::Minimised(shown[0]); }, 2000));

  void* second = win::Start(win::ProgramFile());
  ASSERT_NE(second, nullptr);
  const int code = win::WaitForExit(second, 15000);
  if (code == -1) win::Kill(second);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(win::PumpUntil([&] { return !win::Minimised(shown[0]); }, 2000));
  EXPECT_EQ(win::MainWindows(), shown);

  win::Close(shown[0]);
  const int firstCode = win::WaitForExit(first, 10000);
  if (firstCode == -1) win::Kill(first);
  EXPECT_EQ(firstCode, 0);
}

}  // namespace
