// Mapping a Windows path of the prefix to its Unix file, with a choice for the last step.
#pragma once

#include <filesystem>
#include <optional>

#include "system/codepage.h"

namespace zfiles {

// As WindowsPathToUnix; with followLastLink false a link in the last component is not
// followed, so the result names the link itself (what deleting that name must remove).
std::optional<std::filesystem::path> MapWindowsPath(const AnsiString& windowsPath, bool followLastLink);

// The name a write of a whole file at `windowsPath` replaces. A link there is itself replaced,
// never the file it points to; one whose target is outside every drive of the prefix (or does
// not resolve) is refused with nothing.
std::optional<std::filesystem::path> MapWindowsPathForReplace(const AnsiString& windowsPath);

}  // namespace zfiles
