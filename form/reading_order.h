// The keyboard's way through the window: the elements Tab reaches, in the order the eye reads
// them, worked out from where the form places them.
#pragma once

#include <algorithm>
#include <vector>

#include "form/window_form.h"

namespace Form {

// The elements the keyboard reaches (buttons, the banner, the pictures a click is wired to), in
// the order the eye reads the window: row by row from the top, left to right within a row. An
// element belongs to the row of the one above it when its middle lies within that one's height.
inline std::vector<const Element*> ReadingOrder() {
  std::vector<const Element*> reached;
  for (const Element& e : Elements())
    if (e.tabOrder >= 0 || e.click != Handler::None) reached.push_back(&e);
  const auto middle = [](const Element* e) { return e->box.top * 2 + e->box.height; };  // twice over
  std::stable_sort(reached.begin(), reached.end(), [&](const Element* a, const Element* b) { return middle(a) < middle(b); });
  std::vector<const Element*> order;
  for (size_t row = 0; row < reached.size();) {
    const Box& first = reached[row]->box;
    size_t end = row + 1;
    while (end < reached.size() && middle(reached[end]) < first.Bottom() * 2) ++end;
    std::stable_sort(reached.begin() + static_cast<long>(row), reached.begin() + static_cast<long>(end),
                     [](const Element* a, const Element* b) { return a->box.left < b->box.left; });
    order.insert(order.end(), reached.begin() + static_cast<long>(row), reached.begin() + static_cast<long>(end));
    row = end;
  }
  return order;
}

}  // namespace Form
