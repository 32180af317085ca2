#pragma once

namespace hx {

// Library-wide state shared by every session: the last-error number. It is a
// plain process-wide value without a lock of its own.
void setLastError(int number);
// Returns the last-error number and clears it.
int takeLastError();

} // namespace hx
