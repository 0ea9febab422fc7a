// Small text files read whole with plain system calls. Streams would do the same, but the
// first file stream sets up the C++ library's locales, which costs the start-up more memory
// than the files themselves.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zfiles {

// The bytes of `file`; nothing when it cannot be opened or read (missing, a folder, no access).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// The lines of `text` as std::getline gives them: cut at each '\n', which is dropped; the last
// line counts when it has no break; nothing after a final break.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace zfiles
