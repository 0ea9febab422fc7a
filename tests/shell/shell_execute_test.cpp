// The web and mail commands: the exact shell calls they make, and what reaches the desktop's
// opener — a stand-in xdg-open on PATH that records its arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "shell/commands.h"
#include "system/shell.h"
#include "tests/shell/lnk_reader.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// One recorded call with its texts copied (the program's pointers die with the call).
struct Recorded {
  // Only compared with what the observer reports; the tests never use it as a real window.
  HWND owner;
  // Each text is nullopt when the call passed a null pointer, so an omitted argument can be told
  // apart from an empty one.
  std::optional<std::string> operation, file, parameters, directory;
  int show;
};

// A null pointer becomes nullopt instead of being handed to the std::string constructor, where a
// null char pointer is undefined.
std::optional<std::string> Copy(const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; }

// Each test gets a private bin folder placed first on PATH holding a shell-script xdg-open, a log
// folder that script writes into, and an observer that appends each reported shell call to calls;
// TearDown undoes all three.
class OpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.Path() / "bin");
    fs::create_directories(dir.Path() / "log");
    // Writes its arguments NUL-separated to log/<pid>, atomically, after some noise on stderr.
    std::ofstream(dir.Path() / "bin/xdg-open")
        << "#!/bin/sh\n"
           "echo 'opener noise' >&2\n"
           "out=\"$ZORVIN_OPENER_LOG/$$\"\n"
           "for a in \"$@\"; do printf '%s\\000' \"$a\"; done > \"$out.tmp\"\n"
           "mv \"$out.tmp\" \"$out.rec\"\n";
    // The ofstream temporary above is destroyed at the end of its statement, so the script is
    // flushed and closed before it is made executable; owner_all grants read, write and execute to
    // the owner only.
    fs::permissions(dir.Path() / "bin/xdg-open", fs::perms::owner_all);
    // An unset PATH is saved as an empty string, so TearDown sets PATH to empty rather than
    // removing it.
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's bin comes first so its xdg-open is the one found; /usr/bin and /bin stay
    // reachable for the script's interpreter and mv.
    setenv("PATH", ((dir.Path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    // The script names each record after its own pid, so two openers started in one test write
    // separate files.
    setenv("ZORVIN_OPENER_LOG", (dir.Path() / "log").c_str(), 1);
    // The lambda captures this, which is why TearDown clears the observer before the fixture and
    // its calls vector go away.
    SetShellExecuteObserver([this](const ShellExecuteCall& c) {
      calls.push_back(
          {c.owner, Copy(c.operation), Copy(c.file), Copy(c.parameters), Copy(c.directory), c.showCommand});
    });
  }
  void TearDown() override {
    // Cleared before anything else so no later shell call can write through the captured fixture
    // pointer.
    SetShellExecuteObserver({});
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("ZORVIN_OPENER_LOG");
  }

  // Waits for the opener's next record and removes it; the arguments it got.
  std::vector<std::string> NextOpenerArgs() {
    // Up to 2000 polls of 10 ms, about 20 seconds, because the opener runs detached and may finish
    // after the command has returned.
    for (int i = 0; i < 2000; ++i) {
      for (auto& e : fs::directory_iterator(dir.Path() / "log")) {
        // The script writes to .tmp and then renames, so skipping everything but .rec means a
        // record is only read once it is complete.
        if (e.path().extension() != ".rec") continue;
        std::string bytes = ReadBytes(e.path());
        // Removed so the next call returns only a later record.
        fs::remove(e.path());
        std::vector<std::string> args;
        // Each argument ends in a NUL: bytes "a\0b c\0" give {"a", "b c"}; bytes after the last
        // NUL would be dropped, but the script terminates every argument.
        for (size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
          args.push_back(bytes.substr(at, end - at));
        return args;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A non-fatal failure; the empty result also makes the caller's comparison fail.
    ADD_FAILURE() << "the opener was not started";
    return {};
  }

  TempDir dir;
  std::string oldPath;
  std::vector<Recorded> calls;
  HWND const owner = reinterpret_cast<HWND>(0x1234);
};

TEST_F(OpenerTest, WebCommandsStartExplorerWithTheUrl) {
  // The capital H is kept: the shell call must carry the URL exactly as the command spells it.
  const std::string maker = std::string("Http://") + MakerSiteHost;
  // Schemes are case-blind on Windows; the desktop's handlers are found by the lower-case one.
  auto opened = [](std::string url) { return "http" + url.substr(4); };
  const struct {
    const char* name;
    std::function<void(HWND)> click;
    std::string url;
  } cases[] = {
      {"ZorvinPS", ZorvinPSClick, maker + "/Quenly/Zorvin/ZorvinPS.html"},
      {"Zorvin3D", Zorvin3DClick, maker + "/Quenly/Zorvin/Zorvin3D.html"},
      {"ZorvinACAD", ZorvinACADClick, maker + "/Quenly/Zorvin/ZorvinACAD.html"},
      {"Tovrin", TovrinClick, maker + "/Quenly/Mivra/"},
      {"SoftWWWUrl", SoftWWWUrlClick, maker + "/Quenly/Zorvin/ZorvinCD.html"},
      {"Quenly", QuenlyClick, maker + "/Quenly/"},
      {"CorelDRAWLogo", CorelDRAWLogoClick, std::string("Http://") + VendorSiteHost + "/CN/"},
      {"Banner", BannerClick, maker + "/Quenly/index.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so calls[0] is always the call made by this case's click.
    calls.clear();
    c.click(owner);
    // ASSERT ends the whole test at the first case that makes no call or more than one.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, owner);
    EXPECT_EQ(calls[0].operation, "Open");
    EXPECT_EQ(calls[0].file, "Explorer");
    EXPECT_EQ(calls[0].parameters, c.url);
    EXPECT_EQ(calls[0].directory, std::nullopt);
    EXPECT_EQ(calls[0].show, SW_SHOW);
    // One argument only, the lower-cased URL; the "Explorer" file name never reaches the opener.
    EXPECT_EQ(NextOpenerArgs(), std::vector<std::string>{opened(c.url)});
  }
}

TEST_F(OpenerTest, MailCommandsHandTheUnencodedMailtoTextToTheOpener) {
  const std::string mailbox = SupportMailbox;
  const std::string home = std::string(MakerSiteHost) + "/Quenly/Zorvin/ZorvinCD.html";
  const struct {
    const char* name;
    void (*click)(HWND);
    std::string utf8;
  } cases[] = {
      {"MailTo", MailToClick,
       "MailTo:" + mailbox + "?CC=&BCC=&Subject=关于『 绘影通之CorelDRAW篇 』的技术支持及建议！"},
      {"TalkToFriend", TalkToFriendClick,
       "MailTo:?CC=&BCC=" + mailbox + "&Subject=告诉您一个CorelDRAW软件绘影通！在『http://" + home +
           "』下载！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    c.click(owner);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, "Open");
    // The shell call carries the converted bytes, while the opener further down is expected to get
    // the UTF-8 text.
    EXPECT_EQ(calls[0].file, A(c.utf8));  // CP936 bytes, as the shell receives them
    EXPECT_EQ(calls[0].parameters, std::nullopt);
    EXPECT_EQ(calls[0].directory, std::nullopt);
    EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
    // substr(6) drops "MailTo", so the opener gets "mailto:" followed by the UTF-8 text, with the
    // Chinese left unencoded.
    EXPECT_EQ(NextOpenerArgs(), std::vector<std::string>{"mailto" + c.utf8.substr(6)});
  }
}

// The text is one argument, never read by a command interpreter; the opener leaves no zombie and
// its chatter does not reach our output.
TEST_F(OpenerTest, OpenerGetsOneVerbatimArgumentAndIsDetached) {
  // Spaces, a semicolon, command substitution, backticks, both quotes, a pipe, an ampersand and a
  // redirect: any shell parsing would split the text or run part of it.
  const std::string tricky = "http://host/a b;$(touch pwned)`id`'\"|&>x";
  // Capture starts before the call so the script's "opener noise" line would show up if the
  // opener's stderr were inherited.
  testing::internal::CaptureStderr();
  HINSTANCE r = ShellExecuteA(nullptr, "open", tricky.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // As with ShellExecute, a result above 32 means success.
  EXPECT_GT(reinterpret_cast<intptr_t>(r), 32);
  EXPECT_EQ(NextOpenerArgs(), std::vector<std::string>{tricky});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // "pwned" would be created relative to the test's working directory if $(touch pwned) had been
  // run.
  EXPECT_FALSE(fs::exists("pwned"));
  // With WNOHANG, -1 and ECHILD mean this process has no children at all, so the opener was not
  // left behind as our child.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenerTest, ExplorerOpensAWindowsFolderAsItsUnixFolder) {
  TempPrefix prefix;
  fs::create_directories(prefix.DriveC() / "文档");
  // The folder is passed quoted and with a lower-case drive letter, as a Windows caller might
  // write it.
  ShellExecuteA(nullptr, "Open", "explorer.exe", A("\"c:\\文档\"").c_str(), nullptr, SW_SHOW);
  std::vector<std::string> args = NextOpenerArgs();
  ASSERT_EQ(args.size(), 1u);
  // equivalent compares the files themselves, so the spelling of the Unix path the opener receives
  // does not matter.
  EXPECT_TRUE(fs::equivalent(args[0], prefix.DriveC() / "文档")) << args[0];
}

TEST_F(OpenerTest, MissingOpenerOrUnknownRequestDoesNothing) {
  const struct {
    const char* operation;
    const char* file;
    const char* parameters;
  } refused[] = {
      {"print", "Http://host/", nullptr},
      {"Open", "Explorer", nullptr},
      {"Open", "C:\\windows\\notepad.exe", nullptr},
  };
  // Refused: an unknown verb, Explorer with no URL, and a program path; each must return 32 or
  // less.
  for (const auto& c : refused)
    EXPECT_LE(
        reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, c.operation, c.file, c.parameters, nullptr, 1)), 32)
        << c.operation << " " << c.file;

  // No xdg-open can be found any more; TearDown restores the saved PATH.
  setenv("PATH", "/nonexistent", 1);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(ZorvinPSClick(owner));
  EXPECT_NO_THROW(MailToClick(owner));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // An empty log shows no opener ran here, neither for the refused calls above nor for the two
  // clicks.
  EXPECT_TRUE(fs::is_empty(dir.Path() / "log"));
}

}  // namespace
