// Windows paths to Unix files of a temporary prefix and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "system/files.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

class PathMapping : public ::testing::Test {
protected:
  void SetUp() override {
    c_ = fs::canonical(prefix_.DriveC());
    Touch(c_ / "Data" / "file.txt");
    Touch(c_ / "Foo" / "exact.txt");
    Touch(c_ / "foo" / "lower.txt");
    Touch(c_ / "Caseless" / "x");
    Touch(c_ / u8"绘影通" / "a.ini");
    Touch(c_ / u8"ＡＢＣ" / "wide");                  // fullwidth capitals
    Touch(c_ / u8"ΑΒΓ" / "greek");                    // Greek capitals
    Touch(c_ / u8"乗" / "x");                         // 81 5C in CP936: trail byte is '\'
    fs::create_directory_symlink("Data", c_ / "inside");
    fs::create_directory_symlink(outside_.Path(), c_ / "outside");
    fs::create_symlink("loop2", c_ / "loop1");
    fs::create_symlink("loop1", c_ / "loop2");
    Touch(outside_.Path() / "secret");
    // d: and e: point at each other; f: at itself.
    prefix_.MapDrive('d', "e:", false);
    prefix_.MapDrive('e', "d:", false);
    prefix_.MapDrive('f', "f:", false);
  }

  TempPrefix prefix_;
  TempDir outside_;
  fs::path c_;
};

TEST_F(PathMapping, WindowsToUnix) {
  struct Row {
    AnsiString windows;
    std::optional<fs::path> posix;  // relative to drive_c
  };
  const Row rows[] = {
      {"C:\\", fs::path()},
      {"C:\\Data\\file.txt", "Data/file.txt"},
      {"c:\\DATA\\FILE.TXT", "Data/file.txt"},            // caseless
      {"C:\\Foo\\exact.txt", "Foo/exact.txt"},            // exact wins over a caseless match
      {"C:\\foo\\lower.txt", "foo/lower.txt"},
      {"C:\\CASELESS\\new\\deeper.ini", "Caseless/new/deeper.ini"},  // missing parts as given
      {"C:\\" + A("绘影通") + "\\A.INI", u8"绘影通/a.ini"},
      {"C:\\" + A("ａｂｃ") + "\\wide", u8"ＡＢＣ/wide"},  // caseless beyond ASCII
      {"C:\\" + A("αβγ") + "\\greek", u8"ΑΒΓ/greek"},
      {"C:\\" + A("乗") + "\\x", u8"乗/x"},
      {"C:/Data/file.txt", "Data/file.txt"},
      {"C:\\.\\Data\\.\\\\file.txt", "Data/file.txt"},
      {"C:\\..\\..\\Data\\file.txt", "Data/file.txt"},    // ".." stops at the root
      {"C:\\Data\\..\\..\\..\\etc\\passwd", "etc/passwd"},
      // Trailing dots and blanks, as Wine's GetFileAttributesA takes them: all of them off the
      // last name, one dot off a folder name followed by a separator.
      {"C:\\Data.\\file.txt", "Data/file.txt"},
      {"C:\\Data.\\", "Data"},
      {"C:\\Data. .", "Data"},
      {"C:\\Data\\file.txt . ", "Data/file.txt"},
      {"C:\\Data\\...", "Data"},
      {"C:\\Data..\\file.txt", "Data../file.txt"},        // not a single dot: both stay
      {"C:\\Data \\file.txt", "Data /file.txt"},          // a blank before a separator stays
      {"C:\\inside\\file.txt", "Data/file.txt"},          // a link within the drive
      {"C:\\outside\\secret", std::nullopt},              // a link out of every drive
      {"C:\\loop1\\x", std::nullopt},
      {"D:\\x", std::nullopt},                            // dosdevices link loops
      {"F:\\x", std::nullopt},
      {"Q:\\x", std::nullopt},                            // unmapped
      {"\\\\server\\share\\x", std::nullopt},
      {"\\Data\\file.txt", std::nullopt},
      {"Data\\file.txt", std::nullopt},
      {"", std::nullopt},
      {"C:\\Data\\a|b", std::nullopt},                    // not a Windows name
      {AnsiString("C:\\Data\\a\0b", 10), std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.windows);
    const auto got = WindowsPathToUnix(row.windows);
    if (!row.posix) {
      EXPECT_FALSE(got) << *got;
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, row.posix->empty() ? c_ : c_ / *row.posix);
  }
}

TEST_F(PathMapping, LinkToAnotherDriveIsFollowed) {
  // The user's shell folders are links out of drive_c; they stay usable while a drive maps them.
  prefix_.MapDrive('g', outside_.Path(), false);
  EXPECT_EQ(WindowsPathToUnix("C:\\outside\\secret"), fs::canonical(outside_.Path() / "secret"));
}

TEST_F(PathMapping, UnixToWindows) {
  prefix_.MapDrive('g', c_ / "Data", false);
  const auto outside = fs::canonical(outside_.Path());
  struct Row {
    fs::path posix;
    std::optional<AnsiString> windows;
  };
  const Row rows[] = {
      {c_, "C:\\"},
      {c_ / "Foo" / "exact.txt", "C:\\Foo\\exact.txt"},
      {c_ / u8"绘影通" / "a.ini", "C:\\" + A("绘影通") + "\\a.ini"},
      {c_ / "Foo" / "not-yet.ini", "C:\\Foo\\not-yet.ini"},
      {c_ / "Data" / "file.txt", "G:\\file.txt"},  // the deepest drive wins
      {c_ / "inside" / "file.txt", "G:\\file.txt"},
      {outside / "secret", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.posix.string());
    EXPECT_EQ(UnixPathToWindows(row.posix), row.windows);
  }

  prefix_.MapDrive('z', "/", false);
  std::string expected = "Z:\\" + outside.relative_path().string() + "\\secret";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(UnixPathToWindows(outside / "secret"), expected);
}

}  // namespace
