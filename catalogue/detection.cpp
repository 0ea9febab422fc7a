#include "catalogue/detection.h"

#include <string>

#include "catalogue/versions.h"
#include "system/registry.h"

namespace {


// A value of a non-string type must not end the whole scan: the field keeps what it had and
// the scan goes on. ReadString itself still raises for it.
bool ReadInto(TRegistry& reg, const char* name, AnsiString& field) {
  try {
    field = reg.ReadString(name);
    return true;
  } catch (const ERegistryException&) {
    return false;
  }
}

// The key is kept open for reading only: a user without write rights on the machine-wide keys
// still learns what is installed.
void MachineWideScan() {
  TRegistry reg(KEY_READ);
  reg.RootKey(HKEY_LOCAL_MACHINE);
  const AnsiString kBaseKey = kCorelDRAWKey;
  if (!reg.OpenKey(kBaseKey, false)) return;
  for (int n = kFirstVersion; n <= kLastVersion; ++n) {
    TVersionInfo& v = Versions[n];
    const AnsiString versionKey = MachineVersionKey(n);
    if (!reg.OpenKey(versionKey, false)) continue;
    ReadInto(reg, "Language", v.Language);
    ReadInto(reg, "Destination", v.Destination);
    if (OptionsInRegistry(n) && reg.OpenKey("CorelDRAW", false)) {
      ReadInto(reg, "Destination", v.Destination);
      reg.CloseKey();
      reg.OpenKey(kBaseKey, false);
      reg.OpenKey(versionKey, false);
    }
    if (reg.OpenKey("Setup", false)) ReadInto(reg, "Installed", v.Installed);
    reg.CloseKey();
    reg.OpenKey(kBaseKey, false);
  }
  reg.CloseKey();
}

void PerUserScan() {
  TRegistry reg(KEY_READ);
  reg.RootKey(HKEY_CURRENT_USER);
  const AnsiString kBaseKey = kCorelDRAWKey;
  if (!reg.OpenKey(kBaseKey, false)) return;
  for (int n = kFirstVersion; n <= kLastVersion; ++n) {
    const AnsiString key = UserVersionKey(n);
    if (!reg.OpenKey(key, false)) continue;
    AnsiString& workspace = Versions[n].Workspace;
    // The stored path carries four bytes after the workspace folder; drop them.
    if (ReadInto(reg, "LastWorkspaceUsed", workspace))
      workspace = workspace.size() <= 4 ? AnsiString() : workspace.substr(0, workspace.size() - 4);
    reg.CloseKey();
    reg.OpenKey(kBaseKey, false);
  }
  reg.CloseKey();
}

}  // namespace

void DetectInstalledVersions() {
  InitialiseCatalogue();
  MachineWideScan();
  PerUserScan();
}
