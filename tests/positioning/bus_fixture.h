#pragma once
#include <memory>
#include <vector>

#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/voice_engine.h"
#include "mixer/positioning/bus_plan.h"

// Buses for the spatializer tests (float ones unless told) and ways to read
// what they hold.
namespace hx::test {

struct Buses {
  Buses(int count, int capacity, const VoiceEngine *engine = floatEngine()) {
    for (int i = 0; i < count; ++i) {
      owned.emplace_back(engine->createBuffer(capacity));
      pointers.push_back(owned.back().get());
    }
  }
  // The first n samples of bus i, zeros where nothing was written.
  std::vector<float> read(int i, int n) const {
    auto *bus = static_cast<FloatBuffer *>(owned[i].get());
    bus->extendTo(n);
    return std::vector<float>(bus->samples(), bus->samples() + n);
  }
  // The same for the buses of either engine, as unit floats (exact for
  // both).
  std::vector<float> unitSamples(int i, int n) const {
    std::vector<float> out(static_cast<size_t>(n));
    owned[i]->toFloat(out.data(), n);
    return out;
  }
  // The buses as a stage hands them to its spatializers.
  BusPlan plan() const {
    BusPlan p;
    p.take(pointers.data(), int(pointers.size()));
    return p;
  }
  void advanceAll(int n) {
    for (auto &bus : owned)
      bus->advance(n);
  }

  std::vector<std::unique_ptr<SampleBuffer>> owned;
  std::vector<SampleBuffer *> pointers;
};

inline SampleSpan spanOf(const std::vector<float> &samples) { return {samples.data(), SampleKind::Float32}; }
inline SampleSpan spanOf(const std::vector<int16_t> &samples) { return {samples.data(), SampleKind::Signed16}; }

} // namespace hx::test
