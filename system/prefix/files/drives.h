// The drive letters of the prefix: dosdevices/x: links and the folders they lead to. Shared by
// the path mapping and the drive queries.
#pragma once

#include <filesystem>
#include <optional>

namespace zfiles {

// The lowercase letter of a drive letter character, or 0 when it is not one.
char DriveLetter(char c);
// The dosdevices link of a letter (it may not exist); nothing when there is no prefix.
std::optional<std::filesystem::path> DriveLink(char letter);
// True when the prefix has an entry for the letter, even a dangling one.
bool DriveMapped(char letter);
// The folder the drive leads to with every link resolved; nothing when unmapped, dangling or
// caught in a link loop.
std::optional<std::filesystem::path> DriveFolder(char letter);
// True when p is folder or lies below it (both canonical; compared by whole components).
bool IsInside(const std::filesystem::path& p, const std::filesystem::path& folder);
// True when p lies in the folder of some mapped drive, i.e. it has a Windows name.
bool InsideSomeDrive(const std::filesystem::path& p);

}  // namespace zfiles
