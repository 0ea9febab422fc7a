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

}  // namespace Assets
