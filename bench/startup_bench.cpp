// Start-up of the program against a bare Qt window of the same size, under the X server named
// by $DISPLAY (no window manager):
//   zbench_startup PROGRAM BARE_WINDOW DEMO_PREFIX RUNS
// Time is from starting the process to the MapNotify of its first top-level window, which
// the root window reports to a client watching it. Memory is the peak resident size read
// after the program's detection report (5 s after start), at the same moment for both. A third
// window, the bare one with a line of Chinese text, shows the share of fonts in start-up.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_util.h"

namespace {

constexpr double kMemoryAtMs = 6500;
constexpr double kGiveUpMs = 30000;

struct Sample {
  double mapMs = -1;
  double peakMb = -1;
};

// With `memory` false the process is ended as soon as its window shows.
Sample Measure(Display* display, const std::vector<std::string>& argv, const std::vector<std::string>& env,
               bool memory = true) {
  Sample s;
  // Let the X server finish with the previous client, so that no start pays for its teardown.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // drop anything left over from the previous run

  const double t0 = bench::NowMs();
  bench::Child child = bench::Start(argv, env);
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  while (s.mapMs < 0 && bench::NowMs() - t0 < kGiveUpMs) {
    while (XPending(display)) {
      XEvent ev;
      XNextEvent(display, &ev);
      if (ev.type == MapNotify && ev.xmap.event == root && !ev.xmap.override_redirect && s.mapMs < 0)
        s.mapMs = bench::NowMs() - t0;
    }
    if (s.mapMs < 0) poll(&fd, 1, 5);
  }
  XSelectInput(display, root, NoEventMask);
  XSync(display, True);

  const double wait = kMemoryAtMs - (bench::NowMs() - t0);
  if (memory && wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
  if (const auto kb = bench::StatusKb(std::to_string(child.pid), "VmHWM")) s.peakMb = *kb / 1000.0;
  kill(child.pid, SIGTERM);
  bench::Wait(child);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: zbench_startup PROGRAM BARE_WINDOW DEMO_PREFIX RUNS\n";
    return 2;
  }
  const std::vector<std::string> program{argv[1]}, bare{argv[2]}, labelled{argv[2], "--label"};
  const std::vector<std::string> env{"WINEPREFIX=" + std::string(argv[3]), "QT_QPA_PLATFORM=xcb"};
  const int runs = std::stoi(argv[4]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "no X display\n";
    return 1;
  }

  // One unmeasured start of each, so that both find their libraries and fonts in the cache.
  Measure(display, program, env, false);
  Measure(display, labelled, env, false);

  std::vector<double> appMs, bareMs, timeRatio, appMb, bareMb, memRatio, labelMs, labelRatio;
  bool allShown = true;
  for (int i = 0; i < runs; ++i) {
    // Alternate which goes first, so that neither always follows the other.
    Sample a, b;
    if (i % 2 == 0) {
      a = Measure(display, program, env);
      b = Measure(display, bare, env);
    } else {
      b = Measure(display, bare, env);
      a = Measure(display, program, env);
    }
    const Sample c = Measure(display, labelled, env, false);
    allShown &= a.mapMs > 0 && b.mapMs > 0 && c.mapMs > 0 && a.peakMb > 0 && b.peakMb > 0;
    labelMs.push_back(c.mapMs);
    labelRatio.push_back(c.mapMs / b.mapMs);
    appMs.push_back(a.mapMs);
    bareMs.push_back(b.mapMs);
    timeRatio.push_back(a.mapMs / b.mapMs);
    appMb.push_back(a.peakMb);
    bareMb.push_back(b.peakMb);
    memRatio.push_back(a.peakMb / b.peakMb);
    bench::Note("run " + std::to_string(i + 1) + ": program " + bench::Fixed(a.mapMs, 0) + " ms " +
                bench::Fixed(a.peakMb, 1) + " MB, bare window " + bench::Fixed(b.mapMs, 0) + " ms " +
                bench::Fixed(b.peakMb, 1) + " MB");
  }
  XCloseDisplay(display);

  const double tr = bench::Median(timeRatio), mr = bench::Median(memRatio);
  bench::Row("Both windows shown", allShown ? "yes" : "no", "both shown", allShown);
  bench::Info("Start-up to first shown window, program (ms)", bench::Fixed(bench::Median(appMs), 0));
  bench::Info("Start-up to first shown window, bare Qt window (ms)", bench::Fixed(bench::Median(bareMs), 0));
  bench::Row("Start-up time, program / bare window (x)", bench::Fixed(tr, 2), "<= 1.3", tr <= 1.3);
  bench::Info("Start-up, bare window with one Chinese label (ms)", bench::Fixed(bench::Median(labelMs), 0));
  bench::Info("Start-up time, labelled / bare window (x)", bench::Fixed(bench::Median(labelRatio), 2));
  bench::Info("Peak memory after the detection report, program (MB)", bench::Fixed(bench::Median(appMb), 1));
  bench::Info("Peak memory at the same moment, bare Qt window (MB)", bench::Fixed(bench::Median(bareMb), 1));
  bench::Row("Peak memory, program / bare window (x)", bench::Fixed(mr, 2), "<= 1.5", mr <= 1.5);
  return 0;
}
