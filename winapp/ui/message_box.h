// ZorvinCD.exe's message boxes: the system's box in what it does (its icon and sound, one
// default button, Enter, Esc and Alt+F4, Ctrl+C copying the box as text, the names a screen
// reader hears), with the text and the button drawn in the window's own Song face and broken
// into lines where Chinese allows, so that they read on a Windows without East Asian faces too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Shows the box modal to the window `owner` (none: to the program) and returns IDOK once it is
// closed. `flags`: MB_ICONINFORMATION or MB_ICONERROR, as the program's boxes have.
int ShowBox(void* owner, const std::u16string& text, const std::u16string& caption, unsigned flags);

// The lines the box shows `text` in, at the screen's resolution.
std::vector<std::u16string> BoxTextLines(const std::u16string& text);
// The width of a piece of a line of the box's text, and the widest a line may be, in pixels at
// the screen's resolution.
int BoxTextWidth(std::u16string_view piece);
int BoxTextRoom();

}  // namespace ui
