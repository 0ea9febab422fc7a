// The shell link object (CLSID_ShellLink) behind IShellLinkA and IPersistFile.
#pragma once

#include "system/comobj.h"

ComPtr<IUnknown> CreateShellLinkObject();
