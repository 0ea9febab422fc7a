// COM as the program uses it: apartment start-up, creating an object by class id, asking it for
// an interface, and the one class it needs — the shell link, with IShellLinkA and IPersistFile.
// Our shell link writes a real .lnk file onto the prefix, readable by Windows and by Wine.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "system/codepage.h"
#include "system/exceptions.h"

using HRESULT = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using BOOL = int;
using LPCOLESTR = const char16_t*;
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif
#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003);
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001D);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
  friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

inline constexpr CLSID CLSID_ShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IUnknown {
 public:
  static constexpr const IID& iid = IID_IUnknown;
  virtual HRESULT QueryInterface(const IID& riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;  // objects die through Release
};

// The ANSI shell link: a link's target, arguments and working directory, as ANSI texts.
class IShellLinkA : public IUnknown {
 public:
  static constexpr const IID& iid = IID_IShellLinkA;
  virtual HRESULT SetArguments(const char* args) = 0;
  virtual HRESULT SetPath(const char* file) = 0;
  virtual HRESULT SetWorkingDirectory(const char* dir) = 0;
  // Copy the text into buf (at most size bytes with the NUL).
  virtual HRESULT GetArguments(char* buf, int size) = 0;
  virtual HRESULT GetPath(char* buf, int size) = 0;
  virtual HRESULT GetWorkingDirectory(char* buf, int size) = 0;
};

class IPersistFile : public IUnknown {
 public:
  static constexpr const IID& iid = IID_IPersistFile;
  // Writes the object to the file (a Windows path), replacing a file of that name.
  virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;
};

// An owning interface reference: released when it goes out of scope.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  explicit ComPtr(T* adopted) : p_(adopted) {}  // takes over one reference
  ComPtr(const ComPtr& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// COM start-up of the calling thread. CoInitialize answers S_OK the first time and S_FALSE when
// already initialised; each call is matched by one CoUninitialize.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// Creates an object of a registered class. Raises EOleSysError with the system's description
// of the error code when it cannot ("CoInitialize has not been called." before start-up,
// "Class not registered" for an unknown class).
ComPtr<IUnknown> CreateComObject(const CLSID& classId);

// Asks an object for interface T; raises EIntfCastError "Interface not supported" when it lacks it.
template <class T>
ComPtr<T> InterfaceCast(const ComPtr<IUnknown>& object) {
  void* out = nullptr;
  if (!object || FAILED(object->QueryInterface(T::iid, &out)) || !out)
    throw EIntfCastError("Interface not supported");
  return ComPtr<T>(static_cast<T*>(out));
}

// The system's description of a COM error code, as an error box shows it.
AnsiString OleErrorMessage(HRESULT code);

// The table of classes CreateComObject knows. It starts with the shell link. Registering
// replaces a class's maker and returns the previous one (empty when there was none); an empty
// maker removes the class. Tests use this to stand in for a broken system.
using ComClassMaker = std::function<ComPtr<IUnknown>()>;
ComClassMaker RegisterComClass(const CLSID& classId, ComClassMaker maker);
