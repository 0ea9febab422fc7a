// The lock per prefix: one holder at a time, another prefix is free, and a holder that dies
// (even killed outright) leaves nothing that turns the next start away.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "system/prefix/host/instance_lock.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    folders = HostFolders::FromEnvironment();
  }
  TempHome home;
  TempDir runtime;
  HostFolders folders;
};

TEST_F(InstanceLockTest, OneHolderPerPrefix) {
  auto first = std::make_unique<InstanceLock>(folders, "aaaa");
  ASSERT_EQ(first->state(), InstanceLock::State::Held);
  EXPECT_EQ(first->Channel(), runtime.Path() / "zorvincd/aaaa.socket");
  EXPECT_EQ(InstanceLock(folders, "aaaa").state(), InstanceLock::State::HeldByOther);
  EXPECT_EQ(InstanceLock(folders, "bbbb").state(), InstanceLock::State::Held);
  first.reset();
  EXPECT_EQ(InstanceLock(folders, "aaaa").state(), InstanceLock::State::Held);
}

TEST_F(InstanceLockTest, KilledHolderLeavesNothingBehind) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock lock(folders, "cccc");
    const char state = lock.state() == InstanceLock::State::Held ? 'y' : 'n';
    (void)!write(ready[1], &state, 1);
    pause();
    _exit(0);
  }
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  EXPECT_EQ(state, 'y');
  EXPECT_EQ(InstanceLock(folders, "cccc").state(), InstanceLock::State::HeldByOther);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(InstanceLock(folders, "cccc").state(), InstanceLock::State::Held);
}

// A lock folder that others could enter, that is a link, or that another user made first (as
// anyone can below /tmp) is not used: the lock goes to the user's own cache folder instead of
// being silently off.
TEST_F(InstanceLockTest, AFolderNotOnlyOursGivesWayToTheCacheFolder) {
  TempDir other;
  struct Row {
    const char* what;
    bool runtime;  // the folder in the runtime folder, else the one below /tmp
    std::function<bool(const fs::path&)> make;  // false: cannot be made here
  };
  const Row rows[] = {
      {"others may write", true, [](const fs::path& f) { return mkdir(f.c_str(), 0700) == 0 && chmod(f.c_str(), 0777) == 0; }},
      {"a link to a folder of ours", true,
       [&](const fs::path& f) { return symlink(other.Path().c_str(), f.c_str()) == 0; }},
      // Only root may give a folder away.
      {"another user's below /tmp", false,
       [](const fs::path& f) { return mkdir(f.c_str(), 0700) == 0 && chown(f.c_str(), getuid() + 4242, getgid()) == 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir tmp, cache;
    setenv("TMPDIR", tmp.Path().c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    if (!row.runtime) unsetenv("XDG_RUNTIME_DIR");
    const HostFolders f = HostFolders::FromEnvironment();
    const fs::path planted = row.runtime ? runtime.Path() / "zorvincd" : tmp.Path() / ("zorvincd-" + std::to_string(getuid()));
    if (!row.make(planted)) {
      fs::remove_all(planted);
      continue;
    }
    {
      InstanceLock lock(f, "ffff");
      EXPECT_EQ(lock.state(), InstanceLock::State::Held);
      EXPECT_EQ(lock.Channel(), cache.Path() / "ZorvinCD/instances/ffff.socket");
      EXPECT_EQ(InstanceLock(f, "ffff").state(), InstanceLock::State::HeldByOther);
    }
    struct stat st;
    ASSERT_EQ(stat((cache.Path() / "ZorvinCD/instances").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(other.Path()));
    fs::remove_all(planted);
    unsetenv("TMPDIR");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  }
}

// Every spelling of a prefix folder names one lock: a link to it, and a bind mount of it (in a
// mount namespace of a child of its own, where one can be made).
TEST_F(InstanceLockTest, TheKeyIsTheFolderNotItsSpelling) {
  TempDir dir;
  const fs::path real = dir.Path() / "real", link = dir.Path() / "link", bound = dir.Path() / "bound";
  fs::create_directories(real);
  fs::create_directories(bound);
  fs::create_directory_symlink(real, link);
  const std::string key = PrefixLockKey(real);
  EXPECT_EQ(PrefixLockKey(link), key);
  EXPECT_EQ(PrefixLockKey(real / "."), key);
  EXPECT_NE(PrefixLockKey(bound), key);

  int result[2];
  ASSERT_EQ(pipe(result), 0);
  const pid_t child = fork();
  if (child == 0) {
    char answer = 's';
    if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount(real.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) == 0)
      answer = PrefixLockKey(bound) == key ? 'y' : 'n';
    (void)!write(result[1], &answer, 1);
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(result[0], &answer, 1), 1);
  waitpid(child, nullptr, 0);
  close(result[0]);
  close(result[1]);
  if (answer == 's') GTEST_SKIP() << "no mount namespace can be made here";
  EXPECT_EQ(answer, 'y');
}

TEST_F(InstanceLockTest, WithoutRuntimeFolderAPrivateOneBelowTmp) {
  unsetenv("XDG_RUNTIME_DIR");
  InstanceLock lock(HostFolders::FromEnvironment(), "eeee");
  ASSERT_EQ(lock.state(), InstanceLock::State::Held);
  struct stat st;
  ASSERT_EQ(stat(lock.Channel().parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
}

}  // namespace

namespace {

// The channel beside the lock: a start that knocks is answered, nobody listening is no answer,
// and nobody else can reach the socket.
TEST_F(InstanceLockTest, ChannelAnswersTheStartThatKnocks) {
  InstanceLock lock(folders, "cccc");
  ASSERT_EQ(lock.state(), InstanceLock::State::Held);
  EXPECT_FALSE(AskHolderToShow(lock.Channel(), 200)) << "nobody listens yet";

  const int listener = ListenForStarts(lock.Channel());
  ASSERT_GE(listener, 0);
  struct stat st;
  ASSERT_EQ(stat(lock.Channel().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);

  // The activation token a start's launcher gave it reaches the holder; one that could carry
  // more than itself is left out, and the start still brings the window.
  const struct {
    std::string given, heard;
  } cases[] = {
      {"", ""},
      {"kwin-1234_aBc.def", "kwin-1234_aBc.def"},
      {"two words", ""},
      {"line\nshow", ""},
      {std::string(256, 'x'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const pid_t asker = fork();
    ASSERT_GE(asker, 0);
    if (asker == 0) _exit(AskHolderToShow(lock.Channel(), 5000, c.given) ? 0 : 1);
    pollfd p{listener, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    std::string heard = "?";
    EXPECT_TRUE(AnswerStart(listener, &heard));
    EXPECT_EQ(heard, c.heard);
    int status = 0;
    ASSERT_EQ(waitpid(asker, &status, 0), asker);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the asker heard no answer";
  }
  StopListening(listener);
}

}  // namespace
