// Caseless comparison of Unix file names (UTF-8), the way Windows programs expect names to
// match: every character compared by its upper-case form, not only ASCII.
#pragma once

#include <string>
#include <string_view>

namespace zfiles {

// The name with each character folded to upper case. Bytes that are not valid UTF-8 stay
// distinct from every real character, so a damaged name only ever matches itself.
std::u32string FoldCase(std::string_view utf8);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zfiles
