// Both front ends side by side (label windows): the Qt program and the Windows build's
// ZorvinCD.exe under Wine start on one Wine prefix in one state (CorelDRAW 8 to 13 in its
// registry, whose report is the longest of six versions), one after the other on an X server of the test's own (Xvfb, no window manager),
// and each is shot after its report. For every element the window shows, the box it actually drew is found in each
// shot: the tight box of the pixels that differ from the window's background strip within the
// element's place plus a margin, leaving out the places of the other elements (of one that
// holds it, only its frame). The boxes must agree within a pixel for pictures, bevels,
// buttons and the banner; texts may differ as their faces do, but the status line ends at the
// same place, so that a report too long for the window is cut at the same character in both.
// Both shots stay in the build folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/assets.h"
#include "form/banner_frames.h"
#include "form/window_form.h"
#include "tests/app/window_shot.h"
#include "tests/support/run_program.h"
#include "tests/support/started.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/wine_run.h"

namespace fs = std::filesystem;

namespace {

QImage ToImage(const std::vector<uint32_t>& pixels, int width, int height) {
  if (pixels.empty()) return {};
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xff000000u | pixels[size_t(y) * width + x]);
  return image;
}

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty while right < left
  bool Empty() const { return right < left; }
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool Holds(const Box& b) const { return b.left >= left && b.right <= right && b.top >= top && b.bottom <= bottom; }
  void Add(int x, int y) {
    if (Empty()) {
      left = right = x;
      top = bottom = y;
    }
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  }
};

std::string Text(const Box& b) {
  if (b.Empty()) return "nothing";
  return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ") " + std::to_string(b.right - b.left + 1) +
         "×" + std::to_string(b.bottom - b.top + 1);
}

Box Place(const Form::Element& e) { return {e.box.left, e.box.top, e.box.Right() - 1, e.box.Bottom() - 1}; }

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// What the window shows after its report: what the form shows from the start, and the credits.
std::vector<const Form::Element*> Shown() {
  std::vector<const Form::Element*> shown;
  for (const Form::Element& e : Form::Elements()) {
    const std::string name = e.name;
    if (name == "Image1") continue;  // the background strip the others are found against
    if (e.visible || name == "QuenlyStudio" || name == "Copyright" || name == "Quenlylogo") shown.push_back(&e);
  }
  return shown;
}

// The box element `e` drew in `shot`. The banner is found by its own background colour, as
// what it shows moves; everything else by differing from the strip behind it.
Box Drawn(const QImage& shot, const QImage& strip, const Form::Element& e) {
  constexpr int kMargin = 2, kStripDistance = 40, kBannerDistance = 8;
  const int stripTop = Form::Find("Image1")->box.top;
  const BannerFrames::Rgba bb = BannerFrames::Background;
  const QRgb bannerBackground = qRgb(bb.red, bb.green, bb.blue);
  Box area = Place(e);
  area.left -= kMargin, area.top -= kMargin, area.right += kMargin, area.bottom += kMargin;
  // A text takes the width its face gives it, to the right or, right-justified, to the left.
  if (e.kind == Form::Kind::Label) {
    const int grow = (e.box.width + 3) / 4;
    (e.justify == Form::Justify::Right ? area.left -= grow : area.right += grow);
  }
  // The status line runs on to the window's edge, where a report too long for it is cut.
  if (std::string(e.name) == "InstallStatus") area.right = shot.width() - 1;
  std::vector<Box> others, frames;
  for (const Form::Element* o : Shown()) {
    if (o == &e) continue;
    (Place(*o).Holds(Place(e)) ? frames : others).push_back(Place(*o));
  }
  Box drawn;
  for (int y = std::max(0, area.top); y <= std::min(shot.height() - 1, area.bottom); ++y)
    for (int x = std::max(0, area.left); x <= std::min(shot.width() - 1, area.right); ++x) {
      if (std::any_of(others.begin(), others.end(), [&](const Box& o) { return o.Holds(x, y); })) continue;
      // Of an element that holds this one, only the frame, two pixels wide, is left out.
      if (std::any_of(frames.begin(), frames.end(), [&](const Box& f) {
            return f.Holds(x, y) && !Box{f.left + 2, f.top + 2, f.right - 2, f.bottom - 2}.Holds(x, y);
          }))
        continue;
      const QRgb pixel = shot.pixel(x, y);
      const bool ink = e.kind == Form::Kind::Banner
                           ? Distance(pixel, bannerBackground) <= kBannerDistance
                           : Distance(pixel, strip.pixel(0, std::clamp(y - stripTop, 0, strip.height() - 1))) >
                                 kStripDistance;
      if (ink) drawn.Add(x, y);
    }
  return drawn;
}

// How far two boxes of one element may be apart: pictures, frames, buttons and the banner to
// a pixel; a text keeps the edge it is anchored to and its top within 2 pixels, its far edge
// within a quarter of its width (the status line's within 2 pixels) and its bottom within 3
// pixels, as faces differ.
std::string Mismatch(const Form::Element& e, const Box& qt, const Box& exe) {
  if (qt.Empty() || exe.Empty()) return "drawn in one window only";
  const auto off = [](int a, int b, int tolerance) { return std::abs(a - b) > tolerance; };
  if (e.kind != Form::Kind::Label) {
    if (off(qt.left, exe.left, 1) || off(qt.top, exe.top, 1) || off(qt.right, exe.right, 1) ||
        off(qt.bottom, exe.bottom, 1))
      return "stands elsewhere";
    return {};
  }
  const bool right = e.justify == Form::Justify::Right;
  const int width = std::max(qt.right - qt.left, exe.right - exe.left) + 1;
  if (off(right ? qt.right : qt.left, right ? exe.right : exe.left, 2) || off(qt.top, exe.top, 2))
    return "text anchored elsewhere";
  if (std::string(e.name) == "InstallStatus" && off(qt.right, exe.right, 2)) return "status line ends elsewhere";
  if (off(right ? qt.left : qt.right, right ? exe.left : exe.right, width / 4) || off(qt.bottom, exe.bottom, 3))
    return "text of another size";
  return {};
}

TEST(WindowsMatch, TheExesElementsStandWhereTheQtWindowsDo) {
  if (!fs::exists(ZORVIN_WINDOWS_EXE)) GTEST_SKIP() << "no Windows build: run scripts/build-windows.sh";
  if (Wine64Path().empty() || !fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "needs Wine and Xvfb";
  TempDir dir;
  const fs::path prefix = dir.Path() / "wine", home = dir.Path() / "home", locales = dir.Path() / "locale";
  fs::create_directories(home);
  const std::vector<std::string> wineEnv{"HOME=" + home.string(), "WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml="};
  const auto inPrefix = [&](std::vector<std::string> command) {
    command.insert(command.begin(), wineEnv.begin(), wineEnv.end());
    return RunWithPrefix(prefix, "/usr/bin/env", command);
  };
  inPrefix({Wine64Path(), "wineboot", "-i"});
  WaitForWineserver(prefix);
  ASSERT_TRUE(fs::exists(prefix / "system.reg"));
  fs::create_directories(locales);
  RunWithPrefix(prefix, "/usr/bin/localedef", {"-i", "zh_CN", "-f", "UTF-8", (locales / "zh_CN.UTF-8").string()});
  for (const char* version : {"8.0", "9.0", "10.0", "11.0", "12.0", "13.0"}) {
    const std::string key = std::string("HKLM\\Software\\Corel\\CorelDRAW\\") + version + "\\Setup";
    ASSERT_EQ(inPrefix({Wine64Path(), "reg", "add", key, "/v", "Installed", "/d", "Yes", "/f", "/reg:32"}).exitCode, 0);
  }
  WaitForWineserver(prefix);  // the Qt program reads the hives as Wine saved them

  const XServer display;
  ASSERT_FALSE(display.Name().empty());
  const int width = Form::Main().clientWidth, height = Form::Main().clientHeight;
  const std::vector<std::string> common{"WINEPREFIX=" + prefix.string(), "HOME=" + home.string(),
                                        "DISPLAY=" + display.Name()};
  // The report comes five seconds after the window was made; a loaded machine delivers it late.
  constexpr std::chrono::seconds kAfterReport(10);
  std::string seen;
  QImage qt, exe;
  {
    std::vector<std::string> env = common;
    env.push_back("QT_QPA_PLATFORM=xcb");
    const Started program({ZORVIN_PROGRAM}, env);
    qt = ToImage(ShootWindow(display.Name(), width, height, kAfterReport, &seen), width, height);
  }
  ASSERT_FALSE(qt.isNull()) << "the Qt window did not show; windows seen:" << seen;
  ASSERT_TRUE(AwaitNoWindows(display.Name())) << "the Qt window stayed";
  {
    std::vector<std::string> env = common;
    env.insert(env.end(), {"WINEDEBUG=-all", "WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=",
                           "LC_ALL=zh_CN.UTF-8", "LOCPATH=" + locales.string()});
    const Started program({Wine64Path(), ZORVIN_WINDOWS_EXE}, env);
    exe = ToImage(ShootWindow(display.Name(), width, height, kAfterReport, &seen), width, height);
  }
  RunWithPrefix(prefix, WineserverPath(), {"-k"});
  WaitForWineserver(prefix);
  ASSERT_FALSE(exe.isNull()) << "ZorvinCD.exe's window did not show; windows seen:" << seen;
  qt.save(ZORVIN_SHOTS_DIR "/window-match-qt.png");
  exe.save(ZORVIN_SHOTS_DIR "/window-match-exe.png");

  const QImage strip = Assets::Artwork("background.jpg", 1);
  for (const Form::Element* e : Shown()) {
    const Box a = Drawn(qt, strip, *e), b = Drawn(exe, strip, *e);
    const std::string mismatch = Mismatch(*e, a, b);
    EXPECT_TRUE(mismatch.empty()) << e->name << ": " << mismatch << ": the Qt window drew " << Text(a)
                                  << ", ZorvinCD.exe " << Text(b);
    std::cout << e->name << ": Qt " << Text(a) << ", exe " << Text(b) << "\n";
  }
}

}  // namespace
