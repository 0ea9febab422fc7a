// The registry accessor the program's logic uses, with the behaviour of the classic Windows
// registry class: a root key, one current key, relative and absolute opens, string reads and
// writes, as a 32-bit program sees the registry (HKLM\Software through the 32-bit view unless
// KEY_WOW64_64KEY asks for the native one).
#pragma once

#include <cstdint>
#include <memory>

#include "system/codepage.h"
#include "system/exceptions.h"

enum HKEY : uint32_t {
  HKEY_CURRENT_USER = 0x80000001,
  HKEY_LOCAL_MACHINE = 0x80000002,
  HKEY_USERS = 0x80000003,
};

constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_WOW64_64KEY = 0x0100;  // the native (64-bit) view
constexpr uint32_t KEY_WOW64_32KEY = 0x0200;  // the 32-bit view, which is our default
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Registry value types.
enum RegDataType : uint32_t {
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
};

namespace zreg {
class Backend;  // the key itself, which each backend keeps its own way
}

// Makes the string values written while it lives land together, so that a crash leaves either
// all of them or none: where the registry is kept in files of the program's own writing (a Wine
// prefix's hives), each file they change is replaced once, when the group ends; a registry that
// keeps each value whole by itself (Windows') needs nothing more. Reads in between see what was
// written, as without the group. A write that fails still raises at once; the values written
// before it land when the group ends, as they would have without it.
class RegistryWriteGroup {
public:
  RegistryWriteGroup();
  // Lands what is held, unless Commit did; a failure then is not reported.
  ~RegistryWriteGroup();
  RegistryWriteGroup(const RegistryWriteGroup&) = delete;
  RegistryWriteGroup& operator=(const RegistryWriteGroup&) = delete;

  // Lands what is held now; raises ERegistryException "Failed to set data for '%s'", naming the
  // first value held, when a file cannot be written. Nothing of that file has landed then.
  void Commit();

private:
  bool open_ = true;
};

class TRegistry {
public:
  explicit TRegistry(uint32_t access = KEY_ALL_ACCESS);
  ~TRegistry();  // closes the current key
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Setting the root closes the open key.
  void RootKey(HKEY root);
  uint32_t Access = KEY_ALL_ACCESS;

  // Opens Key (absolute with a leading backslash, else relative to the current key, or to the
  // root when none is open; several levels allowed). On success the key becomes current. On
  // failure (absent, access refused) the result is false and the current key stays.
  // With canCreate the missing levels are created (needs write access).
  bool OpenKey(const AnsiString& key, bool canCreate);
  // Absent value, or one without data: the empty text. REG_SZ / REG_EXPAND_SZ: the text up to
  // its first NUL, unexpanded. Any other type with data raises ERegistryException
  // "Invalid data type for '%s'".
  AnsiString ReadString(const AnsiString& name);
  // Sets a REG_SZ value in the current key; raises ERegistryException
  // "Failed to set data for '%s'" when it cannot.
  void WriteString(const AnsiString& name, const AnsiString& value);
  bool ValueExists(const AnsiString& name);
  // Removes a value of the current key; false when it is not there or cannot be removed.
  bool DeleteValue(const AnsiString& name);
  // True when a value set in the current key would land now, checked without writing: the key
  // is open for writing and, on a prefix, its hive is wholly understood, its folder has room
  // for the hive written anew, and a running wineserver answers for the key.
  bool CanWriteValues();
  void CloseKey();
  // The current key's path below the root, empty when none is open.
  const AnsiString& CurrentPath() const { return currentPath_; }
  bool HasCurrentKey() const { return hasCurrent_; }

private:
  zreg::Backend& Backend();

  HKEY root_ = HKEY_CURRENT_USER;
  bool hasCurrent_ = false;
  AnsiString currentPath_;  // as the caller spelled it, relative to the root, no leading '\'
  bool currentWritable_ = false;
  std::unique_ptr<zreg::Backend> backend_;
};
