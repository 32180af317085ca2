/*
 * Hands out frames of the current block as spans of samples and moves the cursor past what was
 * consumed. Both fetches ask available() first, which refills a used-up block and applies the stop
 * frame. They then pass samples on directly or through scratch, and finally advance cursor_ and
 * consumed_ together. A span is good only until the next fetch that reuses the same scratch
 * buffers.
 */
#include "mixer/wave/wave_reader.h"

#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hx {

// The width alone decides, so 32 bits count as float here; isReadableFormat has to sort out
// integers of that width.
SampleKind sampleKindOfBits(uint16_t bits) {
  switch (bits) {
  case 8:
    return SampleKind::Unsigned8;
  case 16:
    return SampleKind::Signed16;
  case 32:
    return SampleKind::Float32;
  default:
    return SampleKind::None;
  }
}

bool isReadableFormat(const WaveFormat &format) {
  SampleKind kind = sampleKindOfBits(format.bitsPerSample);
  if (kind == SampleKind::None || (format.channels != 1 && format.channels != 2))
    return false;
  if (kind == SampleKind::Float32 && format.formatTag == formatTagPcm)
    return false;
  // The fetches advance by sample widths, so padding inside a frame would put them out of step:
  // 16-bit stereo must have exactly 4 bytes a frame.
  return format.blockAlign == format.channels * bytesPerSample(kind);
}

WaveReader::WaveReader(const WaveFormat &format, const VoiceEngine *engine, void *scratchA, void *scratchB)
    : format_(format), kind_(sampleKindOfBits(format.bitsPerSample)), engine_(engine), scratchA_(scratchA),
      scratchB_(scratchB) {}

// The block, the cursor and the stop frame stay as they are; derived readers put the cursor back
// themselves.
void WaveReader::rewind() {
  consumed_ = 0;
  framesBefore_ = 0;
  phase_ = 0;
}

int WaveReader::available() {
  int left = blockFrames_ - consumed_;
  if (left == 0) {
    refill();
    left = blockFrames_ - consumed_;
  }
  left = std::max(left, 0);
  if (stopFrame_ == 0)
    return left;
  // With stop frame 1000, 600 frames before the block and 300 consumed, 100 remain even if the
  // block holds 500 more. Beyond the stop frame the limit turns negative and is clamped to 0.
  int64_t limit = int64_t(stopFrame_) - framesBefore_ - consumed_;
  return int(std::clamp<int64_t>(limit, 0, left));
}

// Float samples always pass through the scratch buffers, bounded on the way;
// other samples are handed over where they lie when their address suits
// their width, and copied into scratch otherwise.
void WaveReader::fetchMono(SampleSpan &span, int &frames, uint32_t step, int32_t stepDelta) {
  int a = available();
  span.kind = kind_;
  // A step that starts at unchanged pitch but has a delta still needs the resampler.
  if (step == unchangedPitch && stepDelta == 0) {
    frames = std::clamp(frames, 0, a);
    a = frames;
    span.data = cursor_;
    if (kind_ == SampleKind::Float32) {
      clampFloatSamples(static_cast<float *>(scratchA_), cursor_, frames);
      span.data = scratchA_;
    } else if (reinterpret_cast<uintptr_t>(cursor_) % bytesPerSample(kind_) != 0) {
      // A 16-bit wave at an odd address comes through here, since the span's readers expect
      // aligned samples.
      std::memcpy(scratchA_, cursor_, std::size_t(frames) * bytesPerSample(kind_));
      span.data = scratchA_;
    }
  } else if (frames > 0 && a > 0) {
    switch (kind_) {
    case SampleKind::Float32:
      // a goes in as the source frames available and comes back as those consumed; frames likewise
      // changes from wanted to produced. phase_ keeps the position between two source frames, so
      // that the next fetch continues without a jump.
      engine_->resampleMonoFloat(reinterpret_cast<const float *>(cursor_), &a, static_cast<float *>(scratchA_), &frames,
                                 step, stepDelta, &phase_);
      clampFloatSamples(static_cast<float *>(scratchA_), scratchA_, frames);
      break;
    case SampleKind::Signed16:
      engine_->resampleMono16(reinterpret_cast<const int16_t *>(cursor_), &a, static_cast<int16_t *>(scratchA_),
                              &frames, step, stepDelta, &phase_);
      break;
    default:
      engine_->resampleMono8(cursor_, &a, static_cast<uint8_t *>(scratchA_), &frames, step, stepDelta, &phase_);
      break;
    }
    span.data = scratchA_;
  } else {
    frames = 0;
    a = 0;
    span.data = scratchA_;
  }
  // One sample a frame, which fits one-channel waves. The cursor must move before prefetchNext,
  // which looks ahead from it.
  cursor_ += std::size_t(a) * bytesPerSample(kind_);
  consumed_ += a;
  prefetchNext(a);
}

// The next fetch of this reader reads about as far again. Many channels
// read their waves a short run each in turn, too short for the processor to
// see a stream, so its lines are asked for now and arrive while the other
// channels mix. Only bytes of the current block are named.
void WaveReader::prefetchNext(int frames) const {
  const int64_t left = std::max(blockFrames_ - consumed_, 0);
  const int64_t bytes = std::min<int64_t>(frames, left) * frameBytes();
  constexpr int64_t line = 64;
  // 256 frames of 4 bytes are 1024 bytes, so 16 lines are asked for.
  for (int64_t at = 0; at < bytes; at += line)
    __builtin_prefetch(cursor_ + at);
}

void WaveReader::fetchStereo(SampleSpan &left, SampleSpan &right, int &frames, uint32_t step, int32_t stepDelta) {
  // Set before the early return, so that the spans are valid even when no frame is delivered.
  left = {scratchA_, kind_};
  right = {scratchB_, kind_};
  // Two samples a frame are read only where a frame holds two.
  int a = format_.channels == 2 ? available() : 0;
  if (frames <= 0 || a == 0) {
    frames = 0;
    return;
  }
  // Unlike mono, unchanged pitch still needs scratch, because left and right samples alternate in
  // the wave.
  if (step == unchangedPitch && stepDelta == 0) {
    frames = std::min(frames, a);
    a = frames;
    switch (kind_) {
    case SampleKind::Float32:
      engine_->splitStereoFloat(reinterpret_cast<const float *>(cursor_), static_cast<float *>(scratchA_),
                                static_cast<float *>(scratchB_), frames);
      break;
    case SampleKind::Signed16:
      engine_->splitStereo16(reinterpret_cast<const int16_t *>(cursor_), static_cast<int16_t *>(scratchA_),
                             static_cast<int16_t *>(scratchB_), frames);
      break;
    default:
      engine_->splitStereo8(cursor_, static_cast<uint8_t *>(scratchA_), static_cast<uint8_t *>(scratchB_), frames);
      break;
    }
  } else {
    switch (kind_) {
    case SampleKind::Float32:
      engine_->resampleStereoFloat(reinterpret_cast<const float *>(cursor_), &a, static_cast<float *>(scratchA_),
                                   static_cast<float *>(scratchB_), &frames, step, stepDelta, &phase_);
      break;
    case SampleKind::Signed16:
      engine_->resampleStereo16(reinterpret_cast<const int16_t *>(cursor_), &a, static_cast<int16_t *>(scratchA_),
                                static_cast<int16_t *>(scratchB_), &frames, step, stepDelta, &phase_);
      break;
    default:
      engine_->resampleStereo8(cursor_, &a, static_cast<uint8_t *>(scratchA_), static_cast<uint8_t *>(scratchB_),
                               &frames, step, stepDelta, &phase_);
      break;
    }
  }
  // Bounded after the split or resampling, in scratch, so the wave's own bytes are never written.
  if (kind_ == SampleKind::Float32) {
    clampFloatSamples(static_cast<float *>(scratchA_), scratchA_, frames);
    clampFloatSamples(static_cast<float *>(scratchB_), scratchB_, frames);
  }
  // Two samples a frame: 100 frames of 16-bit stereo move the cursor 400 bytes.
  cursor_ += std::size_t(a) * bytesPerSample(kind_) * 2;
  consumed_ += a;
  prefetchNext(a);
}

} // namespace hx
