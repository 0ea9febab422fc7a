// The maker's small utility module: placing a shortcut to a program in one of the current
// user's shell folders.
#pragma once

#include "system/codepage.h"

// Value names of the shell folders, by folder kind: 0 Start menu, 1 Programs, 2 desktop,
// 3 Quick Launch (found below the AppData folder instead).
extern const char* const ShortcutFolderNames[4];

// The folder of a kind as the current user's registry records it, or empty text.
AnsiString ShortcutFolder(int folderKind);

// Writes <folder>\<linkName>.lnk pointing at target with the given arguments and the target's
// folder as working directory. The folder comes from the registry of the current user; when
// it is not recorded there no link is written. Errors of COM and of the registry pass through.
void CreateShortcut(int folderKind, const AnsiString& target, const AnsiString& arguments,
                    const AnsiString& linkName);
