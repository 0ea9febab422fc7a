// The window tests' entry: GDI+ and the common controls, a single-threaded COM apartment, as
// the program has them.
#include <gtest/gtest.h>

#include "system/comobj.h"
#include "winapp/ui/form_window.h"

int main(int argc, char** argv) {
  ui::Toolkit toolkit;
  CoInitialize(nullptr);
  testing::InitGoogleTest(&argc, argv);
  const int code = RUN_ALL_TESTS();
  CoUninitialize();
  return code;
}
