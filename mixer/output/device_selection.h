#pragma once
#include "hxwavemix.h"

namespace hx {

class ConfigFile;
class OutputDevice;

// Chooses and creates a session's output device from its record and the
// configuration file: 0 and the device, or the last-error number.
int selectOutputDevice(const MixConfig &config, ConfigFile &file, OutputDevice *&device);

} // namespace hx
