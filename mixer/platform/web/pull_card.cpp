/*
 * Plays waveOut blocks by letting the caller pull them as float frames. write() queues a prepared
 * block on its stream, pullFrames() converts the front block and hands it back through giveBack()
 * once it is used up. The two sides meet in pulledStream, which open() points at the newest stream
 * and close() or the card's destructor clears. Nothing is locked, so pulling and the card's calls
 * must share one thread. A target may call back into the card from post(), so a block leaves the
 * queue before it is posted.
 */
#include "mixer/platform/web/pull_card.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <list>
#include <new>

#include "mixer/platform/clock.h"

namespace hx {

namespace {

struct Stream {
  WaveFormat format;
  CompletionTarget *target;
  std::deque<WaveHeader *> queue;
  uint32_t headConsumed = 0; // bytes of the first block already pulled
  bool paused = false;
};

Stream *pulledStream = nullptr; // the stream opened last, while it is open

// The flags change before the post because the target may run at once and prepare or write this
// same block again. Nothing here touches the stream or the header after post().
void giveBack(Stream &stream, WaveHeader &header) {
  setHeaderFlags(header, (headerFlags(header) & ~waveHeaderFlag::inQueue) | waveHeaderFlag::done);
  if (stream.target)
    stream.target->post(&header);
}

// 8-bit samples are unsigned around 128, so 0 gives -1, 128 gives 0 and 255 gives about 0.992.
// 16-bit samples are signed, and memcpy reads them at any alignment.
float sampleAt(const WaveFormat &format, const uint8_t *frame, int channel) {
  if (format.bitsPerSample == 8)
    return float(int(frame[channel]) - 128) * (1.0f / 128);
  int16_t value;
  std::memcpy(&value, frame + 2 * channel, 2);
  return float(value) * (1.0f / 32768);
}

class PullCard final : public WaveOutApi {
public:
  // Another card may own the pulled stream, so the pointer is cleared only when it refers to one
  // of this card's streams.
  ~PullCard() override {
    for (Stream &stream : streams_)
      if (&stream == pulledStream)
        pulledStream = nullptr;
  }

  int deviceCount() override { return 1; }

  int capabilities(int deviceId, WaveOutCaps &caps) override {
    if (deviceId != waveMapper && deviceId != 0)
      return waveOutResult::badDeviceId;
    std::memset(&caps, 0, sizeof caps);
    std::strcpy(caps.productName, "Kavrel Web Audio");
    return waveOutResult::ok;
  }

  int open(WaveOutHandle &handle, int deviceId, const WaveFormat &format, CompletionTarget *target) override {
    if (deviceId != waveMapper && deviceId != 0)
      return waveOutResult::badDeviceId;
    // sampleAt() and pullFrames() rely on these checks: just two sample widths, one or two
    // channels, and a block alignment that is never zero, since pullFrames() divides by it. 16-bit
    // stereo must have 4.
    if (format.formatTag != formatTagPcm || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
        format.channels < 1 || format.channels > 2 || format.blockAlign != format.channels * format.bitsPerSample / 8)
      return waveOutResult::badFormat;
    Stream *stream = nullptr;
    try {
      stream = &streams_.emplace_back(Stream{format, target, {}});
    } catch (const std::bad_alloc &) {
      return waveOutResult::noMemory;
    }
    // The newest stream takes over the pulling. An older one keeps its queue but is not pulled
    // again, even after the newer one has closed.
    pulledStream = stream;
    handle = stream;
    return waveOutResult::ok;
  }

  int close(WaveOutHandle handle) override {
    Stream *stream = find(handle);
    if (!stream)
      return waveOutResult::invalidHandle;
    if (!stream->queue.empty())
      return waveOutResult::stillPlaying;
    if (pulledStream == stream)
      pulledStream = nullptr;
    streams_.remove_if([stream](const Stream &s) { return &s == stream; });
    return waveOutResult::ok;
  }

  int prepare(WaveOutHandle handle, WaveHeader &header) override {
    if (!find(handle))
      return waveOutResult::invalidHandle;
    setHeaderFlags(header, headerFlags(header) | waveHeaderFlag::prepared);
    return waveOutResult::ok;
  }

  int unprepare(WaveOutHandle handle, WaveHeader &header) override {
    if (!find(handle))
      return waveOutResult::invalidHandle;
    uint32_t flags = headerFlags(header);
    if (flags & waveHeaderFlag::inQueue)
      return waveOutResult::stillPlaying;
    setHeaderFlags(header, flags & ~waveHeaderFlag::prepared);
    return waveOutResult::ok;
  }

  int write(WaveOutHandle handle, WaveHeader &header) override {
    Stream *stream = find(handle);
    if (!stream)
      return waveOutResult::invalidHandle;
    uint32_t flags = headerFlags(header);
    if (!(flags & waveHeaderFlag::prepared))
      return waveOutResult::unprepared;
    if (flags & waveHeaderFlag::inQueue)
      return waveOutResult::stillPlaying;
    try {
      // Queued before the flags change, so running out of memory leaves the header as it was and
      // the caller can write it again.
      stream->queue.push_back(&header);
    } catch (const std::bad_alloc &) {
      return waveOutResult::noMemory;
    }
    setHeaderFlags(header, (flags & ~waveHeaderFlag::done) | waveHeaderFlag::inQueue);
    return waveOutResult::ok;
  }

  int pause(WaveOutHandle handle) override { return setPaused(handle, true); }
  int restart(WaveOutHandle handle) override { return setPaused(handle, false); }

  // Like waveOutReset: every waiting block comes back marked done, unplayed.
  int reset(WaveOutHandle handle) override {
    Stream *stream = find(handle);
    if (!stream)
      return waveOutResult::invalidHandle;
    // The next block written must start at its first byte, not where the dropped one stopped.
    stream->headConsumed = 0;
    while (!stream->queue.empty()) {
      WaveHeader *header = stream->queue.front();
      stream->queue.pop_front();
      giveBack(*stream, *header);
    }
    return waveOutResult::ok;
  }

  uint32_t now() override { return millisecondClock(); }
  // Nothing here plays while the caller waits: the page pulls between calls.
  void wait(uint32_t) override {}

private:
  // The handle is only compared with the addresses of open streams, never dereferenced, so a null
  // or closed one is answered with invalidHandle.
  Stream *find(WaveOutHandle handle) {
    for (Stream &stream : streams_)
      if (&stream == handle)
        return &stream;
    return nullptr;
  }

  int setPaused(WaveOutHandle handle, bool paused) {
    Stream *stream = find(handle);
    if (!stream)
      return waveOutResult::invalidHandle;
    stream->paused = paused;
    return waveOutResult::ok;
  }

  // A list, because handles and pulledStream are addresses of its elements, which must not move
  // when other streams open or close.
  std::list<Stream> streams_;
};

} // namespace

std::unique_ptr<WaveOutApi> createPullCard() { return std::unique_ptr<WaveOutApi>(new (std::nothrow) PullCard); }

// A block is handed back only after its last frame is taken, and its target
// may write the next block at once (or reset the stream): the loop reads the
// queue afresh each time round.
uint32_t pullFrames(float *left, float *right, uint32_t frames) {
  uint32_t filled = 0;
  while (filled < frames && pulledStream && !pulledStream->paused && !pulledStream->queue.empty()) {
    Stream &stream = *pulledStream;
    WaveHeader &head = *stream.queue.front();
    const WaveFormat &format = stream.format;
    uint32_t align = format.blockAlign;
    // Whole frames left in the block; a partial one at its end is dropped. With 4-byte frames, a
    // 10-byte block gives 2. The min() keeps the subtraction from wrapping if the length was made
    // smaller after pulling began.
    uint32_t available = (head.bufferLength - std::min(stream.headConsumed, head.bufferLength)) / align;
    uint32_t count = std::min(available, frames - filled);
    const auto *bytes = reinterpret_cast<const uint8_t *>(head.data) + stream.headConsumed;
    for (uint32_t i = 0; i < count; ++i, bytes += align) {
      left[filled + i] = sampleAt(format, bytes, 0);
      // The last channel: the right one in stereo, and channel 0 again in mono.
      right[filled + i] = sampleAt(format, bytes, format.channels - 1);
    }
    filled += count;
    stream.headConsumed += count * align;
    // Also true when no whole frame was left, so a block too short for one is returned and cannot
    // stall the loop.
    if (count == available) {
      stream.queue.pop_front();
      stream.headConsumed = 0;
      // Must come last: the target may close the stream from here, which destroys it.
      giveBack(stream, head);
    }
  }
  std::fill(left + filled, left + frames, 0.0f);
  std::fill(right + filled, right + frames, 0.0f);
  return filled;
}

} // namespace hx
