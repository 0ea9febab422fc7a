#include "system/texts.h"

#include <string>
#include <vector>

AnsiString Txt(TextId id) { return A(TextOf(id)); }

// Filled in code page 936 itself, so that a value comes through byte for byte whatever it holds.
AnsiString Txt(TextId id, std::initializer_list<AnsiString> values) { return FillPlaceholders936(A(TextOf(id)), values); }

AnsiString FillPlaceholders936(const AnsiString& pattern, std::initializer_list<AnsiString> values) {
  std::vector<std::string_view> views(values.begin(), values.end());
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (c >= 0x81 && i + 1 < pattern.size()) {  // a lead byte: the pair goes as it is
      out += pattern[i];
      out += pattern[++i];
      continue;
    }
    if (c == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' && pattern[i + 2] == '}') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
      if (n < views.size()) {
        out += views[n];
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}
