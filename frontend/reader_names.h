// What a screen reader is told for an item of the tools popup, the same in both windows.
#pragma once

#include <string>

#include "form/window_form.h"

// The item's caption as a reader says it (UTF-8): without the blanks that pad it on screen;
// nothing for a separator, which is only a line.
std::string MenuItemName(const Form::MenuItem& item);
