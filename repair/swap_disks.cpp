#include "repair/swap_disks.h"

#include "system/files.h"

SwapDisks ChooseSwapDisks() {
  SwapDisks s;
  for (int d = 3; d <= 26; ++d) {
    const AnsiString letter(1, static_cast<char>('A' + d - 1));
    // A disk CorelDRAW could not make its swap files on is no choice, however much room it has.
    const AnsiString root = letter + ":\\";
    if (GetDriveTypeA(root) != DRIVE_FIXED || !DriveRootWritable(root)) continue;
    const int64_t f = DiskFree(static_cast<uint8_t>(d)) / 10000;
    if (f > s.PrimaryDiskFree) {
      s.SecondaryDisk = s.PrimaryDisk;
      s.SecondaryDiskFree = s.PrimaryDiskFree;
      s.PrimaryDisk = letter + ":";
      s.PrimaryDiskFree = f;
    } else if (f > s.SecondaryDiskFree) {
      s.SecondaryDisk = letter + ":";
      s.SecondaryDiskFree = f;
    }
  }
  return s;
}
