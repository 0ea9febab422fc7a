// The lock per prefix: one holder at a time, another prefix is free, and a holder that dies
// (even killed outright) leaves nothing that turns the next start away.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/instance_lock.h"
#include "tests/support/temp_home.h"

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

TEST_F(InstanceLockTest, FolderOthersCanWriteIsNotUsed) {
  const auto folder = runtime.Path() / "zorvincd";
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  chmod(folder.c_str(), 0777);
  EXPECT_EQ(InstanceLock(folders, "dddd").state(), InstanceLock::State::Unavailable);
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

  const pid_t asker = fork();
  ASSERT_GE(asker, 0);
  if (asker == 0) _exit(AskHolderToShow(lock.Channel(), 5000) ? 0 : 1);
  pollfd p{listener, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  EXPECT_TRUE(AnswerStart(listener));
  int status = 0;
  ASSERT_EQ(waitpid(asker, &status, 0), asker);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the asker heard no answer";
  StopListening(listener);
}

}  // namespace
