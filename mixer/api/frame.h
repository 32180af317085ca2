#pragma once
#include "hxwavemix.h"

#include <cstdint>

namespace hx::api {

// The handle test of every function with a session argument: true when the
// handle names a live session. On failure lastError becomes 2.
bool passesHandleTest(HXSESSION session);

// Stores a last-error number and returns the function's result.
uint32_t fail(int lastError, uint32_t result);

// The frame of a session function whose work behind the handle test is not
// part of this library yet: a bad handle gives 5, a live one 8.
uint32_t sessionCall(HXSESSION session);

} // namespace hx::api
