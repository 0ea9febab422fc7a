// Drives and files through the Windows functions, with paths converted from code page 936.
#include "system/files.h"

#include "system/win32/api.h"

bool DirectoryExists(const AnsiString& path) { return !path.empty() && zwin::IsFolder(Cp936ToUtf16(path)); }

bool DeleteFile(const AnsiString& path) { return !path.empty() && zwin::RemoveFile(Cp936ToUtf16(path)); }

unsigned GetDriveTypeA(const AnsiString& rootPath) { return zwin::DriveType(Cp936ToUtf16(rootPath)); }

// The user who repairs may create files in the root of every fixed disk on Windows.
bool DriveRootWritable(const AnsiString&) { return true; }

int64_t DiskFree(uint8_t drive) {
  if (drive < 1 || drive > 26) return -1;
  const char16_t root[] = {static_cast<char16_t>(u'A' + drive - 1), u':', u'\\', 0};
  return zwin::FreeBytesForCaller(root).value_or(-1);
}
