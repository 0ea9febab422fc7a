// The window tests' entry: a single-threaded COM apartment, as the program has it.
#include <gtest/gtest.h>

#include "system/comobj.h"

int main(int argc, char** argv) {
  CoInitialize(nullptr);
  testing::InitGoogleTest(&argc, argv);
  const int code = RUN_ALL_TESTS();
  CoUninitialize();
  return code;
}
