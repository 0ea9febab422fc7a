// The hint balloon's and the popup's styles as the program has them. Read them through
// Form::Hints() and Form::Menus() (form/window_form.h): a test program may answer those with a
// copy of its own (tests/support/form_override.h).
#pragma once

#include "form/window_form.h"

namespace Form {

inline constexpr HintStyle kHintStyle{.colour = {255, 255, 0},
                                      .shadowColour = {0, 0, 0},
                                      .outlineColour = {0, 0, 0},
                                      .textColour = {0, 0, 255},
                                      .font = {Face::SongTi, 13},
                                      .ownPause = 200,
                                      .padding = 6,
                                      .tail = 14,
                                      .shadow = 3,
                                      .radius = 6,
                                      .tailNear = 10,
                                      .tailFar = 22};

inline constexpr MenuStyle kMenuStyle{.font = {Face::Tahoma, 11},
                                      .iconWidth = 36,
                                      .dimLevel = 30,
                                      .grayLevel = 10,
                                      .pictureSize = 32,
                                      .pictureItemHeight = 36,
                                      .textPadding = 8,
                                      .separatorHeight = 5,
                                      .textGap = 8,
                                      .arrowRoom = 22,
                                      .backgroundMix = 80,
                                      .selectMix = 70,
                                      .separatorMix = 40};

}  // namespace Form
