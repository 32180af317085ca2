#include "mixer/dsp/pitch_kernels.h"

#include "mixer/base/numeric.h"
#include "mixer/dsp/unaligned.h"

#include <algorithm>
#include <type_traits>

namespace hx {

namespace {

// The position handed back: past the end, the overshoot rides in the integer
// part and is taken by the first step of the next call.
inline uint32_t carriedPosition(uint32_t fraction, int p, int available) {
  return p > available ? fraction + (uint32_t(p - available) << 16) : fraction;
}

// Outputs from at, at + step, ... while each has a next frame: the walk
// without its serial bookkeeping.
template <int kChannels, typename T>
void stepFrames(const T *src, T *const *dst, int count, uint32_t &at, uint32_t step) {
  for (int n = 0; n < count; ++n, at += step) {
    const T *frame = src + (at >> 16) * kChannels;
    for (int c = 0; c < kChannels; ++c)
      dst[c][n] = (at & 0x8000) ? T((int(loadUnaligned(frame + c)) + int(loadUnaligned(frame + c + kChannels))) >> 1)
                                : loadUnaligned(frame + c);
  }
}

void constantMono16(const int16_t *src, int, int16_t *dst, int count, uint32_t &at, uint32_t step) {
  stepFrames<1>(src, &dst, count, at, step);
}

// Without a glide, output n lies at f + n * step (16.16): the frames that
// have a next frame are taken in one loop without the serial bookkeeping.
// Returns how many it wrote and leaves p and f where the walk would be.
template <int kChannels, typename T>
int stepConstant(const T *src, int available, T *const *dst, int room, uint32_t step, int &p, uint32_t &f,
                 PitchMono16Kernel mono16) {
  // Positions from here on have no next frame; they and any position that
  // would not fit 32 bits are left to the walk.
  const uint64_t last = uint64_t(available - 1) << 16;
  if (f >= 0x10000 || available < 2 || last + step > 0xFFFFFFFFu)
    return 0;
  int count = room;
  if (step > 0) {
    const uint64_t reach = (last - f + step - 1) / step;
    if (reach < uint64_t(room))
      count = int(reach);
  }
  uint32_t at = f;
  if constexpr (kChannels == 1 && std::is_same_v<T, int16_t>)
    mono16(src, available, dst[0], count, at, step);
  else
    stepFrames<kChannels>(src, dst, count, at, step);
  if (count > 0) {
    p = int(at >> 16);
    f = at & 0xFFFF;
  }
  return count;
}

// The integer forms: frame p below one half, the floored half-sum of frames
// p and p + 1 from one half on. A glide makes the index walk a serial
// recurrence.
template <int kChannels, typename T>
void stepInteger(const T *src, int *srcFrames, T *const *dst, int *dstFrames, PitchStep ps, uint32_t *position,
                 PitchMono16Kernel mono16 = nullptr) {
  const int available = *srcFrames > 0 ? *srcFrames : 0;
  const int room = *dstFrames;
  uint32_t f = *position;
  uint32_t step = ps.step;
  int p = 0;
  int n = ps.stepDelta == 0 && room > 0 ? stepConstant<kChannels>(src, available, dst, room, step, p, f, mono16) : 0;
  auto advance = [&] {
    f += step;
    // A glide never runs backwards (nor wraps to a huge step).
    const bool stops = ps.stepDelta < 0 && step < uint32_t(-int64_t(ps.stepDelta));
    step = stops ? 0 : step + uint32_t(ps.stepDelta);
    p += int(f >> 16);
    f &= 0xFFFF;
  };
  for (; p + 1 < available && n < room; ++n) {
    const T *frame = src + p * kChannels;
    for (int c = 0; c < kChannels; ++c)
      dst[c][n] = (f & 0x8000) ? T((int(loadUnaligned(frame + c)) + int(loadUnaligned(frame + c + kChannels))) >> 1)
                               : loadUnaligned(frame + c);
    advance();
  }
  for (; p < available && n < room; ++n) {
    for (int c = 0; c < kChannels; ++c)
      dst[c][n] = loadUnaligned(src + p * kChannels + c);
    advance();
  }
  *dstFrames = n;
  if (p <= available)
    *srcFrames = p;
  *position = carriedPosition(f, p, available);
}

// The float forms hold fraction, step and glide as floats (value / 65536).
// The mono form interpolates linearly; the stereo form takes frame p.
template <int kChannels, bool kInterpolate>
void stepFloat(const float *src, int *srcFrames, float *const *dst, int *dstFrames, PitchStep ps, uint32_t *position) {
  constexpr float kUnit = 1.0f / 65536.0f;
  const int available = *srcFrames > 0 ? *srcFrames : 0;
  const int room = *dstFrames;
  float f = float(*position) * kUnit;
  float step = float(ps.step) * kUnit;
  const float delta = float(ps.stepDelta) * kUnit;
  // A carried overshoot is a step still to take, not an interpolation weight.
  float carry = float(truncToInt(f));
  int p = 0;
  int n = 0;
  auto advance = [&] {
    f += step;
    step = step + delta > 0.0f ? step + delta : 0.0f; // a glide never runs backwards
    // Subtracting whole numbers is exact, so the common step of less than
    // two frames skips the slow float-to-integer round trip.
    if (f >= 2.0f) {
      const int whole = truncToInt(f);
      p += whole;
      f -= float(whole);
    } else if (f >= 1.0f) {
      ++p;
      f -= 1.0f;
    }
    carry = 0.0f;
  };
  for (; p + 1 < available && n < room; ++n) {
    const float *frame = src + p * kChannels;
    if constexpr (kInterpolate) {
      float w = f - carry;
      dst[0][n] = w * loadUnaligned(frame + 1) + (1.0f - w) * loadUnaligned(frame);
    } else {
      for (int c = 0; c < kChannels; ++c)
        dst[c][n] = loadUnaligned(frame + c);
    }
    advance();
  }
  for (; p < available && n < room; ++n) {
    for (int c = 0; c < kChannels; ++c)
      dst[c][n] = loadUnaligned(src + p * kChannels + c);
    advance();
  }
  *dstFrames = n;
  if (p <= available)
    *srcFrames = p;
  *position = carriedPosition(uint32_t(truncToInt(f * 65536.0f)), p, available);
}

} // namespace

const PitchKernels &scalarPitchKernels() {
  static constexpr PitchKernels kernels = {constantMono16};
  return kernels;
}

const PitchKernels &pitchKernels(InstructionSet set) {
  return tableOf<PitchKernels>(set, {scalarPitchKernels, sse2PitchKernels, ssse3PitchKernels, avx2PitchKernels});
}

void resampleStereoFloat(const float *src, int *srcFrames, float *left, float *right, int *dstFrames, PitchStep step,
                         uint32_t *position) {
  float *const dst[] = {left, right};
  stepFloat<2, false>(src, srcFrames, dst, dstFrames, step, position);
}

void resampleStereo16(const int16_t *src, int *srcFrames, int16_t *left, int16_t *right, int *dstFrames, PitchStep step,
                      uint32_t *position) {
  int16_t *const dst[] = {left, right};
  stepInteger<2>(src, srcFrames, dst, dstFrames, step, position);
}

void resampleStereo8(const uint8_t *src, int *srcFrames, uint8_t *left, uint8_t *right, int *dstFrames, PitchStep step,
                     uint32_t *position) {
  uint8_t *const dst[] = {left, right};
  stepInteger<2>(src, srcFrames, dst, dstFrames, step, position);
}

void resampleMonoFloat(const float *src, int *srcFrames, float *dst, int *dstFrames, PitchStep step,
                       uint32_t *position) {
  float *const out[] = {dst};
  stepFloat<1, true>(src, srcFrames, out, dstFrames, step, position);
}

void resampleMono16(const PitchKernels &kernels, const int16_t *src, int *srcFrames, int16_t *dst, int *dstFrames,
                    PitchStep step, uint32_t *position) {
  int16_t *const out[] = {dst};
  stepInteger<1>(src, srcFrames, out, dstFrames, step, position, kernels.constantMono16);
}

void resampleMono8(const uint8_t *src, int *srcFrames, uint8_t *dst, int *dstFrames, PitchStep step,
                   uint32_t *position) {
  uint8_t *const out[] = {dst};
  stepInteger<1>(src, srcFrames, out, dstFrames, step, position);
}

} // namespace hx
