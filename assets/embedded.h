// The picture files built into the program, looked up by file name. The table is generated
// by the build from assets/pictures.
#pragma once

#include <cstddef>

namespace Assets {

struct EmbeddedFile {
  const unsigned char* data;  // null when there is no such file
  std::size_t size;
};

EmbeddedFile FindEmbeddedFile(const char* name);

// The stretch of the program's memory that holds every embedded file (and possibly other
// read-only data between them).
EmbeddedFile EmbeddedSpan();

}  // namespace Assets
