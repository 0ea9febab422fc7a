// Replacing a file so that a crash at any moment leaves either the complete old file or the
// complete new one: a temporary file in the same folder, flushed, renamed over the old one.
#pragma once

#include <filesystem>
#include <string_view>

namespace hive {

enum class ReplaceStep { CreateTemp, WriteData, SyncData, Rename, SyncFolder };

// A test seam: called before each step; returning true stops the replacement right there,
// as a crash would (nothing is cleaned up). Null in normal runs.
using ReplaceFaultHook = bool (*)(ReplaceStep step);
void SetReplaceFaultHook(ReplaceFaultHook hook);

// Writes `bytes` as the new content of `target`, keeping its permission bits. False on any
// failure; the target then still holds its old content.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace hive
