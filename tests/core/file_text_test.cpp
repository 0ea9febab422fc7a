// Small files read whole and cut into lines as std::getline cuts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/prefix/core/file_text.h"
#include "tests/support/temp_prefix.h"

// Only '\n' cuts a line: "\n\nthree\r\n" gives two empty lines, then "three" with its '\r' kept,
// and a final '\n' adds no empty last line.
TEST(FileText, LinesAreCutAsGetlineCutsThem) {
  struct Case {
    std::string text;
    std::vector<std::string_view> lines;
  };
  // The last case is built with an explicit length of 4, so its NUL byte stays in the text and
  // must survive inside the line.
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"\n\nthree\r\n", {"", "", "three\r"}},
      {std::string("a\0b\n", 4), {std::string_view("a\0b", 3)}},
  };
  for (const Case& c : cases) EXPECT_EQ(zfiles::TextLines(c.text), c.lines) << c.text;
}

TEST(FileText, ReadsWholeFilesAndNothingElse) {
  TempDir dir;
  const std::string big(200000, 'x');
  WriteBytes(dir.Path() / "big", big + "\n");
  EXPECT_EQ(zfiles::ReadWholeFile(dir.Path() / "big", 1 << 20), big + "\n");
  WriteBytes(dir.Path() / "empty", "");
  // A limit of 0 still admits an empty file, so a file whose size equals the limit is read.
  EXPECT_EQ(zfiles::ReadWholeFile(dir.Path() / "empty", 0), std::string());
  EXPECT_EQ(zfiles::ReadWholeFile(dir.Path() / "missing", 1), std::nullopt);
  EXPECT_EQ(zfiles::ReadWholeFile(dir.Path(), 1), std::nullopt);  // a folder
  // The file holds 200,001 bytes (the x's plus the newline) against a limit of 200,000.
  EXPECT_EQ(zfiles::ReadWholeFile(dir.Path() / "big", big.size()), std::nullopt);  // one byte over its limit
}
