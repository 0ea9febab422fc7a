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

// Free space that differs by less than this (units of 10,000 bytes: 100,000,000 bytes) is level.
// Drives are read one after another, and what other programs write or delete meanwhile moves the
// figure of a disk that two letters share (C: and Z: in most Wine prefixes); which of them leads
// must not turn on that.
constexpr int64_t kLevelFreeSpace = 10000;

// Looks at drives C to Z in letter order; only fixed drives count. The drive with the most free
// space leads and the one with the most after it is second; between drives level with each
// other the earlier letter goes first. A drive with less than 10,000 free bytes (or unreadable)
// is never chosen, so "C:" twice is the outcome when no fixed drive has room, and "C:" is second
// when only one has.
SwapDisks ChooseSwapDisks();
