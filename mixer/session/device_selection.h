#pragma once
#include "hxwavemix.h"

namespace hx {

class OutputDevice;

// Chooses and creates the session's output device from the record and the
// configuration file: 0 and the device, or the last-error number.
int selectOutputDevice(const MixConfig &config, OutputDevice *&device);

} // namespace hx
