/*
 * Rethrows the exception in flight to sort it by type, and reports its demangled class name, its
 * message as UTF-8 and its address; anything else keeps the defaults.
 */
#include "frontend/unhandled_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "system/exceptions.h"

namespace {

std::string Demangled(const std::type_info& type) {
  int status = 0;
  // When demangling fails, the raw type name is used, and free accepts the null result.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

}  // namespace

UnhandledError CurrentUnhandledError() {
  UnhandledError out;
  try {
    throw;
  } catch (const Exception& e) {
    out = {Demangled(typeid(e)), Cp936ToUtf8(e.Message), &e};
  } catch (const std::exception& e) {
    // Messages of the C++ library are UTF-8 (mostly ASCII); ours are code page 936.
    const std::string what = e.what();
    out = {Demangled(typeid(e)), IsValidUtf8(what) ? what : Cp936ToUtf8(what), &e};
  } catch (...) {
  }
  return out;
}
