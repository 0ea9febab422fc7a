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
  bool DeleteValue(HKEY root, const AnsiString& path, uint32_t access, const AnsiString& name);
  bool CanLand(HKEY root, const AnsiString& path, uint32_t access);

  // Write groups (RegistryWriteGroup): while one is open, hive edits are made on text held in
  // memory, and each hive changed is written once when the outermost group ends.
  static void BeginGroup();
  // The name of a value written into the group, for the message should its hive fail to land.
  static void NoteGroupedValue(const AnsiString& name);
  // Ends a group; the outermost writes what is held. False, with the name of the first value
  // written into it, when a hive could not be written.
  static bool EndGroup(AnsiString* failedValue);
};
