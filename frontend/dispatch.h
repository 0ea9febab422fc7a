// The window's event handlers, listed once for both front ends: what each handler the form
// names runs, inside the handler guard. A front end sends every event of its window here and
// implements the little a handler asks of the window itself.
#pragma once

#include <cstdint>

#include "catalogue/main_view.h"
#include "form/window_form.h"
#include "system/application.h"  // HWND

// What a handler needs of the window beyond the views the logic drives.
class HandlerWindow : public MainView {
public:
  // The window's handle: the owner of what the shell commands open.
  virtual HWND OwnerHandle() const = 0;
  // Drops ppmMain at its place beside OtherTools.
  virtual void DropToolsPopup() = 0;
  // Lets the user point the window at another Wine prefix. Only a window that works on a
  // prefix from outside offers the item (Form::MenuItem::outsideOnly); others do nothing.
  virtual void ChoosePrefix() {}

  // The version the window shows: 2 for the welcome view, 3 to 13; its handlers move it.
  int32_t ShownVersion() const { return shown_; }

private:
  friend void Dispatch(HandlerWindow& window, Form::Handler handler);
  int32_t shown_ = 0;
};

// Runs the handler `handler` on `window` inside the handler guard: nothing escapes. A repair or
// an undo runs beside a window that goes on answering; until it has ended, with its closing
// box, no other handler starts (a click does nothing) but the one that drops the tools popup.
void Dispatch(HandlerWindow& window, Form::Handler handler);
