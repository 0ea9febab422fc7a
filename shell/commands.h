// The commands of the tools popup and of the two logos that reach outside the program:
// shortcuts to the program, the maker's and the vendor's web pages and the two prepared mails.
// The window calls these from its click handlers.
#pragma once

#include "system/application.h"  // HWND
#include "system/codepage.h"

// Where the web and mail commands lead.
extern const char MakerSiteHost[];
extern const char VendorSiteHost[];
extern const char SupportMailbox[];

// Shortcuts to the running program, named linkName (the window passes ProgramTitle), with no
// arguments. AllShortClick does the four in this order; an error ends it there.
void StartMenuClick(const AnsiString& linkName);
void ProgramsClick(const AnsiString& linkName);
void DesktopClick(const AnsiString& linkName);
void QuickLaunchClick(const AnsiString& linkName);
void AllShortClick(const AnsiString& linkName);

// Web pages, opened through Explorer; owner is the main window's handle.
void ZorvinPSClick(HWND owner);
void Zorvin3DClick(HWND owner);
void ZorvinACADClick(HWND owner);
void TovrinClick(HWND owner);
void SoftWWWUrlClick(HWND owner);
void QuenlyClick(HWND owner);  // the menu item and the maker's logo
void CorelDRAWLogoClick(HWND owner);
// The page the banner advertises.
void BannerClick(HWND owner);

// The two mails to the maker, handed to the mailto handler.
void MailToClick(HWND owner);
void TalkToFriendClick(HWND owner);
