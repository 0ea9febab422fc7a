// Form::Hints() and Form::Menus() on their own, so that a test program can link answers of its
// own in their place.
#include "form/window_styles.h"

namespace Form {

const HintStyle& Hints() { return kHintStyle; }

const MenuStyle& Menus() { return kMenuStyle; }

}  // namespace Form
