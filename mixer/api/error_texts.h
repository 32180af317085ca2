#pragma once
#include <string>

namespace hx {

// The text of a last-error number, or null when the library has none.
const char *errorText(int number);

// What the system said when its sound device failed, for the numbers that
// report such a failure (" ALSA device ... : reason."), and the rate the
// output stages last refused for 33; empty otherwise.
std::string errorReason(int number);

} // namespace hx
