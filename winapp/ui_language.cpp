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

}  // namespace

Language UserInterfaceLanguage() {
  const std::string list = PreferredLanguages();
  if (auto spoken = FirstSpokenLanguage(list)) return *spoken;
  if (auto first = LanguageOfLocale(list.substr(0, list.find(':')))) return *first;
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0))
    if (auto l = LanguageOfLocale(Narrow(name))) return *l;
  return Language::SimplifiedChinese;
}
