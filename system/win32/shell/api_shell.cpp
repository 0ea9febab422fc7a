// The Windows shell functions behind api.h: opening, COM's apartment and the shell link.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "system/win32/api.h"

namespace zwin {

namespace {

// Null stays null, so a text the caller left out reaches the shell as absent; the cast leans on
// wchar_t being 16 bits on Windows.
const wchar_t* W(const std::u16string* s) { return s ? reinterpret_cast<const wchar_t*>(s->c_str()) : nullptr; }

IShellLinkW* Link(void* p) { return static_cast<IShellLinkW*>(p); }

// Declared here so the link's getters below can use it before its definition.
int32_t GetText(HRESULT (STDMETHODCALLTYPE IShellLinkW::*)(wchar_t*, int), IShellLinkW*, std::u16string&);

}  // namespace

intptr_t ShellOpen(void* owner, const std::u16string* operation, const std::u16string* file,
                   const std::u16string* parameters, const std::u16string* directory, int show) {
  // ShellExecuteW's HINSTANCE is a status code rather than a handle; it goes back to the caller as
  // a plain integer.
  return reinterpret_cast<intptr_t>(
      ShellExecuteW(static_cast<HWND>(owner), W(operation), W(file), W(parameters), W(directory), show));
}

int32_t EnterApartment() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // A thread already in an apartment gets S_FALSE, which is folded into S_OK; either success still
  // needs one LeaveApartment to balance it.
  return FAILED(hr) ? hr : S_OK;
}

void LeaveApartment() { CoUninitialize(); }

RealShellLink::RealShellLink() {
  IShellLinkW* link = nullptr;
  status_ = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&link));
  // On either failure neither member is assigned and status_ keeps the failing result, which
  // callers read to refuse the object.
  if (FAILED(status_)) return;
  IPersistFile* persist = nullptr;
  status_ = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
  // Drop the link's reference so a half-built object holds nothing.
  if (FAILED(status_)) {
    link->Release();
    return;
  }
  link_ = link;
  persist_ = persist;
}

RealShellLink::~RealShellLink() {
  if (persist_) static_cast<IPersistFile*>(persist_)->Release();
  if (link_) Link(link_)->Release();
}

int32_t RealShellLink::SetPath(const std::u16string& text) {
  return link_ ? Link(link_)->SetPath(W(&text)) : E_POINTER;
}
int32_t RealShellLink::SetArguments(const std::u16string& text) {
  return link_ ? Link(link_)->SetArguments(W(&text)) : E_POINTER;
}
int32_t RealShellLink::SetWorkingDirectory(const std::u16string& text) {
  return link_ ? Link(link_)->SetWorkingDirectory(W(&text)) : E_POINTER;
}

int32_t RealShellLink::GetPath(std::u16string& out) {
  if (!link_) return E_POINTER;
  wchar_t buf[32768];
  // No find data and no flags: only the stored path text is wanted.
  const HRESULT hr = Link(link_)->GetPath(buf, 32768, nullptr, 0);
  if (FAILED(hr)) return hr;
  out.assign(reinterpret_cast<const char16_t*>(buf));
  return S_OK;
}
int32_t RealShellLink::GetArguments(std::u16string& out) {
  return link_ ? GetText(&IShellLinkW::GetArguments, Link(link_), out) : E_POINTER;
}
int32_t RealShellLink::GetWorkingDirectory(std::u16string& out) {
  return link_ ? GetText(&IShellLinkW::GetWorkingDirectory, Link(link_), out) : E_POINTER;
}

int32_t RealShellLink::Save(const std::u16string& file) {
  return persist_ ? static_cast<IPersistFile*>(persist_)->Save(W(&file), TRUE) : E_POINTER;
}

namespace {

// Shared by the getters whose methods take just a buffer and its length, picked through the member
// pointer.
int32_t GetText(HRESULT (STDMETHODCALLTYPE IShellLinkW::*get)(wchar_t*, int), IShellLinkW* link, std::u16string& out) {
  wchar_t buf[32768];
  const HRESULT hr = (link->*get)(buf, 32768);
  if (FAILED(hr)) return hr;
  out.assign(reinterpret_cast<const char16_t*>(buf));
  return S_OK;
}

}  // namespace

}  // namespace zwin
