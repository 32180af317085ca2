#include "mixer/platform/module.h"

namespace hx {

// A WebAssembly module has no file name, so no configuration file beside it.
bool moduleFileName(void *, char *, int) { return false; }

} // namespace hx
