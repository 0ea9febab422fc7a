// Code page 936 conversions: round trips, byte counting and damaged input.
#include <gtest/gtest.h>

#include "system/application.h"
#include "system/codepage.h"

TEST(Codepage, RoundTripsAndCountsBytes) {
  const AnsiString title = A("绘影通之CorelDRAW篇");
  EXPECT_EQ(title.size(), 4u * 2 + 9 + 2);
  EXPECT_EQ(Cp936ToUtf8(title), "绘影通之CorelDRAW篇");
  EXPECT_EQ(A("、"), "\xA1\xA2");
  EXPECT_EQ(A("\u3000"), "\xA1\xA1");
  EXPECT_EQ(Cp936ToUtf16(title), u"绘影通之CorelDRAW篇");
  EXPECT_EQ(Utf16ToCp936(u"绘影通"), A("绘影通"));
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("工作区 x")), "工作区 x");
}

TEST(Codepage, DamagedInputNeverThrows) {
  // A lead byte without its trail, a lone byte 0x80 and 0xFF: each becomes a replacement.
  EXPECT_EQ(Cp936ToUtf8("a\xB9"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Cp936ToUtf8("\xFF" "b"), "\xEF\xBF\xBD" "b");
  EXPECT_EQ(A("\xC3"), "?");  // invalid UTF-8 in
  EXPECT_EQ(Utf16ToCp936(u"\xD800x"), "?x");  // lone surrogate
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));
  EXPECT_FALSE(IsValidUtf8("\xE5\xB7"));
  EXPECT_TRUE(IsValidUtf8("工作"));
}

TEST(StandardExceptionBox, FullStopOnlyAfterCharactersSortingAfterDot) {
  EXPECT_EQ(ExceptionBoxText("Unable to write to C:\\a.ini"), "Unable to write to C:\\a.ini.");
  EXPECT_EQ(ExceptionBoxText("Invalid data type for 'Installed'"), "Invalid data type for 'Installed'");
  EXPECT_EQ(ExceptionBoxText("Done."), "Done.");
  EXPECT_EQ(ExceptionBoxText(A("失败")), A("失败") + ".");
  EXPECT_EQ(ExceptionBoxText(""), "");
}
