// Programs started detached: what they are given (arguments, environment, standard streams,
// session, descriptors, signal handling) and what counts as started.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "system/prefix/core/start_program.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Writes what it got to record, one field per NUL-ended piece: its session, where its standard
// output goes, whether descriptor 9 is open, its ignored signals, $ZORVIN_MARK, then its arguments.
constexpr char kRecorder[] =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/record\" output=\"$(readlink /proc/$$/fd/1)\" nine=closed\n"
    "[ -e /proc/$$/fd/9 ] && nine=open\n"
    "{ printf '%s\\000' \"$(awk '{print $6}' /proc/$$/stat)\" \"$output\" \"$nine\"\n"
    "  printf '%s\\000' \"$(sed -n 's/^SigIgn:\\t//p' /proc/$$/status)\" \"$ZORVIN_MARK\"\n"
    "  for a in \"$@\"; do printf '%s\\000' \"$a\"; done; } > \"$out.tmp\"\n"
    "mv \"$out.tmp\" \"$out\"\n";

// Keeps only pieces that end in a NUL: "a\0\0b" gives "a" and "", and the unterminated "b" is
// dropped, so the recorder must end every field with one.
std::vector<std::string> Fields(const std::string& bytes) {
  std::vector<std::string> out;
  for (size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
    out.push_back(bytes.substr(at, end - at));
  return out;
}

std::vector<std::string> WaitForRecord(const fs::path& record) {
  // Polls at most 500 times, 10 ms apart, so it gives up after about five seconds; the recorder
  // renames record.tmp into place, so once record exists it is complete.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Fields(ReadBytes(record));
}

std::string OurStandardOutput() {
  char target[512] = {};
  // readlink does not add a NUL and returns -1 on failure, so the length is taken from n and a
  // failure gives an empty string.
  const ssize_t n = ::readlink("/proc/self/fd/1", target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

}  // namespace

TEST(StartDetached, TheProgramGetsItsArgumentsAndStandsWhereAsked) {
  TempDir dir;
  const fs::path recorder = dir.Path() / "recorder";
  WriteBytes(recorder, kRecorder);
  fs::permissions(recorder, fs::perms::owner_all);
  // A descriptor of ours that an exec would hand on, and a signal we ignore.
  const int leaked = ::open("/dev/null", O_RDONLY);
  // Descriptor 9 is open in this process; the child must report it closed.
  ASSERT_GE(::dup2(leaked, 9), 0);
  // An ignored signal carries across exec, so the child's SigIgn mask must have SIGPIPE's bit
  // clear; the old handler is restored at the end.
  const auto oldPipe = ::signal(SIGPIPE, SIG_IGN);
  ::setenv("ZORVIN_MARK", "ours", 1);

  // A blank, quotes, $HOME, an empty string and a dash-led word must arrive byte for byte, so
  // nothing may split or expand them.
  const std::vector<std::string> args = {"two words", "\"quoted\" $HOME", "", "--prefix"};
  const struct {
    const char* name;
    Detached how;
    std::optional<std::vector<std::string>> env;
    bool ownSession;
    std::string output, mark;
  } cases[] = {
      {"on its own", Detached::OnItsOwn, std::nullopt, true, "/dev/null", "ours"},
      {"on our terminal", Detached::OnOurTerminal, std::nullopt, false, OurStandardOutput(), "ours"},
      {"with an environment given", Detached::OnItsOwn, std::vector<std::string>{"ZORVIN_MARK=given", "PATH=/usr/bin:/bin"},
       true, "/dev/null", "given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the previous case's record keeps WaitForRecord from returning it at once.
    fs::remove(dir.Path() / "record");
    std::vector<std::string> argv = {recorder.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(StartDetached(argv, c.how, c.env));
    const std::vector<std::string> got = WaitForRecord(dir.Path() / "record");
    // Five fixed fields, then one per argument: 5 + 4 = 9.
    ASSERT_EQ(got.size(), 5 + args.size());
    // Field 0 is the session id from /proc stat; differing from ours means the child runs in a new
    // session.
    EXPECT_EQ(got[0] != std::to_string(::getsid(0)), c.ownSession) << "session " << got[0];
    EXPECT_EQ(got[1], c.output);
    EXPECT_EQ(got[2], "closed");
    EXPECT_EQ(std::stoull(got[3], nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << "ignored signals " << got[3];
    EXPECT_EQ(got[4], c.mark);
    EXPECT_EQ(std::vector<std::string>(got.begin() + 5, got.end()), args);
  }
  ::unsetenv("ZORVIN_MARK");
  ::signal(SIGPIPE, oldPipe);
  ::close(9);
  ::close(leaked);
}

// A missing file, a script without execute permission, a script whose interpreter is missing and a
// folder must each give false in both modes.
TEST(StartDetached, AProgramThatCannotBeExecutedIsNotStarted) {
  TempDir dir;
  WriteBytes(dir.Path() / "plain", "#!/bin/sh\ntouch \"$0.ran\"\n");  // not executable
  WriteBytes(dir.Path() / "broken", "#!/nonexistent/interpreter\n");
  fs::permissions(dir.Path() / "broken", fs::perms::owner_all);
  for (const fs::path& program : {dir.Path() / "missing", dir.Path() / "plain", dir.Path() / "broken", dir.Path()}) {
    SCOPED_TRACE(program.string());
    for (Detached how : {Detached::OnItsOwn, Detached::OnOurTerminal}) EXPECT_FALSE(StartDetached({program.string()}, how));
  }
  EXPECT_FALSE(StartDetached({}, Detached::OnItsOwn));
  // The marker would exist if the non-executable script had run anyway.
  EXPECT_FALSE(fs::exists(dir.Path() / "plain.ran"));
}
