// Value lines of a hive file: `"Name"=data` or `@=data`, with the data forms Wine writes
// (string, str(N):, dword:, hex:, hex(N): with backslash-newline continuations).
#pragma once

#include <cstdint>
#include <string>

namespace hive {

struct ValueLine {
  const char* nameBegin = nullptr;  // the name token as stored: `@` or the quoted name
  const char* nameEnd = nullptr;
  const char* end = nullptr;        // the newline ending the value (after continuations), or eof
  std::u16string name;              // decoded; empty for the default value
};

// Reads the name of the value line at p, up to its '='. False when the line is no value line
// or its name is malformed.
bool ReadValueName(const char* p, const char* end, ValueLine& line, const char** afterEquals);
// The same check of the name's form as ReadValueName, without keeping the name.
bool CheckValueName(const char* p, const char* end, const char** afterEquals);

struct ValueData {
  uint32_t type = 0;
  std::string bytes;  // raw data, UTF-16LE for the string forms
};

// Parses the data after '='. `next` receives the newline that ends the value (or eof). False
// when the data is malformed; Wine keeps such a value as an empty REG_NONE.
bool ParseValueData(const char* p, const char* end, ValueData& data, const char** next);

// The same check of the data's form as ParseValueData, without keeping the bytes.
bool CheckValueData(const char* p, const char* end, const char** next);

// Just finds where a value line ends, continuations included.
const char* SkipValue(const char* p, const char* end);

}  // namespace hive
