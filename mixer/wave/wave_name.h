#pragma once
#include <cstdint>

namespace hx {

// The 16 bytes that name a wave: at most 15 characters and a zero.
struct WaveName {
  char text[16] = {};
};

// A file name whole when it has 15 characters or fewer, else its last 15.
WaveName tailName(const char *name);

// prefix and a number, e.g. "mem#300".
WaveName numberedName(const char *prefix, unsigned number);

} // namespace hx
