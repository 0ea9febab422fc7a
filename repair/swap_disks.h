// The choice of CorelDRAW's swap disks: the two fixed drives C to Z with the most free space.
#pragma once

#include <cstdint>

#include "system/codepage.h"

struct SwapDisks {
  AnsiString PrimaryDisk = "C:";
  AnsiString SecondaryDisk = "C:";
  int64_t PrimaryDiskFree = 0;    // units of 10,000 bytes
  int64_t SecondaryDiskFree = 0;  // units of 10,000 bytes
};

// Looks at drives C to Z in letter order; only fixed drives count. A new leader moves the old
// one to second place; on equal free space the earlier letter stays ahead. A drive with less
// than 10,000 free bytes (or unreadable) is never chosen, so "C:" twice is the outcome when no
// fixed drive has room.
SwapDisks ChooseSwapDisks();
