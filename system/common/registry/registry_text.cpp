/*
 * Decodes the path an OpenKey argument names and the text of a stored string value.
 */
#include "system/common/registry/registry_text.h"

namespace zreg {

AnsiString RequestedPath(const AnsiString& key, bool hasCurrent, const AnsiString& currentPath) {
  // "\A\B" gives "A\B" whatever key is open, while "B" with current key "A" gives "A\B".
  if (!key.empty() && key[0] == '\\') return key.substr(1);
  if (hasCurrent) return currentPath + "\\" + key;
  return key;
}

AnsiString StringValueText(const std::string& utf16le) {
  std::u16string text;
  // Bytes are read as little-endian pairs, and an odd last byte is ignored.
  for (size_t i = 0; i + 1 < utf16le.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) |
                                             static_cast<unsigned char>(utf16le[i + 1]) << 8);
    if (c == 0) break;
    text += c;
  }
  return Utf16ToCp936(text);
}

}  // namespace zreg
