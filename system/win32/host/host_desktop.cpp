// On Windows the shell shows a shortcut's .lnk file itself: there is no host desktop beside
// it to give a launcher.
#include "system/host_desktop.h"

void AddHostLaunchers(const AnsiString&, bool, int, int) {}
