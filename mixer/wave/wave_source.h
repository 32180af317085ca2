#pragma once
#include "mixer/dsp/voice_engine.h"
#include "mixer/wave/format_block.h"
#include "mixer/wave/wave_reader.h"

#include <cstdint>
#include <memory>

namespace hx {

// What stands behind a WaveData: the complete format block, where the
// samples lie and how many frames they hold. Variants own what they hold and
// release it in their destructors.
class WaveSource {
public:
  // originCount: a 'fact' count, or 0 to compute the frames from the format.
  WaveSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format);
  virtual ~WaveSource() = default;
  WaveSource(const WaveSource &) = delete;
  WaveSource &operator=(const WaveSource &) = delete;

  // A reader for one play entry: 0, 4 (no memory) or 18 (a format that
  // cannot be delivered). The base reads PCM of 8 and 16 bits and float in
  // place (in either header form) and converts wider integers to float.
  virtual int createReader(const VoiceEngine *engine, void *scratchA, void *scratchB,
                           std::unique_ptr<WaveReader> &reader) const;

  // True for the same source, or when the other source's samples start
  // within this one's bytes (both ends included).
  bool overlaps(const WaveSource &other) const;

  const uint8_t *data() const { return data_; }
  uint32_t byteLength() const { return byteLength_; }
  uint32_t frameCount() const { return frameCount_; }
  uint32_t sampleRate() const { return sampleRate_; }
  uint32_t driveMask() const { return driveMask_; }
  const FormatBlock &format() const { return format_; }

protected:
  void setDriveMask(uint32_t mask) { driveMask_ = mask; }

private:
  const uint8_t *data_;
  uint32_t byteLength_;
  uint32_t frameCount_;
  uint32_t sampleRate_;
  uint32_t driveMask_ = 0;
  FormatBlock format_;
};

} // namespace hx
