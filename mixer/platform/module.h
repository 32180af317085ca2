#pragma once

namespace hx {

// The module that holds the library: the hosting program records its instance
// handle at start-up; the library finds its configuration file beside it.
void setModuleHandle(void *module);
void *moduleHandle();

// Full file name of the module (at most size characters with the terminating
// zero). False when the platform cannot tell.
bool moduleFileName(void *module, char *buffer, int size);

} // namespace hx
