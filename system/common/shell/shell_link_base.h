// What every backend's shell link object shares: one object behind IShellLinkA and
// IPersistFile, counted references, deleted with its last one.
#pragma once

#include <atomic>

#include "system/comobj.h"

class ShellLinkBase : public IShellLinkA, public IPersistFile {
 public:
  HRESULT QueryInterface(const IID& riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IShellLinkA) {
      *object = static_cast<IShellLinkA*>(this);
    } else if (riid == IID_IPersistFile) {
      *object = static_cast<IPersistFile*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~ShellLinkBase() override = default;

 private:
  std::atomic<ULONG> refs_{1};
};
