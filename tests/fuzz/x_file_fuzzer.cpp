// Arbitrary bytes as an X file, behind a text and a binary header: the
// reader may fail, but never read outside the bytes, loop or grow without
// bound.
#include "scenedemo/files/x_file.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  scene::Frame holder;
  scene::loadXFile(data, size, holder);
  if (size >= 16 && std::memcmp(data, "xof ", 4) == 0)
    return 0;
  for (const char *header : {"xof 0302txt 0032", "xof 0302bin 0032"}) {
    std::vector<uint8_t> file(header, header + 16);
    file.insert(file.end(), data, data + size);
    scene::Frame other;
    scene::loadXFile(file.data(), file.size(), other);
  }
  return 0;
}
