// What a backend supplies to the COM layer: the calling thread's apartment and the shell link
// class.
#pragma once

#include "system/comobj.h"

namespace zcom {

// Enters a single-threaded apartment (once per CoInitialize) and leaves it again.
HRESULT StartApartment();
void EndApartment();

}  // namespace zcom

// A new shell link object: IShellLinkA and IPersistFile.
ComPtr<IUnknown> CreateShellLinkObject();
