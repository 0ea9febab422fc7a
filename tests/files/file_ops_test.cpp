// DirectoryExists and DeleteFile on a temporary prefix.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "system/files.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are created first, so nested paths can be touched in one call.
void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(DirectoryExists, OnlyExistingFolders) {
  TempPrefix prefix;
  Touch(prefix.DriveC() / "Corel" / "file.txt");
  // A trailing separator and a different letter case still find the folder; a file is no folder,
  // and the unmapped Q: gives false.
  const std::pair<AnsiString, bool> rows[] = {
      {"", false},
      {"C:\\", true},
      {"C:\\Corel", true},
      {"c:\\COREL\\", true},
      {"C:\\Corel\\file.txt", false},
      {"C:\\Corel\\missing", false},
      {"Q:\\", false},
  };
  for (const auto& [path, exists] : rows) EXPECT_EQ(DirectoryExists(path), exists) << path;
}

TEST(DeleteFile, DeletesOneFileAndNothingElse) {
  TempPrefix prefix;
  TempDir outside;
  const fs::path c = prefix.DriveC();
  Touch(c / "w" / "a.cfg");
  Touch(c / "w" / "B.cfg");
  Touch(c / "w" / "target.cfg");
  Touch(c / "w" / "locked.cfg");
  ::chmod((c / "w" / "locked.cfg").c_str(), 0444);
  fs::create_directories(c / "w" / "sub");
  // A relative link to target.cfg; deleting it must remove only the link, as checked after the
  // loop.
  fs::create_symlink("target.cfg", c / "w" / "link.cfg");
  Touch(outside.Path() / "keep.cfg");
  // A link out of the prefix; deleting it removes the link while keep.cfg must stay.
  fs::create_symlink(outside.Path() / "keep.cfg", c / "w" / "out.cfg");

  struct Row {
    AnsiString path;
    bool deleted;
    fs::path gone;  // the file that must be gone, or stay when not deleted
  };
  const Row rows[] = {
      {"C:\\w\\a.cfg", true, c / "w" / "a.cfg"},
      {"C:\\W\\b.CFG", true, c / "w" / "B.cfg"},
      {"C:\\w\\missing.cfg", false, {}},
      {"C:\\w\\sub", false, c / "w" / "sub"},                  // never a folder
      {"C:\\w\\locked.cfg", false, c / "w" / "locked.cfg"},    // read-only, even for root
      {"C:\\w\\link.cfg", true, c / "w" / "link.cfg"},  // the link goes, never what it points to
      {"C:\\w\\out.cfg", true, c / "w" / "out.cfg"},
      {"C:\\..\\..\\" + (outside.Path().relative_path() / "keep.cfg").string(), false,
       outside.Path() / "keep.cfg"},
      {"", false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(DeleteFile(row.path), row.deleted);
    if (!row.gone.empty()) {
      // symlink_status looks at the link itself, not its target; rows with an empty path skip this
      // check.
      EXPECT_EQ(fs::exists(fs::symlink_status(row.gone)), !row.deleted);
    }
  }
  EXPECT_TRUE(fs::exists(c / "w" / "target.cfg"));
  EXPECT_TRUE(fs::exists(outside.Path() / "keep.cfg"));
}

}  // namespace
