#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mixer/platform/looping_sound.h"
#include "mixer/platform/sim/sim_card.h"
#include "mixer/platform/sim/wav_recorder.h"

namespace hx {

struct SimSoundSetup {
  SimTiming timing = SimTiming::manual;
  uint32_t primaryBytes = 32768;
  // When set, the primary buffer keeps this format and refuses any other.
  std::optional<WaveFormat> primaryFormat;
  // How far the write cursor runs ahead of the play cursor while playing.
  uint32_t writeLeadMs = 10;
  // Null: the program has no main window.
  void *mainWindow = reinterpret_cast<void *>(uintptr_t(0x1000));
  // Initialising an object fails as on a system without sound driver.
  bool noDriver = false;
  // When set, everything a secondary (or written primary) buffer plays is
  // appended to this WAV file.
  std::string recordPath;
};

// Calls whose next uses can be made to fail with a chosen result.
enum class SimSoundCall {
  createObject,
  initialize,
  cooperativeLevel,
  primaryBuffer,
  secondaryBuffer,
  setFormat,
  caps,
  lock,
  unlock,
  play,
  restore
};

// A virtual DirectSound: its buffers' play cursors move with a clock the
// test advances (manual), with the wall clock (real time), or up to the end
// of the data last written whenever they are looked at (instant). Timers of a
// manual card tick as its clock passes, on the advancing thread.
class SimSound final : public LoopingSound {
public:
  explicit SimSound(SimSoundSetup setup);
  ~SimSound() override;

  int32_t createObject(SoundObject &object) override;
  bool hasWindows() override { return true; }
  void *findMainWindow() override { return setup_.mainWindow; }
  int32_t setCooperativeLevel(SoundObject object, void *window, uint32_t level) override;
  int32_t createBuffer(SoundObject object, const SoundBufferDesc &desc, SoundBuffer &buffer) override;
  int32_t bufferBytes(SoundBuffer buffer, uint32_t &bytes) override;
  int32_t setFormat(SoundBuffer buffer, const WaveFormat &format) override;
  int32_t lock(SoundBuffer buffer, uint32_t offset, uint32_t bytes, void *&first, uint32_t &firstBytes, void *&second,
               uint32_t &secondBytes) override;
  int32_t unlock(SoundBuffer buffer, void *first, uint32_t firstBytes, void *second, uint32_t secondBytes) override;
  int32_t play(SoundBuffer buffer, uint32_t flags) override;
  int32_t restore(SoundBuffer buffer) override;
  void beginPeriod(uint32_t ms) override;
  void endPeriod(uint32_t ms) override;
  uint32_t startTimer(uint32_t periodMs, TimerCallback callback, void *context) override;
  void stopTimer(uint32_t timerId) override;
  bool recordingLost() override;

  // Manual timing: lets ms milliseconds pass, ticking timers on the way.
  void advance(uint32_t ms);
  // The next `times` uses of call answer result.
  void failNext(SimSoundCall call, int32_t result, int times = 1);
  // Every buffer is lost, as when another program takes the card.
  void markLost();

  // What the device asked for.
  std::vector<uint32_t> secondaryFlagsTried();
  std::vector<std::pair<void *, uint32_t>> levelsSet();
  bool timerRunning();
  int timersStarted();
  // timeBeginPeriod requests not yet ended, and the last period asked for.
  int periodRequests();
  uint32_t lastPeriodMs();
  bool playingNow(SoundBuffer buffer);

protected:
  int32_t checkInitialize(const void *deviceGuid) override;
  void moveCursors(Buffer &buffer) override;
  void started(Buffer &buffer) override;
  void releasing(Buffer &buffer) override;

private:
  bool failing(SimSoundCall call, int32_t &result);
  void playBytes(Buffer &buffer, uint32_t bytes);
  uint32_t leadBytes(const Buffer &buffer) const;

  SimSoundSetup setup_;
  WavRecorder recorder_;
  std::map<SimSoundCall, std::pair<int32_t, int>> failures_;
  std::vector<uint32_t> secondaryFlags_;
  std::vector<std::pair<void *, uint32_t>> levels_;
  int periodRequests_ = 0;
  uint32_t lastPeriodMs_ = 0;
  int timersStarted_ = 0;
  // The manual clock's timer.
  uint32_t timerId_ = 0;
  uint32_t lastTimerId_ = 0;
  uint32_t timerPeriodMs_ = 0;
  uint32_t timerElapsedMs_ = 0;
  TimerCallback timerCallback_ = nullptr;
  void *timerContext_ = nullptr;
};

} // namespace hx
