// The swap-disk choice over real dosdevices drives, with the file system's answers (type, free
// bytes) fed through the drive-query seam.
#include <gtest/gtest.h>

#include <map>

#include "repair/swap_disks.h"
#include "system/prefix/files/files_testing.h"
#include "tests/support/temp_prefix.h"

namespace {

struct Drive {
  char letter;
  long fsType;      // kExt4Magic for a fixed disk, kIso9660Magic for an optical drive
  int64_t free;     // bytes available; -1: the drive cannot be asked
  bool writable = true;  // false: its root folder has no write bit, as "/" is to a user
};

struct Case {
  const char* name;
  std::vector<Drive> drives;
  const char* primary;
  const char* secondary;
};
// The test lists show a case by its name rather than as bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SwapDiskChoice : public ::testing::TestWithParam<Case> {};

TEST_P(SwapDiskChoice, PicksTheTwoFixedDrivesWithMostRoom) {
  const Case& c = GetParam();
  TempPrefix prefix;
  std::map<char, Drive> byLetter;
  for (const Drive& d : c.drives) {
    if (d.letter != 'c') prefix.MapDrive(d.letter, std::string("../drive_") + d.letter);
    if (!d.writable) std::filesystem::permissions(prefix.Root() / (std::string("drive_") + d.letter), std::filesystem::perms(0555));
    byLetter[d.letter] = d;
  }
  SetDriveQueryHookForTesting([&](char letter, const std::filesystem::path&) -> std::optional<DriveStat> {
    auto it = byLetter.find(letter);
    if (it == byLetter.end() || it->second.free < 0) return std::nullopt;
    return DriveStat{it->second.fsType, it->second.free};
  });
  const SwapDisks s = ChooseSwapDisks();
  SetDriveQueryHookForTesting(nullptr);
  for (const Drive& d : c.drives)
    std::filesystem::permissions(prefix.Root() / (std::string("drive_") + d.letter), std::filesystem::perms(0755));
  EXPECT_EQ(s.PrimaryDisk, c.primary);
  EXPECT_EQ(s.SecondaryDisk, c.secondary);
}

constexpr long kHd = kExt4Magic;
constexpr long kCd = kIso9660Magic;

INSTANTIATE_TEST_SUITE_P(
    Cases, SwapDiskChoice,
    ::testing::Values(
        Case{"worked_example", {{'c', kHd, 8000000000}, {'d', kHd, 30000000000}, {'e', kHd, 12000000000}, {'f', kCd, 90000000000}}, "D:", "E:"},
        Case{"smaller_c_second", {{'c', kHd, 8000000000}, {'d', kHd, 30000000000}}, "D:", "C:"},
        Case{"larger_c_first", {{'c', kHd, 30000000000}, {'d', kHd, 8000000000}}, "C:", "D:"},
        Case{"one_fixed_drive", {{'c', kHd, 8000000000}}, "C:", "C:"},
        Case{"d_alone_c_not_fixed", {{'c', kCd, 8000000000}, {'d', kHd, 5000000000}}, "D:", "C:"},
        Case{"equal_free_space_earlier_letter_leads", {{'c', kHd, 5000000000}, {'d', kHd, 5000000000}}, "C:", "D:"},
        // One disk under two letters, read while another program frees or takes room: level.
        Case{"level_free_space_earlier_letter_leads", {{'c', kHd, 5000000000}, {'z', kHd, 5099990000}}, "C:", "Z:"},
        Case{"level_with_the_leader_goes_first", {{'c', kHd, 5000000000}, {'d', kHd, 9000000000}, {'e', kHd, 9050000000}}, "D:", "E:"},
        Case{"level_second_earlier_letter", {{'c', kHd, 5000000000}, {'d', kHd, 9000000000}, {'z', kHd, 4950000000}}, "D:", "C:"},
        Case{"hundred_megabytes_more_is_more", {{'c', kHd, 5000000000}, {'d', kHd, 5100000000}}, "D:", "C:"},
        // A new leader moves the old one to second place: E must not beat the larger C.
        Case{"later_larger_drive_moves_leader_down", {{'c', kHd, 20000000000}, {'d', kHd, 30000000000}, {'e', kHd, 10000000000}}, "D:", "C:"},
        Case{"unreadable_drive_never_chosen", {{'c', kHd, -1}, {'d', kHd, 5000000000}, {'e', kHd, -1}}, "D:", "C:"},
        Case{"under_ten_thousand_bytes_never_chosen", {{'c', kHd, 9999}, {'d', kHd, 9999}}, "C:", "C:"},
        Case{"nothing_fixed", {{'c', kCd, 1000000}, {'d', kCd, 1000000}}, "C:", "C:"},
        // The host's "/" as Z:, with the most room but no place for a user's files.
        Case{"unwritable_root_never_chosen", {{'c', kHd, 8000000000}, {'d', kHd, 5000000000}, {'z', kHd, 90000000000, false}}, "C:", "D:"},
        Case{"nothing_writable", {{'c', kHd, 8000000000, false}, {'z', kHd, 90000000000, false}}, "C:", "C:"},
        Case{"beyond_21_terabytes", {{'c', kHd, 8000000000}, {'z', kHd, 30000000000000}, {'y', kHd, 25000000000000}}, "Z:", "Y:"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
