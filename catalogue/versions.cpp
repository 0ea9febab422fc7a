#include "catalogue/versions.h"

#include <string>

#include "system/texts.h"

TVersionInfo Versions[14];
int32_t CurrentVersion = 0;
int32_t InstalledCount = 0;

void InitialiseCatalogue() {
  static const TextId kReleaseDates[14] = {
      TextId::Count_,      TextId::Released1,  TextId::Released2,  TextId::Released3, TextId::Released4,
      TextId::Released5,   TextId::Released6,  TextId::Released7,  TextId::Released8, TextId::Released9,
      TextId::Released10,  TextId::Released11, TextId::Released12, TextId::Released13,
  };
  for (auto& v : Versions) v = TVersionInfo{};
  for (int n = kFirstVersion; n <= kLastVersion; ++n) {
    Versions[n].Name = std::to_string(n) + ".0";
    Versions[n].Installed = "No";
  }
  for (int n = 1; n <= kLastVersion; ++n) Versions[n].ReleaseDate = Txt(kReleaseDates[n]);
}
