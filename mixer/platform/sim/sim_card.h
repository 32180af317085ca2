#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "mixer/platform/sim/wav_recorder.h"
#include "mixer/platform/wave_out_api.h"

namespace hx {

// How a simulated card's time passes.
enum class SimTiming {
  manual,   // the owner advances the clock (advance, or wait)
  realTime, // a thread lets the wall clock pass
  instant,  // every block is returned as soon as it is written
};

struct SimCardSetup {
  SimTiming timing = SimTiming::manual;
  int deviceCount = 1;
  // The card takes data in whole periods of this length (its DMA buffer):
  // every block that ends within a period is returned when the period ends.
  uint32_t periodMs = 10;
  std::string productName = "Kavrel Virtual Card";
  // When set, every block the card plays is appended to this WAV file.
  std::string recordPath;
};

// Calls whose next use can be made to fail, to test the callers' failure paths.
enum class SimCall { open, prepare, write, pause, reset };

// A virtual sound card behind the waveOut interface: deterministic under a
// manual clock, real-time for file recording, instant for offline rendering.
class SimCard final : public WaveOutApi {
public:
  explicit SimCard(SimCardSetup setup);
  ~SimCard() override;

  int deviceCount() override;
  int capabilities(int deviceId, WaveOutCaps &caps) override;
  int open(WaveOutHandle &handle, int deviceId, const WaveFormat &format, CompletionTarget *target) override;
  int close(WaveOutHandle handle) override;
  int prepare(WaveOutHandle handle, WaveHeader &header) override;
  int unprepare(WaveOutHandle handle, WaveHeader &header) override;
  int write(WaveOutHandle handle, WaveHeader &header) override;
  int pause(WaveOutHandle handle) override;
  int restart(WaveOutHandle handle) override;
  int reset(WaveOutHandle handle) override;
  uint32_t now() override;
  void wait(uint32_t ms) override;
  bool recordingLost() override;

  // Manual timing: lets ms milliseconds of playing time pass.
  void advance(uint32_t ms);
  void failNext(SimCall call);

  int openStreams();
  int preparedHeaders();
  // Blocks returned because they were played to their end.
  int blocksPlayed();

private:
  struct Stream {
    WaveFormat format;
    CompletionTarget *target;
    std::deque<WaveHeader *> queue;
    uint32_t headConsumed = 0; // bytes of the first queued block already played
    uint32_t msIntoPeriod = 0;
    uint64_t periods = 0;
    bool paused = false;
  };

  Stream *find(WaveOutHandle handle);
  bool failing(SimCall call);
  void advanceLocked(uint32_t ms);
  void playPeriod(Stream &stream);
  void returnBlock(Stream &stream, WaveHeader &header, bool played);
  void runClock();

  SimCardSetup setup_;
  std::mutex mutex_;
  std::list<Stream> streams_;
  WavRecorder recorder_;
  uint32_t clockMs_ = 0;
  uint32_t failures_ = 0; // one bit per SimCall
  int prepared_ = 0;
  int played_ = 0;
  std::condition_variable clockWake_;
  bool stopping_ = false;
  std::thread clockThread_;
};

} // namespace hx
