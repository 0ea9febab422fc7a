// The program speaks one language while the object lives, and the one it spoke before after:
// a test that checks words says which language they are in.
#pragma once

#include "texts/language.h"

class Speaking {
public:
  explicit Speaking(Language language) : before_(CurrentLanguage()) { SetLanguage(language); }
  ~Speaking() { SetLanguage(before_); }
  Speaking(const Speaking&) = delete;
  Speaking& operator=(const Speaking&) = delete;

private:
  Language before_;
};
