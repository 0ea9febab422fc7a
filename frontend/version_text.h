// What `--version` prints, the same from both builds: the project's version, and the build the
// window's caption names, so that a user can match the two.
#pragma once

#include <string>

std::string VersionText(const char* projectVersion);
