// The language the user reads Windows in, as the program speaks it.
#pragma once

#include "texts/language.h"

// The first of the user's preferred UI languages the program speaks, else what the first of
// them (or the user's default UI language) gives by the rule of texts/language.h. Under Wine,
// the Unix locale variables Wine was started with, as the Linux program reads them.
Language UserInterfaceLanguage();
