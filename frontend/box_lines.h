// The lines of a message box's text, as a Chinese reader expects them broken: every CR or LF
// ends a line; a longer line breaks between any two Chinese characters or at a space between
// Latin words, never before closing punctuation or after opening punctuation, and never leaves
// one character alone on the last line of a paragraph. The window measures; this decides.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Whether a line may not start with `c` (。，、！？：；）》」』… and their Latin kin).
bool ClosingPunctuation(char16_t c);
// Whether a line may not end with `c` (（《「『“ and their Latin kin).
bool OpeningPunctuation(char16_t c);

// `width` gives the width of a piece of one line in the box's font; no line is wider than
// `maxWidth` unless one word alone is (a Latin word too long is then cut where it must be).
std::vector<std::u16string> BoxLines(std::u16string_view text, int maxWidth,
                                     const std::function<int(std::u16string_view)>& width);
