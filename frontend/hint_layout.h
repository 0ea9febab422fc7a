// The hint balloon's layout, the same in both windows: the text's lines, the balloon's size for
// them, where it stands beside the pointer and where its body lies within it. Each window only
// measures its text and draws. And a hint as a screen reader is given it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form/window_form.h"

// The form's balloon measures in the window's pixels.
struct HintMeasures {
  int padding, tail, shadow, radius, tailNear, tailFar;
};

// `scale` turns the form's pixels at 96 dpi into the window's; none keeps them.
HintMeasures MeasuresOf(const Form::HintStyle& style, int (*scale)(int) = nullptr);

struct HintSize {
  int width, height;
  bool operator==(const HintSize&) const = default;
};

// The whole balloon window, shadow and tail included, around `lines` lines of text, the
// longest `textWidth` wide, each `lineHeight` high.
HintSize BalloonSize(int textWidth, int lines, int lineHeight, const HintMeasures& m);

struct HintPlacement {
  Form::Point topLeft;  // of the balloon window
  bool up;              // above the pointer, the tail pointing down at it
  bool right;           // right of the pointer
};

// Up and right of the pointer first, the tail's tip (the window corner nearest the pointer) on
// it; to its left where the balloon would leave the screen on the right, below it where it
// would leave the screen at the top; pushed back onto the screen, not cut off, when it fits
// neither way.
HintPlacement PlaceHint(Form::Point pointer, HintSize balloon, const Form::Box& screen);

// The body within the balloon window: the band beside it on the pointer's side holds the tail,
// the shadow lies outside it on the right and below. The text starts `padding` inside it.
Form::Box BalloonBody(HintSize balloon, bool up, const HintMeasures& m);

// The tail, as pixels of the balloon window: its tip in the window corner nearest the pointer,
// its base on the row one pixel inside the body's edge on the pointer's side, from `tailNear`
// to `tailFar` pixels in from the body's side nearest the pointer.
struct HintTail {
  Form::Point tip, nearBase, farBase;
};
HintTail BalloonTail(HintSize balloon, bool up, bool right, const HintMeasures& m);

// A hint text's lines: every CR or LF ends a line, CR LF ending one, so CR CR leaves an empty
// line between. The views point into `hint`.
template <class Char>
std::vector<std::basic_string_view<Char>> HintLines(std::basic_string_view<Char> hint) {
  std::vector<std::basic_string_view<Char>> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < hint.size(); ++i) {
    if (hint[i] != Char('\r') && hint[i] != Char('\n')) continue;
    lines.push_back(hint.substr(start, i - start));
    if (hint[i] == Char('\r') && i + 1 < hint.size() && hint[i + 1] == Char('\n')) ++i;
    start = i + 1;
  }
  lines.push_back(hint.substr(start));
  return lines;
}

// A hint as one line for a screen reader: its line breaks fall mid-phrase, so the lines join
// without a gap, and the ideographic spaces that indent a line go.
template <class Char>
std::basic_string<Char> HintAsOneLine(std::basic_string_view<Char> hint) {
  std::basic_string<Char> line;
  for (std::basic_string_view<Char> part : HintLines(hint)) {
    while (!part.empty() && part.front() == Char(0x3000)) part.remove_prefix(1);
    line += part;
  }
  return line;
}
