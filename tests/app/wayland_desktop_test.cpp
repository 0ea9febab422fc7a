// The real program on a Wayland desktop (a nested Weston, tests/support/nested_weston.h), as a
// native Wayland client and through XWayland, driven as a user drives it: what the title bar
// and the compositor's shortcuts offer leaves it running at its size, a second start brings a
// minimised window back, its boxes have their captions and open over it, and a window nobody
// can see draws nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/nested_weston.h"
#include "tests/support/small_prefixes.h"
#include "tests/support/started.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using View = NestedWeston::View;

namespace {

// Qt's own title bar on Wayland (its "bradient" decoration): how far the content lies inside
// the frame, and where the caption's buttons are, from the frame's top-right corner.
constexpr int kMaximiseFromRight = 40, kMinimiseFromRight = 63, kButtonsFromTop = 15;
// How the compositor names the main window (its caption holds the program's version), and
// the window's client area (the form's size).
constexpr char kMainCaption[] = "  Build ";
constexpr char kBoxCaption[] = " - 温馨提示";
constexpr int kClientWidth = 512, kClientHeight = 386;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class WaylandDesktop : public ::testing::Test {
protected:
  void SetUp() override {
    if (!desktop.Problem().empty()) GTEST_SKIP() << "no Wayland desktop here: " << desktop.Problem();
    MakeSmallPrefix(prefix, {9});
    fs::create_directories(home);
  }

  // The program on `platform` ("wayland" or "xcb", XWayland) and the test's prefix (or `on`),
  // its protocol written to a log when `protocol` is set.
  std::unique_ptr<Started> Start(const std::string& platform, bool protocol = false,
                                 const std::vector<std::string>& extra = {}, const fs::path& on = {}) {
    std::vector<std::string> env = desktop.Environment(platform);
    env.insert(env.end(), {"HOME=" + home.string(), "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=",
                           "WINEPREFIX=", "LC_ALL=C.UTF-8", protocol ? "WAYLAND_DEBUG=1" : "WAYLAND_DEBUG="});
    env.insert(env.end(), extra.begin(), extra.end());
    ++starts;
    return std::make_unique<Started>(std::vector<std::string>{ZORVIN_PROGRAM, "--prefix", (on.empty() ? prefix : on).string()}, env,
                                     Out(), Err());
  }
  std::string Out() const { return (dir.Path() / ("out" + std::to_string(starts))).string(); }
  std::string Err() const { return (dir.Path() / ("err" + std::to_string(starts))).string(); }

  // The program's main window (its client area and a frame) while it shows: a native
  // window's view carries the program's pid, one through XWayland the compositor's own.
  std::optional<View> ShownWindow(const std::string& platform, long pid) {
    for (const View& v : platform == "wayland" ? desktop.Views(pid, "xdg_toplevel") : desktop.Views(0, "(null)"))
      if (v.name.find(kMainCaption) != std::string::npos && v.width >= kClientWidth && v.height >= kClientHeight)
        return v;
    return std::nullopt;
  }
  // The same once it has shown, waiting up to 20 s for it.
  std::optional<View> MainWindow(long pid, const std::string& platform = "wayland") {
    std::optional<View> found;
    NestedWeston::WaitUntil([&] { return (found = ShownWindow(platform, pid)).has_value(); });
    return found;
  }

  TempDir dir;
  fs::path home = dir.Path() / "home", prefix = dir.Path() / "prefix";
  NestedWeston desktop;
  int starts = 0;
};

// Where both are there, the window goes through XWayland; native Wayland where X is not there
// or does not answer, or where the user asks for it.
TEST_F(WaylandDesktop, XWaylandFirstNativeWaylandWhenAskedOrAlone) {
  const struct {
    std::vector<std::string> env;
    const char* role;  // of the main window's view
  } cases[] = {
      {{"QT_QPA_PLATFORM="}, "(null)"},
      {{"QT_QPA_PLATFORM=xcb"}, "(null)"},
      {{"QT_QPA_PLATFORM=wayland"}, "xdg_toplevel"},
      {{"QT_QPA_PLATFORM=", "DISPLAY="}, "xdg_toplevel"},
      {{"QT_QPA_PLATFORM=", "DISPLAY=:4711"}, "xdg_toplevel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.env));
    auto program = Start("", false, c.env);
    std::optional<View> shown;
    NestedWeston::WaitUntil([&] {
      for (const View& v : desktop.Views(0))
        if (v.name.find(kMainCaption) != std::string::npos) shown = v;
      return shown.has_value();
    });
    ASSERT_TRUE(shown) << ReadText(Err());
    EXPECT_EQ(shown->role, c.role);
    program.reset();
    ASSERT_TRUE(NestedWeston::WaitUntil([&] {
      for (const View& v : desktop.Views(0))
        if (v.name.find(kMainCaption) != std::string::npos) return false;
      return true;
    }));
  }
}

// Whatever the title bar or the compositor offers to make the window bigger, the program goes
// on at its size: it asked for a fixed size, and a compositor that maximises it anyway does
// not end it.
TEST_F(WaylandDesktop, MaximiseFullScreenAndTheCaptionLeaveTheWindowAtItsSize) {
  const struct {
    const char* what;
    std::function<void(const NestedWeston&, const View&)> act;
  } cases[] = {
      {"the maximise button", [](const NestedWeston& d, const View& w) {
         d.Click(w.x + w.width - kMaximiseFromRight, w.y + kButtonsFromTop);
       }},
      {"a double click on the caption", [](const NestedWeston& d, const View& w) {
         d.Click(w.x + 60, w.y + kButtonsFromTop, 2);
       }},
      {"the compositor's maximise shortcut", [](const NestedWeston& d, const View& w) {
         d.Click(w.x + 60, w.y + kButtonsFromTop);
         d.Key("super+shift+m");
       }},
      {"the compositor's full-screen shortcut", [](const NestedWeston& d, const View& w) {
         d.Click(w.x + 60, w.y + kButtonsFromTop);
         d.Key("super+shift+f");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto program = Start("wayland", true);
    const auto window = MainWindow(program->Pid());
    ASSERT_TRUE(window) << ReadText(Err()) << desktop.Scene();
    // What the window asks for: a fixed size, smallest and largest the same.
    const std::string fixed = "(" + std::to_string(kClientWidth) + ", " + std::to_string(kClientHeight) + ")";
    EXPECT_NE(ReadText(Err()).find(".set_max_size" + fixed), std::string::npos);
    EXPECT_NE(ReadText(Err()).find(".set_min_size" + fixed), std::string::npos);
    c.act(desktop, *window);
    std::this_thread::sleep_for(500ms);
    // Back at its size, and still there a moment later.
    EXPECT_TRUE(NestedWeston::WaitUntil(
        [&] {
          const auto now = desktop.Views(program->Pid(), "xdg_toplevel");
          return now.size() == 1 && now[0].width == window->width && now[0].height == window->height;
        },
        5s))
        << desktop.Scene();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(program->Running()) << ReadText(Err());
    const auto after = desktop.Views(program->Pid(), "xdg_toplevel");
    ASSERT_EQ(after.size(), 1u) << desktop.Scene();
    EXPECT_EQ(after[0].width, window->width);
    EXPECT_EQ(after[0].height, window->height);
  }
}

// A second start finds the first window minimised, on a desktop without a task bar: it brings
// it back and ends, though a native Wayland window cannot raise itself and this compositor
// has no activation to ask. (Weston offers an X window through XWayland no way to minimise
// it.)
TEST_F(WaylandDesktop, SecondStartBringsTheMinimisedWindowBack) {
  {
    const std::string platform = "wayland";
    auto first = Start(platform);
    const auto window = MainWindow(first->Pid(), platform);
    ASSERT_TRUE(window) << ReadText(Err()) << desktop.Scene();
    desktop.Click(window->x + window->width - kMinimiseFromRight, window->y + kButtonsFromTop);
    ASSERT_TRUE(NestedWeston::WaitUntil([&] { return !ShownWindow(platform, first->Pid()); }, 5s)) << desktop.Scene();

    auto second = Start(platform, false, {"XDG_ACTIVATION_TOKEN=launcher-token-1"});
    EXPECT_TRUE(second->Ended(10000));
    EXPECT_EQ(second->Code(), 0) << ReadText(Err());
    EXPECT_TRUE(NestedWeston::WaitUntil([&] { return ShownWindow(platform, first->Pid()).has_value(); }, 5s))
        << "the first window stays hidden\n" << desktop.Scene();
    EXPECT_TRUE(first->Running());
  }
}

// The box a repair ends with has its caption and close button and belongs to the main window
// (transient for it, which is what makes a desktop open it over the window).
TEST_F(WaylandDesktop, RepairBoxHasItsCaptionAndBelongsToTheWindow) {
  for (const std::string platform : {"wayland", "xcb"}) {
    SCOPED_TRACE(platform);
    auto program = Start(platform, platform == "wayland");
    const auto window = MainWindow(program->Pid(), platform);
    ASSERT_TRUE(window) << ReadText(Err()) << desktop.Scene();
    // "一键修复" answers once detection has enabled it; without workspace files the repair
    // ends at once in a box.
    const NestedWeston::Rect& o = window->opaque;  // the content, with a border on X
    const int left = o.x + (o.width - kClientWidth) / 2, top = o.y + (o.height - kClientHeight) / 2;
    std::optional<View> box;
    NestedWeston::WaitUntil([&] {
      desktop.Click(left + 251, top + 364);
      std::this_thread::sleep_for(500ms);
      for (const View& v : desktop.Views(platform == "wayland" ? program->Pid() : 0))
        if (v.name.find(kBoxCaption) != std::string::npos) box = v;
      return box.has_value();
    });
    ASSERT_TRUE(box) << desktop.Scene();
    EXPECT_GE(box->opaque.y - box->y, 20) << "no title bar above the box's content";
    // Where a top-level window opens, even one transient for another, is the compositor's
    // choice on Wayland, and Weston places each where it likes (GNOME and KDE centre a
    // transient box over its window). That it belongs to the main window shows in what the
    // program asked for.
    if (platform == "wayland") {
      EXPECT_NE(ReadText(Err()).find(".set_parent(xdg_toplevel@"), std::string::npos);
    } else {
      const std::string id = desktop.OnXWayland({"xdotool", "search", "--name", kBoxCaption});
      ASSERT_FALSE(id.empty());
      EXPECT_NE(desktop.OnXWayland({"xprop", "-id", id.substr(0, id.find('\n')), "WM_TRANSIENT_FOR"}).find("window id # 0x"),
                std::string::npos);
    }
  }
}

// Wake-ups in two seconds that a resting program stays below (the banner playing wakes it
// some 36 times; the window system's own events, a focus change, a few).
constexpr long kRestingWakeUps = 15;

// How often the process's threads woke up of their own accord so far.
long WakeUps(long pid) {
  long total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", ec)) {
    std::istringstream status(ReadText(task.path() / "status"));
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("voluntary_ctxt_switches:")) total += std::stol(line.substr(line.find(':') + 1));
  }
  return total;
}

// A window nobody can see draws nothing, as far as the window system tells the program: a
// minimised Wayland window gets no frame callbacks, and an X window under another is told it
// is covered. (Weston goes on sending frame callbacks to a Wayland window under another, and
// XWayland tells an X window nothing of being covered: there the banner plays on.)
TEST_F(WaylandDesktop, WindowNobodyCanSeeDrawsNothing) {
  {
    SCOPED_TRACE("wayland, minimised");
    auto program = Start("wayland", true);
    const auto window = MainWindow(program->Pid());
    ASSERT_TRUE(window) << ReadText(Err());
    std::this_thread::sleep_for(1s);
    const auto commits = [&] { return Count(ReadText(Err()), ".commit()"); };
    const size_t playing = commits();
    std::this_thread::sleep_for(1s);
    ASSERT_GT(commits(), playing + 5) << "the banner does not play while shown";
    desktop.Click(window->x + window->width - kMinimiseFromRight, window->y + kButtonsFromTop);
    ASSERT_TRUE(NestedWeston::WaitUntil([&] { return !ShownWindow("wayland", program->Pid()); }, 5s)) << desktop.Scene();
    std::this_thread::sleep_for(1s);
    const size_t hidden = commits();
    const long woken = WakeUps(program->Pid());
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(commits(), hidden);
    EXPECT_LT(WakeUps(program->Pid()) - woken, kRestingWakeUps);
  }
  {
    SCOPED_TRACE("X11, covered");
    // Two windows on two prefixes, each centred on the screen of an X server without a window
    // manager: the second covers the first.
    const XServer x;
    ASSERT_FALSE(x.Name().empty());
    const fs::path other = dir.Path() / "other";
    MakeSmallPrefix(other, {12});
    const std::vector<std::string> x11{"DISPLAY=" + x.Name(), "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"};
    auto first = Start("xcb", false, x11);
    std::this_thread::sleep_for(2s);
    const long before = WakeUps(first->Pid());
    std::this_thread::sleep_for(1s);
    ASSERT_GT(WakeUps(first->Pid()) - before, kRestingWakeUps) << "the banner does not play while shown";
    auto second = Start("xcb", false, x11, other);
    // After the first window's detection report (its timer shows the versions until then).
    std::this_thread::sleep_for(5s);
    ASSERT_TRUE(second->Running()) << ReadText(Err());
    const long covered = WakeUps(first->Pid());
    std::this_thread::sleep_for(2s);
    EXPECT_LT(WakeUps(first->Pid()) - covered, kRestingWakeUps);
  }
}

}  // namespace
