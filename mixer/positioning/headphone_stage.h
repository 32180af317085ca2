#pragma once
#include <array>
#include <memory>

#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/positioning/bus_plan.h"
#include "mixer/positioning/headphone_spatializer.h"
#include "mixer/positioning/output_stage.h"

namespace hx {

// The stage for headphones: the direct pair plus a rear pair behind the rear
// filter, two elevation pairs behind theirs, and the room (front and rear
// reflections and a diffuse tail, all tap delays into the direct pair).
class HeadphoneStage : public OutputStage {
public:
  HeadphoneStage(const VoiceEngine *engine, int sampleRate, int blockFrames);
  // 0, 4 or 33 as for createHeadphoneStage.
  int init();

  void setOptions(int flags) override;
  void setRoomSize(float metres) override;
  Spatializer *createSpatializer() override;
  void render8(uint8_t *frames, int count) override;
  void render16(int16_t *frames, int count) override;
  int isIdle() override;
  void reset() override;
  int sampleRate() const override { return sampleRate_; }

  float roomSize() const { return roomSize_; }
  // Bus 2k + side of pair k.
  SampleBuffer *bus(int index) const { return buses_[index].get(); }

private:
  struct Side {
    std::unique_ptr<FilterNode> frontTaps, rearTaps, diffuseTaps, upper, lower, rear, passThrough;
  };

  // Filters the buses of n frames, the reflections into the direct pair.
  void filter(int n);
  template <typename T, typename Convert> void render(T *frames, int count, Convert convert);

  const VoiceEngine *engine_;
  int sampleRate_;
  int blockFrames_;
  int rateIndex_ = 0;
  float roomSize_ = 0;
  std::array<std::unique_ptr<SampleBuffer>, kHeadphoneBuses> buses_;
  BusPlan plan_; // the buses as the spatializers mix into them
  std::array<Side, 2> sides_;
};

} // namespace hx
