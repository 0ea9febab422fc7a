// Wine's own shell link object must read our links back: the same target, arguments and
// working directory, also for a Chinese program folder under code page 936.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "system/comobj.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/wine_run.h"

namespace fs = std::filesystem;

namespace {

// Lower-case hex, two digits per byte: "A" becomes "41".
std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Each UTF-16 unit is written low byte first: u'A' becomes "4100".
std::string HexUtf16(const std::u16string& text) {
  std::string bytes;
  for (char16_t u : text) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return Hex(bytes);
}

// Splits each line at its first '=', so values may contain '='; a trailing CR is stripped, lines
// without '=' are skipped and a repeated key keeps its last value.
std::map<std::string, std::string> Fields(const std::string& output) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto eq = line.find('='); eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return fields;
}

// Holds the shared Wine prefix of these checks for one process at a time.
class WineSetup {
 public:
  WineSetup() : dir_(SHELL_WINE_DIR) {
    fs::create_directories(dir_);
    // If the lock file cannot be opened the checks run unlocked rather than failing.
    lock_ = ::open((dir_ / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Blocks until any other process holding the lock closes its descriptor.
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
  }
  ~WineSetup() {
    // Closing the descriptor releases the flock.
    if (lock_ >= 0) ::close(lock_);
  }
  fs::path Prefix() const { return dir_ / "prefix"; }
  fs::path Locales() const { return dir_ / "locale"; }
  // Made once and kept in the build folder: booting a prefix takes a while.
  bool Ready() const {
    // system.reg marks a prefix that was already made.
    if (!fs::exists(Prefix() / "system.reg") && !MakeWinePrefix(Prefix())) return false;
    if (!fs::exists(Locales() / "zh_CN.UTF-8")) {
      fs::create_directories(Locales());
      // Builds the zh_CN UTF-8 locale into a private folder; success is judged only by the folder
      // existing afterwards.
      RunWithPrefix(Prefix(), "/usr/bin/localedef",
                    {"-i", "zh_CN", "-f", "UTF-8", (Locales() / "zh_CN.UTF-8").string()});
    }
    return fs::exists(Locales() / "zh_CN.UTF-8");
  }

 private:
  fs::path dir_;
  int lock_ = -1;
};

TEST(WineShellLink, WineReadsBackTargetArgumentsAndWorkingDir) {
  const std::string reader = SHELLLINK_READER;
  // Skipped, not failed, when the reader program or wine64 is missing.
  if (reader.empty() || !fs::exists(reader) || Wine64Path().empty())
    GTEST_SKIP() << "needs wine64 and mingw-w64";
  WineSetup wine;
  if (!wine.Ready()) GTEST_SKIP() << "could not make a Wine prefix or the zh_CN locale";

  // Our side writes through $WINEPREFIX like the program does.
  struct UsePrefix {
    // WINEPREFIX is set before COM starts so the links are written into the shared prefix; the
    // destructor restores the old value or removes it.
    explicit UsePrefix(const fs::path& prefix) {
      if (const char* old = std::getenv("WINEPREFIX")) saved = old;
      setenv("WINEPREFIX", prefix.c_str(), 1);
      CoInitialize(nullptr);
    }
    ~UsePrefix() {
      CoUninitialize();
      if (saved)
        setenv("WINEPREFIX", saved->c_str(), 1);
      else
        unsetenv("WINEPREFIX");
    }
    std::optional<std::string> saved;
  } usePrefix(wine.Prefix());
  // The folder every case's link is saved into.
  fs::create_directories(wine.Prefix() / "drive_c/zorvin-test");

  const struct {
    const char* target;
    const char* args;
    const char* link;
    bool chinese;  // read under code page 936
  } cases[] = {
      {"C:\\Prog\\App.exe", "", "C:\\zorvin-test\\plain.lnk", false},
      {"C:\\Program Files\\绘影通\\ZorvinCD.exe", "", "C:\\zorvin-test\\绘影通之CorelDRAW篇.lnk", true},
      {"C:\\Tools\\乗\\tool.exe", "-x \"a b\"", "C:\\zorvin-test\\乗.lnk", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const AnsiString target = A(c.target);
    // Keeps the trailing backslash: "C:\Prog\App.exe" gives "C:\Prog\".
    const AnsiString dir = target.substr(0, target.rfind('\\') + 1);
    {
      ComPtr<IUnknown> object = CreateComObject(CLSID_ShellLink);
      InterfaceCast<IShellLinkA>(object)->SetArguments(A(c.args).c_str());
      InterfaceCast<IShellLinkA>(object)->SetPath(target.c_str());
      InterfaceCast<IShellLinkA>(object)->SetWorkingDirectory(dir.c_str());
      // Save takes a wide name, so the link name is converted from code page 936 to UTF-16 first.
      ASSERT_EQ(InterfaceCast<IPersistFile>(object)->Save(Cp936ToUtf16(A(c.link)).c_str(), FALSE), S_OK);
    }
    // The link's Unix name is UTF-8; Wine is handed it in the Windows form.
    WineResult run = c.chinese ? RunWithPrefix(wine.Prefix(), "/usr/bin/env",
                                               {"LC_ALL=zh_CN.UTF-8", "LOCPATH=" + wine.Locales().string(),
                                                Wine64Path(), reader, c.link})
                               : RunWine(wine.Prefix(), {reader, c.link});
    // The reader reports key=value lines such as acp, path, args and dir.
    std::map<std::string, std::string> got = Fields(run.output);
    // Exit status is checked before the fields, and the output is shown when the reader failed.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    if (c.chinese) {
      // Without code page 936 the Chinese bytes would be read under another code page, so a
      // mismatch here ends the test.
      ASSERT_EQ(got["acp"], "936") << "the zh_CN locale did not take";
    }
    // Hex comparison shows the exact bytes when a value differs.
    EXPECT_EQ(got["path"], Hex(target));
    EXPECT_EQ(got["args"], Hex(A(c.args)));
    EXPECT_EQ(got["dir"], Hex(dir));
    if (c.chinese) {
      // The wide forms must match the CP936 target and folder converted to UTF-16.
      EXPECT_EQ(got["wpath"], HexUtf16(Cp936ToUtf16(target)));
      EXPECT_EQ(got["wdir"], HexUtf16(Cp936ToUtf16(dir)));
    }
  }
}

}  // namespace
