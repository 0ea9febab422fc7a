// The one guard every event handler of the window runs in: an exception the handler lets out
// is shown the way the application's standard exception handler shows it, and the event loop
// goes on. No exception ever reaches Qt.
#pragma once

#include <functional>

void Guarded(const std::function<void()>& handler);
