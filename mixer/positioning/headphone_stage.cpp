/*
 * Builds the filters and buses of the headphone output and runs them over a block of mixed
 * samples. init() has to succeed first, as it creates the nodes and buffers that filter(),
 * isIdle() and reset() work on. Spatializers mix into seven bus pairs; filter() shapes the rear
 * and elevation buses in place and sends the three room pairs through tap delays into the direct
 * pair, after which sides() names the buses left to sum.
 */
#include "mixer/positioning/headphone_stage.h"

#include <algorithm>
#include <new>

#include "mixer/dsp/chain_batches.h"
#include "mixer/dsp/voice_engine.h"
#include "mixer/positioning/filter_design.h"
#include "mixer/positioning/headphone_filter_tables.h"

namespace hx {

HeadphoneStage::HeadphoneStage(const VoiceEngine *engine, int sampleRate, int blockFrames)
    : BusStage(engine, sampleRate, blockFrames) {}

int HeadphoneStage::init() {
  const int *rate = std::find(std::begin(kHeadphoneRates), std::end(kHeadphoneRates), sampleRate_);
  if (rate == std::end(kHeadphoneRates))
    return HXMixError_NotSupported;
  rateIndex_ = int(rate - std::begin(kHeadphoneRates));

  for (int c = 0; c < 2; ++c) {
    // The tables interleave the sides: the third rate (index 2) has its left row at 4 and its
    // right row at 5.
    int row = 2 * rateIndex_ + c;
    Side &side = sides_[c];
    side.frontTaps.reset(engine_->createTapDelay(&kHeadphoneFrontReflections[row]));
    side.rearTaps.reset(engine_->createTapDelay(&kHeadphoneRearReflections[row]));
    side.diffuseTaps.reset(engine_->createTapDelay(&kHeadphoneDiffuseTail[row]));
    side.upper.reset(designBiquadChain(engine_, &kHeadphoneUpperFilter[row]));
    side.lower.reset(designBiquadChain(engine_, &kHeadphoneLowerFilter[row]));
    side.rear.reset(designBiquadChain(engine_, &kHeadphoneRearFilter[row]));
    const BiquadSpec passThrough{1.0f, 0, nullptr};
    side.passThrough.reset(engine_->createBiquadChain(&passThrough));
    // One check covers the side's seven nodes; those already made stay with their unique_ptrs,
    // which free them with the stage.
    for (FilterNode *node : {side.frontTaps.get(), side.rearTaps.get(), side.diffuseTaps.get(), side.upper.get(),
                             side.lower.get(), side.rear.get(), side.passThrough.get()})
      if (!node)
        return HXMixError_NoMemory;
  }
  for (auto &bus : buses_) {
    bus.reset(engine_->createBuffer(blockFrames_));
    if (!bus)
      return HXMixError_NoMemory;
  }
  // Taken last, since the plan's entries carry the bus buffers and spatializers keep a reference
  // to the plan.
  takePlan();
  return 0;
}

void HeadphoneStage::setOptions(int) {}

void HeadphoneStage::setRoomSize(float metres) {
  // Kept as well as passed on, so that createSpatializer() can give it to spatializers made later.
  roomSize_ = metres;
  forEachSpatializer<HeadphoneSpatializer>([&](HeadphoneSpatializer *s) { s->setRoomSize(metres); });
}

Spatializer *HeadphoneStage::createSpatializer() {
  auto *spatializer = new (std::nothrow) HeadphoneSpatializer(plan_, sampleRate_);
  if (!spatializer)
    return nullptr;
  if (roomSize_ != 0.0f)
    spatializer->setRoomSize(roomSize_);
  spatializer->setRolloff(1.0f, 1.0f);
  // Puts it on the list that setRoomSize() walks; the stage does not own it.
  attach(spatializer);
  return spatializer;
}

void HeadphoneStage::filter(int n) {
  auto bus = [&](int pair, int c) { return this->bus(2 * pair + c); };
  // The direction filters work on their own buses, so all six run together.
  FilterNode *const filters[] = {sides_[0].rear.get(),  sides_[1].rear.get(),  sides_[0].upper.get(),
                                 sides_[1].upper.get(), sides_[0].lower.get(), sides_[1].lower.get()};
  SampleBuffer *const filtered[] = {bus(kHeadphoneRear, 0),  bus(kHeadphoneRear, 1),  bus(kHeadphoneUpper, 0),
                                    bus(kHeadphoneUpper, 1), bus(kHeadphoneLower, 0), bus(kHeadphoneLower, 1)};
  processBiquadChains(filters, filtered, 6, n);
  for (int c = 0; c < 2; ++c) {
    Side &side = sides_[c];
    SampleBuffer *direct = bus(kHeadphoneDirect, c);
    // The reflections end up in the direct bus unfiltered by the rear and elevation chains, which
    // have already run on other buses.
    side.frontTaps->process(bus(kHeadphoneRoomFront, c), direct, n);
    side.rearTaps->process(bus(kHeadphoneRoomRear, c), direct, n);
    side.passThrough->process(bus(kHeadphoneDiffuse, c), n);
    side.diffuseTaps->process(bus(kHeadphoneDiffuse, c), direct, n);
  }
}

// The room and diffuse pairs are not listed: filter() has already put their sound into the direct
// buses, so it must run before these are summed.
OutputSides HeadphoneStage::sides() const {
  OutputSides sides;
  for (int c = 0; c < 2; ++c) {
    sides.direct[c] = bus(2 * kHeadphoneDirect + c);
    sides.parts[c][0] = bus(2 * kHeadphoneRear + c);
    sides.parts[c][1] = bus(2 * kHeadphoneUpper + c);
    sides.parts[c][2] = bus(2 * kHeadphoneLower + c);
  }
  return sides;
}

// Tails ring on after the input ends, so one busy node among these twelve keeps the stage from
// being idle.
int HeadphoneStage::isIdle() {
  for (Side &side : sides_)
    for (FilterNode *node : {side.frontTaps.get(), side.rearTaps.get(), side.diffuseTaps.get(), side.upper.get(),
                             side.lower.get(), side.rear.get()})
      if (!node->isIdle())
        return 0;
  return 1;
}

void HeadphoneStage::reset() {
  for (Side &side : sides_)
    for (FilterNode *node : {side.frontTaps.get(), side.rearTaps.get(), side.diffuseTaps.get(), side.upper.get(),
                             side.lower.get(), side.rear.get()})
      node->reset();
  endBlocks();
}

int createHeadphoneStage(OutputStage **out, const VoiceEngine *engine, int sampleRate, int blockFrames) {
  return createStage<HeadphoneStage>(out, engine, sampleRate, blockFrames);
}

} // namespace hx
