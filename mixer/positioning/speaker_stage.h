#pragma once
#include <array>
#include <memory>

#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/positioning/bus_plan.h"
#include "mixer/positioning/output_stage.h"
#include "mixer/positioning/speaker_spatializer.h"

namespace hx {

// The stage for loudspeakers: a direct pair, a virtual pair that the
// cross-talk resonators (and, with the crossover, a 75 Hz high-pass) place
// beyond the speakers, and two elevation pairs coloured by their filters.
class SpeakerStage : public OutputStage {
public:
  SpeakerStage(const VoiceEngine *engine, int sampleRate, int blockFrames);
  // 0, 4 or 33 as for createSpeakerStage.
  int init();

  void setOptions(int flags) override;
  void setRoomSize(float metres) override;
  Spatializer *createSpatializer() override;
  void render8(uint8_t *frames, int count) override;
  void render16(int16_t *frames, int count) override;
  int isIdle() override;
  void reset() override;
  int sampleRate() const override { return sampleRate_; }

  int options() const { return options_; }
  // Bus 2k + side of pair k.
  SampleBuffer *bus(int index) const { return buses_[index].get(); }

private:
  struct Side {
    std::unique_ptr<FilterNode> virtualizer, crossover, upper, lower;
  };

  int initSide(int c, const ResonatorSpec &resonators, int delay);
  // Filters the buses of n frames.
  void filter(int n);
  template <typename T, typename Convert> void render(T *frames, int count, Convert convert);

  const VoiceEngine *engine_;
  int sampleRate_;
  int blockFrames_;
  int options_ = 0;
  std::array<std::unique_ptr<SampleBuffer>, kSpeakerBuses> buses_;
  BusPlan plan_; // the buses as the spatializers mix into them
  std::array<Side, 2> sides_;
};

} // namespace hx
