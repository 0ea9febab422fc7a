// The program's processor use while it sits open after its report on a Wayland desktop: Weston
// nested in an X server of its own (tests/support/nested_weston.h), the window as a native
// Wayland one and through XWayland, its banner playing; then the Wayland window minimised,
// when the compositor stops sending it frame callbacks.
//   zbench_wayland_idle PROGRAM DEMO_PREFIX
#include <signal.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_util.h"
#include "tests/support/nested_weston.h"

namespace {

constexpr double kReportAtMs = 6500;
constexpr double kIdleSeconds = 10;
// Qt's own title bar on Wayland: its minimise button, from the frame's top-right corner.
constexpr int kMinimiseFromRight = 63, kButtonsFromTop = 15;

double CpuShare(pid_t pid, double seconds) {
  const auto before = bench::CpuSeconds(pid);
  const double t0 = bench::NowMs();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = bench::CpuSeconds(pid);
  if (!before || !after) return -1;
  return 100 * (*after - *before) / ((bench::NowMs() - t0) / 1000);
}

struct Idle {
  double shown = -1, minimised = -1;
};

Idle Measure(const NestedWeston& desktop, const std::string& program, const std::string& prefix,
             const std::string& platform) {
  Idle idle;
  std::vector<std::string> env = desktop.Environment(platform);
  env.push_back("WINEPREFIX=" + prefix);
  const double t0 = bench::NowMs();
  bench::Child child = bench::Start({program}, env);
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(kReportAtMs - (bench::NowMs() - t0)));
  idle.shown = CpuShare(child.pid, kIdleSeconds);
  if (platform == "wayland") {
    const auto views = desktop.Views(child.pid, "xdg_toplevel");
    if (views.size() == 1) {
      desktop.Click(views[0].x + views[0].width - kMinimiseFromRight, views[0].y + kButtonsFromTop);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (desktop.Views(child.pid, "xdg_toplevel").empty()) idle.minimised = CpuShare(child.pid, kIdleSeconds);
    }
  }
  kill(child.pid, SIGTERM);
  bench::Wait(child);
  return idle;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zbench_wayland_idle PROGRAM DEMO_PREFIX\n";
    return 2;
  }
  const NestedWeston desktop;
  if (!desktop.Problem().empty()) {
    bench::Note("no Wayland desktop here: " + desktop.Problem());
    return 0;
  }
  const Idle native = Measure(desktop, argv[1], argv[2], "wayland");
  const Idle xwayland = Measure(desktop, argv[1], argv[2], "xcb");
  bench::Row("Idle on Wayland after the report, banner playing (% of a core)", bench::Fixed(native.shown, 2), "<= 1",
             native.shown >= 0 && native.shown <= 1);
  bench::Row("Idle on Wayland, window minimised (% of a core)", bench::Fixed(native.minimised, 2), "0",
             native.minimised >= 0 && native.minimised < 0.05);
  bench::Row("Idle through XWayland after the report, banner playing (% of a core)", bench::Fixed(xwayland.shown, 2),
             "<= 1", xwayland.shown >= 0 && xwayland.shown <= 1);
  return 0;
}
