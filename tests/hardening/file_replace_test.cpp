// Every file the program replaces (a hive, a profile file, a link) keeps its owner, group and
// mode; what a write killed halfway leaves behind is cleared by the next write of that file,
// but never a file another living process is still writing, nor a user's file that only looks
// like one of ours.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>

#include "system/comobj.h"
#include "system/prefix/files/files_testing.h"
#include "system/inifiles.h"
#include "system/registry.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

struct Writer {
  const char* name;
  fs::path file;                               // the file it replaces
  std::function<void(int round)> write;  // a write that changes the file each round
};

class FileReplace : public ::testing::Test {
protected:
  void SetUp() override {
    prefix.AddUser("\n[Software\\\\Corel] 1700000000\n\"v\"=\"0\"\n");
    fs::create_directories(prefix.DriveC() / "WS");
    CoInitialize(nullptr);
  }
  void TearDown() override {
    SetReplaceHookForTesting(nullptr);
    CoUninitialize();
  }

  std::vector<Writer> Writers() {
    return {
        {"hive", prefix.Hive("user.reg"),
         [](int round) {
           TRegistry reg;
           reg.RootKey(HKEY_CURRENT_USER);
           ASSERT_TRUE(reg.OpenKey("Software\\Corel", false));
           reg.WriteString("v", std::to_string(round));
         }},
        {"profile", prefix.DriveC() / "WS" / "CorelDRAW.ini",
         [](int round) { TIniFile("C:\\WS\\CorelDRAW.ini").WriteInteger("A", "k", round); }},
        {"link", prefix.DriveC() / "WS" / "x.lnk",
         [](int round) {
           const auto object = CreateComObject(CLSID_ShellLink);
           InterfaceCast<IShellLinkA>(object)->SetPath(("C:\\" + std::to_string(round) + ".exe").c_str());
           ASSERT_EQ(InterfaceCast<IPersistFile>(object)->Save(u"C:\\WS\\x.lnk", FALSE), S_OK);
         }},
    };
  }

  // Our temporary files in the folder of `file`.
  static std::vector<std::string> Leftovers(const fs::path& file) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(file.parent_path()))
      if (e.path().filename().string().find("~zorvin-tmp~") != std::string::npos) found.push_back(e.path().filename());
    return found;
  }

  TempPrefix prefix;
};

TEST_F(FileReplace, OwnerGroupAndModeAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    w.write(1);
    ASSERT_EQ(::chown(w.file.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(w.file.c_str(), 0640), 0);
    w.write(2);
    struct stat st;
    ASSERT_EQ(::stat(w.file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

TEST_F(FileReplace, LeftoversOfAKilledWriteGoButNotThoseOfALivingOne) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    w.write(1);
    for (ReplaceStep step : {ReplaceStep::Write, ReplaceStep::Rename}) {
      const pid_t child = fork();
      if (child == 0) {
        SetReplaceHookForTesting([step](ReplaceStep s) {
          if (s == step) ::kill(::getpid(), SIGKILL);
          return 0;
        });
        w.write(2);
        _exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status));
      // One left over: the killed write had removed the one before.
      EXPECT_EQ(Leftovers(w.file).size(), 1u);
    }

    // Another process that is writing right now, as far as anyone can tell: it holds its file.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const auto living = [&](pid_t pid) {
      return w.file.parent_path() / ("." + w.file.filename().string() + "~zorvin-tmp~" + std::to_string(pid) + "~LIVE01");
    };
    const pid_t writer = fork();
    if (writer == 0) {
      const int fd = ::open(living(::getpid()).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      ::flock(fd, LOCK_EX);
      char c = 0;
      (void)!::write(ready[1], &c, 1);
      (void)!::read(release[0], &c, 1);
      _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    w.write(3);
    EXPECT_EQ(Leftovers(w.file), std::vector<std::string>{living(writer).filename()});
    (void)!::write(release[1], &c, 1);
    int status = 0;
    ::waitpid(writer, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

    w.write(4);
    EXPECT_TRUE(Leftovers(w.file).empty());
  }
}

// Files that look like temporary files but are not ours to remove: a user's own names, the
// forms earlier builds used, and a temporary file of another file. Wine links the prefix's
// Desktop to the home folder when there is no desktop folder, so a link written there sits
// among the user's own files.
TEST_F(FileReplace, FilesThatOnlyLookLikeOursStay) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ::waitpid(gone, nullptr, 0);
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    const std::string name = w.file.filename().string(), dead = std::to_string(gone);
    const std::vector<std::string> theirs = {
        "thesis.zorvin-draft1",
        "notes.zorvin-tmp",
        "." + name + ".zorvin-abc123",
        name + "~zorvin-tmp~" + dead + "~abc123",              // no leading dot
        ".other.lnk~zorvin-tmp~" + dead + "~abc123",           // another file's
        "." + name + "~zorvin-tmp~" + dead + "~abc12",         // one letter short
        "." + name + "~zorvin-tmp~x" + dead + "~abc123",       // no process number
        "." + name + "~zorvin-tmp~" + std::to_string(::getpid()) + "~abc123",  // a living writer
    };
    for (const std::string& t : theirs) WriteBytes(w.file.parent_path() / t, "mine");
    const fs::path stale = w.file.parent_path() / ("." + name + "~zorvin-tmp~" + dead + "~abc123");
    WriteBytes(stale, "left by a killed write");
    w.write(1);
    for (const std::string& t : theirs) EXPECT_EQ(ReadBytes(w.file.parent_path() / t), "mine") << t;
    EXPECT_FALSE(fs::exists(stale));
    for (const std::string& t : theirs) fs::remove(w.file.parent_path() / t);
  }
}

}  // namespace
