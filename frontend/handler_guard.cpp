#include "frontend/handler_guard.h"

#include <exception>

#include "system/application.h"
#include "system/exceptions.h"

void Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Exception& e) {
    Application.ShowException(e);
  } catch (const std::exception& e) {
    // Messages of the C++ library and of Qt-side code are UTF-8 (mostly ASCII); the box wants
    // code page 936.
    const std::string what = e.what();
    Application.ShowException(Exception(IsValidUtf8(what) ? Utf16ToCp936(Utf8ToUtf16(what)) : what));
  } catch (...) {
    Application.ShowException(Exception("Unknown exception"));
  }
}
