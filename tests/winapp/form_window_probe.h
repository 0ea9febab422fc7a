// What the window test reads of a ui::FormWindow beyond what the program asks of it: the state
// of its elements, its detection timer, its popup, hint balloon and banner. Read from the record
// the window keeps with its handle (winapp/ui/impl.h); no Windows type shows here.
#pragma once

#include <string>

#include "winapp/ui/form_window.h"

namespace probe {

std::u16string Hint(const ui::FormWindow& w, const char* element);
bool Visible(const ui::FormWindow& w, const char* element);
bool Enabled(const ui::FormWindow& w, const char* element);
// What the element shows: the artwork file, "#entry" for a list entry; empty for none.
std::string PictureOf(const ui::FormWindow& w, const char* element);
bool DetectTimerRunning(const ui::FormWindow& w);
// The window of a button or of the banner; null for painted elements.
void* ElementWindow(const ui::FormWindow& w, const char* element);
// ppmMain as a menu of the system's (HMENU).
void* PopupMenu(const ui::FormWindow& w);
// The client area's size.
ui::Rect ClientRect(const ui::FormWindow& w);
// The hint balloon's place on the screen; empty while none shows.
ui::Rect HintBox(const ui::FormWindow& w);
// The banner's current frame.
int BannerFrame(const ui::FormWindow& w);
// The width of a button's glyph and caption side by side, as the button draws them.
int ButtonContentWidth(const ui::FormWindow& w, const char* element);
// The width the popup gives item `item` of the form's popup, as it measures it.
int MenuItemWidth(const ui::FormWindow& w, std::size_t item);
// The size of the balloon around `hint`.
ui::Rect HintBalloon(const std::u16string& hint);

}  // namespace probe
