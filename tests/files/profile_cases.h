// Profile-file writes and the bytes they must leave, shared by the unit test of our writer and
// the check that runs the same calls through Wine's WritePrivateProfileStringA.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct ProfileCall {
  std::string Section, Key, Value;  // CP936 bytes
};

struct ProfileCase {
  const char* Name;
  std::optional<std::string> Before;  // nothing: no file yet
  std::vector<ProfileCall> Calls;
  std::string After;
  bool Untouched = false;  // the file must not even be rewritten
  // A byte of After that Wine takes from memory it never set (the other half of an odd last
  // byte of a UTF-16 file); the check against Wine does not compare it.
  std::optional<size_t> WineUnsetByte = std::nullopt;
};
// The test lists show a case by its name rather than as bytes.
inline void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.Name; }

inline std::string Utf16Le(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return out;
}

inline std::string Utf16Be(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  return out;
}

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

// 绘影通 in CP936 and UTF-8; 乚 is 81 5D in CP936 (its trail byte looks like ']'); 丄 and 乤
// (81 41, 81 61) differ only by a trail byte that looks like 'A' / 'a'.
inline const std::string kHuiYingTongGbk = "\xBB\xE6\xD3\xB0\xCD\xA8";
inline const std::string kHuiYingTongUtf8 = "\xE7\xBB\x98\xE5\xBD\xB1\xE9\x80\x9A";

inline std::vector<ProfileCase> ProfileCases() {
  const std::string crlf = "\r\n";
  return {
      {"NewFile", std::nullopt, {{"Sec", "Key", "Val"}}, "[Sec]\r\nKey=Val\r\n"},
      {"NewSectionAtEndNoBlankLine", "[A]\r\nx=1\r\n", {{"B", "y", "2"}}, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"NoFinalNewline", "[A]\r\nx=1", {{"B", "y", "2"}}, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"NewKeyAtEndOfSectionBlankLinesDropped", "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n", {{"A", "y", "2"}},
       "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n"},
      {"StoredSpellingKept", "[SECTION]\r\nKEY=old\r\n", {{"section", "key", "new"}}, "[SECTION]\r\nKEY=new\r\n"},
      {"BlanksAroundKeyAndValue", "[A]\r\n  Key  =  old value  \r\n", {{"A", "key", "new"}}, "[A]\r\nKey=new\r\n"},
      {"OtherLinesNormalised", "[A]\r\nk = 1\r\n[B]\r\n m =  2 \r\n;c\r\nnoeq\r\n", {{"B", "n", "3"}},
       "[A]\r\nk=1\r\n[B]\r\nm=2\r\n;c\r\nnoeq\r\nn=3\r\n"},
      {"LfBecomesCrlf", "[A]\nx=1\n", {{"A", "y", "2"}}, "[A]\r\nx=1\r\ny=2\r\n"},
      {"CrOnlyLineEnds", "[A]\rx=1\r", {{"A", "y", "2"}}, "[A]\r\nx=1\r\ny=2\r\n"},
      {"SameValueUntouched", "[A]\nx=1\n", {{"A", "x", "1"}}, "[A]\nx=1\n", true},
      {"SameValueBetweenBlanksUntouched", "[A]\r\nk = 1 \r\n\r\n", {{"A", "k", "1"}}, "[A]\r\nk = 1 \r\n\r\n", true},
      {"ValueComparedWithCase", "[A]\r\nk=abc\r\n", {{"A", "k", "ABC"}}, "[A]\r\nk=ABC\r\n"},
      {"QuotedValueIsAnotherValue", "[A]\r\nk=\"1\"\r\n", {{"A", "k", "1"}}, "[A]\r\nk=1\r\n"},
      {"FirstMatchingSection", "[A]\r\nx=1\r\n[a]\r\nx=2\r\n", {{"A", "x", "9"}}, "[A]\r\nx=9\r\n[a]\r\nx=2\r\n"},
      {"FirstMatchingKey", "[A]\r\nk=1\r\nK=2\r\n", {{"A", "k", "3"}}, "[A]\r\nk=3\r\nK=2\r\n"},
      {"LinesBeforeFirstSection", ";c\r\nx = 1\r\n\r\n[A]\r\nk=1\r\n", {{"A", "y", "2"}},
       ";c\r\nx=1\r\n[A]\r\nk=1\r\ny=2\r\n"},
      {"EmptySectionIsTheStart", "[A]\r\nk=1\r\n", {{"", "z", "2"}}, "z=2\r\n[A]\r\nk=1\r\n"},
      {"HeaderBlanksAndTrailingText", "  [ A ] ;c\r\nk=1\r\n", {{"A", "y", "2"}}, "[A]\r\nk=1\r\ny=2\r\n"},
      {"HeaderNameUpToLastBracket", "[A]x]\r\nk=1\r\n", {{"A]x", "y", "2"}}, "[A]x]\r\nk=1\r\ny=2\r\n"},
      {"UnclosedHeaderIsAKey", "[A\r\nk=1\r\n", {{"A", "y", "2"}}, "[A\r\nk=1\r\n[A]\r\ny=2\r\n"},
      // Only a later re-read of the file trims what a caller stored.
      {"CallerBlanksLeadingDroppedTrailingKept", "[A]\r\nk=1\r\n", {{"  A ", "  n  ", "  v v  "}},
       "[A]\r\nk=1\r\nn  =v v  \r\n"},
      {"CallerBlanksOfNewSection", "[A]\r\nk=1\r\n", {{"  A ", "  n  ", "  v v  "}, {"  B  ", "m", "1"}},
       "[A]\r\nk=1\r\nn=v v\r\n[B  ]\r\nm=1\r\n"},
      {"TabsAndFeedsAreBlanks", "[A]\r\n\t\vk\f=\t1\t\r\n", {{"A", "k", "2"}}, "[A]\r\nk=2\r\n"},
      {"KeyWithoutEqualsGetsValue", "[A]\r\nnoeq\r\n", {{"A", "noeq", ""}}, "[A]\r\nnoeq=\r\n"},
      {"ChineseNamesInAnsiFile", "[" + kHuiYingTongGbk + "]\r\n" + kHuiYingTongGbk + "=1\r\n",
       {{kHuiYingTongGbk, kHuiYingTongGbk, "2"}}, "[" + kHuiYingTongGbk + "]\r\n" + kHuiYingTongGbk + "=2\r\n"},
      {"TrailByteIsNoBracket", "[x\x81\x5Dy\r\nk=1\r\n", {{"A", "z", "2"}}, "[x\x81\x5Dy\r\nk=1\r\n[A]\r\nz=2\r\n"},
      {"TrailByteIsNoLetter", "[\x81\x41]\r\nk=1\r\n", {{"\x81\x61", "y", "2"}},
       "[\x81\x41]\r\nk=1\r\n[\x81\x61]\r\ny=2\r\n"},
      {"Utf8BomKeptAnsiConverted", "\xEF\xBB\xBF[" + kHuiYingTongUtf8 + "]\r\nx=1\r\n",
       {{kHuiYingTongGbk, "y", kHuiYingTongGbk}},
       "\xEF\xBB\xBF[" + kHuiYingTongUtf8 + "]\r\nx=1\r\ny=" + kHuiYingTongUtf8 + crlf},
      {"Utf16LeStays", "\xFF\xFE" + Utf16Le(u"[A]\r\nx=1\r\n"), {{"A", "y", kHuiYingTongGbk}},
       "\xFF\xFE" + Utf16Le(u"[A]\r\nx=1\r\ny=\u7ed8\u5f71\u901a\r\n")},
      {"Utf16BeStays", "\xFE\xFF" + Utf16Be(u"[A]\r\nx=1\r\n"), {{"A", "y", "2"}},
       "\xFE\xFF" + Utf16Be(u"[A]\r\nx=1\r\ny=2\r\n")},
      // Hostile encodings: the odd last byte of a UTF-16 file, bytes that are no UTF-8 in a file
      // that says it is.
      {"Utf16LeOddLengthKeepsLastByte", "\xFF\xFE" + Utf16Le(u"[A]\r\nx=1\r\n") + "Z", {{"A", "y", "2"}},
       "\xFF\xFE" + Utf16Le(u"[A]\r\nx=1\r\nZ\r\ny=2\r\n"), false, 23},
      {"Utf16BeOddLengthKeepsLastByte", "\xFE\xFF" + Utf16Be(u"[A]\r\nx=1") + "Z", {{"A", "y", "2"}},
       "\xFE\xFF" + Utf16Be(u"[A]\r\nx=1Z\r\ny=2\r\n"), false, 18},
      // One U+FFFD per stray byte, per broken start of a sequence, per lead byte with a second
      // byte that cannot follow it.
      {"Utf8BomBrokenSequencesBecomeReplacementChars",
       "\xEF\xBB\xBF[A]\r\nx=a\xFF\xC3(\xE4\xB8(\xF0\x9F\x98(\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80\xE7\xBB\x98\r\n",
       {{"A", "y", "2"}},
       "\xEF\xBB\xBF[A]\r\nx=a" + Repeat("\xEF\xBF\xBD", 2) + "(\xEF\xBF\xBD(\xEF\xBF\xBD(" + Repeat("\xEF\xBF\xBD", 7) +
           "\xE7\xBB\x98\r\ny=2\r\n"},
      {"RepairOptionsIntoFreshFile",
       std::nullopt,
       {{"Options - General", "StartUpAppDisplay", "1"},
        {"Options - Advanced", "MakeBackupOnSave", "0"},
        {"Bitmap Tile Manager", "TileMgrPrimeDisk", "D:"},
        {"Bitmap Tile Manager", "TileMgrSecDisk", "E:"}},
       "[Options - General]\r\nStartUpAppDisplay=1\r\n[Options - Advanced]\r\nMakeBackupOnSave=0\r\n"
       "[Bitmap Tile Manager]\r\nTileMgrPrimeDisk=D:\r\nTileMgrSecDisk=E:\r\n"},
  };
}
