// Arbitrary bytes as an 8-bit bitmap: the reader may fail, but never read
// or write outside the bytes and the picture it makes.
#include "scenedemo/files/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  scene::Texture picture;
  if (scene::readBitmap(data, size, picture) == scene::resultOk) {
    volatile unsigned sum = 0;
    for (uint8_t p : picture.pixels)
      sum = sum + p;
  }
  return 0;
}
