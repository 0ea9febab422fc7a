// The hint balloon's layout that both windows use: its place beside the pointer on the screen,
// its size and body, and the lines of a hint text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontend/hint_layout.h"

namespace {

TEST(HintLayout, UpRightOfThePointerUnlessThatLeavesTheScreen) {
  const Form::Box screen{0, 0, 800, 600};
  const HintSize balloon{200, 100};
  // The tail's tip, the corner nearest the pointer, is on it; the balloon never leaves the screen.
  struct Case {
    Form::Point pointer;
    bool up, right;
    Form::Point topLeft;
  } cases[] = {
      {{300, 300}, true, true, {300, 201}},
      {{700, 300}, true, false, {501, 201}},  // no room on the right
      {{300, 50}, false, true, {300, 50}},    // no room above
      {{700, 50}, false, false, {501, 50}},   // top-right corner
      {{600, 99}, true, true, {600, 0}},      // just fits
  };
  for (const Case& c : cases) {
    const HintPlacement p = PlaceHint(c.pointer, balloon, screen);
    const std::string at = std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y);
    EXPECT_EQ(p.up, c.up) << at;
    EXPECT_EQ(p.right, c.right) << at;
    EXPECT_EQ(p.topLeft, c.topLeft) << at;
  }
  // On a screen too small for either side it is pushed back onto the screen; a screen that does
  // not start at 0 (a second monitor) is kept to as well.
  const HintPlacement squeezed = PlaceHint({150, 50}, balloon, {0, 0, 300, 120});
  EXPECT_FALSE(squeezed.up);
  EXPECT_FALSE(squeezed.right);
  EXPECT_EQ(squeezed.topLeft, (Form::Point{0, 20}));
  EXPECT_EQ(PlaceHint({1930, 40}, balloon, {1920, 0, 1280, 1024}).topLeft, (Form::Point{1930, 40}));
}

TEST(HintLayout, SizeAndBodyFromTheFormsMeasures) {
  const HintMeasures m = MeasuresOf(Form::Hints());
  const HintSize size = BalloonSize(100, 3, 15, m);
  EXPECT_EQ(size, (HintSize{100 + 2 * m.padding + m.shadow, 45 + 2 * m.padding + m.tail + m.shadow}));
  // The tail's band is below the body when the balloon stands above the pointer, above it otherwise.
  const Form::Box up = BalloonBody(size, true, m), down = BalloonBody(size, false, m);
  EXPECT_EQ(up.top, 0);
  EXPECT_EQ(down.top, m.tail);
  EXPECT_EQ(up.height, 45 + 2 * m.padding);
  EXPECT_EQ(down.Right(), size.width - m.shadow);
  // Scaled for a dense screen, each measure alike.
  const HintMeasures twice = MeasuresOf(Form::Hints(), [](int px) { return px * 2; });
  EXPECT_EQ(twice.padding, 2 * m.padding);
  EXPECT_EQ(twice.tailFar, 2 * m.tailFar);
}

TEST(HintLayout, LinesEndAtEachLineBreak) {
  using Lines = std::vector<std::u16string_view>;
  struct Case {
    std::u16string_view hint;
    Lines lines;
  } cases[] = {
      {u"甲\r\r乙\r丙", {u"甲", u"", u"乙", u"丙"}},  // CR CR leaves an empty line
      {u"甲\r\n乙\n丙", {u"甲", u"乙", u"丙"}},       // CR LF ends one line
      {u"甲\n\r乙", {u"甲", u"", u"乙"}},            // LF CR ends two
      {u"甲\r", {u"甲", u""}},
      {u"", {u""}},
  };
  for (const Case& c : cases) EXPECT_EQ(HintLines(c.hint), c.lines);
  // The same for the Win32 window's wide strings.
  EXPECT_EQ(HintLines(std::wstring_view(L"a\r\nb")), (std::vector<std::wstring_view>{L"a", L"b"}));
}

TEST(HintLayout, OneLineForAReaderWithoutTheIndents) {
  EXPECT_EQ(HintAsOneLine(std::u16string_view(u"\u3000\u3000这里是\r\r\u3000及其它\r\n软件\u3000！")),
            u"这里是及其它软件\u3000！");  // only a line's leading ideographic spaces go
  EXPECT_EQ(HintAsOneLine(std::wstring_view(L"")), L"");
}

}  // namespace
