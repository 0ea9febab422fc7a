/*
 * Computes the hint balloon's geometry as plain numbers. MeasuresOf scales the style, BalloonSize
 * wraps the text in padding, tail and shadow, and PlaceHint picks a side of the pointer and clamps
 * the balloon onto the screen. BalloonBody and BalloonTail then locate the drawn shapes inside
 * that size.
 */
#include "frontend/hint_layout.h"

#include <algorithm>

HintMeasures MeasuresOf(const Form::HintStyle& style, int (*scale)(int)) {
  const auto s = [scale](int pixels) { return scale ? scale(pixels) : pixels; };
  return {s(style.padding), s(style.tail), s(style.shadow), s(style.radius), s(style.tailNear), s(style.tailFar)};
}

HintSize BalloonSize(int textWidth, int lines, int lineHeight, const HintMeasures& m) {
  return {textWidth + 2 * m.padding + m.shadow, lines * lineHeight + 2 * m.padding + m.tail + m.shadow};
}

HintPlacement PlaceHint(Form::Point pointer, HintSize balloon, const Form::Box& screen) {
  HintPlacement out;
  out.right = pointer.x + balloon.width <= screen.Right();
  out.up = pointer.y - balloon.height + 1 >= screen.top;
  // For example, with the pointer at x 500, a width of 120 and no room on the right, x = 500 - 120
  // + 1 = 381, so the balloon's rightmost column lies on the pointer.
  int x = out.right ? pointer.x : pointer.x - balloon.width + 1;
  int y = out.up ? pointer.y - balloon.height + 1 : pointer.y;
  x = std::max(screen.left, std::min(x, screen.Right() - balloon.width));
  y = std::max(screen.top, std::min(y, screen.Bottom() - balloon.height));
  out.topLeft = {x, y};
  return out;
}

Form::Box BalloonBody(HintSize balloon, bool up, const HintMeasures& m) {
  return {0, up ? 0 : m.tail, balloon.width - m.shadow, balloon.height - m.tail - m.shadow};
}

HintTail BalloonTail(HintSize balloon, bool up, bool right, const HintMeasures& m) {
  const Form::Box body = BalloonBody(balloon, up, m);
  const int baseY = up ? body.Bottom() - 2 : body.top + 1;
  const auto baseX = [&](int in) { return right ? body.left + in : body.Right() - 1 - in; };
  return {{right ? 0 : balloon.width - m.shadow - 1, up ? balloon.height - m.shadow - 1 : 0},
          {baseX(m.tailNear), baseY},
          {baseX(m.tailFar), baseY}};
}
