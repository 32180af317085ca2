#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "mixer/dsp/sample_buffer.h"
#include "mixer/positioning/bus_plan.h"
#include "mixer/positioning/output_stage.h"

namespace hx {

// What both stages share: the engine, the rate, the block length, kBuses
// buses and their plan, and the output: a request in pieces of at most one
// block, each filtered, summed into the output and moved on, after which
// every spatializer (of kind K) ends its block.
template <typename K, int kBuses> class BusStage : public OutputStage {
public:
  void render8(uint8_t *frames, int count) override { render(frames, count, sumSides8); }
  void render16(int16_t *frames, int count) override { render(frames, count, sumSides16); }
  int sampleRate() const override { return sampleRate_; }

  // Bus 2k + side of pair k.
  SampleBuffer *bus(int index) const { return buses_[index].get(); }

protected:
  BusStage(const VoiceEngine *engine, int sampleRate, int blockFrames)
      : engine_(engine), sampleRate_(sampleRate), blockFrames_(blockFrames) {}

  // Filters the buses of n frames.
  virtual void filter(int n) = 0;
  // The buses summed into the output.
  virtual OutputSides sides() const = 0;

  // The plan anew, once the buses exist and whenever their gain factors change.
  void takePlan() {
    SampleBuffer *buses[kBuses];
    for (int b = 0; b < kBuses; ++b)
      buses[b] = buses_[b].get();
    plan_.take(buses, kBuses);
  }
  void endBlocks() {
    forEachSpatializer<K>([](K *s) { s->endBlock(); });
  }

  const VoiceEngine *engine_;
  int sampleRate_;
  int blockFrames_;
  std::array<std::unique_ptr<SampleBuffer>, kBuses> buses_;
  BusPlan plan_; // the buses as the spatializers mix into them

private:
  template <typename T, typename Convert> void render(T *frames, int count, Convert convert) {
    // A longer request than the buses hold plays out the tails in further
    // pieces instead of overrunning them.
    for (int done = 0; done < count;) {
      const int n = std::min(count - done, blockFrames_);
      filter(n);
      convert(sides(), frames + 2 * done, n);
      for (auto &bus : buses_)
        bus->advance(n);
      done += n;
    }
    endBlocks();
  }
};

// A stage of class Stage made and set up: 0, 4 (no memory, or no filter row
// for the rate) or 33; on failure *out is left alone.
template <typename Stage>
int createStage(OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames) {
  if (!out || !engine || blockFrames <= 0)
    return HXMixError_NotSupported;
  std::unique_ptr<Stage> stage(new (std::nothrow) Stage(engine, sampleRate, blockFrames));
  if (!stage)
    return HXMixError_NoMemory;
  if (int result = stage->init())
    return result;
  *out = stage.release();
  return 0;
}

} // namespace hx
