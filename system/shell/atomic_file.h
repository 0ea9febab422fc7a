// Replacing a file whole: the new bytes go to a temporary file in the same folder, are flushed
// to disk and renamed over the old name, so a reader sees the old file or the new one, never
// a torn mixture.
#pragma once

#include <filesystem>
#include <string_view>

// 0 on success, else the errno of the step that failed; nothing is left behind on failure.
int ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);
