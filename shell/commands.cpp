/*
 * Turns the window's tool and logo clicks into outside actions. Each shortcut command passes a
 * folder kind to CreateProgramShortcut, which writes the Windows link and then adds launchers for
 * the host desktop. Each web command joins a host constant and a path into a URL for Explorer. The
 * two mail commands build a mailto text whose subject comes from the text table.
 */
#include "shell/commands.h"

#include "catalogue/versions.h"
#include "shell/quenly.h"
#include "system/host_desktop.h"
#include "system/shell.h"
#include "system/texts.h"

const char MakerSiteHost[] = "www.quenly-studio.cn";
const char VendorSiteHost[] = "www.vectorart-soft.com.cn";
const char SupportMailbox[] = "support@quenly-studio.cn";

namespace {

// The Windows link as ever; where the host's desktop shows the folder, or for the Start menu
// and Programs, also a launcher the Linux desktop can start.
void CreateProgramShortcut(int folderKind, const AnsiString& linkName) {
  CreateShortcut(folderKind, Application.ExeName(), "", linkName);
  // The second argument is true only for kinds 0 and 1 (Start menu and Programs). The launchers
  // cover every version from kFirstVersion to kLastVersion.
  AddHostLaunchers(ShortcutFolder(folderKind), folderKind <= 1, kFirstVersion, kLastVersion);
}

// Explorer opens the page; the URL is its only parameter.
void OpenWeb(HWND owner, const char* host, const char* path) {
  // Nothing goes between host and path, so every path passed here starts with a slash.
  const AnsiString url = AnsiString("Http://") + host + path;
  // Explorer is the program that is run, and the URL is its only argument.
  ShellExecuteA(owner, "Open", "Explorer", url.c_str(), nullptr, SW_SHOW);
}

void OpenMail(HWND owner, const AnsiString& mailto) {
  // The mailto text itself is the thing opened, so the shell hands it to whatever handles mailto.
  ShellExecuteA(owner, "Open", mailto.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

// Kinds 0 to 3 follow the order of ShortcutFolderNames.
void StartMenuClick(const AnsiString& linkName) { CreateProgramShortcut(0, linkName); }
void ProgramsClick(const AnsiString& linkName) { CreateProgramShortcut(1, linkName); }
void DesktopClick(const AnsiString& linkName) { CreateProgramShortcut(2, linkName); }
void QuickLaunchClick(const AnsiString& linkName) { CreateProgramShortcut(3, linkName); }

void AllShortClick(const AnsiString& linkName) {
  // A COM or registry error raised by one shortcut skips the ones after it.
  StartMenuClick(linkName);
  ProgramsClick(linkName);
  DesktopClick(linkName);
  QuickLaunchClick(linkName);
}

void ZorvinPSClick(HWND owner) { OpenWeb(owner, MakerSiteHost, "/Quenly/Zorvin/ZorvinPS.html"); }
void Zorvin3DClick(HWND owner) { OpenWeb(owner, MakerSiteHost, "/Quenly/Zorvin/Zorvin3D.html"); }
void ZorvinACADClick(HWND owner) { OpenWeb(owner, MakerSiteHost, "/Quenly/Zorvin/ZorvinACAD.html"); }
void TovrinClick(HWND owner) { OpenWeb(owner, MakerSiteHost, "/Quenly/Mivra/"); }
void SoftWWWUrlClick(HWND owner) { OpenWeb(owner, MakerSiteHost, "/Quenly/Zorvin/ZorvinCD.html"); }
void QuenlyClick(HWND owner) { OpenWeb(owner, MakerSiteHost, "/Quenly/"); }
void CorelDRAWLogoClick(HWND owner) { OpenWeb(owner, VendorSiteHost, "/CN/"); }

void BannerClick(HWND owner) { OpenWeb(owner, MakerSiteHost, "/Quenly/index.html"); }

void MailToClick(HWND owner) {
  // The support mailbox is the recipient, CC and BCC stay empty, and the subject is filled with
  // the program title.
  OpenMail(owner, AnsiString("MailTo:") + SupportMailbox + "?CC=&BCC=&Subject=" +
                      Txt(TextId::MailSupportSubject, {Txt(TextId::ProgramTitle)}));
}

void TalkToFriendClick(HWND owner) {
  // There is no To address here; the mailbox follows "BCC=", so it is the blind-copy recipient.
  // The subject carries the maker's host name.
  OpenMail(owner, AnsiString("MailTo:?CC=&BCC=") + SupportMailbox + "&Subject=" +
                      Txt(TextId::MailFriendSubject, {MakerSiteHost}));
}
