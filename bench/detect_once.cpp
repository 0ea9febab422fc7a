// One detection in a fresh process, as the program does it at start-up:
//   zbench_detect_once            prints "ms=<wall time> cpu_ms=<processor time> grow_kb=<peak memory
//                                 growth> installed=<n> …"
//   zbench_detect_once --order    prints whether each hive's keys are in Wine's tree order
// The prefix is $WINEPREFIX.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_util.h"
#include "catalogue/detection.h"
#include "catalogue/versions.h"
#include "system/prefix/prefix.h"
#include "system/prefix/registry/hive_index.h"

namespace {

double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A hive the reader had to sort keeps an order table, and then its sorted positions no longer
// follow the file's offsets.
bool InTreeOrder(const std::filesystem::path& file) {
  const auto index = hive::LoadHive(file);
  if (!index || index->KeyCount() == 0) return false;
  for (size_t pos = 1; pos < index->KeyCount(); ++pos)
    if (index->OffsetOf(pos) <= index->OffsetOf(pos - 1)) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const auto prefix = PrefixPath();
  if (!prefix) return 2;
  if (argc > 1 && std::strcmp(argv[1], "--order") == 0) {
    std::printf("machine_sorted=%d user_sorted=%d\n", InTreeOrder(*prefix / "system.reg"),
                InTreeOrder(*prefix / "user.reg"));
    return 0;
  }
  const long before = bench::StatusKb("self", "VmHWM").value_or(0);
  const double t0 = bench::NowMs(), c0 = CpuMs();
  DetectInstalledVersions();
  const double t1 = bench::NowMs(), c1 = CpuMs();
  const long after = bench::StatusKb("self", "VmHWM").value_or(0);
  int installed = 0;
  for (int n = kFirstVersion; n <= kLastVersion; ++n) installed += Versions[n].Installed == "Yes";
  // Where the resident memory is, for a look when the growth is too large: pages of mapped
  // files against the process's own.
  std::printf("ms=%.3f cpu_ms=%.3f grow_kb=%ld installed=%d rss_file_kb=%ld rss_anon_kb=%ld\n", t1 - t0, c1 - c0,
              after - before,
              installed, bench::StatusKb("self", "RssFile").value_or(0), bench::StatusKb("self", "RssAnon").value_or(0));
  return 0;
}
