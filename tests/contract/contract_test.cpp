// One table of platform cases that every backend must pass alike: built natively it runs
// against the prefix backend on a small prefix; built with mingw-w64 it runs under Wine against
// the Win32 backend, where Wine's own functions give the reference answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>
#include <vector>

#include "system/application.h"
#include "system/comobj.h"
#include "system/file_lock.h"
#include "system/files.h"
#include "system/inifiles.h"
#include "system/registry.h"
#include "system/shell.h"
#include "system/sysutils.h"
#include "tests/contract/seed.h"
#include "tests/files/profile_cases.h"
#include "tests/shell/lnk_reader.h"

namespace fs = std::filesystem;

namespace {

// The file a Windows path names, made on the way when asked.
fs::path Native(const AnsiString& windowsPath) {
  // Throws when the path has no file; the cases at the end show such paths.
  const auto file = WindowsPathToUnix(windowsPath);
  if (!file) throw std::runtime_error("no file for " + windowsPath);
  return *file;
}

// Creates the folder and any missing parents, and returns its native path.
fs::path Folder(const AnsiString& windowsPath) {
  const fs::path folder = Native(windowsPath);
  fs::create_directories(folder);
  return folder;
}

// Binary mode writes the bytes exactly, with \r\n left as given, and replaces any earlier content.
void Put(const AnsiString& windowsPath, const std::string& bytes) {
  std::ofstream(Native(windowsPath), std::ios::binary) << bytes;
}

// Gives UTF-16LE bytes, low byte first, with no terminator; callers add the two NUL bytes. u"ab"
// gives 'a',0,'b',0.
std::string Le(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return out;
}

// The text of a value as a fresh registry object reads it, "<absent>" when key or value is not
// there, "<error: …>" for a raised error.
std::string Read(HKEY root, const AnsiString& key, const AnsiString& name, uint32_t access = KEY_READ) {
  // Each read uses a new object, so nothing cached by the writer can stand in for what is stored;
  // access can add KEY_WOW64_64KEY to see the 64-bit view.
  TRegistry reg(access);
  reg.RootKey(root);
  // Opened without create, so a missing key is not made; a missing key and a missing value both
  // read "<absent>".
  if (!reg.OpenKey(key, false) || !reg.ValueExists(name)) return "<absent>";
  try {
    return reg.ReadString(name);
  } catch (const ERegistryException& e) {
    return "<error: " + e.Message + ">";
  }
}

// A path without a leading backslash opens relative to the current key; one with it opens from the
// root. Doubled and trailing backslashes collapse, and names match without case.
TEST(RegistryContract, RelativeAbsoluteAndFailedOpens) {
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("Software\\ZorvinContract\\Open\\A", true));
  EXPECT_TRUE(reg.OpenKey("B", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\ZorvinContract\\Open\\A\\B");
  EXPECT_FALSE(reg.OpenKey("Missing", false));
  EXPECT_EQ(reg.CurrentPath(), "Software\\ZorvinContract\\Open\\A\\B");  // a failed open keeps the key
  // The failed open left A\B current, so the value lands there.
  reg.WriteString("v", "still here");
  EXPECT_TRUE(reg.OpenKey("\\Software\\\\ZorvinContract\\Open\\", false));
  EXPECT_EQ(reg.CurrentPath(), "Software\\ZorvinContract\\Open");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\SOFTWARE\\zorvincontract\\OPEN\\a\\b", "V"), "still here");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\ZorvinContract\\Open\\A\\B\\C", "v"), "<absent>");
}

TEST(RegistryContract, StringsWrittenReadBackAndNamesWithoutCase) {
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(A("\\Software\\ZorvinContract\\文字"), true));
  const std::pair<AnsiString, AnsiString> cases[] = {
      {"Plain", "C:\\Program Files\\Corel"}, {A("名字"), A("绘影通")}, {"Empty", ""}, {"Spaces", "  a b  "}};
  for (const auto& [name, value] : cases) reg.WriteString(name, value);
  for (const auto& [name, value] : cases) {
    EXPECT_EQ(Read(HKEY_CURRENT_USER, A("\\Software\\ZorvinContract\\文字"), name), value) << name;
  }
  // Names match without case, so "PLAIN" overwrites the value written as "Plain".
  reg.WriteString("PLAIN", "again");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, A("\\software\\zorvincontract\\文字"), "plain"), "again");
  EXPECT_FALSE(reg.ValueExists("Nothing"));
  // An absent value reads as "" rather than raising.
  EXPECT_EQ(reg.ReadString("Nothing"), "");
}

// Raw bytes of each type are seeded, and the string reader must treat them alike on every backend.
// REG_SZ ends at its first NUL, REG_EXPAND_SZ comes back unexpanded, a binary value with no data
// reads "", and a DWORD or binary value with data raises an error naming it.
TEST(RegistryContract, ValueTypesAsTheStringReaderSeesThem) {
  const std::string key = "Software\\ZorvinContract\\Types";
  struct Case {
    const char* name;
    uint32_t type;
    std::string bytes;
    std::string read;
  };
  const Case cases[] = {
      {"Sz", REG_SZ, Le(u"text") + std::string(2, '\0'), "text"},
      {"SzInnerNul", REG_SZ, Le(u"ab") + std::string(2, '\0') + Le(u"cd") + std::string(2, '\0'), "ab"},
      {"Expand", REG_EXPAND_SZ, Le(u"%SystemRoot%\\x") + std::string(2, '\0'), "%SystemRoot%\\x"},
      {"NoData", REG_BINARY, "", ""},
      {"Dword", REG_DWORD, std::string("\x07\0\0\0", 4), "<error: Invalid data type for 'Dword'>"},
      {"Binary", REG_BINARY, "\x01\x02", "<error: Invalid data type for 'Binary'>"},
      // A character code page 936 lacks comes out as '?'.
      {"NotInCp936", REG_SZ, Le(u"a\u0E01b") + std::string(2, '\0'), "a?b"},
  };
  for (const Case& c : cases) SeedValue(HKEY_CURRENT_USER, key, c.name, c.type, c.bytes);
  for (const Case& c : cases) EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\" + key, c.name), c.read) << c.name;
}

// A key opened with KEY_READ refuses the write with this message and leaves no value behind.
TEST(RegistryContract, ReadAccessCannotWrite) {
  TRegistry setup;
  setup.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(setup.OpenKey("\\Software\\ZorvinContract\\ReadOnly", true));
  TRegistry reg(KEY_READ);
  reg.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("\\Software\\ZorvinContract\\ReadOnly", false));
  try {
    reg.WriteString("v", "x");
    ADD_FAILURE() << "a key opened for reading took a value";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, "Failed to set data for 'v'");
  }
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\ZorvinContract\\ReadOnly", "v"), "<absent>");
}

// A write under HKLM\Software lands below Wow6432Node when seen from the 64-bit view. HKLM\System
// and HKCU\Software are not redirected.
TEST(RegistryContract, The32BitViewOfMachineSoftware) {
  TRegistry reg;
  reg.RootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey("\\Software\\ZorvinContract\\View", true));
  reg.WriteString("v", "32-bit");
  EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Wow6432Node\\ZorvinContract\\View", "v", KEY_READ | KEY_WOW64_64KEY),
            "32-bit");
  EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\ZorvinContract\\View", "v", KEY_READ | KEY_WOW64_64KEY), "<absent>");
  SeedValue(HKEY_LOCAL_MACHINE, "System\\ZorvinContract", "v", REG_SZ, Le(u"shared") + std::string(2, '\0'));
  EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\System\\ZorvinContract", "v"), "shared");  // not redirected

  TRegistry user;
  user.RootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(user.OpenKey("\\Software\\ZorvinContract\\View", true));
  user.WriteString("v", "user");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\ZorvinContract\\View", "v", KEY_READ | KEY_WOW64_64KEY), "user");
}

// Each profile case gives optional starting bytes and a list of writes; the file must end up byte
// for byte as the system's own profile writer leaves it.
class ProfileContract : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileContract, LeavesTheBytesOfTheSystemsProfileWriter) {
  const ProfileCase& c = GetParam();
  Folder("C:\\ZorvinContract\\profiles");
  const AnsiString file = AnsiString("C:\\ZorvinContract\\profiles\\") + c.Name + ".ini";
  // No starting bytes means the file does not exist before the first write.
  if (c.Before) Put(file, *c.Before);
  // A new TIniFile per call, so each write must go to disk by itself.
  for (const ProfileCall& call : c.Calls) TIniFile(file).WriteString(call.Section, call.Key, call.Value);
  EXPECT_EQ(ReadBytes(Native(file)), c.After);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileContract, ::testing::ValuesIn(ProfileCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

// A write into a missing folder, and one into a read-only file, raise EIniFileException with
// "Unable to write to" and the path. The folder is not created and the file keeps its bytes.
TEST(ProfileFailures, NothingIsCreatedOrChangedAndTheErrorNamesTheFile) {
  Folder("C:\\ZorvinContract\\profilefail");
  const AnsiString missing = "C:\\ZorvinContract\\profilefail\\no folder\\a.ini";
  const AnsiString locked = "C:\\ZorvinContract\\profilefail\\locked.ini";
  Put(locked, "[A]\r\nk=1\r\n");
  fs::permissions(Native(locked), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::vector<AnsiString> refused = {missing};
  // Where read-only files still take writes, that file is dropped from the list and its byte check
  // is skipped.
  if (ReadOnlyFilesRefuseWrites(locked)) refused.push_back(locked);
  else std::printf("read-only files take writes here (Wine run by root): that case is left out\n");
  for (const AnsiString& file : refused) {
    try {
      TIniFile(file).WriteString("A", "k", "2");
      ADD_FAILURE() << file << " was written";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.Message, "Unable to write to " + file);
    }
  }
  EXPECT_FALSE(fs::exists(Native("C:\\ZorvinContract\\profilefail\\no folder")));
  if (refused.size() == 2) {
    EXPECT_EQ(ReadBytes(Native(locked)), "[A]\r\nk=1\r\n");
  }
  // Write permission is given back so the file can be changed or removed later.
  fs::permissions(Native(locked), fs::perms::owner_write, fs::perm_options::add);

  // Chinese section, value and file names round-trip; the key matches without case, and a missing
  // key or missing file gives the default.
  TIniFile ini(A("C:\\ZorvinContract\\profilefail\\中文.ini"));
  ini.WriteString(A("节"), "Key", A("值"));
  EXPECT_EQ(ini.ReadString(A("节"), "KEY", "def"), A("值"));
  EXPECT_EQ(ini.ReadString(A("节"), "other", "def"), "def");
  EXPECT_EQ(TIniFile("C:\\ZorvinContract\\profilefail\\none.ini").ReadString("A", "k", "def"), "def");
}

// A workspace below a Chinese folder name takes the repair's four ASCII values whatever the
// system's ANSI code page is: the path reaches the system in UTF-16. (The Windows build runs
// this case a second time under a Western code page.)
TEST(ProfileContract, ChineseFolderTakesAsciiValuesOnAnyCodePage) {
  const AnsiString folder = A("C:\\ZorvinContract\\工作空间");
  Folder(folder);
  // Sections are appended in call order, lines end in \r\n, and WriteInteger writes 1 as decimal
  // text.
  TIniFile ini(folder + "\\CorelDRAW.ini");
  ini.WriteInteger("Options - General", "StartUpAppDisplay", 1);
  ini.WriteString("Bitmap Tile Manager", "TileMgrPrimeDisk", "D:");
  EXPECT_EQ(ReadBytes(Native(folder + "\\CorelDRAW.ini")),
            "[Options - General]\r\nStartUpAppDisplay=1\r\n[Bitmap Tile Manager]\r\nTileMgrPrimeDisk=D:\r\n");
  EXPECT_EQ(ini.ReadString("Bitmap Tile Manager", "TileMgrPrimeDisk", ""), "D:");
}

// Drive letters match without case. DiskFree counts drives from A, so 3 is C and 17 is Q; 0 and
// 27, one past Z, give -1.
TEST(DriveContract, TypesAndFreeSpace) {
  EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("c:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("Q:\\"), DRIVE_NO_ROOT_DIR);
  EXPECT_GT(DiskFree(3), 0);
  EXPECT_EQ(DiskFree(17), -1);  // Q:
  EXPECT_EQ(DiskFree(0), -1);
  EXPECT_EQ(DiskFree(27), -1);
}

TEST(FileContract, FoldersDeletionAndPathRules) {
  Folder("C:\\ZorvinContract\\Files\\MixedCase");
  Folder(A("C:\\ZorvinContract\\Files\\文件夹"));
  Put("C:\\ZorvinContract\\Files\\plain.txt", "x");
  Put("C:\\ZorvinContract\\Files\\locked.txt", "x");
  fs::permissions(Native("C:\\ZorvinContract\\Files\\locked.txt"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
  // A name code page 936 cannot hold: the program only ever sees it with '?' in place.
  fs::create_directories(Native("C:\\ZorvinContract\\Files") / fs::path(u"\u0E01"));

  // Folder lookup ignores case, a trailing separator and trailing dots and blanks, and resolves
  // "..". A file is not a folder, and "?" does not match the name stored with the Thai character.
  const std::pair<AnsiString, bool> folders[] = {
      {"C:\\ZorvinContract\\Files\\MixedCase", true},
      {"c:\\zorvincontract\\FILES\\mixedcase", true},
      {"C:\\ZorvinContract\\Files\\MixedCase\\", true},
      {"C:\\..\\ZorvinContract\\Files", true},
      {"C:\\ZorvinContract\\Files\\MixedCase. .", true},  // trailing dots and blanks are dropped
      {A("C:\\ZorvinContract\\Files\\文件夹"), true},
      {"C:\\ZorvinContract\\Files\\plain.txt", false},
      {"C:\\ZorvinContract\\Files\\absent", false},
      {"C:\\ZorvinContract\\Files\\?", false},
      {"", false},
  };
  for (const auto& [path, exists] : folders) EXPECT_EQ(DirectoryExists(path), exists) << path;

  // Deletion follows the same name rules ("PLAIN.TXT. " deletes plain.txt). It refuses a read-only
  // file and a folder, and a second delete of the same file returns false.
  const std::pair<AnsiString, bool> deletions[] = {
      {"C:\\ZorvinContract\\Files\\PLAIN.TXT. ", true},
      {"C:\\ZorvinContract\\Files\\plain.txt", false},  // gone already
      {"C:\\ZorvinContract\\Files\\locked.txt", false},
      {"C:\\ZorvinContract\\Files\\MixedCase", false},
      {"C:\\ZorvinContract\\Files\\?", false},
      {"", false},
  };
  for (const auto& [path, deleted] : deletions) EXPECT_EQ(DeleteFile(path), deleted) << path;
  EXPECT_TRUE(fs::exists(Native("C:\\ZorvinContract\\Files\\locked.txt")));
  EXPECT_TRUE(fs::exists(Native("C:\\ZorvinContract\\Files") / fs::path(u"\u0E01")));
  fs::permissions(Native("C:\\ZorvinContract\\Files\\locked.txt"), fs::perms::owner_write, fs::perm_options::add);

  // Characters Windows forbids in names, UNC paths, paths with no drive, and a rooted path without
  // a drive letter all map to no native file.
  for (const AnsiString& unnamed : {AnsiString("C:\\ZorvinContract\\a|b"), AnsiString("C:\\ZorvinContract\\a?"),
                                    AnsiString("C:\\ZorvinContract\\a\tb"), AnsiString("\\\\server\\share\\x"),
                                    AnsiString("ZorvinContract\\x"), AnsiString("\\ZorvinContract")})
    EXPECT_FALSE(WindowsPathToUnix(unnamed)) << unnamed;
  EXPECT_EQ(UnixPathToWindows(Native(A("C:\\ZorvinContract\\Files\\文件夹"))),
            A("C:\\ZorvinContract\\Files\\文件夹"));
  // The double-byte character must be kept whole: the cut falls after the backslash that follows
  // it.
  EXPECT_EQ(ExtractFilePath(A("C:\\a\\乚\\x.exe")), A("C:\\a\\乚\\"));
}

// One holder at a time, in one process as in two: a second lock waits its time and is refused;
// once the holder goes the lock is free again and its file stays, empty.
TEST(FileContract, OneLockHolderAtATime) {
  using namespace std::chrono;
  Folder("C:\\ZorvinContract\\Lock");
  const AnsiString file = "C:\\ZorvinContract\\Lock\\lock";
  {
    const FileLock first(file);
    ASSERT_EQ(first.state(), FileLock::State::Held);
    const auto start = steady_clock::now();
    // The second lock is refused only after waiting at least its 300 ms.
    EXPECT_EQ(FileLock(file, milliseconds(300)).state(), FileLock::State::HeldByOther);
    EXPECT_GE(steady_clock::now() - start, milliseconds(300));
    // The same file named in another case is the same lock.
    EXPECT_EQ(FileLock("c:\\zorvincontract\\LOCK\\Lock").state(), FileLock::State::HeldByOther);
  }
  // Each temporary lock is released at the end of its statement, so the second one finds the lock
  // free too.
  EXPECT_EQ(FileLock(file).state(), FileLock::State::Held);
  EXPECT_EQ(FileLock(file).state(), FileLock::State::Held);
  EXPECT_TRUE(fs::exists(Native(file)) && fs::file_size(Native(file)) == 0);
  // A lock in a missing folder, or with an empty name, is Unavailable rather than held by another.
  for (const AnsiString& none : {AnsiString("C:\\ZorvinContract\\Lock\\Missing\\lock"), AnsiString("")})
    EXPECT_EQ(FileLock(none).state(), FileLock::State::Unavailable) << none;
  // A folder where the lock file should be is never taken for it, and says why.
  Folder("C:\\ZorvinContract\\Lock\\folder");
  const FileLock folder("C:\\ZorvinContract\\Lock\\folder");
  EXPECT_EQ(folder.state(), FileLock::State::Unavailable);
  EXPECT_EQ(folder.trouble(), FileLock::Trouble::NotAFile);
  EXPECT_EQ(FileLock(file).trouble(), FileLock::Trouble::None);
}

// What stands at a path, its size, and whether a folder takes new entries.
TEST(FileContract, KindsSizesAndWritableFolders) {
  // Folders and missing paths report size -1, and only a folder can be a writable folder.
  Folder("C:\\ZorvinContract\\Kinds\\sub");
  Put("C:\\ZorvinContract\\Kinds\\five.txt", "12345");
  const struct {
    AnsiString path;
    PathKind kind;
    int64_t size;
    bool writableFolder;
  } cases[] = {
      {"C:\\ZorvinContract\\Kinds\\sub", PathKind::Folder, -1, true},
      {"c:\\zorvincontract\\KINDS\\FIVE.TXT", PathKind::File, 5, false},
      {"C:\\ZorvinContract\\Kinds\\absent", PathKind::Missing, -1, false},
      {"", PathKind::Missing, -1, false},
  };
  // Names compare as the file system compares them: without case, beyond ASCII too.
  EXPECT_TRUE(SameFileName("FiltMan.ini", "FILTMAN.INI"));
  EXPECT_TRUE(SameFileName(A("α文件.cfg"), A("Α文件.CFG")));
  EXPECT_FALSE(SameFileName("cdrmenu.cfg", "cdrmenu.cfh"));
  // A trailing blank makes names differ here, unlike the path lookups above that drop it.
  EXPECT_FALSE(SameFileName("a", "a "));
  for (const auto& c : cases) {
    EXPECT_EQ(KindOf(c.path), c.kind) << c.path;
    EXPECT_EQ(FileSize(c.path), c.size) << c.path;
    EXPECT_EQ(FolderWritable(c.path), c.writableFolder) << c.path;
  }
}

TEST(ProgramContract, OwnFileAndShellRefusals) {
  // The program's own file, by its Windows name, is the file that runs.
  const auto self = WindowsPathToUnix(Application.ExeName());
  ASSERT_TRUE(self) << Application.ExeName();
  EXPECT_TRUE(fs::is_regular_file(*self)) << Application.ExeName();

  std::vector<std::string> seen;
  // The observer sees each file handed to ShellExecuteA, even one that is refused; the previous
  // observer is restored afterwards.
  const auto previous = SetShellExecuteObserver([&](const ShellExecuteCall& call) { seen.push_back(call.file ? call.file : "<null>"); });
  // By Win32 convention, ShellExecute returns a value of 32 or less on failure.
  const auto refused = [](HINSTANCE result) { return reinterpret_cast<intptr_t>(result) <= 32; };
  EXPECT_TRUE(refused(ShellExecuteA(nullptr, "open", "C:\\ZorvinContract\\absent.exe", nullptr, nullptr, SW_SHOW)));
  SetShellExecuteObserver(previous);
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\ZorvinContract\\absent.exe"}));
}

TEST(ShellLinkContract, SavedLinksReadBackTheirThreeTexts) {
  // The second CoInitialize reports S_FALSE because COM is already initialised; the two
  // CoUninitialize calls at the end balance both.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  Folder(A("C:\\ZorvinContract\\Links\\程序"));
  Put(A("C:\\ZorvinContract\\Links\\程序\\绘影通.exe"), "MZ");
  {
    // The inner scope releases the COM objects before COM is uninitialised.
    const ComPtr<IUnknown> object = CreateComObject(CLSID_ShellLink);
    const auto link = InterfaceCast<IShellLinkA>(object);
    // A target that is not there still makes a link; the answer says it is missing.
    EXPECT_EQ(link->SetPath(A("C:\\ZorvinContract\\Links\\程序\\缺.exe").c_str()), S_FALSE);
    EXPECT_EQ(link->SetPath(A("C:\\ZorvinContract\\Links\\程序\\绘影通.exe").c_str()), S_OK);
    EXPECT_EQ(link->SetArguments("-open \"a b\""), S_OK);
    EXPECT_EQ(link->SetWorkingDirectory(A("C:\\ZorvinContract\\Links\\程序").c_str()), S_OK);
    char args[64];
    EXPECT_EQ(link->GetArguments(args, sizeof args), S_OK);
    EXPECT_STREQ(args, "-open \"a b\"");

    const auto file = InterfaceCast<IPersistFile>(object);
    // Save takes a UTF-16 name, so the CP936 name is converted first.
    const std::u16string name = Cp936ToUtf16(A("C:\\ZorvinContract\\Links\\快捷.lnk"));
    ASSERT_EQ(file->Save(name.c_str(), TRUE), S_OK);
    // Saving into a missing folder fails.
    EXPECT_TRUE(FAILED(file->Save(u"C:\\ZorvinContract\\Links\\absent\\x.lnk", TRUE)));
  }
  // The saved file is parsed on its own, without COM, so the stored bytes must hold the target,
  // arguments, working folder and drive type.
  const auto parsed = ParseLink(ReadBytes(Native(A("C:\\ZorvinContract\\Links\\快捷.lnk"))));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->target, A("C:\\ZorvinContract\\Links\\程序\\绘影通.exe"));
  EXPECT_EQ(parsed->arguments, "-open \"a b\"");
  EXPECT_EQ(parsed->workingDir, A("C:\\ZorvinContract\\Links\\程序"));
  EXPECT_EQ(parsed->driveType, DRIVE_FIXED);
  CoUninitialize();
  CoUninitialize();
}

}  // namespace
