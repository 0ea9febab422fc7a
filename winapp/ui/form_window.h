// The main window in plain Win32, built from the form (form/): the painted elements,
// the owner-drawn buttons, the banner, the hint balloon and the tools popup. No Windows type
// shows here, so that the window's logic, which sees the platform layer's own names, can drive
// it. Texts are UTF-16; element names and places are the form's (96 dpi).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "form/window_form.h"

namespace ui {

struct Rect {
  int left, top, width, height;
  bool operator==(const Rect&) const = default;
};

class FormWindow {
public:
  // Creates the window, hidden, with every element as stored and the detection timer armed.
  // `dispatch` runs the handler an event names; it must let no exception out.
  explicit FormWindow(std::function<void(Form::Handler)> dispatch);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  void* Handle() const;

  void SetCaption(const std::u16string& text);
  std::u16string Caption() const;
  // Labels size themselves to a new text, keeping their left edge (or right edge when
  // right-justified); buttons keep their size.
  void SetText(const char* element, const std::u16string& text);
  std::u16string Text(const char* element) const;
  void SetHint(const char* element, const std::u16string& hint);
  void SetVisible(const char* element, bool visible);
  void SetEnabled(const char* element, bool enabled);
  void Resize(const char* element, int width, int height);

  // Pictures: `to` takes a copy of the picture `from` holds; the source keeps its own.
  void CopyPicture(const char* from, const char* to);
  void ClearPicture(const char* element);
  // The element shows entry `entry` of the logo list.
  void SetListPicture(const char* element, int entry);

  void StopDetectTimer();
  // The application's hint pause and hide pause, in ms.
  void SetHintTimings(int pause, int hidePause);

  // Repaints the whole window, children included, before returning.
  void Repaint();
  // Shows the window; the first time, centred on the whole desktop.
  void Show();
  // Opens ppmMain with its top-left corner at a screen point and runs the chosen command.
  void Popup(int x, int y);

  // Where things are: an element in client coordinates, the window's outer rectangle on the
  // screen.
  Rect ElementBox(const char* element) const;
  Rect OuterRect() const;

  // Runs the message loop until the window is closed; the exit code.
  static int Run();
  // One window per user: true when this program may open its window; false when another
  // program of the user's holds it, which has then been asked to come forward (or did not
  // answer within a few seconds).
  static bool ClaimOnlyWindow();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
