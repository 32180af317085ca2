/*
 * Plays compressed data by converting it piece by piece into one PCM buffer that the read cursor
 * walks. Creation settles the PCM format, opens the stream with its buffers and converts the first
 * block. From then on refill replaces the buffer's contents, skip crosses blocks by calling
 * refill, and seek chooses where conversion begins before skipping to the frame. They share the
 * source position and three counts: frames before the block, frames in it and frames consumed.
 */
#include "mixer/wave/acm_wave_reader.h"

#include "hxwavemix.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hx {

int AcmWaveReader::create(const CodecManager *manager, const FormatBlock &sourceFormat, const uint8_t *data,
                          uint32_t byteLength, const VoiceEngine *engine, void *scratchA, void *scratchB,
                          std::unique_ptr<WaveReader> &reader) {
  reader.reset();
  if (!manager || !sourceFormat)
    return HXMixError_NoConversion;
  WaveFormat pcm{};
  pcm.formatTag = formatTagPcm;
  // The tag flag holds the codec to PCM, while the remaining fields are its choice and are checked
  // below.
  if (manager->formatSuggest(sourceFormat.bytes.get(), &pcm, sizeof pcm, codecSuggestFormatTag) != 0)
    return HXMixError_NoConversion;
  // Only what the kernels read; a codec's 24-bit or multichannel choice
  // cannot be played.
  pcm.extraSize = 0;
  if (pcm.formatTag != formatTagPcm || !isReadableFormat(pcm) || sourceFormat.head().blockAlign == 0)
    return HXMixError_NoConversion;
  std::unique_ptr<AcmWaveReader> made(
      new (std::nothrow) AcmWaveReader(*manager, pcm, sourceFormat, data, byteLength, engine, scratchA, scratchB));
  if (!made)
    return HXMixError_NoMemory;
  // On an error the unfinished reader is destroyed here, and its destructor closes whatever stream
  // was opened.
  if (int error = made->open(pcm))
    return error;
  made->rewind();
  reader = std::move(made);
  return 0;
}

AcmWaveReader::AcmWaveReader(const CodecManager &manager, const WaveFormat &pcm, const FormatBlock &sourceFormat,
                             const uint8_t *data, uint32_t byteLength, const VoiceEngine *engine, void *scratchA,
                             void *scratchB)
    : WaveReader(pcm, engine, scratchA, scratchB), manager_(manager), sourceFormat_(sourceFormat.bytes.get()),
      sourceStart_(data), sourceEnd_(data + byteLength), sourcePosition_(data),
      blockBytes_(sourceFormat.head().blockAlign),
      blocksStandAlone_(sourceFormat.head().formatTag == formatTagImaAdpcm ||
                        sourceFormat.head().formatTag == formatTagMsAdpcm) {
  header_.size = sizeof header_;
}

int AcmWaveReader::open(const WaveFormat &pcm) {
  if (manager_.streamOpen(&stream_, sourceFormat_, &pcm) != 0) {
    stream_ = nullptr;
    return HXMixError_NoConversion;
  }
  uint32_t destinationBytes = 0;
  // A buffer smaller than one PCM frame could never yield a frame.
  if (manager_.streamSize(stream_, blockBytes_, &destinationBytes) != 0 || destinationBytes < pcm.blockAlign)
    return HXMixError_NoConversion;
  sourceBuffer_.reset(new (std::nothrow) uint8_t[blockBytes_]);
  if (!sourceBuffer_ || !allocateSampleBlock(destinationBytes, destination_)) {
    sourceBuffer_.reset();
    return HXMixError_NoMemory;
  }
  header_.source = sourceBuffer_.get();
  header_.sourceLength = blockBytes_;
  header_.destination = destination_.data;
  header_.destinationLength = destinationBytes;
  if (manager_.streamPrepareHeader(stream_, &header_) != 0) {
    sourceBuffer_.reset();
    destination_ = {};
    return HXMixError_NoConversion;
  }
  return 0;
}

AcmWaveReader::~AcmWaveReader() {
  if (!stream_)
    return;
  // The header is unprepared while its buffers and the stream still exist. The status bit is
  // tested because open may have failed before preparing it.
  if (header_.status & codecHeaderPrepared)
    manager_.streamUnprepareHeader(stream_, &header_);
  sourceBuffer_.reset();
  destination_ = {};
  manager_.streamClose(stream_);
  stream_ = nullptr;
}

uint32_t AcmWaveReader::convertBlock(uint32_t &produced) {
  std::size_t left = std::size_t(sourceEnd_ - sourcePosition_);
  // The start flag goes out at the first byte of the wave, or after seek has jumped into the
  // middle of it.
  uint32_t flags = sourcePosition_ == sourceStart_ || restart_ ? codecConvertStart : 0;
  restart_ = false;
  // Exactly one block left counts as the end: with 512-byte blocks, 1100 bytes go as 512, 512 and
  // 76, and 1024 as 512 and a final 512.
  if (left > blockBytes_) {
    flags |= codecConvertBlockAlign;
  } else {
    flags |= codecConvertEnd;
    header_.sourceLength = uint32_t(left);
  }
  std::memcpy(sourceBuffer_.get(), sourcePosition_, header_.sourceLength);
  header_.sourceLengthUsed = 0;
  header_.destinationLengthUsed = 0;
  manager_.streamConvert(stream_, &header_, flags);
  // What a codec reports beyond what it was given is not believed.
  uint32_t used = std::min(header_.sourceLengthUsed, header_.sourceLength);
  produced = std::min(header_.destinationLengthUsed, header_.destinationLength);
  // Moves by what the codec took, so bytes it left are offered again with the next block.
  sourcePosition_ += used;
  // Back to the prepared length after a short last block, for the next conversion and for
  // unpreparing the header.
  header_.sourceLength = blockBytes_;
  return used;
}

void AcmWaveReader::refill() {
  // At the end the counts stay as they are, which is how skip notices that nothing new came.
  if (sourcePosition_ == sourceEnd_)
    return;
  // A block that yields nothing while more follow (a codec that holds its
  // first output back) does not end the wave: the next block is converted.
  uint32_t produced = 0;
  blockSource_ = sourcePosition_;
  for (;;) {
    uint32_t used = convertBlock(produced);
    if (produced > 0 || used == 0 || sourcePosition_ == sourceEnd_)
      break;
  }
  // Adds the outgoing block's frames before the count is replaced, so framesBefore_ is the first
  // frame of the new block.
  framesBefore_ += blockFrames_;
  consumed_ = 0;
  blockFrames_ = int(produced / frameBytes());
  cursor_ = destination_.data;
}

void AcmWaveReader::skip(int frames) {
  int64_t rest = std::max(frames, 0);
  // With blocks of 500 frames, skipping 1200 from the start passes two blocks and stops 200 frames
  // into the third. A skip ending exactly on a block's end does not refill.
  while (rest > blockFrames_ - consumed_) {
    rest -= blockFrames_ - consumed_;
    cursor_ += std::size_t(blockFrames_ - consumed_) * frameBytes();
    consumed_ = blockFrames_;
    refill();
    if (blockFrames_ == consumed_)
      return; // nothing new: the reader stays at the end of the wave
  }
  cursor_ += std::size_t(rest) * frameBytes();
  consumed_ += int(rest);
}

void AcmWaveReader::seek(int frame) {
  if (blocksStandAlone_ && markFrame_ >= 0 && frame >= markFrame_) {
    WaveReader::rewind();
    framesBefore_ = markFrame_;
    // Zeroed so that refill adds nothing to the mark's frame number.
    blockFrames_ = 0;
    sourcePosition_ = markSource_;
    restart_ = true;
    refill();
    skip(frame - markFrame_);
  } else {
    rewind();
    skip(frame);
  }
  // Without a block read (a wave of no sample bytes) there is nowhere to
  // come back to: the next seek rewinds.
  markSource_ = blockSource_;
  // The block's first frame is kept, not the frame sought, because conversion can resume only at a
  // block's start.
  markFrame_ = blockSource_ ? framesBefore_ : -1;
}

void AcmWaveReader::rewind() {
  WaveReader::rewind();
  blockFrames_ = 0;
  sourcePosition_ = sourceStart_;
  // Set before refill, which returns without touching the cursor when the wave is empty.
  cursor_ = destination_.data;
  refill();
}

} // namespace hx
