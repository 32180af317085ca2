/*
 * Keeps the recorded module handle, which is null until one is set.
 */
#include "mixer/platform/module.h"

namespace hx {

namespace {
void *module = nullptr;
} // namespace

void setModuleHandle(void *handle) { module = handle; }
void *moduleHandle() { return module; }

} // namespace hx
