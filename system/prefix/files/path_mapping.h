// Mapping a Windows path of the prefix to its Unix file, with a choice for the last step.
#pragma once

#include <filesystem>
#include <optional>

#include "system/codepage.h"

namespace zfiles {

// As WindowsPathToUnix; with followLastLink false a link in the last component is not
// followed, so the result names the link itself (what deleting that name must remove).
std::optional<std::filesystem::path> MapWindowsPath(const AnsiString& windowsPath, bool followLastLink);

}  // namespace zfiles
