// The registry as a running wineserver holds it. While a server runs, its copy is the one that
// counts: it may hold values set and keys made or deleted since it last saved the hive files
// (it saves some seconds later, and when it ends). So reads ask it too, not only writes.
//
// Asking costs a `wine reg` run (about a second), so a read takes a whole key with the keys
// below it (`reg export`), and the look-ups that follow within a few seconds are answered from
// that copy; every write through the server drops what was copied of that prefix.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/prefix/registry/hive_index.h"
#include "system/registry.h"

namespace hive {

// `wine reg <verb>` for a key of a root, in the view the access asks for.
std::vector<std::string> RegArgs(const std::filesystem::path& prefix, const char* verb, HKEY root,
                                 const AnsiString& path, uint32_t access);

// A key as the server holds it: whether it is there, and its values.
struct ServedKey {
  bool exists = false;
  std::shared_ptr<const HiveIndex> copy;  // keeps `sections` alive
  HiveIndex::Sections sections;
};
// The key `path` of `root` as the running server of the prefix holds it; nothing when it could
// not be asked (the hive file is then all there is to read).
std::optional<ServedKey> ServerKey(const std::filesystem::path& prefix, HKEY root, const AnsiString& path,
                                   uint32_t access);

// Whether the server has the key now (`reg query`, never an earlier copy).
bool ServerHasKey(const std::filesystem::path& prefix, HKEY root, const AnsiString& path, uint32_t access);
// Writes through the server; each drops the copies of the prefix's keys.
bool ServerCreateKey(const std::filesystem::path& prefix, HKEY root, const AnsiString& path, uint32_t access);
bool ServerSetString(const std::filesystem::path& prefix, HKEY root, const AnsiString& path, uint32_t access,
                     const AnsiString& name, const AnsiString& text);
bool ServerDeleteValue(const std::filesystem::path& prefix, HKEY root, const AnsiString& path, uint32_t access,
                       const AnsiString& name);

// The text of a `reg export` file (UTF-16LE with its mark) as hive text whose key lines are
// relative to the root; nothing when it is not an export.
std::optional<std::string> ExportAsHive(std::string_view exported);

}  // namespace hive
