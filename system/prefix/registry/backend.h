// The registry operations on the prefix's hive files behind TRegistry: open (and create) a
// key, read a value, set a string. Writes go to the hive file, or through Wine's own `reg`
// while a wineserver runs for the prefix.
#pragma once

#include <optional>

#include "system/registry.h"
#include "system/prefix/registry/hive_values.h"

class RegistryBackend {
public:
  // `path` is relative to the root, CP936, with empty components already dropped.
  bool Open(HKEY root, const AnsiString& path, uint32_t access, bool canCreate);
  std::optional<hive::ValueData> Read(HKEY root, const AnsiString& path, uint32_t access,
                                      const AnsiString& name);
  bool SetString(HKEY root, const AnsiString& path, uint32_t access, const AnsiString& name,
                 const AnsiString& value);
};
