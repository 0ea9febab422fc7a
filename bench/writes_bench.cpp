// The repair's writing step, run through the repair itself with its pauses replaced by clock
// readings: the four registry values of CorelDRAW 12 into a large user.reg, and the four
// options of CorelDRAW 9 into its CorelDRAW.ini, each including the atomic replace.
//   zbench_writes USER_REG WORKDIR RUNS
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "catalogue/main_view.h"
#include "catalogue/versions.h"
#include "repair/one_key_repair.h"
#include "system/inifiles.h"
#include "system/registry.h"
#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/registry/hive_edit.h"

namespace fs = std::filesystem;

namespace {

class NoWindow : public MainView {
public:
  void SetWindowCaption(const AnsiString&) override {}
  void SetHint(const AnsiString&, const AnsiString&) override {}
  void SetStatusText(const AnsiString&) override {}
  void SetVersionCaption(const AnsiString&) override {}
  void ShowWelcomePicture() override {}
  void CopyPictureByName(const AnsiString&) override {}
  void ShowLogoEntry(int) override {}
  void SetCreditsVisible(bool) override {}
  void DisableDetectTimer() override {}
  void EnableActionButtons() override {}
  void Refresh() override {}
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// This process's processor time in milliseconds: a shared machine stretches the clock, but
// hardly the work done.
double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Span {
  double ms = -1, cpuMs = -1;
};

// Runs the repair of `version` and returns how long its step 3 took: from the pause after the
// disk choice to the pause after the writes.
Span RepairStep3(int version) {
  std::vector<Span> marks;
  NoWindow view;
  OneKeyRepairClick(view, Application, version, [&] { marks.push_back(Span{bench::NowMs(), CpuMs()}); });
  if (marks.size() != 3) return Span{};
  return Span{marks[2].ms - marks[1].ms, marks[2].cpuMs - marks[1].cpuMs};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zbench_writes USER_REG WORKDIR RUNS\n";
    return 2;
  }
  const fs::path bigUser = argv[1], work = argv[2];
  const int runs = std::stoi(argv[3]);

  // A prefix of its own: the large user.reg, an empty machine hive, drive C with the
  // workspace folder of CorelDRAW 9.
  const fs::path prefix = work / "prefix";
  fs::remove_all(prefix);
  const fs::path workspace = prefix / "drive_c/users/demo/AppData/Roaming/Corel/Graphics9/Workspace";
  fs::create_directories(workspace);
  fs::create_directories(prefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
  WriteAll(prefix / "system.reg", "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n");
  const std::string pristine = ReadAll(bigUser);
  setenv("WINEPREFIX", prefix.c_str(), 1);

  InitialiseCatalogue();
  InstalledCount = 2;
  for (int v : {9, 12}) Versions[v].Installed = "Yes";
  Versions[9].Workspace = "C:\\users\\demo\\AppData\\Roaming\\Corel\\Graphics9\\Workspace";

  std::vector<double> registry, profile, replace, ratio, cpuRatio, stepCpu, replaceCpu;
  bool ok = true;
  for (int i = 0; i < runs; ++i) {
    // Each run starts from the hive and the workspace as CorelDRAW left them (not timed).
    WriteAll(prefix / "user.reg", pristine);
    for (const char* f : WorkspaceFiles) WriteAll(workspace / f, "; CorelDRAW 9 workspace file\r\n");

    // The yardstick: one durable replacement of the same hive, as the writes make it.
    const double t0 = bench::NowMs(), c0 = CpuMs();
    ok &= zfiles::ReplaceFile(prefix / "user.reg", pristine) == 0;
    const double one = bench::NowMs() - t0, oneCpu = CpuMs() - c0;
    const Span step = RepairStep3(12);
    const double r = step.ms;
    const double p = RepairStep3(9).ms;
    replace.push_back(one);
    ratio.push_back(r / one);
    cpuRatio.push_back(step.cpuMs / oneCpu);
    stepCpu.push_back(step.cpuMs);
    replaceCpu.push_back(oneCpu);
    registry.push_back(r);
    profile.push_back(p);
    ok &= r > 0 && p > 0;
  }

  // The writes landed, and the hive is still whole.
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  const std::string prefs = "\\Software\\Corel\\CorelDRAW\\12.0\\CorelDRAW\\Application Preferences\\";
  ok &= reg.OpenKey(prefs + "Options - General", false) && reg.ReadString("StartUpAppDisplay") == "1";
  ok &= reg.OpenKey(prefs + "Options - Advanced", false) && reg.ReadString("MakeBackupOnSave") == "0";
  const std::string after = ReadAll(prefix / "user.reg");
  ok &= hive::IsCompletelyUnderstood(after) && after.size() >= pristine.size();
  ok &= ReadAll(workspace / "CorelDRAW.ini").find("TileMgrSecDisk=") != std::string::npos;

  const double reg12 = bench::Median(registry);
  bench::Row("Repair's writes landed, hive still whole", ok ? "yes" : "no", "all", ok);
  bench::Row("Repair's registry writes, " + bench::Fixed(pristine.size() / 1e6, 1) + " MB user.reg (ms)",
             bench::Fixed(reg12, 1), "< 100", reg12 < 100);
  bench::Info("One durable replacement of the same user.reg (ms)", bench::Fixed(bench::Median(replace), 1));
  const double rr = bench::Median(ratio);
  bench::Row("Repair's registry writes / one replacement (x)", bench::Fixed(rr, 2), "<= 1.3", rr <= 1.3);
  bench::Info("The same in processor time (x; " + bench::Fixed(bench::Median(stepCpu), 1) + " ms against " +
                  bench::Fixed(bench::Median(replaceCpu), 1) + " ms)",
              bench::Fixed(bench::Median(cpuRatio), 2));
  bench::Info("Repair's profile-file writes, CorelDRAW.ini (ms)", bench::Fixed(bench::Median(profile), 1));
  fs::remove_all(prefix);
  return 0;
}
