// Fills hives with what years of installed software leave in a registry: COM classes,
// interfaces, type libraries, file types, installer components and products, uninstall
// entries, vendor settings, shell bags and MRU lists, and CorelDRAW's own machine-wide and
// per-user keys among them. Deterministic for a given seed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/hive_text_writer.h"

namespace bench {

// The CorelDRAW versions the machine-wide keys mark installed ("Installed"="Yes"); 10 has a
// version key without a Setup key, and 3 to 8 have none.
inline constexpr int kGeneratedInstalled[] = {9, 11, 12, 13};

// Adds key blocks to `out` until it holds at least `bytes` bytes.
void GenerateMachineKeys(HiveTextWriter& out, size_t bytes, uint64_t seed);
void GenerateUserKeys(HiveTextWriter& out, size_t bytes, uint64_t seed);

}  // namespace bench
