// A wineserver for a test prefix as far as the program can tell: the server folder Wine's
// `wineserver` file names, its lock held by another process, and a stand-in `wine` first on
// PATH. PATH and TMPDIR are restored and the lock holder ended when the object dies.
#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/temp_prefix.h"

class FakeWineserver {
public:
  // wineScript: the body of the stand-in `wine` (a shell script the test writes itself).
  FakeWineserver(const TempPrefix& prefix, const std::string& wineScript);
  ~FakeWineserver();
  FakeWineserver(const FakeWineserver&) = delete;
  FakeWineserver& operator=(const FakeWineserver&) = delete;

private:
  TempDir tmp_;
  pid_t holder_ = -1;
  std::string oldPath_, oldTmp_;
  bool hadTmp_ = false;
};
