// Detection on a large registry against Wine's own `reg query` of the same CorelDRAW keys:
//   zbench_detect PREFIX RUNS
// Each run starts a fresh detection process, then a fresh wineserver with two `reg query`s
// (machine-wide in the 32-bit view, per-user), alternating, with the hives in the page cache.
// Wine saves the hives when its server ends, so each detection meets hives it has not seen; a
// second detection right after it meets them again, known to be in Wine's order.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/bench_util.h"
#include "bench/hive_generator.h"
#include "system/prefix/registry/wineserver.h"

namespace {

const std::string kWine64 = "/usr/lib/wine/wine64";
const std::string kWineserver = "/usr/lib/wine/wineserver";

double Field(const std::string& text, const std::string& name) {
  const size_t at = text.find(name + "=");
  return at == std::string::npos ? -1 : std::stod(text.substr(at + name.size() + 1));
}

void StopServer(const std::vector<std::string>& env, const std::filesystem::path& prefix) {
  bench::Run({kWineserver, "-k"}, env);
  for (int i = 0; i < 500 && hive::WineserverRunning(prefix); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

size_t Warm(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str().size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zbench_detect PREFIX RUNS\n";
    return 2;
  }
  const std::filesystem::path prefix = argv[1];
  const int runs = std::stoi(argv[2]);
  const std::vector<std::string> env{"WINEPREFIX=" + prefix.string(), "WINEDEBUG=-all"};
  const std::string once = bench::Sibling("zbench_detect_once");

  std::string order;
  bench::Run({once, "--order"}, env, &order);
  const bool sorted = order.find("machine_sorted=1") != std::string::npos &&
                      order.find("user_sorted=1") != std::string::npos;
  const double hivesMb = (Warm(prefix / "system.reg") + Warm(prefix / "user.reg")) / 1e6;
  bench::Row("Generated hives in Wine's key order (" + bench::Fixed(hivesMb, 1) + " MB)", sorted ? "yes" : "no",
             "read as sorted", sorted);

  std::vector<double> ours, wine, ratios, growth, cpuFresh, cpuKnown;
  bool answersRight = true;
  const int expected = static_cast<int>(std::size(bench::kGeneratedInstalled));
  StopServer(env, prefix);
  for (int i = 0; i < runs; ++i) {
    std::string out;
    bench::Run({once}, env, &out);
    const double ms = Field(out, "ms");
    growth.push_back(Field(out, "grow_kb") / 1000.0);
    answersRight &= static_cast<int>(Field(out, "installed")) == expected;
    cpuFresh.push_back(Field(out, "cpu_ms"));
    std::string again;
    bench::Run({once}, env, &again);
    answersRight &= static_cast<int>(Field(again, "installed")) == expected;
    cpuKnown.push_back(Field(again, "cpu_ms"));

    // Wine as a user meets it: no server yet, so the first call starts one and loads the hives.
    std::string machine, user;
    const double t0 = bench::NowMs();
    bench::Run({kWine64, "reg", "query", "HKLM\\Software\\Corel\\CorelDRAW", "/s", "/reg:32"}, env, &machine);
    bench::Run({kWine64, "reg", "query", "HKCU\\Software\\Corel\\CorelDRAW", "/s"}, env, &user);
    const double t1 = bench::NowMs();
    StopServer(env, prefix);
    answersRight &= machine.find("Installed") != std::string::npos &&
                    user.find("LastWorkspaceUsed") != std::string::npos;

    ours.push_back(ms);
    wine.push_back(t1 - t0);
    ratios.push_back((t1 - t0) / ms);
    bench::Note("run " + std::to_string(i + 1) + ": detection " + bench::Fixed(ms, 1) + " ms, Wine " +
                bench::Fixed(t1 - t0, 0) + " ms");
  }

  const double detect = bench::Median(ours);
  const double speedup = bench::Median(ratios);
  const double grow = bench::Median(growth);
  bench::Row("Detection and Wine found the installed versions", answersRight ? "yes" : "no", "both answer", answersRight);
  bench::Row("Detection, fresh process (ms)", bench::Fixed(detect, 1), "< 60", detect < 60);
  bench::Info("Wine reg query of the same keys, fresh server (ms)", bench::Fixed(bench::Median(wine), 0));
  bench::Row("Detection speed-up over Wine (x)", bench::Fixed(speedup, 0), ">= 20", speedup >= 20);
  bench::Info("Detection processor time, hives just saved by Wine / seen before (ms)",
              bench::Fixed(bench::Median(cpuFresh), 1) + " / " + bench::Fixed(bench::Median(cpuKnown), 1));
  bench::Row("Detection peak memory growth (MB)", bench::Fixed(grow, 1), "< " + bench::Fixed(hivesMb / 2, 1),
             grow < hivesMb / 2);
  return 0;
}
