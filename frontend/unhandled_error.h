// What the report of an error that ends start-up says about it, without any toolkit: both
// front ends show it in their own "Application Error" box.
#pragma once

#include <string>

struct UnhandledError {
  std::string className = "Exception";
  std::string message;  // UTF-8
  const void* address = nullptr;
};

// The exception being handled; call from a catch.
UnhandledError CurrentUnhandledError();
