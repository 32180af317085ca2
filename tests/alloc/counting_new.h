#pragma once
#include <cstdint>

namespace hx::test {

// The number of calls of the global operator new (every form) so far in the
// process; the operators themselves are replaced in counting_new.cpp.
int64_t allocationCount();

} // namespace hx::test
