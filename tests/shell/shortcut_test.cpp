// Shortcuts to the program on small real prefixes: the folder comes from the user's hive, the
// link is a real file read back with an independent parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "shell/commands.h"
#include "shell/quenly.h"
#include "system/application.h"
#include "system/comobj.h"
#include "system/exceptions.h"
#include "system/sysutils.h"
#include "tests/shell/lnk_reader.h"
#include "tests/support/temp_home.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Section header of the user's shell folder values; each test appends its own value lines to it.
const char kShellFolders[] =
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 0\n";

// Every file below root, relative, sorted: shows stray links and leftover temporary files alike.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> files;
  // Symlinks are followed so files reached through the prefix's drive links are listed too.
  for (auto& e : fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink)) {
    // The prefix's hive files end in .reg and are left out, so only files written by the code
    // under test remain.
    if (e.is_regular_file() && e.path().extension() != ".reg")
      files.push_back(fs::relative(e.path(), root).string());
  }
  // Sorted so the lists can be compared with == whatever order the directory walk returns.
  std::sort(files.begin(), files.end());
  return files;
}

// Puts a class maker in place for one test and restores the previous one.
class ClassSwap {
 public:
  // RegisterComClass returns the maker it replaces, which the destructor puts back even when an
  // assertion fails or an exception leaves the test.
  explicit ClassSwap(ComClassMaker maker) : previous_(RegisterComClass(CLSID_ShellLink, std::move(maker))) {}
  ~ClassSwap() { RegisterComClass(CLSID_ShellLink, previous_); }
  const ComClassMaker& Previous() const { return previous_; }

 private:
  ComClassMaker previous_;
};

// A shell link that denies one of its interfaces.
class Denying final : public IUnknown {
 public:
  // refs_ starts at 1 for the reference held by whoever receives the object from new.
  Denying(ComPtr<IUnknown> inner, IID hidden) : inner_(std::move(inner)), hidden_(hidden) {}
  HRESULT QueryInterface(const IID& iid, void** out) override {
    // The hidden interface gets E_NOINTERFACE with a null out pointer; any other request is
    // answered by the inner object, so the interface returned is the inner one and its Release
    // never touches this wrapper.
    if (iid == hidden_) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return inner_->QueryInterface(iid, out);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    if (--refs_ == 0) {
      // Deleting the wrapper also drops its reference to the inner object.
      delete this;
      return 0;
    }
    return refs_;
  }

 private:
  ComPtr<IUnknown> inner_;
  IID hidden_;
  ULONG refs_ = 1;
};

class ShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    // The drive link is relative to the prefix's drive links, so D: becomes the drive_d folder
    // that D() returns.
    prefix.MapDrive('d', "../drive_d");
  }
  void TearDown() override { CoUninitialize(); }

  fs::path D(const std::string& sub = "") const { return prefix.Root() / "drive_d" / sub; }
  fs::path LinkIn(const fs::path& folder) const { return folder / "绘影通之CorelDRAW篇.lnk"; }

  ParsedLink Parse(const fs::path& file) const {
    std::optional<ParsedLink> link = ParseLink(ReadBytes(file));
    // A parse failure is recorded but not fatal; the empty ParsedLink then fails the field checks
    // rather than ending the test.
    EXPECT_TRUE(link.has_value()) << file;
    return link.value_or(ParsedLink{});
  }

  // Keeps launchers written to the user's own folders out of the real home folder.
  TempHome home;  // the commands also place launchers into the user's own folders
  TempPrefix prefix;
  const AnsiString title = A("绘影通之CorelDRAW篇");
  const AnsiString target = A("C:\\Program Files\\绘影通\\ZorvinCD.exe");
};

TEST_F(ShortcutTest, EachFolderKindWritesItsLinkWithTargetArgumentsAndWorkingDir) {
  prefix.AddUser(std::string(kShellFolders) +
                 "\"AppData\"=\"D:\\\\Profiles\\\\u1\\\\AppData\"\n"
                 "\"Desktop\"=\"D:\\\\Profiles\\\\u1\\\\Desktop\"\n"
                 "\"Programs\"=\"D:\\\\Menu\\\\Start\\\\Programs\"\n"
                 "\"Start Menu\"=\"D:\\\\Menu\\\\Start\"\n");
  // On the NT family Quick Launch lives below AppData; MapGroups must not be consulted.
  prefix.AddUser(
      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\GrpConv\\\\MapGroups] 0\n"
      "\"Quick Launch\"=\"D:\\\\Groups\"\n");
  // Kinds 0 to 3 are Start menu, Programs, desktop and Quick Launch, by the folders each one must
  // write into.
  const struct {
    int kind;
    std::string folder;
  } cases[] = {
      {0, "Menu/Start"},
      {1, "Menu/Start/Programs"},
      {2, "Profiles/u1/Desktop"},  // D:\Profiles\u1\Desktop\绘影通之CorelDRAW篇.lnk
      {3, "Profiles/u1/AppData/Microsoft/Internet Explorer/Quick Launch"},
  };
  fs::create_directories(D("Groups"));
  for (const auto& c : cases) fs::create_directories(D(c.folder));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CreateShortcut(c.kind, target, "", title);
    ParsedLink link = Parse(LinkIn(D(c.folder)));
    EXPECT_EQ(link.target, target);
    EXPECT_EQ(link.arguments, AnsiString());
    EXPECT_EQ(link.workingDir, A("C:\\Program Files\\绘影通\\"));
  }
  // Exactly four files: one per kind and no temporary file or extra link.
  EXPECT_EQ(FilesUnder(D()).size(), 4u);
  EXPECT_TRUE(fs::is_empty(D("Groups")));
}

TEST_F(ShortcutTest, FolderEndingInBackslashStillNamesTheFolder) {
  // The stored value ends in a backslash; the link must still go inside Links, not beside it.
  prefix.AddUser(std::string(kShellFolders) + "\"Desktop\"=\"D:\\\\Links\\\\\"\n");
  fs::create_directories(D("Links"));
  CreateShortcut(2, target, "", title);
  EXPECT_EQ(Parse(LinkIn(D("Links"))).target, target);
}

// Without a recorded folder the link would land at the root of some drive; nothing is written.
TEST_F(ShortcutTest, AbsentFolderValueWritesNoLinkAnywhere) {
  // Only an unrelated folder is recorded, so none of the four kinds has a folder of its own.
  prefix.AddUser(std::string(kShellFolders) + "\"Personal\"=\"D:\\\\Docs\"\n");
  // Quick Launch folders are made under the roots of C and D so that a link built from an empty
  // base folder would find a place and be written.
  fs::create_directories(prefix.DriveC() / "Microsoft/Internet Explorer/Quick Launch");
  fs::create_directories(D("Microsoft/Internet Explorer/Quick Launch"));
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_NO_THROW(CreateShortcut(kind, target, "", title));
  }
  // Every file in the whole prefix is counted, so a link written anywhere fails the test.
  EXPECT_EQ(FilesUnder(prefix.Root()), std::vector<std::string>());
}

TEST_F(ShortcutTest, RepeatedCommandReplacesTheLinkWithoutLeftovers) {
  prefix.AddUser(std::string(kShellFolders) + "\"Desktop\"=\"D:\\\\Desk\"\n");
  fs::create_directories(D("Desk"));
  // A first link to another program, to be overwritten by the next call.
  CreateShortcut(2, A("C:\\Old\\旧程序.exe"), "", title);
  CreateShortcut(2, target, "", title);
  // Only the final link remains: nothing left over from writing it twice.
  EXPECT_EQ(FilesUnder(D("Desk")), std::vector<std::string>{"绘影通之CorelDRAW篇.lnk"});
  ParsedLink link = Parse(LinkIn(D("Desk")));
  EXPECT_EQ(link.target, target);
  EXPECT_EQ(link.workingDir, A("C:\\Program Files\\绘影通\\"));
}

// The commands point at the running program, as the prefix names it.
TEST_F(ShortcutTest, CommandsLinkTheRunningProgram) {
  // Z: is the Unix root, so the running test binary gets a Windows name: /a/b/test becomes
  // Z:\a\b\test.
  prefix.MapDrive('z', "/", false);
  AnsiString expected = "Z:" + fs::read_symlink("/proc/self/exe").string();
  std::replace(expected.begin(), expected.end(), '/', '\\');
  ASSERT_EQ(Application.ExeName(), expected);

  prefix.AddUser(std::string(kShellFolders) + "\"Desktop\"=\"D:\\\\Desk\"\n");
  fs::create_directories(D("Desk"));
  DesktopClick(title);
  ParsedLink link = Parse(LinkIn(D("Desk")));
  EXPECT_EQ(link.target, expected);
  EXPECT_EQ(link.arguments, AnsiString());
  // The working directory is the program's own folder, including its trailing backslash.
  EXPECT_EQ(link.workingDir, ExtractFilePath(expected));
}

// AllShortClick goes Start menu, Programs, desktop, Quick Launch; an error stops it there.
TEST_F(ShortcutTest, AllShortStopsAtTheFirstErrorKeepingEarlierLinks) {
  // Programs holds a DWORD instead of a path, so the second step raises after the Start menu link
  // is written.
  prefix.AddUser(std::string(kShellFolders) +
                 "\"AppData\"=\"D:\\\\App\"\n"
                 "\"Desktop\"=\"D:\\\\Desk\"\n"
                 "\"Programs\"=dword:00000001\n"
                 "\"Start Menu\"=\"D:\\\\Start\"\n");
  // No Programs folder is made; the type error has to come before any folder is looked at.
  for (const char* f : {"App/Microsoft/Internet Explorer/Quick Launch", "Desk", "Start"})
    fs::create_directories(D(f));
  try {
    AllShortClick(title);
    FAIL() << "a non-string folder value must raise";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, "Invalid data type for 'Programs'");
  }
  // The Start menu link stays and nothing after Programs is written.
  EXPECT_EQ(FilesUnder(D()), std::vector<std::string>{"Start/绘影通之CorelDRAW篇.lnk"});
}

TEST_F(ShortcutTest, AllShortWritesAllFour) {
  prefix.AddUser(std::string(kShellFolders) +
                 "\"AppData\"=\"D:\\\\App\"\n"
                 "\"Desktop\"=\"D:\\\\Desk\"\n"
                 "\"Programs\"=\"D:\\\\Start\\\\Prog\"\n"
                 "\"Start Menu\"=\"D:\\\\Start\"\n");
  for (const char* f : {"App/Microsoft/Internet Explorer/Quick Launch", "Desk", "Start/Prog"})
    fs::create_directories(D(f));
  AllShortClick(title);
  EXPECT_EQ(FilesUnder(D()), (std::vector<std::string>{
                                 "App/Microsoft/Internet Explorer/Quick Launch/绘影通之CorelDRAW篇.lnk",
                                 "Desk/绘影通之CorelDRAW篇.lnk",
                                 "Start/Prog/绘影通之CorelDRAW篇.lnk",
                                 "Start/绘影通之CorelDRAW篇.lnk",
                             }));
}

// When the link object cannot be had, the command ends with the system's message and no file.
TEST_F(ShortcutTest, LinkObjectFailuresRaiseAndWriteNothing) {
  // Only the Start menu is recorded; the first link AllShortClick writes is the one that fails.
  prefix.AddUser(std::string(kShellFolders) + "\"Start Menu\"=\"D:\\\\Start\"\n");
  fs::create_directories(D("Start"));

  {
    // An empty maker leaves CLSID_ShellLink with no class, so creating the object fails.
    ClassSwap unregistered{ComClassMaker()};
    try {
      AllShortClick(title);
      FAIL();
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.Message, "Class not registered");
      EXPECT_EQ(e.ErrorCode, REGDB_E_CLASSNOTREG);
    }
  }
  for (const IID& hidden : {IID_IShellLinkA, IID_IPersistFile}) {
    ClassSwap denying{ComClassMaker()};
    // Overrides the empty maker the swap put in place; each pass wraps the original maker, and the
    // swap's destructor still restores it.
    RegisterComClass(CLSID_ShellLink, [real = denying.Previous(), hidden] {
      return ComPtr<IUnknown>(new Denying(real(), hidden));
    });
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the exception
    // type.
    EXPECT_THROW(
        {
          try {
            StartMenuClick(title);
          } catch (const EIntfCastError& e) {
            EXPECT_EQ(e.Message, "Interface not supported");
            throw;
          }
        },
        EIntfCastError);
  }
  CoUninitialize();
  try {
    StartMenuClick(title);
    FAIL();
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.Message, "CoInitialize has not been called.");
  }
  CoInitialize(nullptr);
  // None of the failures above left a file in the Start menu folder.
  EXPECT_TRUE(fs::is_empty(D("Start")));
}

}  // namespace
