// The Windows message box for the program's texts: they are shown through MessageBoxW, so the
// Chinese reads right whatever the system's ANSI code page. The window installs this as the
// application's presenter.
#pragma once

#include "system/application.h"

int ShowMessageBox(HWND owner, const AnsiString& text, const AnsiString& caption, unsigned flags);
