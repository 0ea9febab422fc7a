/*
 * Holds the program's title and version, which the creation handler fills, and builds its
 * captions, status line and hints from the text table. The title, version and welcome caption are
 * built once, on first use, and kept; the other texts are built afresh at each call.
 */
#include "catalogue/program_texts.h"

#include "system/texts.h"

AnsiString ProgramTitle;
AnsiString ProgramVersion;

const AnsiString& ProgramTitleText() {
  static const AnsiString t = Txt(TextId::ProgramTitle);
  return t;
}

const AnsiString& ProgramVersionText() {
  static const AnsiString t = "v0.09  Build 0602";
  return t;
}

// Reads ProgramTitle at each call, so before the creation handler runs the caption has an empty
// title.
AnsiString ReminderCaption() { return Txt(TextId::ReminderCaption, {ProgramTitle}); }

AnsiString IdleStatusText() { return ProgramTitle + "  " + ProgramVersion; }

AnsiString ADFlashHint() { return Txt(TextId::HintADFlash); }

AnsiString OneKeyRepairHint() { return Txt(TextId::HintOneKeyRepair); }

AnsiString CorelDRAWXHint() { return Txt(TextId::HintCorelDRAWX); }

AnsiString OtherToolsHint() { return Txt(TextId::HintOtherTools); }

const AnsiString& WelcomeCaption() {
  static const AnsiString t = Txt(TextId::WelcomeCaption);
  return t;
}
