// The repair on workspace paths that try to leave the Windows environment: "..", mixed
// separators, links out of every drive, drive letters that loop or are not mapped, UNC paths,
// Chinese names. It deletes the six workspace files of the folder the path names and nothing
// else; a path that maps nowhere is simply not found.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "catalogue/program_texts.h"
#include "catalogue/versions.h"
#include "repair/one_key_repair.h"
#include "system/comobj.h"
#include "system/inifiles.h"
#include "tests/hardening/tree_snapshot.h"
#include "tests/support/recording_view.h"
#include "tests/support/repair_state.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

void FillWorkspace(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* f : WorkspaceFiles) std::ofstream(folder / f) << "old";
  std::ofstream(folder / "keep.txt") << "mine";
}

enum class Outcome { Repaired, NotFound, Refused };

// Runs the repair of version 9 as the window's handler guard would: an error becomes the
// standard error box.
Outcome RepairWorkspace(const AnsiString& workspace) {
  ResetRepairState();
  Versions[9].Installed = "Yes";
  Versions[9].Workspace = workspace;
  RecordingView view;
  BoxRecorder boxes;
  try {
    OneKeyRepairClick(view, Application, 9, [] {});
  } catch (const Exception& e) {
    Application.ShowException(e);
  }
  EXPECT_EQ(boxes.boxes.size(), 1u);
  if (boxes.boxes.empty()) return Outcome::Refused;
  if (boxes.boxes[0].flags == MB_ICONERROR) return Outcome::Refused;
  return boxes.boxes[0].text.starts_with(A("　　没有找到")) ? Outcome::NotFound : Outcome::Repaired;
}

TEST(Confinement, RepairDeletesOnlyTheSixFilesOfTheNamedFolder) {
  TempPrefix prefix;
  TempDir outside;  // no drive maps it
  const fs::path c = prefix.DriveC();
  FillWorkspace(outside.Path());
  FillWorkspace(c / "Corel" / "WS");
  FillWorkspace(c / u8"绘影通" / u8"工作空间");
  // A workspace whose CorelDRAW.ini is a link to a file no drive maps.
  FillWorkspace(c / "Corel" / "Linked");
  fs::remove(c / "Corel" / "Linked" / "CorelDRAW.ini");
  fs::create_symlink(outside.Path() / "CorelDRAW.ini", c / "Corel" / "Linked" / "CorelDRAW.ini");
  fs::create_directory_symlink(outside.Path(), c / "escape");
  prefix.MapDrive('d', "e:", false);
  prefix.MapDrive('e', "d:", false);
  AnsiString dotsToOutside = "C:";
  for (int i = 0; i < 12; ++i) dotsToOutside += "\\..";
  for (const auto& part : outside.Path().relative_path()) dotsToOutside += "\\" + part.string();

  struct Row {
    const char* what;
    AnsiString workspace;
    Outcome outcome;
    fs::path folder;  // below drive_c: the one folder whose files may go
  };
  const Row rows[] = {
      {"plain", "C:\\Corel\\WS", Outcome::Repaired, "Corel/WS"},
      {"dots and slashes", "c:/corel/./WS\\..\\..\\Corel\\\\ws\\", Outcome::Repaired, "Corel/WS"},
      {"chinese", "C:\\" + A("绘影通\\工作空间"), Outcome::Repaired, u8"绘影通/工作空间"},
      {"dots stop at the root", dotsToOutside, Outcome::NotFound, {}},
      {"link out of every drive", "C:\\escape", Outcome::NotFound, {}},
      // The link itself is deleted like any workspace file; the file it points to stays.
      {"file linked out of every drive", "C:\\Corel\\Linked", Outcome::Repaired, "Corel/Linked"},
      {"looping drive letters", "D:\\Corel\\WS", Outcome::NotFound, {}},
      {"unmapped drive", "Q:\\Corel\\WS", Outcome::NotFound, {}},
      {"UNC path", "\\\\server\\share\\Corel\\WS", Outcome::NotFound, {}},
      {"no drive", "\\Corel\\WS", Outcome::NotFound, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto before = SnapshotTree(prefix.Root());
    const auto outsideBefore = SnapshotTree(outside.Path());
    EXPECT_EQ(RepairWorkspace(row.workspace), row.outcome);
    EXPECT_EQ(SnapshotTree(outside.Path()), outsideBefore);

    // Gone: only the six names in the row's folder; changed or new: only its CorelDRAW.ini.
    const auto after = SnapshotTree(prefix.Root());
    std::set<std::string> mayGo, mayChange;
    if (!row.folder.empty()) {
      const fs::path rel = fs::path("drive_c") / row.folder;
      for (const char* f : WorkspaceFiles) mayGo.insert((rel / f).string());
      mayChange.insert((rel / "CorelDRAW.ini").string());
    }
    for (const auto& [path, what] : before) {
      if (!after.count(path)) {
        EXPECT_TRUE(mayGo.count(path)) << "deleted " << path;
      }
    }
    for (const auto& [path, what] : after) {
      const auto old = before.find(path);
      // The restore point and the log, in the user's own profile.
      if (path.rfind("drive_c/users", 0) == 0) continue;
      if (old == before.end() || old->second != what) {
        EXPECT_TRUE(mayChange.count(path)) << "changed " << path;
      }
    }
    if (row.outcome == Outcome::Repaired) {
      for (const char* f : WorkspaceFiles) EXPECT_EQ(fs::exists(c / row.folder / f), std::string(f) == "CorelDRAW.ini") << f;
    }

    // Put back what the row deleted for the next one.
    if (!row.folder.empty() && row.outcome == Outcome::Repaired) FillWorkspace(c / row.folder);
  }
}

// A link planted where a shortcut or a profile file is written: the new file takes the link's
// place and the file it pointed to keeps its bytes; a link leading out of every drive is
// refused and stays as it was.
TEST(Confinement, AWriteReplacesALinkAtItsNameNeverTheFileItPointsTo) {
  struct Writer {
    const char* name;
    const char* file;  // in C:\Desktop
    std::function<bool()> write;
  };
  const Writer writers[] = {
      {"shortcut", "x.lnk",
       [] {
         const auto object = CreateComObject(CLSID_ShellLink);
         InterfaceCast<IShellLinkA>(object)->SetPath("C:\\x.exe");
         return InterfaceCast<IPersistFile>(object)->Save(u"C:\\Desktop\\x.lnk", FALSE) == S_OK;
       }},
      {"profile file", "x.ini",
       [] {
         try {
           TIniFile("C:\\Desktop\\x.ini").WriteString("A", "k", "new");
           return true;
         } catch (const EIniFileException&) {
           return false;
         }
       }},
  };
  struct Row {
    const char* what;
    bool mapRoot;   // z: maps / (Wine's default), so the target lies inside a drive
    bool inPrefix;  // the target is a file of drive_c
    bool written;
  };
  const Row rows[] = {
      {"target outside, z: maps /", true, false, true},
      {"target outside every drive", false, false, false},
      {"target inside drive_c", false, true, true},
  };
  CoInitialize(nullptr);
  for (const Writer& w : writers) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(w.name) + ", " + row.what);
      TempPrefix prefix;
      TempDir outside;
      if (row.mapRoot) prefix.MapDrive('z', "/", false);
      fs::create_directories(prefix.DriveC() / "Desktop");
      const fs::path target = row.inPrefix ? prefix.DriveC() / "victim" : outside.Path() / "victim";
      WriteBytes(target, "[A]\r\nk=victim\r\n");
      const fs::path name = prefix.DriveC() / "Desktop" / w.file;
      fs::create_symlink(target, name);

      EXPECT_EQ(w.write(), row.written);
      EXPECT_EQ(ReadBytes(target), "[A]\r\nk=victim\r\n");
      EXPECT_EQ(fs::is_symlink(name), !row.written);
    }
  }
  CoUninitialize();
}

}  // namespace
