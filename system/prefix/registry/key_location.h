// Where a registry key lives in the prefix: which hive file and which key path in it, as a
// 32-bit program sees it (HKLM\Software through Wow6432Node in a win64 prefix, link keys
// followed).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "system/registry.h"

namespace hive {

using KeyPath = std::vector<std::u16string>;

// The components of a key text, which ends at a NUL; empty ones are dropped, as the registry
// itself does.
KeyPath SplitKeyPath(std::u16string_view text);
std::u16string JoinKeyPath(const KeyPath& path, size_t count);
std::u32string FoldKeyPath(const KeyPath& path, size_t count);

// The hive file of a root below the prefix; nothing for roots that have none here.
std::optional<std::filesystem::path> HiveFileOf(const std::filesystem::path& prefix, HKEY root);

struct KeyPlace {
  std::filesystem::path file;
  KeyPath path;        // inside that hive, after redirection and links
  bool exists = false;
};

// Locates a key given relative to a root. nativeView: no Wow6432Node redirection
// (KEY_WOW64_64KEY). Nothing when the root has no hive here.
std::optional<KeyPlace> Locate(const std::filesystem::path& prefix, HKEY root, const KeyPath& path,
                               bool nativeView);

}  // namespace hive
