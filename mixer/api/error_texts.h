#pragma once
#include <string>

namespace hx {

// The text of a last-error number, or null when the library has none.
const char *errorText(int number);

// What the system said when its sound device failed, for the numbers that
// report such a failure (" ALSA device ... : reason."); empty otherwise.
std::string deviceReason(int number);

} // namespace hx
