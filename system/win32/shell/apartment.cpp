// COM on Windows: a single-threaded apartment, as the shell link object wants one.
#include "system/common/shell/com_backend.h"
#include "system/win32/api.h"

namespace zcom {

HRESULT StartApartment() { return zwin::EnterApartment(); }
void EndApartment() { zwin::LeaveApartment(); }

}  // namespace zcom
