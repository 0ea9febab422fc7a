// Replacing a file so that it is never lost or torn: the new bytes go to a temporary file in
// the same folder, which is flushed and renamed over the old one.
#pragma once

#include <filesystem>
#include <string_view>

namespace zfiles {

// Writes `bytes` as `file`, keeping the old file's mode (and owner, where allowed). A new file
// gets the usual mode (0666 less the umask). Returns 0 or the errno of the step that failed;
// on failure the old file is untouched and no temporary file is left.
int ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace zfiles
