#pragma once
#include <cstdint>

#include "hxwavemix.h"

#include "mixer/positioning/spatializer.h"

// The per-session half of positioning: owns the mix buses every spatializer
// writes into, filters them and sums them into stereo output blocks.
namespace hx {

class SampleBuffer;
class VoiceEngine;

// What a stage sums into its output, per side (left first): the direct bus
// and the buses added to it, in their order.
struct OutputSides {
  static constexpr int kParts = 3;
  SampleBuffer *direct[2];
  SampleBuffer *parts[2][kParts];
};
// The sums as interleaved stereo frames.
void sumSides16(const OutputSides &sides, int16_t *frames, int count);
void sumSides8(const OutputSides &sides, uint8_t *frames, int count);

class OutputStage {
public:
  // Spatializers still on the list outlive the stage; they forget it.
  virtual ~OutputStage();
  virtual void setOptions(int flags) = 0;
  virtual void setRoomSize(float metres) = 0;
  // A new spatializer on this stage's buses, or null without memory. The
  // stage does not own it.
  virtual Spatializer *createSpatializer() = 0;
  virtual void detachSpatializer(Spatializer *spatializer);
  // count stereo frames of output. A request longer than the block length
  // the stage was created for plays the rest out of the tails.
  virtual void render8(uint8_t *frames, int count) = 0;
  virtual void render16(int16_t *frames, int count) = 0;
  // Nonzero when nothing more will be heard.
  virtual int isIdle() = 0;
  virtual void reset() = 0;
  virtual int sampleRate() const = 0;

protected:
  OutputStage() = default;
  OutputStage(const OutputStage &) = delete;
  OutputStage &operator=(const OutputStage &) = delete;

  void attach(Spatializer *spatializer);
  // Calls f for every spatializer on the list, cast to the kind K this stage
  // creates.
  template <typename K, typename F> void forEachSpatializer(F f) {
    for (Spatializer *s = first_; s; s = s->next_)
      f(static_cast<K *>(s));
  }

private:
  Spatializer *first_ = nullptr;
};

// The factory of one placement: 0, 4 (no memory, or no filter row for the
// rate) or 33 (rate not supported); on failure *out is left alone.
using OutputStageFactory = int (*)(OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames);

int createSpeakerStage(OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames);
int createHeadphoneStage(OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames);

// The stage of a speaker placement; 33 for a placement without one, and for
// a rate the stages do not mix at (noted for the error text).
int createOutputStage(int placement, OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames);

} // namespace hx
