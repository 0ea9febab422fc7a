// The text catalogue: every entry named once, readable in the logic's code page and back, its
// placeholders numbered without a gap; the one formatter puts values where the text says, in
// any order, and never mistakes half a Chinese character for a placeholder.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "system/texts.h"

namespace {

TEST(TextCatalogue, EveryEntryIsNamedOnceAndSurvivesTheCodePage) {
  std::set<std::string> names;
  const std::regex nameForm("[a-z0-9_]+(\\.[a-z0-9_]+)+");
  for (int i = 0; i < static_cast<int>(TextId::Count_); ++i) {
    const auto id = static_cast<TextId>(i);
    const std::string name(TextName(id)), text(TextOf(id));
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::regex_match(name, nameForm));
    EXPECT_TRUE(names.insert(name).second) << "named twice";
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(Cp936ToUtf8(Txt(id)), text);
    // Placeholders {1}…{n}, each number up to the highest used.
    int highest = 0;
    std::set<int> used;
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
      if (at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' && text[at + 2] == '}') {
        used.insert(text[at + 1] - '0');
        highest = std::max(highest, text[at + 1] - '0');
      }
    EXPECT_EQ(static_cast<int>(used.size()), highest);
  }
}

TEST(TextCatalogue, TheFormatterPutsValuesWhereTheTextSays) {
  const struct {
    std::string pattern;
    std::vector<std::string> values;
    std::string out;
  } cases[] = {
      {"{1} to {2}", {"3", "13"}, "3 to 13"},
      {"{2}, then {1}", {"a", "b"}, "b, then a"},
      {"{1}{1}", {"x"}, "xx"},
      {"{3} stays", {"a"}, "{3} stays"},
      {"{} {x} {10}", {"a"}, "{} {x} {10}"},
      {"values are not read again: {1}", {"{2}"}, "values are not read again: {2}"},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> v(c.values.begin(), c.values.end());
    const std::string out = c.values.size() == 1 ? FillPlaceholders(c.pattern, {v[0]})
                                                 : FillPlaceholders(c.pattern, {v[0], v[1]});
    EXPECT_EQ(out, c.out) << c.pattern;
    const AnsiString cp = c.values.size() == 1 ? FillPlaceholders936(c.pattern, {c.values[0]})
                                               : FillPlaceholders936(c.pattern, {c.values[0], c.values[1]});
    EXPECT_EQ(cp, c.out) << c.pattern;
  }
  // 亄 is 81 7B in code page 936: its trail byte is "{", and "亄1}" holds no placeholder.
  EXPECT_EQ(FillPlaceholders936(A("亄1} {1}"), {"v"}), A("亄1} v"));
  EXPECT_EQ(Txt(TextId::RepairNotInstalled, {"12.0"}), A("　　您的电脑中没有安装 CorelDRAW 12.0，所以也不用修复！\r\r非常感谢您使用本软件！！"));
}

}  // namespace
