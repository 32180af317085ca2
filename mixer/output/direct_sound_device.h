#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "mixer/output/output_device.h"
#include "mixer/platform/direct_sound_api.h"

namespace hx {

namespace dsDeviceFlag {
constexpr uint32_t manualPump = 1;           // no timer: the application pumps
constexpr uint32_t keepRunning = 2;          // play silence rather than stop
constexpr uint32_t writePrimary = 0x100;     // write the primary buffer itself
constexpr uint32_t setPrimaryFormat = 0x200; // give the primary buffer the device format
constexpr uint32_t setCooperativeLevel = 0x400;
} // namespace dsDeviceFlag

// Writes the mix ahead of the play cursor of a looping DirectSound buffer,
// pumped by a periodic timer; stops buffer and timer after a whole buffer of
// silence.
class DirectSoundDevice final : public OutputDevice {
public:
  // 0 or a last-error number. latencyMs 0 (or less) means 50. directSound,
  // when given, is the application's object, used with a reference of the
  // device's own. The device opens at once and plays through api, which it
  // keeps.
  static int create(std::unique_ptr<DirectSoundApi> api, const WaveFormat &format, uint32_t flags, int latencyMs,
                    const void *deviceGuid, void *directSound, std::unique_ptr<DirectSoundDevice> &device);
  // Waits for a running timer to stop itself: do not hold the session lock.
  ~DirectSoundDevice() override;

  int open() override;
  int close() override;
  void pump() override;
  void setKeepRunning(int on) override;
  void *directSound() override { return directSoundObject; }
  bool recordingLost() override { return api->recordingLost(); }

  void startTimer();
  void stopTimer();

  int latencyMs = 0;
  uint8_t deviceGuid[16] = {};
  const void *deviceGuidPointer = nullptr;
  std::atomic<uint32_t> flags{0};
  int writeAhead = 0;
  int fillAhead = 0;
  int silentBytes = 0;
  int bufferBytes = 0;
  int writeCursor = 0;
  std::atomic<uint32_t> timerId{0};
  void *window = nullptr;
  SoundObject directSoundObject = nullptr;
  int ownsDirectSound = 0;
  SoundBuffer primaryBuffer = nullptr;
  SoundBuffer secondaryBuffer = nullptr;
  SoundBuffer targetBuffer = nullptr;
  // Set while the device is destroyed: the next tick stops the timer.
  std::atomic<bool> stopEvent{false};

private:
  DirectSoundDevice() = default;
  static void onTick(void *context);
  void setLatency(int ms);
  int openObject();
  int openPrimary();
  int openSecondary();
  void releaseBuffers();
  void timerStopped();

  std::mutex stopMutex_;
  std::condition_variable stopDone_;
  bool timerStopped_ = false;

public:
  // Last, so it goes first: no timer callback runs once the device's own
  // members start to go.
  std::unique_ptr<DirectSoundApi> api;
};

} // namespace hx
