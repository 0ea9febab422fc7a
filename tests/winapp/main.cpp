// The window tests' entry: a single-threaded COM apartment, as the program has it. The one
// argument left after GoogleTest's own is ZorvinCD.exe, for the tests that start it.
#include <gtest/gtest.h>

#include "system/comobj.h"
#include "tests/winapp/windows_side.h"

int main(int argc, char** argv) {
  CoInitialize(nullptr);
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) win::ProgramFile() = argv[1];
  const int code = RUN_ALL_TESTS();
  CoUninitialize();
  return code;
}
