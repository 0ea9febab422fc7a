// On the prefix there is no COM runtime: our objects live in the program itself, so an
// apartment needs nothing set up.
#include "system/common/shell/com_backend.h"

namespace zcom {

HRESULT StartApartment() { return S_OK; }
void EndApartment() {}

}  // namespace zcom
