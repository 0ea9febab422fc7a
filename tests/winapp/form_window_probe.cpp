/*
 * Gives tests read access to a ui::FormWindow's inner state. It recovers the Impl record the
 * window keeps in its handle's GWLP_USERDATA slot and answers from that record's element states,
 * timer flag, popup and balloon handles. The measuring helpers call the same ui routines the
 * window calls (ButtonContentWidth, MeasureMenuItem, HintBalloonSize), so the numbers they return
 * are those the window works with.
 */
#include "tests/winapp/form_window_probe.h"

#include "frontend/hint_layout.h"
#include "winapp/ui/impl.h"

namespace probe {
namespace {

const ui::FormWindow::Impl& Of(const ui::FormWindow& w) {
  const HWND hwnd = static_cast<HWND>(w.Handle());
  // Requires that the handle's user data holds the window's Impl pointer.
  return *reinterpret_cast<const ui::FormWindow::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Find's result is dereferenced unchecked, so element must name an element of the form.
const ui::ElementState& Element(const ui::FormWindow& w, const char* element) { return *Of(w).Find(element); }

// Turns edges into origin and size: {10, 20, 110, 70} becomes {10, 20, 100, 50}.
ui::Rect Box(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

std::u16string Hint(const ui::FormWindow& w, const char* element) { return ui::Narrow16(Element(w, element).hint); }

bool Visible(const ui::FormWindow& w, const char* element) { return Element(w, element).visible; }

bool Enabled(const ui::FormWindow& w, const char* element) { return Element(w, element).enabled; }

std::string PictureOf(const ui::FormWindow& w, const char* element) { return Element(w, element).picture; }

bool DetectTimerRunning(const ui::FormWindow& w) { return Of(w).timerRunning; }

void* ElementWindow(const ui::FormWindow& w, const char* element) { return Element(w, element).hwnd; }

void* PopupMenu(const ui::FormWindow& w) { return Of(w).popup; }

ui::Rect ClientRect(const ui::FormWindow& w) {
  RECT r;
  GetClientRect(Of(w).hwnd, &r);
  // A client rectangle's origin is 0,0, so right and bottom are the width and height.
  return {0, 0, r.right, r.bottom};
}

ui::Rect HintBox(const ui::FormWindow& w) {
  const HWND balloon = Of(w).balloon;
  // A missing or hidden balloon gives a default Rect, which tests read through its zero width.
  if (!balloon || !IsWindowVisible(balloon)) return {};
  RECT r;
  GetWindowRect(balloon, &r);
  return Box(r);
}

int BannerFrame(const ui::FormWindow& w) {
  // Uses the first banner element that has a window, and 0 when none has one.
  for (const ui::ElementState& e : Of(w).elements)
    if (e.def->kind == Form::Kind::Banner && e.hwnd) return ui::BannerFrame(e.hwnd);
  return 0;
}

int ButtonContentWidth(const ui::FormWindow& w, const char* element) {
  auto& impl = const_cast<ui::FormWindow::Impl&>(Of(w));
  // The device context comes from the form's own window and is released after the measurement.
  HDC dc = GetDC(impl.hwnd);
  const int width = ui::ButtonContentWidth(dc, *impl.Find(element));
  ReleaseDC(impl.hwnd, dc);
  return width;
}

int MenuItemWidth(const ui::FormWindow& w, std::size_t item) {
  MEASUREITEMSTRUCT m{};
  m.CtlType = ODT_MENU;
  // The item index goes in itemData, and the width is read back from itemWidth after
  // MeasureMenuItem fills it in.
  m.itemData = item;
  ui::MeasureMenuItem(const_cast<ui::FormWindow::Impl&>(Of(w)), m);
  return static_cast<int>(m.itemWidth);
}

ui::Rect HintBalloon(const std::u16string& hint) {
  std::vector<std::wstring> lines;
  // Each line from HintLines is widened one code unit at a time into the wide strings
  // HintBalloonSize takes.
  for (std::u16string_view line : HintLines(std::u16string_view(hint))) lines.emplace_back(line.begin(), line.end());
  const SIZE size = ui::HintBalloonSize(lines);
  return {0, 0, size.cx, size.cy};
}

}  // namespace probe
