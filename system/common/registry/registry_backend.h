// What TRegistry asks of the registry it works on, which each backend implements: open a key,
// read a value of it, set a string in it or remove a value, let it go; and the write groups. TRegistry itself
// (the current key, relative opens, the texts and the errors) is the same on every backend.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "system/registry.h"

namespace zreg {

struct Value {
  uint32_t type = 0;
  std::string bytes;  // raw data, UTF-16LE for the string forms
};

// The key one TRegistry has open.
class Backend {
public:
  virtual ~Backend() = default;
  // Opens `path` below `root` (CP936, empty levels dropped) for `access`, with `canCreate`
  // making the missing levels. On success it is the key the calls below work on; on failure
  // the key open before stays.
  virtual bool Open(HKEY root, const AnsiString& path, uint32_t access, bool canCreate) = 0;
  // A value of the open key; none when it is absent.
  virtual std::optional<Value> Read(const AnsiString& name) = 0;
  // Sets a REG_SZ value of the open key; false when it cannot.
  virtual bool SetString(const AnsiString& name, const AnsiString& value) = 0;
  // Removes a value of the open key; false when it is not there or cannot be removed.
  virtual bool DeleteValue(const AnsiString& name) = 0;
  // True when a value set in the open key would land now, checked without writing.
  virtual bool CanLand() = 0;
  virtual void Close() = 0;
};

std::unique_ptr<Backend> MakeBackend();

// Write groups (RegistryWriteGroup). Begin and end nest; `failedValue` receives the name of the
// first value written into the group when a write held for the outermost end cannot land.
void BeginWriteGroup();
void NoteGroupedValue(const AnsiString& name);
bool EndWriteGroup(AnsiString* failedValue);

}  // namespace zreg
