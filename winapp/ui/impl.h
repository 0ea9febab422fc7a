// The window's inner state, shared by the files that draw and drive its parts.
#pragma once

#include <functional>
#include <vector>

#include "winapp/ui/form_window.h"
#include "winapp/ui/pictures.h"
#include "winapp/ui/win.h"

namespace ui {

struct ElementState {
  const Form::Element* def;
  RECT box;  // client pixels
  std::wstring text;
  std::wstring hint;
  bool visible;
  bool enabled;
  std::string picture;  // the artwork file, "#n" for entry n of the logo list, empty for none
  Picture shown;        // decoded when first drawn
  HWND hwnd = nullptr;  // the buttons and the banner are windows of their own
  Picture glyph, disabledGlyph;
  bool hot = false;  // buttons: the pointer is over it
};

// The main window's class, by which a later start finds it.
constexpr wchar_t kMainClassName[] = L"TMain";
// What a later start sends the main window to bring it forward, and its answer.
UINT ShowWindowMessage();
constexpr LRESULT kShowWindowAnswer = 0x5A43;
// Restores the window when minimised and brings it to the foreground.
void ComeForward(HWND hwnd);

// Timer ids on the main window.
enum : UINT_PTR { kDetectTimer = 1, kHintPauseTimer = 2, kHintHideTimer = 3 };
// Control ids of the windowed elements: this plus the element's index.
constexpr int kFirstControlId = 100;
// Command ids of the popup's items: this plus the item's index.
constexpr int kFirstMenuId = 1000;

struct FormWindow::Impl {
  std::function<void(Form::Handler)> dispatch;
  HWND hwnd = nullptr;
  std::vector<ElementState> elements;
  bool placed = false;
  bool timerRunning = false;
  ElementState* pressed = nullptr;  // a clickable picture under a held button

  HMENU popup = nullptr;
  std::vector<Picture> menuPictures[3];  // by item: dimmed, full colour, grey

  HWND balloon = nullptr;
  ElementState* hintCurrent = nullptr;
  std::vector<std::wstring> hintLines;
  bool hintUp = false;  // the balloon points upwards (it stands above the pointer)
  bool hintRight = true;
  int hintPause = 200;
  int hintHidePause = 2500;

  ElementState* Find(const char* name);
  int IndexOf(const ElementState& e) const { return static_cast<int>(&e - elements.data()); }
  const ElementState* Find(const char* name) const;
  ElementState* At(POINT client, bool clickableOnly);
  void Run(Form::Handler handler);
  // Lays the window out anew for a resolution, and sizes it so that its client area is the
  // layout's with its top-left corner of the frame at (left, top).
  void LayOut(int dpi);
  void Fit(int left, int top);
  // Opens ppmMain at a screen point and runs the command chosen.
  void OpenPopup(POINT at, UINT flags);
  LRESULT Proc(UINT message, WPARAM wparam, LPARAM lparam);
  // Paints the window's own elements (not its child windows) that lie in `area`, clipped to it.
  void Paint(HDC dc, const RECT& area);
  void Measure(ElementState& e);
  const Picture& Shown(ElementState& e);
};

// The window a child window of ours belongs to.
inline FormWindow::Impl* WindowOf(HWND child) {
  return reinterpret_cast<FormWindow::Impl*>(GetWindowLongPtrW(GetParent(child), GWLP_USERDATA));
}

// The parts (button.cpp, menu.cpp, hint.cpp, banner.cpp).
HWND CreateButton(FormWindow::Impl& w, ElementState& e, int controlId);
// BM_GETSTATE of our buttons also has this bit while the pointer is over one.
constexpr LRESULT kButtonHot = 0x0200;
// Answers WM_GETOBJECT (accessible.cpp): for the main window (`element` -1) its client object,
// which lists the elements and the popup; for the window of a button or of the banner the
// element's own object.
LRESULT AccessibleObject(HWND hwnd, HWND main, int element, WPARAM wparam, LPARAM lparam);
// Tells accessibility tools that an element of the main window changed (EVENT_OBJECT_…).
void Announce(HWND main, int element, DWORD event);
// A reader's text changed where the focus is not: readers that follow live regions speak it.
constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED
// Posted to the main window by a reader's default action: wparam 0 for element lparam, 1 for
// popup item lparam.
constexpr UINT kAccessibleAction = WM_APP + 1;

HMENU BuildPopup(FormWindow::Impl& w);
void MeasureMenuItem(FormWindow::Impl& w, MEASUREITEMSTRUCT& item);
void DrawMenuItem(FormWindow::Impl& w, const DRAWITEMSTRUCT& item);

// The pointer rests on `e` (or on nothing with a hint): a pending or shown hint of another
// element goes, and this one's pause starts.
void HintHover(FormWindow::Impl& w, ElementState* e);
void HintShowPending(FormWindow::Impl& w);
void HintHide(FormWindow::Impl& w);
// The whole balloon window, shadow and tail included, around a hint's lines.
SIZE HintBalloonSize(const std::vector<std::wstring>& lines);
// The width of a button's glyph and caption side by side, as it draws them.
int ButtonContentWidth(HDC dc, ElementState& e);

HWND CreateBanner(FormWindow::Impl& w, ElementState& e, int controlId);
// Starts or stops the banner's frames: a minimised window plays none.
void PlayBanner(HWND banner, bool play);
// The frame the banner shows.
int BannerFrame(HWND banner);
// What every child window does with the pointer, called with each of its messages: moves go to
// the hint balloon and light a button, a press or a key hides the hint.
void ChildPointer(FormWindow::Impl& w, HWND child, ElementState& e, UINT message);

}  // namespace ui
