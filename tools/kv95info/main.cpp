// Prints the library's version through the public interface.
#include "hxwavemix.h"

#include <cstdio>

int main() {
  // The first member holds the record's own size before the call; the version fields are printed
  // only after a zero result.
  MixInfoEx info{sizeof(MixInfoEx), 0, 0, 0};
  if (HXWaveMixGetInfoEx(&info) != 0) {
    std::fprintf(stderr, "kv95info: the library refused its information record\n");
    return 1;
  }
  std::printf("Kavrel95 mixer library, version %2u.%02u (build %u)\n", unsigned(info.majorVersion),
              unsigned(info.minorVersion), unsigned(info.build));
  return 0;
}
