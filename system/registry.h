// The registry accessor the program's logic uses, with the behaviour of the classic Windows
// registry class: a root key, one current key, relative and absolute opens, string reads and
// writes. The backend works on the hive files of the Wine prefix (HKLM = system.reg,
// HKCU = user.reg), as a 32-bit program sees them.
#pragma once

#include <cstdint>
#include <memory>

#include "system/codepage.h"
#include "system/exceptions.h"

enum HKEY : uint32_t {
  HKEY_CLASSES_ROOT = 0x80000000,
  HKEY_CURRENT_USER = 0x80000001,
  HKEY_LOCAL_MACHINE = 0x80000002,
  HKEY_USERS = 0x80000003,
};

constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_WOW64_64KEY = 0x0100;  // the native (64-bit) view
constexpr uint32_t KEY_WOW64_32KEY = 0x0200;  // the 32-bit view, which is our default
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Registry value types as stored in a hive.
enum RegDataType : uint32_t {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_MULTI_SZ = 7,
};

class RegistryBackend;  // the hive work, private to the backend

// Makes the string values written while it lives land together: each hive file they change is
// replaced once, when the group ends, so that a crash leaves either all of them or none. Reads
// in between see what was written, as without the group. A write that fails still raises at
// once; the values written before it land when the group ends, as they would have without it.
class RegistryWriteGroup {
public:
  RegistryWriteGroup();
  // Lands what is held, unless Commit did; a failure then is not reported.
  ~RegistryWriteGroup();
  RegistryWriteGroup(const RegistryWriteGroup&) = delete;
  RegistryWriteGroup& operator=(const RegistryWriteGroup&) = delete;

  // Lands what is held now; raises ERegistryException "Failed to set data for '%s'", naming the
  // first value held, when a hive cannot be written. Nothing of that hive has landed then.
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

  HKEY RootKey() const { return root_; }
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
  RegistryBackend& Backend();

  HKEY root_ = HKEY_CURRENT_USER;
  bool hasCurrent_ = false;
  AnsiString currentPath_;  // as the caller spelled it, relative to the root, no leading '\'
  bool currentWritable_ = false;
  std::unique_ptr<RegistryBackend> backend_;
};
