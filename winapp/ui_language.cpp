#include "winapp/ui_language.h"

#include <windows.h>

#include <string>

#include "system/codepage.h"

namespace {

std::string Narrow(const wchar_t* text) {
  const std::wstring w(text);
  return Utf16ToUtf8(std::u16string(w.begin(), w.end()));
}

// The preferred UI languages as one list, ':' between names ("zh-TW:en-US").
std::string PreferredLanguages() {
  ULONG count = 0, size = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return {};
  std::wstring names(size, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {};
  std::string list;
  for (const wchar_t* name = names.c_str(); *name; name += wcslen(name) + 1)
    list += (list.empty() ? "" : ":") + Narrow(name);
  return list;
}

// Under Wine the Windows side's UI language is what Wine made of the Unix locale, and Wine
// makes English of a locale the system has not generated (and of C): the locale variables
// themselves, which Wine passes on in the environment, say what the user asked for.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string Variable(const wchar_t* name) {
  wchar_t value[256];
  const DWORD n = GetEnvironmentVariableW(name, value, 256);
  return n > 0 && n < 256 ? Narrow(value) : std::string();
}

}  // namespace

Language UserInterfaceLanguage() {
  if (UnderWine()) {
    const std::string language = Variable(L"LANGUAGE"), lcAll = Variable(L"LC_ALL"), lcMessages = Variable(L"LC_MESSAGES"),
                      lang = Variable(L"LANG");
    if (!language.empty() || !lcAll.empty() || !lcMessages.empty() || !lang.empty())
      return LanguageOfSettings(language, lcAll, lcMessages, lang);
  }
  const std::string list = PreferredLanguages();
  if (auto spoken = FirstSpokenLanguage(list)) return *spoken;
  if (auto first = LanguageOfLocale(list.substr(0, list.find(':')))) return *first;
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0))
    if (auto l = LanguageOfLocale(Narrow(name))) return *l;
  return Language::SimplifiedChinese;
}
