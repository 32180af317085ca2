#pragma once
#include "mixer/dsp/sample_kind.h"
#include "mixer/dsp/voice_engine.h"
#include "mixer/wave/format_block.h"

#include <cstdint>

namespace hx {

// The cursor through which one play entry takes frames out of one wave, as
// spans: straight from the wave's bytes at unchanged pitch (split into the
// scratch buffers for two channels), pitch-stepped into them otherwise. The
// scratch buffers belong to the session and hold as many frames as any one
// fetch asks for.
class WaveReader {
public:
  static constexpr uint32_t unchangedPitch = 0x10000;

  virtual ~WaveReader() = default;
  WaveReader(const WaveReader &) = delete;
  WaveReader &operator=(const WaveReader &) = delete;

  // Makes the next block current.
  virtual void refill() {}
  // Passes over frames without delivering them.
  virtual void skip(int frames) = 0;
  // Back to the first frame of the wave.
  virtual void rewind();
  // To frame of the wave, as rewind and skip do; a reader may get there
  // without passing over everything before it again.
  virtual void seek(int frame) {
    rewind();
    skip(frame);
  }

  // Frames that can be delivered now; never negative.
  int available();
  // frames in: wanted, out: delivered. step is the 16.16 source step per
  // output frame, stepDelta what is added to it after each output frame.
  void fetchMono(SampleSpan &span, int &frames, uint32_t step, int32_t stepDelta);
  void fetchStereo(SampleSpan &left, SampleSpan &right, int &frames, uint32_t step, int32_t stepDelta);

  // 0: no limit; otherwise the wave frame at which no more frames come.
  void setStopFrame(int frame) { stopFrame_ = frame; }
  int stopFrame() const { return stopFrame_; }
  // Frames delivered (or skipped) since the wave's first frame.
  int position() const { return framesBefore_ + consumed_; }

  const WaveFormat &format() const { return format_; }
  SampleKind kind() const { return kind_; }

protected:
  WaveReader(const WaveFormat &format, const VoiceEngine *engine, void *scratchA, void *scratchB);

  int frameBytes() const { return format_.blockAlign; }

  WaveFormat format_;
  const uint8_t *cursor_ = nullptr;
  int blockFrames_ = 0;
  int consumed_ = 0;
  int framesBefore_ = 0;
  uint32_t phase_ = 0;

private:
  void prefetchNext(int frames) const;

  SampleKind kind_;
  const VoiceEngine *engine_;
  void *scratchA_;
  void *scratchB_;
  int stopFrame_ = 0;
};

// The kind of samples that a width in bits gives: 8, 16 and 32 bits; no
// kind for any other width.
SampleKind sampleKindOfBits(uint16_t bits);

// True when the readers can deliver the format: a sample kind, one or two
// channels, and frames exactly as wide as their samples. 32-bit samples must
// be floats: no kernel reads 32-bit integers.
bool isReadableFormat(const WaveFormat &format);

} // namespace hx
