#include "system/sysutils.h"

AnsiString ExtractFilePath(const AnsiString& fileName) {
  size_t end = 0;  // one past the last delimiter seen
  for (size_t i = 0; i < fileName.size(); ++i) {
    const auto c = static_cast<unsigned char>(fileName[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < fileName.size()) {
      ++i;  // lead byte: its trail byte is part of the same character
      continue;
    }
    if (c == '\\' || c == ':') end = i + 1;
  }
  return fileName.substr(0, end);
}
