#include "mixer/output/device_selection.h"

#include "mixer/output/config_file.h"
#include "mixer/output/direct_sound_device.h"
#include "mixer/output/wave_out_device.h"
#include "mixer/platform/audio_backend.h"
#include "mixer/platform/device_failure.h"
#include "mixer/platform/direct_sound_backend.h"
#include "mixer/platform/module.h"
#include "mixer/platform/wave_out_backend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hx {

namespace {

// Beyond these no device could use the value, and the byte counts derived
// from it would no longer fit their 32 bits.
constexpr int maxSampleRate = 384000;
constexpr int maxLatencyMs = 10000;

// Milliseconds that blocks x length bytes of 16-bit stereo last at rate, as
// mulDivRound rounds them, without overflow for any two integers: negative
// counts as none, and the result stops at the largest latency.
int latencyOfBlocks(int blocks, int length, int rate) {
  int64_t bytes = std::clamp<int64_t>(int64_t(blocks) * length, 0, int64_t(maxLatencyMs) * maxSampleRate * 4);
  int64_t frameBytesPerSec = int64_t(rate) * 4;
  return int(std::min<int64_t>((bytes * 1000 + frameBytesPerSec / 2) / frameBytesPerSec, maxLatencyMs));
}

// The device sets the cooperative level and the primary format itself only
// on an object of its own; an application's object stays as it was set up.
int createDirectSoundDevice(const MixConfig &config, const WaveFormat &format, uint32_t deviceFlags, int latencyMs,
                            OutputDevice *&device) {
  if (!config.directSound) {
    deviceFlags |= dsDeviceFlag::setCooperativeLevel | dsDeviceFlag::setPrimaryFormat;
    if (config.flags & HXMix_WritePrimary)
      deviceFlags |= dsDeviceFlag::writePrimary;
  }
  std::unique_ptr<DirectSoundDevice> created;
  int result = DirectSoundDevice::create(createDirectSoundApi(), format, deviceFlags, latencyMs, config.deviceGuid,
                                         config.directSound, created);
  if (result == 0)
    device = created.release();
  return result;
}

} // namespace

int selectOutputDevice(const MixConfig &config, ConfigFile &file, OutputDevice *&device) {
  device = nullptr;
  // The reason of an earlier session's failure is not this one's.
  clearDeviceFailure();

  if (int error = checkAudioBackend())
    return error;
  std::unique_ptr<WaveOutApi> api = createWaveOutApi();
  if (!api)
    return HXMixError_NoMemory;
  if (api->deviceCount() <= 0)
    return HXMixError_NoWaveOutDevice;

  int deviceId = file.getInt("general", "WaveOutDevice", waveMapper);
  WaveOutCaps caps{};
  if (api->capabilities(deviceId, caps) != waveOutResult::ok) {
    std::strcpy(caps.productName, "Unknown Device");
    caps.support = 0;
  }
  caps.productName[sizeof caps.productName - 1] = '\0';
  const char *section = caps.productName;
  if ((caps.support & waveCapsSync) || file.getInt("not compatible", section, 0) != 0)
    return HXMixError_DeviceUnusable;

  if (config.samplesPerSec > uint32_t(maxSampleRate))
    return HXMixError_BadValue;
  int rate = int(config.samplesPerSec);
  if (rate == 0) {
    int code = file.deviceValue(section, "SamplesPerSec", 11);
    rate = code == 22 ? 22050 : code == 44 ? 44100 : code == 48 ? 48000 : 11025;
  }
  WaveFormat format = pcmFormat(uint32_t(rate), 2, 16);

  int latency = file.deviceValue(section, "Latency", 0);
  if (latency == 0) {
    int blocks = file.deviceValue(section, "WaveBlocks", 0);
    int length = file.deviceValue(section, "WaveBlockLen", 0);
    latency = latencyOfBlocks(blocks, length, rate);
  }
  uint32_t deviceFlags = 0;
  if (config.flags & HXMix_ManualPump)
    deviceFlags |= 1;
  if (config.flags & HXMix_KeepRunning)
    deviceFlags |= 2;
  int ds = file.deviceValue(section, "DirectSound", -1);
  int wo = file.deviceValue(section, "waveOut", -1);
  int output = config.output;
  // Negative asks for the default, as 0 does.
  int latencyMs = std::clamp(config.latencyMs != 0 ? config.latencyMs : latency, 0, maxLatencyMs);

  // Neither back end allowed (or an unknown output): nothing to create.
  int result = HXMixError_NotSupported;
  if (output == HXMixOutput_DirectSound || (output == HXMixOutput_Auto && (ds > 0 || (ds == -1 && wo <= 0))))
    result = createDirectSoundDevice(config, format, deviceFlags, latencyMs, device);
  if (!device && (output == HXMixOutput_WaveOut || (output == HXMixOutput_Auto && wo != 0))) {
    std::unique_ptr<WaveOutDevice> waveOut;
    result = WaveOutDevice::create(std::move(api), format, deviceFlags, latencyMs, deviceId, moduleHandle(), waveOut);
    if (result == 0)
      device = waveOut.release();
  }
  return device ? 0 : result;
}

} // namespace hx
