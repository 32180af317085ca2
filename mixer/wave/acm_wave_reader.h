#pragma once
#include "mixer/platform/codec_manager.h"
#include "mixer/wave/sample_block.h"
#include "mixer/wave/format_block.h"
#include "mixer/wave/wave_reader.h"

#include <cstdint>
#include <memory>

namespace hx {

// Frames of a compressed wave, converted to PCM one compressed block at a
// time through a compression manager, into a buffer the manager sized once
// when the reader was made. Its format is the PCM layout the codec chose.
class AcmWaveReader final : public WaveReader {
public:
  // The reader, rewound to its first converted block, and 0; or no reader
  // and 18 (no manager, or it cannot convert the format) or 4 (no memory).
  // The format block and the data belong to the wave and must outlive it.
  static int create(const CodecManager *manager, const FormatBlock &sourceFormat, const uint8_t *data,
                    uint32_t byteLength, const VoiceEngine *engine, void *scratchA, void *scratchB,
                    std::unique_ptr<WaveReader> &reader);
  ~AcmWaveReader() override;

  void refill() override;
  // Converts forward to the exact frame; stays at the end of the wave when
  // the frame lies beyond it.
  void skip(int frames) override;
  // Restarts the conversion from the first compressed byte.
  void rewind() override;
  // Formats whose blocks decode on their own (IMA and Microsoft ADPCM)
  // restart the conversion at the block the last seek landed in when frame
  // lies at or beyond it: a loop near the end of a long wave is not
  // converted from the start on every pass. Other formats rewind and skip.
  void seek(int frame) override;

private:
  AcmWaveReader(const CodecManager &manager, const WaveFormat &pcm, const FormatBlock &sourceFormat,
                const uint8_t *data, uint32_t byteLength, const VoiceEngine *engine, void *scratchA, void *scratchB);
  int open(const WaveFormat &pcm);
  // Converts the block at the source position; the bytes the codec used.
  uint32_t convertBlock(uint32_t &produced);

  const CodecManager &manager_;
  const uint8_t *sourceFormat_;
  const uint8_t *sourceStart_;
  const uint8_t *sourceEnd_;
  const uint8_t *sourcePosition_;
  uint32_t blockBytes_;
  bool blocksStandAlone_;
  bool restart_ = false;                 // the next conversion starts afresh
  const uint8_t *blockSource_ = nullptr; // where the current block's source began
  const uint8_t *markSource_ = nullptr;  // the block the last seek landed in
  int markFrame_ = -1;                   // and its first frame
  CodecStream stream_ = nullptr;
  CodecStreamHeader header_{};
  std::unique_ptr<uint8_t[]> sourceBuffer_;
  SampleBlock destination_;
};

} // namespace hx
