/*
 * Sums a stage's buses into stereo frames, keeps the list of its spatializers and picks the stage
 * for a placement. Stage and spatializer may be destroyed in either order, because whichever goes
 * first clears the links between them.
 */
#include "mixer/positioning/output_stage.h"

#include "mixer/dsp/sample_buffer.h"
#include "mixer/positioning/stage_rates.h"

namespace hx {

void sumSides16(const OutputSides &sides, int16_t *frames, int count) {
  sides.direct[0]->sumToStereo16(sides.direct[1], sides.parts[0], sides.parts[1], OutputSides::kParts, frames, count);
}

void sumSides8(const OutputSides &sides, uint8_t *frames, int count) {
  // Adds the parts into the direct buses themselves, so a second call on the same block would add
  // them twice.
  for (int c = 0; c < 2; ++c)
    for (SampleBuffer *part : sides.parts[c])
      sides.direct[c]->addFrom(part, count);
  sides.direct[0]->toStereo8(sides.direct[1], frames, count);
}

OutputStage::~OutputStage() {
  for (Spatializer *s = first_; s;) {
    // Read before the links are cleared, or the walk would end after one spatializer.
    Spatializer *next = s->next_;
    s->stage_ = nullptr;
    s->previous_ = s->next_ = nullptr;
    s = next;
  }
}

void OutputStage::attach(Spatializer *spatializer) {
  spatializer->stage_ = this;
  spatializer->previous_ = nullptr;
  spatializer->next_ = first_;
  if (first_)
    first_->previous_ = spatializer;
  first_ = spatializer;
}

void OutputStage::detachSpatializer(Spatializer *spatializer) {
  // A second detach ends here, as the first one cleared stage_.
  if (!spatializer || spatializer->stage_ != this)
    return;
  if (spatializer->previous_)
    spatializer->previous_->next_ = spatializer->next_;
  else
    first_ = spatializer->next_;
  if (spatializer->next_)
    spatializer->next_->previous_ = spatializer->previous_;
  spatializer->stage_ = nullptr;
  spatializer->previous_ = spatializer->next_ = nullptr;
}

namespace {
struct Placement {
  int number;
  OutputStageFactory factory;
};
constexpr Placement kPlacements[] = {
    {HXMixPlacement_Speakers, createSpeakerStage},
    {HXMixPlacement_Headphones, createHeadphoneStage},
};
} // namespace

int createOutputStage(int placement, OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames) {
  for (const Placement &p : kPlacements) {
    if (p.number != placement)
      continue;
    // Checked only once the placement has matched, so an unknown placement leaves the noted rate
    // alone.
    if (!stagesServeRate(sampleRate)) {
      noteRefusedRate(sampleRate);
      return HXMixError_NotSupported;
    }
    int result = p.factory(out, engine, sampleRate, blockFrames);
    if (result == 0)
      clearRefusedRate();
    return result;
  }
  return HXMixError_NotSupported;
}

} // namespace hx
