#pragma once
#include <cstdint>
#include <memory>

#include "mixer/output/output_device.h"
#include "mixer/platform/callback_window.h"
#include "mixer/platform/wave_out_api.h"

namespace hx {

namespace waveOutFlag {
constexpr uint32_t manualPump = 1;  // no callback window: the application pumps
constexpr uint32_t keepRunning = 2; // play silence rather than stop
} // namespace waveOutFlag

// Keeps four blocks queued on a waveOut device and refills each one when the
// device returns it (completion messages to a hidden window).
class WaveOutDevice final : public OutputDevice {
public:
  static constexpr int blockCountDefault = 4;

  // 0 or 4 (no memory). latencyMs 0 (or less) detects the block length from
  // the device. The device plays through api, which it keeps.
  static int create(std::unique_ptr<WaveOutApi> api, const WaveFormat &format, uint32_t flags, int latencyMs,
                    int deviceId, void *module, std::unique_ptr<WaveOutDevice> &device);
  ~WaveOutDevice() override;

  int open() override;
  int close() override;
  void pump() override;
  bool recordingLost() override { return api->recordingLost(); }

  uint32_t flags = 0;
  int deviceId = waveMapper;
  WaveOutHandle waveOut = nullptr;
  std::unique_ptr<CallbackWindow> callbackWindow;
  int blockCount = blockCountDefault;
  // The record is packed; the flags are accessed atomically, so align it.
  alignas(alignof(uintptr_t)) WaveHeader headers[blockCountDefault] = {};
  // Frames per block.
  int blockLength = 0;
  // Silent blocks written in a row, most recent last.
  int silentRun = 0;

private:
  WaveOutDevice() = default;
  // Declared before api, so the card is gone before the blocks are freed.
  std::unique_ptr<char[]> blocks_[blockCountDefault];

public:
  std::unique_ptr<WaveOutApi> api;
};

} // namespace hx
