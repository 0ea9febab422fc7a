// COM start-up and the class table behind CreateComObject. The apartment itself and the
// shell link class come from the backend.
#include "system/comobj.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

#include "system/common/shell/com_backend.h"

namespace {

// Counts this thread's successful CoInitialize calls; CreateComObject on a thread whose count is
// zero throws CO_E_NOTINITIALIZED.
thread_local int initCount = 0;

struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const {
    // Orders GUIDs field by field, Data1, then Data2, Data3 and the eight Data4 bytes, giving the
    // strict ordering that std::map needs.
    return std::tie(a.Data1, a.Data2, a.Data3, a.Data4[0], a.Data4[1], a.Data4[2], a.Data4[3], a.Data4[4],
                    a.Data4[5], a.Data4[6],
                    a.Data4[7]) < std::tie(b.Data1, b.Data2, b.Data3, b.Data4[0], b.Data4[1], b.Data4[2],
                                           b.Data4[3], b.Data4[4], b.Data4[5], b.Data4[6], b.Data4[7]);
  }
};

struct ClassTable {
  std::mutex mutex;
  // The shell link class is present from the start, so CreateComObject(CLSID_ShellLink) works
  // without any RegisterComClass call.
  std::map<CLSID, ComClassMaker, GuidLess> makers{{CLSID_ShellLink, &CreateShellLinkObject}};
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

}  // namespace

HRESULT CoInitialize(void*) {
  const HRESULT hr = zcom::StartApartment();
  if (FAILED(hr)) return hr;
  // The first successful call gives S_OK and nested ones give S_FALSE. A failed apartment start
  // leaves the count unchanged, so it needs no CoUninitialize.
  return initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  // A call with no successful CoInitialize left does nothing, so EndApartment runs no more often
  // than StartApartment succeeded.
  if (initCount == 0) return;
  --initCount;
  zcom::EndApartment();
}

AnsiString OleErrorMessage(HRESULT code) {
  // The texts an English system gives for the codes this layer can raise.
  switch (code) {
    case E_NOINTERFACE:
      return "No such interface supported";
    case E_NOTIMPL:
      return "Not implemented";
    case E_POINTER:
      return "Invalid pointer";
    case E_FAIL:
      return "Unspecified error";
    case E_OUTOFMEMORY:
      return "Not enough storage is available to complete this operation.";
    case E_INVALIDARG:
      return "The parameter is incorrect.";
    case REGDB_E_CLASSNOTREG:
      return "Class not registered";
    case CO_E_NOTINITIALIZED:
      return "CoInitialize has not been called.";
    default:
      break;
  }
  char text[32];
  // A code not listed shows as eight hex digits, for example 0x80070005 becomes "OLE error
  // 80070005".
  std::snprintf(text, sizeof text, "OLE error %08X", static_cast<unsigned>(code));
  return text;
}

ComClassMaker RegisterComClass(const CLSID& classId, ComClassMaker maker) {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  ComClassMaker previous;
  // The maker previously held is handed back, empty if there was none. An empty maker only removes
  // the class.
  if (auto it = table.makers.find(classId); it != table.makers.end()) {
    previous = std::move(it->second);
    table.makers.erase(it);
  }
  if (maker) table.makers.emplace(classId, std::move(maker));
  return previous;
}

ComPtr<IUnknown> CreateComObject(const CLSID& classId) {
  if (initCount == 0) throw EOleSysError(OleErrorMessage(CO_E_NOTINITIALIZED), CO_E_NOTINITIALIZED);
  ComClassMaker maker;
  {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    // The maker is copied out under the lock and called after the lock is released, so a maker may
    // itself use the class table without deadlocking on the mutex.
    if (auto it = table.makers.find(classId); it != table.makers.end()) maker = it->second;
  }
  if (!maker) throw EOleSysError(OleErrorMessage(REGDB_E_CLASSNOTREG), REGDB_E_CLASSNOTREG);
  ComPtr<IUnknown> object = maker();
  // A maker that returns null is reported as E_OUTOFMEMORY.
  if (!object) throw EOleSysError(OleErrorMessage(E_OUTOFMEMORY), E_OUTOFMEMORY);
  return object;
}
