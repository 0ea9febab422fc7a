// The real program as a user starts it, in a temporary home: the command line answers without
// a display and a window cannot start without one, a second start on a prefix hands over to the first window and ends, a start on
// another prefix opens its own, and a window killed outright does not stop the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <regex>
#include <thread>

#include "system/prefix/host/instance_lock.h"
#include "system/prefix/host/prefixes.h"
#include "tests/support/small_prefixes.h"
#include "tests/support/temp_home.h"
#include "texts/texts.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class Program {
public:
  // Starts the program with `args`, its output going to files in `dir`.
  Program(const fs::path& dir, std::vector<std::string> args) : out_(dir / "out"), err_(dir / "err") {
    static int n = 0;
    out_ += std::to_string(++n);
    err_ += std::to_string(n);
    args.insert(args.begin(), ZORVIN_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (Running()) Kill(SIGKILL);
  }
  // The exit code once it ended within `limit`; -1 when it still runs.
  int Wait(std::chrono::milliseconds limit = 20s) {
    for (auto end = std::chrono::steady_clock::now() + limit; code_ < 0 && pid_ > 0;) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > end) break;
      std::this_thread::sleep_for(20ms);
    }
    return code_;
  }
  bool Running() { return pid_ > 0 && Wait(0ms) < 0; }
  void Kill(int signal) {
    kill(pid_, signal);
    Wait();
  }
  std::string Out() const { return ReadBytes(out_); }
  std::string Err() const { return ReadBytes(err_); }

private:
  fs::path out_, err_;
  pid_t pid_ = -1;
  int code_ = -1;
};

bool AppearsWithin(const fs::path& file, std::chrono::milliseconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(20ms))
    if (fs::exists(file)) return true;
  return false;
}

// The variables that choose the program's language, as they were before a test.
constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    unsetenv("WINEPREFIX");
    for (const char* name : kLanguageVariables) {
      const char* value = std::getenv(name);
      languageWas.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // The program's own language unless a test asks for another.
    for (const char* name : kLanguageVariables) unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : languageWas)
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
  }
  TempHome home;
  TempDir runtime, out;
  std::vector<std::pair<const char*, std::optional<std::string>>> languageWas;
};

// Without any display: the command line answers; a start that needs the window, or a prefix
// named that is not there, fails with one line and status 1.
TEST_F(ProgramTest, CommandLineAnswersWithoutADisplay) {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(v);
  setenv("LANGUAGE", "en", 1);
  MakeSmallPrefix(home.Path() / ".wine", {9});
  const std::string h = home.Path().string();
  const struct {
    std::vector<std::string> args;
    int code;
    std::string out;  // how standard output starts
    std::string err;  // what standard error holds (whole when it ends in a line break)
    std::vector<std::pair<const char*, std::string>> env = {};
  } cases[] = {
      {{"--version"}, 0, "ZorvinCD 0.", ""},
      {{"--help"}, 0, "Usage: ZorvinCD [--prefix DIR]", ""},
      {{"--list"}, 0, "* " + h + "/.wine (wine): CorelDRAW 9\n", ""},
      {{"--list", "--json"}, 0, "[{\"path\": \"" + h + "/.wine\", \"source\": \"wine\", \"versions\": [9], \"in_use\": true}]\n", ""},
      {{"--bogus"}, 2, "", "ZorvinCD: unknown option --bogus\nTry 'ZorvinCD --help' for more information.\n"},
      {{"--json"}, 2, "", "ZorvinCD: option --json goes with --list, --detect, --repair or --undo\nTry 'ZorvinCD --help' for more information.\n"},
      {{"--repair", "14"}, 2, "", "ZorvinCD: no CorelDRAW version 14 (3 to 13, such as 12 or 12.0)\nTry 'ZorvinCD --help' for more information.\n"},
      {{"--list", "--prefix", h + "/nowhere"}, 1, "", "ZorvinCD: No Wine prefix here: " + h + "/nowhere does not exist\n"},
      {{"--list", "--json"}, 1,
       "{\"action\": \"list\", \"result\": \"refused\", \"message\": \"No Wine prefix here: " + h + "/gone does not exist\"}\n",
       "ZorvinCD: No Wine prefix here: " + h + "/gone does not exist\n", {{"WINEPREFIX", h + "/gone"}}},
      {{"--undo", "9", "--json"}, 1,
       "{\"action\": \"undo\", \"result\": \"refused\", \"message\": \"No Wine prefix here: " + h + "/gone does not exist\"}\n",
       "ZorvinCD: No Wine prefix here: " + h + "/gone does not exist\n", {{"WINEPREFIX", h + "/gone"}}},
      {{}, 1, "", "ZorvinCD: cannot show the window: no display (DISPLAY is not set)\n"},
      {{"--prefix", h + "/.wine"}, 1, "", "ZorvinCD: cannot show the window: could not connect to display :4711\n",
       {{"DISPLAY", ":4711"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    for (const auto& [name, value] : c.env) setenv(name, value.c_str(), 1);
    Program run(out.Path(), c.args);
    EXPECT_EQ(run.Wait(), c.code);
    for (const auto& e : c.env) unsetenv(e.first);
    EXPECT_EQ(run.Out().substr(0, c.out.size()), c.out);
    if (c.out.empty()) {
      EXPECT_EQ(run.Out(), "");
    }
    if (!c.err.empty() && c.err.back() == '\n') {
      EXPECT_EQ(run.Err(), c.err);
    } else {
      EXPECT_EQ(run.Err().substr(0, c.err.size()), c.err);
    }
  }
  // Where the system names no language, the command line speaks the program's own.
  unsetenv("LANGUAGE");
  Program chinese(out.Path(), {"--bogus"});
  EXPECT_EQ(chinese.Wait(), 2);
  EXPECT_EQ(chinese.Err(), "ZorvinCD: 未知选项 --bogus\n运行“ZorvinCD --help”查看更多信息。\n");
  setenv("LANGUAGE", "en", 1);
  // The version names the window caption's build too.
  Program version(out.Path(), {"--version"});
  EXPECT_EQ(version.Wait(), 0);
  EXPECT_NE(version.Out().find("\nThe window's caption calls this build \"v0.09  Build 0602\".\n"), std::string::npos)
      << version.Out();
}

// The repair from the command line: detection, repair, history and undo on a real prefix,
// plain and as JSON, with the exit codes scripts rely on.
// A prefix with CorelDRAW 9 and its six workspace files in C:\WS, each holding "mine: <name>".
fs::path MakeRepairablePrefix(const fs::path& prefix) {
  MakeSmallPrefix(prefix, {9});
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  const fs::path ws = prefix / "drive_c" / "WS";
  fs::create_directories(ws);
  for (const char* f : {"CorelDRAW.ini", "FiltMan.ini", "cdrdcks.cfg", "cdrmenu.cfg", "cdrrols.cfg", "cdrsbar.cfg"})
    WriteBytes(ws / f, std::string("mine: ") + f);
  WriteBytes(prefix / "user.reg", ReadBytes(prefix / "user.reg") +
                                      "\n[Software\\\\Corel\\\\CorelDRAW\\\\9] 1700000000\n"
                                      "\"LastWorkspaceUsed\"=\"C:\\\\WS\\\\abcd\"\n");
  return ws;
}

TEST_F(ProgramTest, RepairUndoDetectAndHistoryFromTheCommandLine) {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(v);
  const fs::path prefix = home.Path() / "p";
  const fs::path ws = MakeRepairablePrefix(prefix);
  const std::string p = prefix.string();
  const auto run = [&](std::vector<std::string> args, int code) {
    args.insert(args.begin(), {"--prefix", p});
    Program program(out.Path(), args);
    EXPECT_EQ(program.Wait(), code) << ::testing::PrintToString(args) << program.Out() << program.Err();
    return program.Out();
  };

  EXPECT_EQ(run({"--detect", "--json"}, 0),
            "{\"report\": \"您的电脑中安装有9.0等1个 CorelDRAW 版本！\", \"versions\": [{\"version\": 9, \"name\": \"9.0\", "
            "\"language\": \"\", \"destination\": \"\", \"workspace\": \"C:\\\\WS\\\\\"}]}\n");
  EXPECT_EQ(run({"--repair", "12"}, 1), "CorelDRAW 12.0: not-installed\n您的电脑中没有安装 CorelDRAW 12.0，所以也不用修复！\n非常感谢您使用本软件！！\n");

  const std::string repaired = run({"--repair", "9.0", "--json"}, 0);
  EXPECT_TRUE(repaired.starts_with("{\"action\": \"repair\", \"version\": 9, \"name\": \"9.0\", \"result\": \"repaired\", "
                                   "\"files_moved\": [\"CorelDRAW.ini\", \"FiltMan.ini\", \"cdrdcks.cfg\", \"cdrmenu.cfg\", "
                                   "\"cdrrols.cfg\", \"cdrsbar.cfg\"], \"values\": [{\"key\": \"Options - General\", "
                                   "\"name\": \"StartUpAppDisplay\", \"before\": null, \"after\": \"1\"}"))
      << repaired;
  EXPECT_NE(repaired.find("\"restore_point\": \"C:\\\\users\\\\"), std::string::npos) << repaired;
  EXPECT_NE(repaired.find("\"message\": \"CorelDRAW 9.0 完全修复成功！"), std::string::npos) << repaired;
  EXPECT_NE(repaired.find("信息请点击 『 CorelDRAW X 』 按钮！"), std::string::npos) << repaired;  // one phrase, unbroken
  EXPECT_TRUE(ReadBytes(ws / "CorelDRAW.ini").starts_with("[Options - General]\r\nStartUpAppDisplay=1\r\n"));
  EXPECT_FALSE(fs::exists(ws / "FiltMan.ini"));

  const std::string history = run({"--history"}, 0);
  EXPECT_NE(history.find(" repair 9.0 repaired moved CorelDRAW.ini,FiltMan.ini"), std::string::npos) << history;

  const std::string undone = run({"--undo", "9", "--json"}, 0);
  EXPECT_TRUE(undone.starts_with("{\"action\": \"undo\", \"version\": 9, \"name\": \"9.0\", \"result\": \"undone\""))
      << undone;
  for (const char* f : {"CorelDRAW.ini", "FiltMan.ini", "cdrsbar.cfg"}) EXPECT_EQ(ReadBytes(ws / f), std::string("mine: ") + f);
  EXPECT_EQ(run({"--undo", "9"}, 1), "CorelDRAW 9.0: nothing-to-undo\n没有找到 CorelDRAW 9.0 的修复记录，没有可以撤销的修复！\n");
  // The lines without --json name each file once, in the workspace as detection names it.
  const std::string again = run({"--repair", "9", "--lang", "en"}, 0);
  EXPECT_NE(again.find("moved C:\\WS\\cdrsbar.cfg to the restore point\n"), std::string::npos) << again;
}

// What a script reads is the same in every language: the JSON of a repair in English and in
// Traditional Chinese differs only in its message, the history's lines only in their times, and
// a repair done in one language is undone in another.
TEST_F(ProgramTest, MachinesReadTheSameInEveryLanguage) {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
  const fs::path english = home.Path() / "en", traditional = home.Path() / "tw";
  const fs::path englishWs = MakeRepairablePrefix(english);
  MakeRepairablePrefix(traditional);
  const auto run = [&](const fs::path& prefix, std::vector<std::string> args) {
    args.insert(args.begin(), {"--prefix", prefix.string()});
    Program program(out.Path(), args);
    EXPECT_EQ(program.Wait(), 0) << ::testing::PrintToString(args) << program.Out() << program.Err();
    return program.Out();
  };
  // The message's value and the restore point's time taken out.
  const auto machine = [](std::string json) {
    const size_t at = json.find("\"message\": \"");
    size_t end = at + 12;
    while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
    if (at != std::string::npos) json.erase(at, end - at);
    return std::regex_replace(json, std::regex("[0-9]{8}T[0-9]{6,}Z"), "TIME");
  };
  setenv("LANG", "zh_TW.UTF-8", 1);
  const std::string repairedTw = run(traditional, {"--repair", "9", "--json"});
  const std::string repairedEn = run(english, {"--repair", "9", "--json", "--lang", "en"});
  EXPECT_EQ(machine(repairedTw), machine(repairedEn));
  EXPECT_NE(repairedTw, repairedEn);  // the messages are each its own language's
  for (Language language : {Language::TraditionalChinese, Language::English}) {
    std::string tail(TextIn(language, TextId::RepairFinalTail));
    while (tail.starts_with("\u3000")) tail.erase(0, 3);  // a paragraph's indent
    EXPECT_NE((language == Language::English ? repairedEn : repairedTw).find(tail.substr(0, 24)), std::string::npos) << tail;
  }
  const auto times = [](const std::string& log) { return std::regex_replace(log, std::regex("[0-9][0-9:T. -]{6,}[0-9]"), "TIME"); };
  EXPECT_EQ(times(run(english, {"--history"})), times(run(traditional, {"--history", "--lang", "zh_CN"})));
  // Repaired in English, undone in Traditional Chinese.
  EXPECT_TRUE(run(english, {"--undo", "9", "--json"}).starts_with("{\"action\": \"undo\", \"version\": 9, \"name\": \"9.0\", \"result\": \"undone\""));
  EXPECT_EQ(ReadBytes(englishWs / "FiltMan.ini"), "mine: FiltMan.ini");
  unsetenv("LANG");
}

TEST_F(ProgramTest, OneWindowPerPrefixAndNoneLeftBehindByACrash) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const fs::path one = home.Path() / "one", two = home.Path() / "two";
  MakeSmallPrefix(one, {9});
  MakeSmallPrefix(two, {12});
  auto socketOf = [&](const fs::path& p) { return runtime.Path() / "zorvincd" / (PrefixLockKey(p) + ".socket"); };

  Program first(out.Path(), {"--prefix", one.string()});
  ASSERT_TRUE(AppearsWithin(socketOf(one), 20s)) << first.Err();
  Program second(out.Path(), {"--prefix", one.string()});
  EXPECT_EQ(second.Wait(), 0) << second.Err();  // the first window was shown instead
  EXPECT_TRUE(first.Running());

  Program other(out.Path(), {"--prefix", two.string()});
  ASSERT_TRUE(AppearsWithin(socketOf(two), 20s)) << other.Err();
  EXPECT_TRUE(other.Running());
  EXPECT_TRUE(first.Running());

  first.Kill(SIGKILL);  // a crash: the socket file stays, the lock does not
  Program next(out.Path(), {"--prefix", one.string()});
  EXPECT_EQ(next.Wait(3s), -1) << next.Err();  // it opens its own window
  Program after(out.Path(), {"--prefix", one.string()});
  EXPECT_EQ(after.Wait(), 0) << after.Err();  // and the one after hands over to it
}

TEST_F(ProgramTest, NamedFolderThatIsNoPrefixIsReportedAndLeftAlone) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LANGUAGE", "en", 1);
  const fs::path missing = home.Path() / "nowhere";
  Program run(out.Path(), {"--prefix", missing.string()});
  for (int i = 0; i < 500 && run.Err().find("does not exist") == std::string::npos; ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_NE(run.Err().find("No Wine prefix here: " + missing.string() + " does not exist"), std::string::npos) << run.Err();
  EXPECT_TRUE(run.Running());  // the window runs, over an empty registry
  run.Kill(SIGTERM);
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
