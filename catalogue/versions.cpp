#include "catalogue/versions.h"

#include <string>

TVersionInfo Versions[14];
int32_t CurrentVersion = 0;
int32_t InstalledCount = 0;

void InitialiseCatalogue() {
  static const AnsiString kReleaseDates[14] = {
      "",          A("1989年"), A("1990年"),     A("1992年"),         A("1993年"),
      A("1994年"), A("1995年"), A("1996年"),     A("1998年"),         A("1999年"),
      A("2001年"), A("2002年7月"), A("2004年2月中旬"), A("2006年1月17日"),
  };
  for (auto& v : Versions) v = TVersionInfo{};
  for (int n = kFirstVersion; n <= kLastVersion; ++n) {
    Versions[n].Name = std::to_string(n) + ".0";
    Versions[n].Installed = "No";
  }
  for (int n = 1; n <= kLastVersion; ++n) Versions[n].ReleaseDate = kReleaseDates[n];
}
