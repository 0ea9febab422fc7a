// Small text files read whole with plain system calls. Streams would do the same, but the
// first file stream sets up the C++ library's locales, which costs the start-up more memory
// than the files themselves.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zfiles {

// How much of a kind of file we are prepared to read. Anyone may leave a FIFO, a link to
// /dev/zero or a huge file where we expect a small one; a file above its limit is not read.
constexpr size_t kStateFileLimit = 64 << 10;      // our cache and remembered choice, Wine's marker files
constexpr size_t kConfigFileLimit = 1 << 20;      // another tool's settings (Lutris, user-dirs)
constexpr size_t kProfileFileLimit = 16 << 20;    // a Windows profile (.ini) file

// The bytes of `file`; nothing when it cannot be opened or read (missing, a folder, no access),
// when it is not a regular file (a FIFO, a device) or when it holds more than `limit` bytes.
// Never waits for a writer.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t limit);

// The lines of `text` as std::getline gives them: cut at each '\n', which is dropped; the last
// line counts when it has no break; nothing after a final break.
std::vector<std::string_view> TextLines(std::string_view text);

// The value of a one-line YAML setting as other tools write one: without the blanks around it
// and without one pair of quotes ('…' or "…") around the whole.
std::string_view YamlValue(std::string_view value);

}  // namespace zfiles
