// The key TRegistry holds open on Windows: a real registry handle, closed with the object.
#pragma once

#include "system/registry.h"

class RegistryBackend {
 public:
  RegistryBackend() = default;
  ~RegistryBackend() { Reset(nullptr); }
  RegistryBackend(const RegistryBackend&) = delete;
  RegistryBackend& operator=(const RegistryBackend&) = delete;

  void* Current() const { return key_; }
  // Takes over `key` (may be null) and closes the one held before.
  void Reset(void* key);

 private:
  void* key_ = nullptr;
};
