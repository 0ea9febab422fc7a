// Start-up of the program against a bare Qt window of the same size, under the X server named
// by $DISPLAY (no window manager):
//   zbench_startup PROGRAM BARE_WINDOW DEMO_PREFIX LARGE_PREFIX RUNS
// Time is from starting the process to the MapNotify of its first top-level window, which
// the root window reports to a client watching it. Memory is the peak resident size read
// after the program's detection report (6.5 s after start), at the same moment for both, with
// both program files first dropped from the page cache so that neither is measured as the
// linker left it. A third window, the bare one with a line of Chinese text, is the yardstick
// for start-up: the program should show its window no later than that one (the fonts it needs
// for Chinese cost both alike); the program on the large registry shows what the size of the
// hives costs.
// Last, the program's processor use while it sits open after its report: shown with its banner
// playing, wholly covered by another window, and minimised.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_util.h"
#include "bench/window_start.h"

namespace {

constexpr double kMemoryAtMs = 6500;
constexpr double kIdleSeconds = 10;

// Drops a program file's pages from the page cache (best effort). A file the linker has just
// written is wholly cached, and the kernel maps every cached page near one a program touches,
// so its resident size would depend on how the build left it rather than on what it reads.
void DropFromCache(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  fdatasync(fd);  // written pages are dropped only once they are on disk
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

// The share of one core a process uses over the next `seconds`, in per cent.
double CpuShare(pid_t pid, double seconds) {
  const auto before = bench::CpuSeconds(pid);
  const double t0 = bench::NowMs();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = bench::CpuSeconds(pid);
  if (!before || !after) return -1;
  return 100 * (*after - *before) / ((bench::NowMs() - t0) / 1000);
}

struct Idle {
  double shown = -1, covered = -1, minimised = -1;
};

// The program after its report: its banner playing, then under a window that covers the whole
// screen, then minimised the way a window manager does it (WM_STATE iconic, window unmapped).
Idle MeasureIdle(Display* display, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  Idle idle;
  const Window root = DefaultRootWindow(display);
  bench::Child child;
  double t0 = 0;
  const Window window = bench::StartShown(display, argv, env, child, t0);
  if (window) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(kMemoryAtMs - (bench::NowMs() - t0)));
    idle.shown = CpuShare(child.pid, kIdleSeconds);

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    const Window cover = XCreateWindow(display, root, 0, 0, DisplayWidth(display, DefaultScreen(display)),
                                       DisplayHeight(display, DefaultScreen(display)), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    idle.covered = CpuShare(child.pid, kIdleSeconds);
    XDestroyWindow(display, cover);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const long iconic[2] = {3, 0};  // IconicState, no icon window
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(iconic), 2);
    XUnmapWindow(display, window);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    idle.minimised = CpuShare(child.pid, kIdleSeconds);
  }
  kill(child.pid, SIGTERM);
  bench::Wait(child);
  return idle;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: zbench_startup PROGRAM BARE_WINDOW DEMO_PREFIX LARGE_PREFIX RUNS\n";
    return 2;
  }
  const std::vector<std::string> program{argv[1]}, bare{argv[2]}, labelled{argv[2], "--label"};
  const std::vector<std::string> env{"WINEPREFIX=" + std::string(argv[3]), "QT_QPA_PLATFORM=xcb"};
  const std::vector<std::string> largeEnv{"WINEPREFIX=" + std::string(argv[4]), "QT_QPA_PLATFORM=xcb"};
  const int runs = std::stoi(argv[5]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "no X display\n";
    return 1;
  }

  // Both programs read afresh, then one unmeasured start of each, so that both find their
  // libraries and fonts in the cache and their own files hold in it what a start reads.
  DropFromCache(argv[1]);
  DropFromCache(argv[2]);
  bench::MeasureStart(display, program, env, 0);
  bench::MeasureStart(display, labelled, env, 0);
  bench::MeasureStart(display, program, largeEnv, 0);

  std::vector<double> appMs, bareMs, timeRatio, appMb, bareMb, memRatio, labelMs, labelRatio, largeMs, largeRatio,
      appCpu, bareCpu, labelCpu, largeCpu, cpuRatio, labelCpuRatio, largeCpuRatio, overLabelled, cpuOverLabelled;
  bool allShown = true;
  for (int i = 0; i < runs; ++i) {
    // Alternate which goes first, so that neither always follows the other.
    bench::StartSample a, b;
    if (i % 2 == 0) {
      a = bench::MeasureStart(display, program, env, kMemoryAtMs);
      b = bench::MeasureStart(display, bare, env, kMemoryAtMs);
    } else {
      b = bench::MeasureStart(display, bare, env, kMemoryAtMs);
      a = bench::MeasureStart(display, program, env, kMemoryAtMs);
    }
    const bench::StartSample c = bench::MeasureStart(display, labelled, env, 0);
    const bench::StartSample d = bench::MeasureStart(display, program, largeEnv, 0);
    allShown &= a.mapMs > 0 && b.mapMs > 0 && c.mapMs > 0 && d.mapMs > 0 && a.peakMb > 0 && b.peakMb > 0;
    appCpu.push_back(a.cpuMs);
    bareCpu.push_back(b.cpuMs);
    labelCpu.push_back(c.cpuMs);
    largeCpu.push_back(d.cpuMs);
    cpuRatio.push_back(a.cpuMs / b.cpuMs);
    labelCpuRatio.push_back(c.cpuMs / b.cpuMs);
    largeCpuRatio.push_back(d.cpuMs / a.cpuMs);
    largeMs.push_back(d.mapMs);
    largeRatio.push_back(d.mapMs / a.mapMs);
    overLabelled.push_back(a.mapMs / c.mapMs);
    cpuOverLabelled.push_back(a.cpuMs / c.cpuMs);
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
                bench::Fixed(b.peakMb, 1) + " MB; processor time " + bench::Fixed(a.cpuMs, 1) + " / " +
                bench::Fixed(b.cpuMs, 1) + " ms, labelled " + bench::Fixed(c.cpuMs, 1) + " ms, large registry " +
                bench::Fixed(d.cpuMs, 1) + " ms");
  }
  const Idle idle = MeasureIdle(display, program, env);
  XCloseDisplay(display);

  const double tr = bench::Median(timeRatio), mr = bench::Median(memRatio);
  bench::Row("Both windows shown", allShown ? "yes" : "no", "both shown", allShown);
  bench::Info("Start-up to first shown window, program (ms)", bench::Fixed(bench::Median(appMs), 0));
  bench::Info("Start-up to first shown window, bare Qt window (ms)", bench::Fixed(bench::Median(bareMs), 0));
  bench::Info("Start-up, bare window with one Chinese label (ms)", bench::Fixed(bench::Median(labelMs), 0));
  // The yardstick is the bare window showing one line of Chinese: any window that shows text in
  // a Chinese face pays for the font stack first, and the program should cost no more than that.
  const double lt = bench::Median(overLabelled);
  bench::Row("Start-up time, program / labelled window (x)", bench::Fixed(lt, 2), "<= 1", lt <= 1);
  bench::Info("Start-up time, program / bare window (x)", bench::Fixed(tr, 2));
  bench::Info("Start-up time, labelled / bare window (x)", bench::Fixed(bench::Median(labelRatio), 2));
  // Processor time does not grow with what else the machine is doing, as time on the clock does.
  const double cr = bench::Median(cpuRatio), lc = bench::Median(cpuOverLabelled);
  bench::Info("Start-up processor time, program / bare / labelled (ms)",
              bench::Fixed(bench::Median(appCpu), 1) + " / " + bench::Fixed(bench::Median(bareCpu), 1) + " / " +
                  bench::Fixed(bench::Median(labelCpu), 1));
  bench::Row("Start-up processor time, program / labelled window (x)", bench::Fixed(lc, 2), "<= 1", lc <= 1);
  bench::Info("Start-up processor time, program / bare window (x)", bench::Fixed(cr, 2));
  bench::Info("Start-up processor time, labelled / bare window (x)", bench::Fixed(bench::Median(labelCpuRatio), 2));
  bench::Info("Peak memory after the detection report, program (MB)", bench::Fixed(bench::Median(appMb), 1));
  bench::Info("Peak memory at the same moment, bare Qt window (MB)", bench::Fixed(bench::Median(bareMb), 1));
  bench::Row("Peak memory, program / bare window (x)", bench::Fixed(mr, 2), "<= 1.3", mr <= 1.3);
  const double lr = bench::Median(largeRatio);
  bench::Info("Start-up on the large registry (ms)", bench::Fixed(bench::Median(largeMs), 0));
  bench::Row("Start-up, large registry / demo environment (x)", bench::Fixed(lr, 2), "<= 1.1", lr <= 1.1);
  const double lcr = bench::Median(largeCpuRatio);
  bench::Row("Start-up processor time, large registry / demo environment (x)", bench::Fixed(lcr, 2), "<= 1.1",
             lcr <= 1.1);
  bench::Row("Idle after the report, banner playing (% of a core)", bench::Fixed(idle.shown, 2), "<= 1",
             idle.shown >= 0 && idle.shown <= 1);
  bench::Row("Idle, window wholly covered (% of a core)", bench::Fixed(idle.covered, 2), "0",
             idle.covered >= 0 && idle.covered < 0.05);
  bench::Row("Idle, window minimised (% of a core)", bench::Fixed(idle.minimised, 2), "0",
             idle.minimised >= 0 && idle.minimised < 0.05);
  return 0;
}
