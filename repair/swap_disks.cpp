#include "repair/swap_disks.h"

#include <vector>

#include "system/files.h"

namespace {

struct Candidate {
  AnsiString disk;  // "D:"
  int64_t free;     // units of 10,000 bytes
};

// The first candidate in letter order whose room is level with the most any candidate has.
const Candidate* Roomiest(const std::vector<Candidate>& drives, const Candidate* besides) {
  int64_t most = 0;
  for (const Candidate& c : drives)
    if (&c != besides && c.free > most) most = c.free;
  for (const Candidate& c : drives)
    if (&c != besides && c.free > 0 && most - c.free < kLevelFreeSpace) return &c;
  return nullptr;
}

}  // namespace

SwapDisks ChooseSwapDisks() {
  std::vector<Candidate> drives;
  for (int d = 3; d <= 26; ++d) {
    const AnsiString letter(1, static_cast<char>('A' + d - 1));
    // A disk CorelDRAW could not make its swap files on is no choice, however much room it has.
    const AnsiString root = letter + ":\\";
    if (GetDriveTypeA(root) != DRIVE_FIXED || !DriveRootWritable(root)) continue;
    drives.push_back({letter + ":", DiskFree(static_cast<uint8_t>(d)) / 10000});
  }
  SwapDisks s;
  const Candidate* primary = Roomiest(drives, nullptr);
  if (!primary) return s;
  s.PrimaryDisk = primary->disk;
  s.PrimaryDiskFree = primary->free;
  if (const Candidate* secondary = Roomiest(drives, primary)) {
    s.SecondaryDisk = secondary->disk;
    s.SecondaryDiskFree = secondary->free;
  } else {
    // Nothing else has room: the old start value stays second, with nothing counted for it.
    s.SecondaryDisk = "C:";
  }
  return s;
}
