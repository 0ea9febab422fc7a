// Wine's WritePrivateProfileStringA is the referee of our profile writer: the same calls on the
// same starting file must leave the same bytes. Wine runs with code page 936 (a zh_CN locale
// made for the test), as the program's users have it. Starting Wine is slow, so every case goes
// through one run of the helper, each on a file of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "system/inifiles.h"
#include "tests/files/profile_cases.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/wine_run.h"

namespace fs = std::filesystem;

namespace {

// The helper takes every argument as hex, so CP936 bytes cross the command line untouched.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

bool NeedsCp936(const ProfileCase& c) {
  std::string all = c.Before.value_or("");
  for (const auto& call : c.Calls) all += call.Section + call.Key + call.Value;
  for (unsigned char ch : all)
    if (ch >= 0x80) return true;
  return false;
}

std::string WindowsName(const fs::path& unixPath) {
  std::string s = "Z:" + unixPath.string();
  for (char& ch : s)
    if (ch == '/') ch = '\\';
  return s;
}

// What Wine made of each case: the file's bytes and one "ok" / "fail <error>" per call.
struct WineOutcome {
  std::string bytes;
  std::vector<std::string> results;
};

class WineRun {
public:
  // The table's cases, then a file in a missing folder.
  static constexpr const char* kMissingFolderCase = "MissingFolder";

  WineRun() {
    if (std::string(ZORVIN_PROFILE_WRITER_EXE).empty() || !fs::exists(ZORVIN_PROFILE_WRITER_EXE) ||
        Wine64Path().empty()) {
      why_ = "needs wine64 and mingw-w64";
      return;
    }
    const fs::path prefix = dir_.Path() / "prefix";
    // Wine takes its ANSI code page from the locale; zh_CN gives 936 when the locale exists.
    const fs::path locales = dir_.Path() / "locales";
    fs::create_directories(locales);
    RunWithPrefix(prefix, "/usr/bin/localedef", {"-i", "zh_CN", "-f", "UTF-8", (locales / "zh_CN.UTF-8").string()});
    std::vector<std::string> args;
    if (fs::exists(locales / "zh_CN.UTF-8" / "LC_CTYPE")) {
      args = {"LC_ALL=zh_CN.UTF-8", "LOCPATH=" + locales.string()};
      cp936_ = true;
    }
    args.insert(args.end(), {Wine64Path(), ZORVIN_PROFILE_WRITER_EXE});

    std::vector<std::pair<std::string, std::vector<ProfileCall>>> runs;
    for (const auto& c : ProfileCases()) runs.emplace_back(c.Name, c.Calls);
    runs.emplace_back(kMissingFolderCase, std::vector<ProfileCall>{{"A", "k", "1"}});
    for (const auto& c : ProfileCases()) {
      if (c.Before) WriteBytes(FileOf(c.Name), *c.Before);
    }
    for (const auto& [name, calls] : runs) {
      if (&name != &runs.front().first) args.push_back("--");
      args.push_back(Hex(WindowsName(FileOf(name))));
      for (const auto& call : calls) args.insert(args.end(), {Hex(call.Section), Hex(call.Key), Hex(call.Value)});
    }
    std::istringstream out(RunWithPrefix(prefix, "/usr/bin/env", args).output);
    WaitForWineserver(prefix);

    std::string line;
    for (const auto& [name, calls] : runs) {
      WineOutcome& o = outcomes_[name];
      for (size_t i = 0; i < calls.size() && std::getline(out, line); ++i) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // the console writes CRLF
        o.results.push_back(line);
      }
      o.bytes = ReadBytes(FileOf(name));
    }
    if (outcomes_.begin()->second.results.empty()) why_ = "Wine did not run the helper";
  }

  const std::string& WhyNot() const { return why_; }
  bool Cp936() const { return cp936_; }
  const WineOutcome& Outcome(const std::string& name) { return outcomes_[name]; }
  fs::path FileOf(const std::string& name) const {
    return name == kMissingFolderCase ? dir_.Path() / "missing" / "x.ini" : dir_.Path() / (name + ".ini");
  }

private:
  TempDir dir_;
  std::string why_;
  bool cp936_ = false;
  std::map<std::string, WineOutcome> outcomes_;
};

// One test over the whole table: ctest runs every test in a process of its own, and each
// would otherwise pay for starting Wine.
TEST(WineProfile, SameBytesAsWine) {
  WineRun wine;
  if (!wine.WhyNot().empty()) GTEST_SKIP() << wine.WhyNot();
  for (const ProfileCase& c : ProfileCases()) {
    SCOPED_TRACE(c.Name);
    if (NeedsCp936(c) && !wine.Cp936()) continue;  // without a zh_CN locale Wine is not in code page 936
    const WineOutcome& o = wine.Outcome(c.Name);
    EXPECT_EQ(o.results, std::vector<std::string>(c.Calls.size(), "ok"));

    TempPrefix prefix;
    if (c.Before) WriteBytes(prefix.DriveC() / "t.ini", *c.Before);
    TIniFile ini("C:\\t.ini");
    for (const auto& call : c.Calls) ini.WriteString(call.Section, call.Key, call.Value);

    std::string wineBytes = o.bytes;
    if (c.WineUnsetByte && *c.WineUnsetByte < wineBytes.size() && wineBytes.size() == c.After.size())
      wineBytes[*c.WineUnsetByte] = c.After[*c.WineUnsetByte];
    EXPECT_EQ(ReadBytes(prefix.DriveC() / "t.ini"), wineBytes);
    EXPECT_EQ(c.After, wineBytes) << "the table is wrong";
  }

  // A missing folder: Wine fails with ERROR_PATH_NOT_FOUND and creates nothing; we raise.
  EXPECT_EQ(wine.Outcome(WineRun::kMissingFolderCase).results, std::vector<std::string>{"fail 3"});
  EXPECT_FALSE(fs::exists(wine.FileOf(WineRun::kMissingFolderCase).parent_path()));
  TempPrefix prefix;
  EXPECT_THROW(TIniFile("C:\\missing\\x.ini").WriteString("A", "k", "1"), EIniFileException);
  EXPECT_FALSE(fs::exists(prefix.DriveC() / "missing"));
}

}  // namespace
