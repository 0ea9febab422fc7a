#include "shell/quenly.h"

#include "system/comobj.h"
#include "system/reginifile.h"
#include "system/sysutils.h"

const char* const ShortcutFolderNames[4] = {"Start Menu", "Programs", "Desktop", "Quick Launch"};

AnsiString ShortcutFolder(int folderKind) {
  if (folderKind < 0 || folderKind > 3) return {};
  if (folderKind != 3) {
    TRegIniFile ini("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
    return ini.ReadString("Shell Folders", ShortcutFolderNames[folderKind], "");
  }
  // Every system the program runs on is of the NT family: Quick Launch lies below AppData.
  TRegIniFile ini("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
  const AnsiString appData = ini.ReadString("Shell Folders", "AppData", "");
  // Without AppData there is no Quick Launch folder to speak of.
  if (appData.empty()) return {};
  return appData + "\\Microsoft\\Internet Explorer\\Quick Launch";
}

void CreateShortcut(int folderKind, const AnsiString& target, const AnsiString& arguments,
                    const AnsiString& linkName) {
  ComPtr<IUnknown> object = CreateComObject(CLSID_ShellLink);
  ComPtr<IShellLinkA> link = InterfaceCast<IShellLinkA>(object);
  ComPtr<IPersistFile> file = InterfaceCast<IPersistFile>(object);

  link->SetArguments(arguments.c_str());
  link->SetPath(target.c_str());
  link->SetWorkingDirectory(ExtractFilePath(target).c_str());

  const AnsiString folder = ShortcutFolder(folderKind);
  // An unknown folder would turn the link path into "\name.lnk", a file at the root of
  // whatever drive is current; better to write nothing at all.
  if (folder.empty()) return;

  // The folder is used as recorded, even when it already ends in a backslash.
  const AnsiString linkPath = folder + "\\" + linkName + ".lnk";
  file->Save(Cp936ToUtf16(linkPath).c_str(), FALSE);  // a failed save is not reported
}
