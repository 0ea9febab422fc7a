// Drive types and free space of a temporary prefix's letters, with the file system's answers
// fed in where a test cannot make a real CD or network share.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <map>

#include "system/files.h"
#include "system/prefix/files/files_testing.h"
#include "tests/support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// Answers statfs/statvfs per letter; letters not listed look like an ext4 disk.
class FakeFileSystems {
public:
  FakeFileSystems() {
    SetDriveQueryHookForTesting([this](char letter, const fs::path&) -> std::optional<DriveStat> {
      if (auto it = drives.find(letter); it != drives.end()) return it->second;
      return DriveStat{kExt4Magic, 1};
    });
  }
  ~FakeFileSystems() { SetDriveQueryHookForTesting(nullptr); }
  std::map<char, std::optional<DriveStat>> drives;
};

TEST(DriveType, RegistryAndFileSystemDecide) {
  TempPrefix prefix;
  prefix.AddMachine(
      "[Software\\\\Wine\\\\Drives] 1700000000\n"
      "\"d:\"=\"cdrom\"\n\"e:\"=\"NETWORK\"\n\"f:\"=\"floppy\"\n\"g:\"=\"ramdisk\"\n\"h:\"=\"hd\"\n"
      "\"o:\"=\"cdrom\"\n\"p:\"=\"floppy\"\n\"r:\"=\"network\"\n\"s:\"=\"hd\"\n\"t:\"=\"bogus\"\n"
      "\"u:\"=dword:00000005\n");
  FakeFileSystems fake;

  struct Row {
    char letter;
    enum { Folder, Dangling, Unmapped } mapping;
    long fsType;
    unsigned expected;
  };
  const Row rows[] = {
      {'c', Row::Folder, kExt4Magic, DRIVE_FIXED},
      {'a', Row::Folder, kExt4Magic, DRIVE_REMOVABLE},  // a: and b: are floppies by default
      {'b', Row::Folder, kExt4Magic, DRIVE_REMOVABLE},
      {'d', Row::Folder, kExt4Magic, DRIVE_CDROM},
      {'e', Row::Folder, kExt4Magic, DRIVE_REMOTE},     // the registry text has any case
      {'f', Row::Folder, kExt4Magic, DRIVE_REMOVABLE},
      {'g', Row::Folder, kExt4Magic, DRIVE_RAMDISK},
      {'h', Row::Folder, kIso9660Magic, DRIVE_CDROM},  // the file system comes first
      {'i', Row::Folder, kUdfMagic, DRIVE_CDROM},
      {'j', Row::Folder, kNfsMagic, DRIVE_REMOTE},
      {'k', Row::Folder, kCifsMagic, DRIVE_REMOTE},
      {'l', Row::Folder, kSmbMagic, DRIVE_REMOTE},
      {'m', Row::Folder, kProcMagic, DRIVE_RAMDISK},
      {'n', Row::Folder, kTmpfsMagic, DRIVE_FIXED},
      {'o', Row::Dangling, kExt4Magic, DRIVE_CDROM},   // an empty CD drive is still a CD drive
      {'p', Row::Dangling, kExt4Magic, DRIVE_REMOVABLE},
      {'q', Row::Dangling, kExt4Magic, DRIVE_NO_ROOT_DIR},
      {'r', Row::Dangling, kExt4Magic, DRIVE_NO_ROOT_DIR},
      {'s', Row::Unmapped, kExt4Magic, DRIVE_NO_ROOT_DIR},
      {'t', Row::Folder, kExt4Magic, DRIVE_FIXED},
      {'u', Row::Folder, kExt4Magic, DRIVE_FIXED},     // not a text: ignored
  };
  for (const auto& row : rows) {
    if (row.mapping == Row::Folder && row.letter != 'c')
      prefix.MapDrive(row.letter, std::string("../drive_") + row.letter);
    if (row.mapping == Row::Dangling) prefix.MapDrive(row.letter, "../no-such-folder", false);
    fake.drives[row.letter] = DriveStat{row.fsType, 1};
  }
  for (const auto& row : rows) {
    const AnsiString root = std::string(1, static_cast<char>(std::toupper(row.letter))) + ":\\";
    EXPECT_EQ(GetDriveTypeA(root), row.expected) << root;
  }
}

TEST(DriveType, RootSpellings) {
  TempPrefix prefix;
  FakeFileSystems fake;
  for (const char* root : {"C:\\", "c:\\", "C:", "C:/"}) EXPECT_EQ(GetDriveTypeA(root), DRIVE_FIXED) << root;
  for (const char* root : {"", "C", "C:\\Windows\\", "\\\\server\\share\\", "1:\\", "Z:\\"})
    EXPECT_EQ(GetDriveTypeA(root), DRIVE_NO_ROOT_DIR) << root;
}

TEST(DiskFree, GivesAvailableBytesOrMinusOne) {
  TempPrefix prefix;
  prefix.MapDrive('d', "../drive_d");
  prefix.MapDrive('e', "../drive_e");
  prefix.MapDrive('f', "../gone", false);
  FakeFileSystems fake;
  fake.drives['c'] = DriveStat{kExt4Magic, 8'000'000'000};
  fake.drives['d'] = DriveStat{kExt4Magic, 30'000'000'000'000};  // beyond 32 bits of 10,000s
  fake.drives['e'] = std::nullopt;                               // the file system does not answer

  EXPECT_EQ(DiskFree(3), 8'000'000'000);
  EXPECT_EQ(DiskFree(4), 30'000'000'000'000);
  EXPECT_EQ(DiskFree(5), -1);
  EXPECT_EQ(DiskFree(6), -1);   // dangling
  EXPECT_EQ(DiskFree(7), -1);   // unmapped
  EXPECT_EQ(DiskFree(0), -1);
  EXPECT_EQ(DiskFree(27), -1);
}

TEST(DiskFree, RealFileSystem) {
  TempPrefix prefix;
  struct statvfs st {};
  ASSERT_EQ(::statvfs(prefix.DriveC().c_str(), &st), 0);
  const int64_t direct = static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
  const int64_t got = DiskFree(3);
  // Others write to the same disk meanwhile; the two readings only need to be close.
  EXPECT_GT(got, 0);
  EXPECT_NEAR(static_cast<double>(got), static_cast<double>(direct), 1e9);
  EXPECT_NE(GetDriveTypeA("C:\\"), DRIVE_NO_ROOT_DIR);
}

}  // namespace
