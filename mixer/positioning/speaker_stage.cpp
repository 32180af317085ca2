#include "mixer/positioning/speaker_stage.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "mixer/dsp/chain_batches.h"
#include "mixer/dsp/voice_engine.h"
#include "mixer/positioning/filter_design.h"
#include "mixer/positioning/speaker_filter_tables.h"

namespace hx {

namespace {
constexpr float kCrossoverHz = 75.0f;
constexpr int kInitialOptions = HXMixOption_EnhancedRear | HXMixOption_Crossover;
} // namespace

SpeakerStage::SpeakerStage(const VoiceEngine *engine, int sampleRate, int blockFrames)
    : BusStage(engine, sampleRate, blockFrames) {}

int SpeakerStage::init() {
  const VirtualizerRow *row = findVirtualizerRow(sampleRate_);
  if (!row)
    return HXMixError_NotSupported;
  for (int c = 0; c < 2; ++c)
    if (int result = initSide(c, row->side[c], row->delay[c]))
      return result;
  setOptions(kInitialOptions);
  return 0;
}

int SpeakerStage::initSide(int c, const ResonatorSpec &resonators, int delay) {
  // The side's signed delay holds back whichever bus it points at, so the
  // direct and the filtered virtual signal arrive in step.
  int directLead = std::max(delay, 0), virtualLead = std::max(-delay, 0);
  auto &direct = buses_[2 * kSpeakerDirect + c];
  auto &virtualBus = buses_[2 * kSpeakerVirtual + c];
  direct.reset(engine_->createBuffer(blockFrames_ + directLead));
  virtualBus.reset(engine_->createBuffer(blockFrames_ + virtualLead));
  buses_[2 * kSpeakerUpper + c].reset(engine_->createBuffer(blockFrames_));
  buses_[2 * kSpeakerLower + c].reset(engine_->createBuffer(blockFrames_));
  for (int k = 0; k < kSpeakerBusPairs; ++k)
    if (!buses_[2 * k + c])
      return HXMixError_NoMemory;
  direct->setLead(directLead);
  virtualBus->setLead(virtualLead);

  Side &side = sides_[c];
  side.virtualizer.reset(engine_->createResonatorChain(&resonators));
  if (!side.virtualizer)
    return HXMixError_NoMemory;
  // The spatializers apply the (negative) resonator gain while they mix, so
  // the node only filters.
  side.virtualizer->absorbGain(virtualBus.get());
  side.crossover.reset(designCrossover(engine_, sampleRate_, kCrossoverHz));
  side.upper.reset(
      designBiquadChainForRate(engine_, kSpeakerUpperFilter, int(std::size(kSpeakerUpperFilter)), sampleRate_));
  side.lower.reset(
      designBiquadChainForRate(engine_, kSpeakerLowerFilter, int(std::size(kSpeakerLowerFilter)), sampleRate_));
  if (!side.crossover || !side.upper || !side.lower)
    return HXMixError_NoMemory;
  return 0;
}

void SpeakerStage::setOptions(int flags) {
  if (flags & HXMixOption_EnhancedRear)
    flags |= HXMixOption_Crossover; // the rear table needs the crossover
  if ((flags ^ options_) & HXMixOption_Crossover) {
    for (int c = 0; c < 2; ++c) {
      SampleBuffer *virtualBus = buses_[2 * kSpeakerVirtual + c].get();
      if (flags & HXMixOption_Crossover)
        sides_[c].crossover->absorbGain(virtualBus);
      else
        sides_[c].crossover->releaseGain(virtualBus);
    }
  }
  options_ = flags;
  // The crossover's gain hand-off changes what the spatializers apply.
  takePlan();
  forEachSpatializer<SpeakerSpatializer>([&](SpeakerSpatializer *s) { s->setStageOptions(options_); });
}

void SpeakerStage::setRoomSize(float) {}

Spatializer *SpeakerStage::createSpatializer() {
  auto *spatializer = new (std::nothrow) SpeakerSpatializer(plan_);
  if (!spatializer)
    return nullptr;
  spatializer->setStageOptions(options_);
  spatializer->setRolloff(1.0f, 1.0f);
  attach(spatializer);
  return spatializer;
}

void SpeakerStage::filter(int n) {
  auto bus = [&](int pair, int c) { return this->bus(2 * pair + c); };
  // Each filter works on its own bus, so both sides' filters of one kind run
  // together before the buses are summed in their order.
  FilterNode *const virtualizers[] = {sides_[0].virtualizer.get(), sides_[1].virtualizer.get()};
  SampleBuffer *const virtualBuses[] = {bus(kSpeakerVirtual, 0), bus(kSpeakerVirtual, 1)};
  // The crossovers follow the virtualizers on their buses; the elevation
  // filters have buses of their own, so all of them share one batch.
  FilterNode *biquads[6] = {sides_[0].upper.get(), sides_[1].upper.get(), sides_[0].lower.get(), sides_[1].lower.get()};
  SampleBuffer *biquadBuses[6] = {bus(kSpeakerUpper, 0), bus(kSpeakerUpper, 1), bus(kSpeakerLower, 0),
                                  bus(kSpeakerLower, 1)};
  int biquadCount = 4;
  if (options_ & (HXMixOption_EnhancedRear | HXMixOption_Crossover))
    for (int c = 0; c < 2; ++c) {
      biquads[biquadCount] = sides_[c].crossover.get();
      biquadBuses[biquadCount++] = virtualBuses[c];
    }
  processResonatorsThenBiquads(virtualizers, virtualBuses, 2, biquads, biquadBuses, biquadCount, n);
}

OutputSides SpeakerStage::sides() const {
  OutputSides sides;
  for (int c = 0; c < 2; ++c) {
    const int from = options_ & HXMixOption_SwappedOutputs ? 1 - c : c;
    sides.direct[c] = bus(2 * kSpeakerDirect + from);
    sides.parts[c][0] = bus(2 * kSpeakerVirtual + from);
    sides.parts[c][1] = bus(2 * kSpeakerUpper + from);
    sides.parts[c][2] = bus(2 * kSpeakerLower + from);
  }
  return sides;
}

int SpeakerStage::isIdle() {
  for (auto &bus : buses_)
    if (!bus->isSilent())
      return 0;
  return sides_[0].virtualizer->isIdle() && sides_[1].virtualizer->isIdle();
}

void SpeakerStage::reset() {
  for (auto &bus : buses_)
    bus->clearTail();
  // Every filter forgets the old sound, not just the resonators, so nothing
  // of it rings into the next one.
  for (Side &side : sides_)
    for (FilterNode *node : {side.virtualizer.get(), side.crossover.get(), side.upper.get(), side.lower.get()})
      node->reset();
  endBlocks();
}

int createSpeakerStage(OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames) {
  return createStage<SpeakerStage>(out, engine, sampleRate, blockFrames);
}

} // namespace hx
