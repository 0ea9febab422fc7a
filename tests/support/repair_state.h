// The state a repair test starts from: the program texts set, the catalogue in its initial
// state with one version counted as installed; and the preferences key of CorelDRAW 12 as a
// hive spells it.
#pragma once

#include <string>

#include "catalogue/program_texts.h"
#include "catalogue/versions.h"

inline void ResetRepairState() {
  ProgramTitle = ProgramTitleText();
  ProgramVersion = ProgramVersionText();
  InitialiseCatalogue();
  InstalledCount = 1;
}

inline const std::string kPrefs = "Software\\\\Corel\\\\CorelDRAW\\\\12.0\\\\CorelDRAW\\\\Application Preferences";
