// A message box's lines as a Chinese reader expects them broken, with a measure that counts a
// wide character as two units and any other as one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/box_lines.h"

namespace {

int Units(std::u16string_view s) {
  int n = 0;
  for (char16_t c : s) n += c >= 0x2E80 ? 2 : 1;
  return n;
}

std::vector<std::u16string> Lines(std::u16string_view text, int max) { return BoxLines(text, max, Units); }

TEST(BoxLines, BreaksWhereChineseAllows) {
  struct Case {
    const char* name;
    std::u16string text;
    int max;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"fits", u"已经是最新版本，要重头开始了！", 40, {u"已经是最新版本，要重头开始了！"}},
      {"cr_and_empty_lines", u"修复完成！\r\r\u3000\u3000共修改了4项", 40, {u"修复完成！", u"", u"\u3000\u3000共修改了4项"}},
      {"between_chinese_characters", u"一二三四五六七八", 10, {u"一二三四五", u"六七八"}},
      // The comma would start the second line: the character before it goes along.
      {"closing_punctuation_never_starts_a_line", u"一二三四，五六七八", 8, {u"一二三", u"四，五六", u"七八"}},
      {"opening_punctuation_never_ends_a_line", u"一二三四（五六）七八", 10, {u"一二三四", u"（五六）", u"七八"}},
      // "子。" alone on the last line takes the character before it along.
      {"one_character_never_alone", u"一二三四五六七八九子。", 18, {u"一二三四五六七八", u"九子。"}},
      {"at_spaces_between_latin_words", u"CorelDRAW 13.0 repaired here", 16, {u"CorelDRAW 13.0", u"repaired here"}},
      {"latin_word_kept_whole_among_chinese", u"安装了CorelDRAW版本", 14, {u"安装了", u"CorelDRAW版本"}},
      {"a_word_wider_than_the_box_is_cut", u"C:\\Program_Files\\Corel", 10, {u"C:\\Program", u"_Files\\Cor", u"el"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = Lines(c.text, c.max);
    EXPECT_EQ(lines, c.lines);
    for (const std::u16string& line : lines) {
      EXPECT_LE(Units(line), c.max);
      if (!line.empty()) {
        EXPECT_FALSE(ClosingPunctuation(line.front()));
      }
    }
  }
}

}  // namespace
