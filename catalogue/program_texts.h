// The program's own texts: its title and version, the message-box caption, the idle status
// line and the four control hints. ProgramTitle and ProgramVersion stay empty until the
// window's creation handler sets them.
#pragma once

#include "system/codepage.h"

extern AnsiString ProgramTitle;
extern AnsiString ProgramVersion;

// The values the creation handler assigns.
const AnsiString& ProgramTitleText();    // "绘影通之CorelDRAW篇"
const AnsiString& ProgramVersionText();  // "v0.09  Build 0602"

// ProgramTitle + " - 温馨提示", built afresh at each use.
AnsiString ReminderCaption();
// ProgramTitle + two spaces + ProgramVersion: the idle status line and the window caption.
AnsiString IdleStatusText();

// The hints, lines joined by CR CR, indented lines led by two ideographic spaces.
AnsiString ADFlashHint();
AnsiString OneKeyRepairHint();
AnsiString CorelDRAWXHint();
AnsiString OtherToolsHint();

// The welcome caption of CorelDRAWVersion.
const AnsiString& WelcomeCaption();
