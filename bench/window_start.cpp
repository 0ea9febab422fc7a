#include "bench/window_start.h"

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "bench/bench_util.h"

namespace bench {

namespace {
constexpr double kGiveUpMs = 30000;
}  // namespace

Window AwaitMap(Display* display, double t0) {
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  while (NowMs() - t0 < kGiveUpMs) {
    while (XPending(display)) {
      XEvent ev;
      XNextEvent(display, &ev);
      if (ev.type == MapNotify && ev.xmap.event == DefaultRootWindow(display) && !ev.xmap.override_redirect)
        return ev.xmap.window;
    }
    poll(&fd, 1, 5);
  }
  return 0;
}

Window StartShown(Display* display, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  Child& child, double& t0) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);
  t0 = NowMs();
  child = Start(argv, env);
  const Window shown = AwaitMap(display, t0);
  XSelectInput(display, root, NoEventMask);
  return shown;
}

StartSample MeasureStart(Display* display, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         double memoryAtMs) {
  StartSample s;
  // Let the X server finish with the previous client, so that no start pays for its teardown.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // drop anything left over from the previous run

  const double t0 = NowMs();
  Child child = Start(argv, env);
  if (AwaitMap(display, t0)) {
    s.mapMs = NowMs() - t0;
    // Held while its figure is read: what it does after showing its window (painting it,
    // for one) must not count, however late this process gets to read it.
    kill(child.pid, SIGSTOP);
    if (const auto cpu = CpuSecondsOfLiveThreads(child.pid)) s.cpuMs = *cpu * 1000;
    kill(child.pid, SIGCONT);
  }
  XSelectInput(display, root, NoEventMask);
  XSync(display, True);

  const double wait = memoryAtMs - (NowMs() - t0);
  if (memoryAtMs > 0 && wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
  if (memoryAtMs > 0)
    if (const auto kb = StatusKb(std::to_string(child.pid), "VmHWM")) s.peakMb = *kb / 1000.0;
  kill(child.pid, SIGTERM);
  Wait(child);
  return s;
}

}  // namespace bench
