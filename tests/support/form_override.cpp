// Form::Hints() and Form::Menus() for a test program, in place of form/window_styles.cpp: the
// linker takes these and never pulls the program's.
#include "tests/support/form_override.h"

#include "form/window_styles.h"

namespace {

Form::HintStyle hints = Form::kHintStyle;
Form::MenuStyle menus = Form::kMenuStyle;

}  // namespace

Form::HintStyle& HintStyleUnderTest() { return hints; }
Form::MenuStyle& MenuStyleUnderTest() { return menus; }

namespace Form {

const HintStyle& Hints() { return hints; }
const MenuStyle& Menus() { return menus; }

}  // namespace Form
