// JSON for what the program prints for scripts: a string literal of UTF-8 text.
#pragma once

#include <string>

// The text as a JSON string, quotes included. A name that is not UTF-8 cannot be carried as it
// is: each byte of it that does not decode becomes U+FFFD.
std::string JsonString(const std::string& utf8);
