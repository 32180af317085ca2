#pragma once
#include <array>
#include <memory>

#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/positioning/bus_stage.h"
#include "mixer/positioning/speaker_spatializer.h"

namespace hx {

// The stage for loudspeakers: a direct pair, a virtual pair that the
// cross-talk resonators (and, with the crossover, a 75 Hz high-pass) place
// beyond the speakers, and two elevation pairs coloured by their filters.
class SpeakerStage : public BusStage<SpeakerSpatializer, kSpeakerBuses> {
public:
  SpeakerStage(const VoiceEngine *engine, int sampleRate, int blockFrames);
  // 0, 4 or 33 as for createSpeakerStage.
  int init();

  void setOptions(int flags) override;
  void setRoomSize(float metres) override;
  Spatializer *createSpatializer() override;
  int isIdle() override;
  void reset() override;

  int options() const { return options_; }

private:
  struct Side {
    std::unique_ptr<FilterNode> virtualizer, crossover, upper, lower;
  };

  int initSide(int c, const ResonatorSpec &resonators, int delay);
  void filter(int n) override;
  // Each side's direct bus with the virtual and elevation buses added, the
  // sides exchanged on request.
  OutputSides sides() const override;

  int options_ = 0;
  std::array<Side, 2> sides_;
};

} // namespace hx
