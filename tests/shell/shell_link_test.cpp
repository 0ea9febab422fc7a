// The shell link object's Save on the prefix, the path helper it relies on, and the registry
// reader that finds the shell folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "system/comobj.h"
#include "system/reginifile.h"
#include "system/registry.h"
#include "system/sysutils.h"
#include "tests/shell/lnk_reader.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

TEST(ExtractFilePath, KeepsUpToTheLastBackslashOrColon) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\Program Files\\绘影通\\ZorvinCD.exe", "C:\\Program Files\\绘影通\\"},
      {"C:ZorvinCD.exe", "C:"},
      {"ZorvinCD.exe", ""},
      {"", ""},
      {"\\\\server\\share\\a.exe", "\\\\server\\share\\"},
      // 乗 is 81 5C in CP936: its second byte is no separator.
      {"C:\\工具\\乗", "C:\\工具\\"},
      {"C:\\乗\\a.exe", "C:\\乗\\"},
  };
  // Both sides go through the same conversion, so the expected separators are compared byte for
  // byte.
  for (const auto& c : cases) EXPECT_EQ(ExtractFilePath(A(c.in)), A(c.out)) << c.in;
}

class ShellLinkSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    object = CreateComObject(CLSID_ShellLink);
    link = InterfaceCast<IShellLinkA>(object);
    file = InterfaceCast<IPersistFile>(object);
    // An empty argument string is still written: the first test below reads back "" rather than no
    // value.
    link->SetArguments("");
    link->SetPath(A("C:\\绘影通\\ZorvinCD.exe").c_str());
    link->SetWorkingDirectory(A("C:\\绘影通\\").c_str());
  }
  void TearDown() override { CoUninitialize(); }
  // IPersistFile::Save takes a wide file name; FALSE keeps the object from taking that file as its
  // current one.
  HRESULT Save(const char* utf8Path) { return file->Save(Utf8ToUtf16(utf8Path).c_str(), FALSE); }

  TempPrefix prefix;
  ComPtr<IUnknown> object;
  ComPtr<IShellLinkA> link;
  ComPtr<IPersistFile> file;
};

TEST_F(ShellLinkSaveTest, WritesTheLinkUnderItsUtf8NameMatchingFoldersWithoutCase) {
  fs::create_directories(prefix.DriveC() / "Users/开始菜单");
  // Drive letter and folder differ in case from the folders on disk, yet the link must land in the
  // existing Users/开始菜单.
  ASSERT_EQ(Save("c:\\USERS\\开始菜单\\绘影通.lnk"), S_OK);
  std::optional<ParsedLink> parsed = ParseLink(ReadBytes(prefix.DriveC() / "Users/开始菜单/绘影通.lnk"));
  ASSERT_TRUE(parsed);
  // By the reader's bits this is LinkInfo, working dir, arguments and UTF-16 strings, with no
  // IDList.
  EXPECT_EQ(parsed->flags, 0xB2u);
  EXPECT_EQ(parsed->target, A("C:\\绘影通\\ZorvinCD.exe"));
  EXPECT_EQ(parsed->arguments, "");
  EXPECT_EQ(parsed->workingDir, A("C:\\绘影通\\"));
  EXPECT_EQ(parsed->driveSerial, 0x43000000u);  // as Wine numbers drive C
}

TEST_F(ShellLinkSaveTest, PathsThatNameNoPlaceFailWithoutWriting) {
  // No drive, an empty name, a folder that does not exist, and an unmapped drive letter.
  for (const char* path : {"\\绘影通.lnk", "", "C:\\NoSuchFolder\\绘影通.lnk", "Q:\\绘影通.lnk"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(FAILED(Save(path)));
  }
  // Failing saves must not create the missing folders or leave partial files on drive C.
  EXPECT_TRUE(fs::is_empty(prefix.DriveC()));
  // A null name is refused with E_INVALIDARG rather than another failure code.
  EXPECT_EQ(file->Save(nullptr, FALSE), E_INVALIDARG);
}

TEST_F(ShellLinkSaveTest, AFolderInTheWayIsLeftAlone) {
  fs::create_directories(prefix.DriveC() / "a.lnk/inside");
  EXPECT_TRUE(FAILED(Save("C:\\a.lnk")));
  EXPECT_TRUE(fs::is_directory(prefix.DriveC() / "a.lnk/inside"));
  // Exactly one entry on drive C, the folder itself: the failed save left no temporary file beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(prefix.DriveC()), fs::directory_iterator()), 1);
}

TEST(TRegIniFile, ReadsSectionValuesWithDefaultsAndCreatesItsKey) {
  TempPrefix prefix;
  prefix.AddUser(
      "[Software\\\\Zorvin\\\\Base\\\\Sec] 0\n"
      "\"Text\"=\"D:\\\\Folder\"\n"
      "\"Expand\"=str(2):\"%USERPROFILE%\\\\x\"\n"
      "\"Number\"=dword:00000005\n");
  {
    TRegIniFile ini("Software\\Zorvin\\Base");
    EXPECT_EQ(ini.ReadString("Sec", "Text", "def"), "D:\\Folder");
    // Section and value names match regardless of case.
    EXPECT_EQ(ini.ReadString("SEC", "text", "def"), "D:\\Folder");
    EXPECT_EQ(ini.ReadString("Sec", "Expand", "def"), "%USERPROFILE%\\x");
    EXPECT_EQ(ini.ReadString("Sec", "Missing", "def"), "def");
    EXPECT_EQ(ini.ReadString("NoSection", "Text", "def"), "def");
    // A DWORD value is not silently turned into text: reading it as a string raises.
    EXPECT_THROW(ini.ReadString("Sec", "Number", "def"), ERegistryException);

    // Opening a key that does not exist creates it, as the check after the block shows.
    TRegIniFile created("Software\\Zorvin\\Fresh");
    EXPECT_EQ(created.ReadString("MapGroups", "Quick Launch", ""), "");
  }
  // The TRegIniFile objects above are out of scope by now, so the check sees what they left in the
  // hive.
  TRegistry check(KEY_READ);
  check.RootKey(HKEY_CURRENT_USER);
  EXPECT_TRUE(check.OpenKey("Software\\Zorvin\\Fresh", false));
  // Reading from the missing MapGroups section did not create it as a subkey.
  EXPECT_FALSE(check.OpenKey("\\Software\\Zorvin\\Fresh\\MapGroups", false));
}

}  // namespace
