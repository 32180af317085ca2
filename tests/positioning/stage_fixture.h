#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "mixer/dsp/voice_engine.h"
#include "mixer/positioning/output_stage.h"

// Output stages on the floating-point engine, a deterministic noise source
// and a way to render a scene in blocks of any length.
namespace hx::test {

constexpr int kStageBlock = 256;

inline std::unique_ptr<OutputStage> makeStage(int placement, int rate) {
  OutputStage *stage = nullptr;
  if (createOutputStage(placement, &stage, floatEngine(), rate, kStageBlock) != 0)
    return nullptr;
  return std::unique_ptr<OutputStage>(stage);
}

// Uniform noise on the 16-bit scale from a fixed seed.
inline std::vector<int16_t> noise(int count, int amplitude, uint32_t seed = 1) {
  std::vector<int16_t> out(count);
  for (int16_t &s : out) {
    seed = seed * 1664525u + 1013904223u;
    s = int16_t(int((seed >> 16) % (2u * amplitude + 1)) - amplitude);
  }
  return out;
}

// Renders source through spatializer and stage in blocks of `block` frames;
// before each block, `move` may reposition the source at the block's first
// frame. Returns interleaved 16-bit stereo.
inline std::vector<int16_t> renderInBlocks(OutputStage &stage, Spatializer &spatializer,
                                           const std::vector<int16_t> &source, int block,
                                           const std::function<void(int frame)> &move = {}) {
  std::vector<int16_t> out(2 * source.size());
  for (size_t done = 0; done < source.size();) {
    int n = int(std::min<size_t>(block, source.size() - done));
    if (move)
      move(int(done));
    SampleSpan span{source.data() + done, SampleKind::Signed16};
    spatializer.renderMono(&span, n);
    stage.render16(out.data() + 2 * done, n);
    done += n;
  }
  return out;
}

// Sum of squares of one side of interleaved stereo frames [from, to).
inline double energy(const std::vector<int16_t> &frames, int side, int from, int to) {
  double sum = 0;
  for (int i = from; i < to; ++i)
    sum += double(frames[2 * i + side]) * frames[2 * i + side];
  return sum;
}

} // namespace hx::test
