#include "mixer/positioning/output_stage.h"

namespace hx {

OutputStage::~OutputStage() {
  for (Spatializer *s = first_; s;) {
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
    {kPlacementSpeakers, createSpeakerStage},
    {kPlacementHeadphones, createHeadphoneStage},
};
} // namespace

int createOutputStage(int placement, OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames) {
  for (const Placement &p : kPlacements)
    if (p.number == placement)
      return p.factory(out, engine, sampleRate, blockFrames);
  return kStageNotSupported;
}

} // namespace hx
