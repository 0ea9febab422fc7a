// Wine's WritePrivateProfileStringA is the referee of our profile writer: the same calls on the
// same starting file must leave the same bytes. Wine runs with code page 936 (a zh_CN locale
// made for the test), as the program's users have it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "system/inifiles.h"
#include "tests/files/profile_cases.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/wine_run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The helper takes every argument as hex, so CP936 bytes cross the command line untouched.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

// Starts a wineserver for the prefix that outlives its clients by a few seconds. Its output goes
// nowhere: the server runs on in the background and must not hold a pipe of ours open.
void StartLingeringServer(const fs::path& prefix) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("WINEPREFIX=", 0) != 0) env.emplace_back(*e);
  env.push_back("WINEPREFIX=" + prefix.string());
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string program = WineserverPath(), linger = "-p10";
  char* argv[] = {program.data(), linger.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) waitpid(pid, nullptr, 0);
  posix_spawn_file_actions_destroy(&actions);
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

class WineProfile : public ::testing::TestWithParam<ProfileCase> {
protected:
  static void SetUpTestSuite() {
    if (std::string(ZORVIN_PROFILE_WRITER_EXE).empty() || !fs::exists(ZORVIN_PROFILE_WRITER_EXE) ||
        Wine64Path().empty())
      return;
    wineDir_ = std::make_unique<TempDir>();
    if (!MakeWinePrefix(wineDir_->Path() / "prefix")) return;
    ready_ = true;
    // One server for the whole suite: starting one per call costs seconds each.
    StartLingeringServer(wineDir_->Path() / "prefix");
    // Wine takes its ANSI code page from the locale; zh_CN gives 936 when the locale exists.
    const fs::path locales = wineDir_->Path() / "locales";
    fs::create_directories(locales);
    RunWithPrefix(wineDir_->Path() / "prefix", "/usr/bin/localedef",
                  {"-i", "zh_CN", "-f", "UTF-8", (locales / "zh_CN.UTF-8").string()});
    if (fs::exists(locales / "zh_CN.UTF-8" / "LC_CTYPE")) locPath_ = locales.string();
  }
  static void TearDownTestSuite() {
    if (ready_) {
      RunWithPrefix(wineDir_->Path() / "prefix", WineserverPath(), {"-k"});
      WaitForWineserver(wineDir_->Path() / "prefix");
    }
    wineDir_.reset();
    ready_ = false;
  }

  // Applies the calls with Wine; the result is one "ok" or "fail <error>" line per call (the
  // console's CRs dropped).
  static std::string WineWrite(const fs::path& file, const std::vector<ProfileCall>& calls) {
    std::vector<std::string> args{"LC_ALL=zh_CN.UTF-8", "LOCPATH=" + locPath_, Wine64Path(), ZORVIN_PROFILE_WRITER_EXE,
                                  Hex(WindowsName(file))};
    for (const auto& c : calls) args.insert(args.end(), {Hex(c.Section), Hex(c.Key), Hex(c.Value)});
    std::string out = RunWithPrefix(wineDir_->Path() / "prefix", "/usr/bin/env", args).output;
    std::erase(out, '\r');
    return out;
  }

  static inline std::unique_ptr<TempDir> wineDir_;
  static inline bool ready_ = false;
  static inline std::string locPath_;
};

TEST_P(WineProfile, SameBytesAsWine) {
  const ProfileCase& c = GetParam();
  if (!ready_) GTEST_SKIP() << "needs wine64 and mingw-w64";
  if (NeedsCp936(c) && locPath_.empty()) GTEST_SKIP() << "no zh_CN locale for code page 936";

  TempDir dir;
  const fs::path wineFile = dir.Path() / "wine.ini";
  if (c.Before) Spit(wineFile, *c.Before);
  std::string expectedOutput;
  for (size_t i = 0; i < c.Calls.size(); ++i) expectedOutput += "ok\n";
  ASSERT_EQ(WineWrite(wineFile, c.Calls), expectedOutput);

  TempPrefix prefix;
  if (c.Before) Spit(prefix.DriveC() / "t.ini", *c.Before);
  TIniFile ini("C:\\t.ini");
  for (const auto& call : c.Calls) ini.WriteString(call.Section, call.Key, call.Value);

  const std::string wine = Slurp(wineFile);
  EXPECT_EQ(Slurp(prefix.DriveC() / "t.ini"), wine);
  EXPECT_EQ(c.After, wine) << "the table is wrong";
}

std::string CaseName(const ::testing::TestParamInfo<ProfileCase>& c) { return c.param.Name; }
INSTANTIATE_TEST_SUITE_P(Cases, WineProfile, ::testing::ValuesIn(ProfileCases()), CaseName);

// A missing folder: Wine fails with ERROR_PATH_NOT_FOUND and creates nothing; we raise.
TEST_F(WineProfile, BothRefuseAMissingFolder) {
  if (!ready_) GTEST_SKIP() << "needs wine64 and mingw-w64";
  TempDir dir;
  EXPECT_EQ(WineWrite(dir.Path() / "missing" / "x.ini", {{"A", "k", "1"}}), "fail 3\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "missing"));

  TempPrefix prefix;
  EXPECT_THROW(TIniFile("C:\\missing\\x.ini").WriteString("A", "k", "1"), EIniFileException);
  EXPECT_FALSE(fs::exists(prefix.DriveC() / "missing"));
}

}  // namespace
