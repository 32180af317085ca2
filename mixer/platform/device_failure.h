#pragma once
#include <string>

namespace hx {

// Why the system's sound device last failed, in words of the system: which
// device and its reason ("ALSA device "default" cannot be opened: No such
// file or directory"). The error texts add it to the numbers that report a
// device that cannot be used. Empty when nothing failed since the last
// clear, and where the system gives no reason.
void noteDeviceFailure(std::string why);
void clearDeviceFailure();
std::string deviceFailure();

} // namespace hx
