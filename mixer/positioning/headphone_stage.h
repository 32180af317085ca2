#pragma once
#include <array>
#include <memory>

#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/positioning/bus_stage.h"
#include "mixer/positioning/headphone_spatializer.h"

namespace hx {

// The stage for headphones: the direct pair plus a rear pair behind the rear
// filter, two elevation pairs behind theirs, and the room (front and rear
// reflections and a diffuse tail, all tap delays into the direct pair).
class HeadphoneStage : public BusStage<HeadphoneSpatializer, kHeadphoneBuses> {
public:
  HeadphoneStage(const VoiceEngine *engine, int sampleRate, int blockFrames);
  // 0, 4 or 33 as for createHeadphoneStage.
  int init();

  void setOptions(int flags) override;
  void setRoomSize(float metres) override;
  Spatializer *createSpatializer() override;
  int isIdle() override;
  void reset() override;

  float roomSize() const { return roomSize_; }

private:
  struct Side {
    std::unique_ptr<FilterNode> frontTaps, rearTaps, diffuseTaps, upper, lower, rear, passThrough;
  };

  // Filters the buses of n frames, the reflections into the direct pair.
  void filter(int n) override;
  // Each side's direct bus with the rear and elevation buses added.
  OutputSides sides() const override;

  int rateIndex_ = 0;
  float roomSize_ = 0;
  std::array<Side, 2> sides_;
};

} // namespace hx
