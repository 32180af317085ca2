/*
 * Plays caller-owned wave blocks through ALSA behind a handle-based interface. open() builds a
 * stream; write() queues a header on it, and the stream's own thread copies the frames into the
 * card's ring, moves the header from pending_ to playing_ and returns it once the card has passed
 * its last frame. Callers and thread share the queues and request flags under one mutex. A stream
 * with queued blocks cannot be closed, so reset it or let it drain first.
 */
#include "mixer/platform/system_wave_out.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "mixer/platform/clock.h"
#include "mixer/platform/posix/alsa_pcm.h"

namespace hx {

namespace {

// Size of the ALSA ring buffer behind the device's queued blocks.
constexpr unsigned ringMicroseconds = 200000;
// Longest the stream thread sleeps before it looks at the card again.
constexpr int pollMs = 10;

// One open ALSA PCM with a thread that plays the written blocks in order and
// returns each one (done flag, completion post) once its last frame has been
// played. Only that thread touches the PCM.
class AlsaStream {
public:
  AlsaStream(const WaveFormat &format, CompletionTarget *target) : format_(format), target_(target) {}

  ~AlsaStream() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
      thread_.join();
    if (pcm_)
      snd_pcm_close(pcm_);
  }

  int start(const std::string &name) {
    snd_pcm_format_t sampleFormat = format_.bitsPerSample == 8    ? SND_PCM_FORMAT_U8
                                    : format_.bitsPerSample == 16 ? SND_PCM_FORMAT_S16_LE
                                                                  : SND_PCM_FORMAT_UNKNOWN;
    // The format must be PCM of 8 or 16 bits with a matching frame size: 16-bit stereo needs
    // blockAlign 2 * 16 / 8 = 4. This also keeps blockAlign above zero for the division in feed().
    if (format_.formatTag != formatTagPcm || sampleFormat == SND_PCM_FORMAT_UNKNOWN || format_.channels == 0 ||
        format_.blockAlign != format_.channels * format_.bitsPerSample / 8)
      return waveOutResult::badFormat;
    pcm_ = openAlsaPcm(name);
    if (!pcm_)
      return waveOutResult::badDeviceId;
    int code = snd_pcm_set_params(pcm_, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format_.channels,
                                  format_.samplesPerSec, 1, ringMicroseconds);
    if (code < 0 || (code = startOnFirstFrame()) < 0) {
      noteAlsaFailure(name, "does not take the format", code);
      return waveOutResult::badFormat;
    }
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error &) {
      return waveOutResult::noMemory;
    }
    return waveOutResult::ok;
  }

  int write(WaveHeader &header) {
    std::lock_guard<std::mutex> guard(mutex_);
    uint32_t flags = headerFlags(header);
    if (!(flags & waveHeaderFlag::prepared))
      return waveOutResult::unprepared;
    if (flags & waveHeaderFlag::inQueue)
      return waveOutResult::stillPlaying;
    setHeaderFlags(header, (flags & ~waveHeaderFlag::done) | waveHeaderFlag::inQueue);
    // The pointer is queued, not a copy, so header and data must stay valid until the block is
    // given back.
    pending_.push_back(&header);
    wake_.notify_all();
    return waveOutResult::ok;
  }

  // Paused, written blocks wait to be fed to the ring; what the ring holds
  // already plays out (the device only pauses an idle stream it starts).
  void setPaused(bool paused) {
    std::lock_guard<std::mutex> guard(mutex_);
    paused_ = paused;
    wake_.notify_all();
  }

  // Returns once the thread has dropped everything queued.
  void reset() {
    std::unique_lock<std::mutex> guard(mutex_);
    resetWanted_ = true;
    wake_.notify_all();
    // Waiting releases the mutex, which lets the thread reach its reset step; called from the
    // stream's own thread, this would wait for ever.
    resetDone_.wait(guard, [this] { return !resetWanted_; });
  }

  bool busy() {
    std::lock_guard<std::mutex> guard(mutex_);
    return !pending_.empty() || !playing_.empty();
  }

private:
  struct Written {
    WaveHeader *header;
    // Value of written_ when the block's last frame entered the ring; the block is finished once
    // playedFrames() reaches it.
    uint64_t endFrame;
  };

  // 0, or ALSA's negative error code.
  int startOnFirstFrame() {
    snd_pcm_sw_params_t *params;
    snd_pcm_sw_params_alloca(&params);
    int code = snd_pcm_sw_params_current(pcm_, params);
    // With a threshold of one frame the card starts on the first write. Under a higher one a short
    // block could sit in a stopped ring, and playedFrames() would count it as played because the
    // PCM is not running.
    if (code >= 0)
      code = snd_pcm_sw_params_set_start_threshold(pcm_, params, 1);
    if (code >= 0)
      code = snd_pcm_sw_params(pcm_, params);
    return code < 0 ? code : 0;
  }

  // Called with mutex_ held, so post() must not call back into this stream. The flags change
  // before the post so that the receiver finds the block already done.
  void giveBack(WaveHeader &header) {
    setHeaderFlags(header, (headerFlags(header) & ~waveHeaderFlag::inQueue) | waveHeaderFlag::done);
    if (target_)
      target_->post(&header);
  }

  // Dropping leaves the PCM stopped, and preparing it lets later writes in. Blocks go back in the
  // order written, those in the ring first, and both counters restart with the emptied ring. A
  // paused stream stays paused.
  void dropAll() {
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
    for (Written &written : playing_)
      giveBack(*written.header);
    for (WaveHeader *header : pending_)
      giveBack(*header);
    playing_.clear();
    pending_.clear();
    headWritten_ = 0;
    written_ = 0;
  }

  // Frames the card has played so far; after an underrun, all written ones.
  uint64_t playedFrames() {
    // The delay is the number of written frames not yet heard: with 8820 written and a delay of
    // 2205, 6615 have been played. A delay above written_ gives 0 instead of wrapping round.
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_state(pcm_) != SND_PCM_STATE_RUNNING || snd_pcm_delay(pcm_, &delay) < 0) {
      if (snd_pcm_state(pcm_) == SND_PCM_STATE_XRUN)
        snd_pcm_prepare(pcm_);
      return written_;
    }
    if (delay <= 0)
      return written_;
    return uint64_t(delay) >= written_ ? 0 : written_ - uint64_t(delay);
  }

  // Writes what the ring takes of the first pending block; true when it took any.
  bool feed() {
    WaveHeader *head = pending_.front();
    // Integer division drops an incomplete last frame: 10 bytes at blockAlign 4 are 2 frames. A
    // block of 0 frames skips the write and goes straight to playing_, so it is still returned in
    // its turn.
    uint32_t frames = head->bufferLength / format_.blockAlign;
    snd_pcm_sframes_t taken = 0;
    if (headWritten_ < frames) {
      taken = snd_pcm_writei(pcm_, head->data + std::size_t(headWritten_) * format_.blockAlign, frames - headWritten_);
      if (taken == -EPIPE || taken == -ESTRPIPE) {
        snd_pcm_recover(pcm_, int(taken), 1);
        // Nothing was taken, so headWritten_ stands and the next pass offers the same frames
        // again.
        return true;
      }
      if (taken < 0)
        return false;
    }
    headWritten_ += uint32_t(taken);
    written_ += uint64_t(taken);
    if (headWritten_ >= frames) {
      pending_.pop_front();
      playing_.push_back({head, written_});
      headWritten_ = 0;
      return true;
    }
    return taken > 0;
  }

  void run() {
    std::unique_lock<std::mutex> guard(mutex_);
    while (!stopping_) {
      if (resetWanted_) {
        dropAll();
        resetWanted_ = false;
        resetDone_.notify_all();
        continue;
      }
      uint64_t played = playedFrames();
      while (!playing_.empty() && playing_.front().endFrame <= played) {
        giveBack(*playing_.front().header);
        playing_.pop_front();
      }
      bool feeding = !paused_ && !pending_.empty();
      if (feeding && feed())
        continue;
      if (playing_.empty() && !feeding) {
        // No timeout is needed: write(), setPaused(), reset() and the destructor each notify, and
        // the loop checks everything afresh after waking.
        wake_.wait(guard);
        continue;
      }
      if (feeding) {
        // The ring is full: sleep until the card takes more.
        guard.unlock();
        // The mutex is free meanwhile, so writes and resets are not held up. An error can make
        // snd_pcm_wait return at once, and the sleep then keeps the loop from spinning.
        if (snd_pcm_wait(pcm_, pollMs) < 0)
          std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        guard.lock();
        continue;
      }
      uint64_t left = playing_.front().endFrame - played;
      // The added 1 keeps the wait above zero: 100 frames left at 44100 Hz give 2 + 1 = 3 ms,
      // while 4410 give 101 and are cut to pollMs.
      auto ms = std::min<uint64_t>(pollMs, left * 1000 / format_.samplesPerSec + 1);
      wake_.wait_for(guard, std::chrono::milliseconds(ms));
    }
  }

  WaveFormat format_;
  CompletionTarget *target_;
  snd_pcm_t *pcm_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable resetDone_;
  std::deque<WaveHeader *> pending_;
  std::deque<Written> playing_;
  uint32_t headWritten_ = 0; // frames of pending_.front() already in the ring
  uint64_t written_ = 0;     // frames written since the last reset
  bool paused_ = false;
  bool resetWanted_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

class AlsaWaveOut final : public WaveOutApi {
public:
  explicit AlsaWaveOut(std::string name) : name_(std::move(name)) {}

  // ALSA names one device; it counts when it can be opened now.
  int deviceCount() override {
    snd_pcm_t *pcm = openAlsaPcm(name_);
    if (!pcm)
      return 0;
    snd_pcm_close(pcm);
    return 1;
  }

  int capabilities(int deviceId, WaveOutCaps &caps) override {
    if (deviceId != waveMapper && deviceId != 0)
      return waveOutResult::badDeviceId;
    std::memset(&caps, 0, sizeof caps);
    // copy() adds no terminator; the last byte stays null from the memset.
    name_.copy(caps.productName, sizeof caps.productName - 1);
    return waveOutResult::ok;
  }

  int open(WaveOutHandle &handle, int deviceId, const WaveFormat &format, CompletionTarget *target) override {
    if (deviceId != waveMapper && deviceId != 0)
      return waveOutResult::badDeviceId;
    auto *stream = new (std::nothrow) AlsaStream(format, target);
    if (!stream)
      return waveOutResult::noMemory;
    int result = stream->start(name_);
    if (result != waveOutResult::ok) {
      delete stream;
      return result;
    }
    handle = stream;
    return waveOutResult::ok;
  }

  int close(WaveOutHandle handle) override {
    if (!handle)
      return waveOutResult::invalidHandle;
    // Blocks held back by a pause count as queued too, so such a stream needs reset() or restart()
    // before it can close.
    if (stream(handle).busy())
      return waveOutResult::stillPlaying;
    delete &stream(handle);
    return waveOutResult::ok;
  }

  int prepare(WaveOutHandle handle, WaveHeader &header) override {
    if (!handle)
      return waveOutResult::invalidHandle;
    setHeaderFlags(header, headerFlags(header) | waveHeaderFlag::prepared);
    return waveOutResult::ok;
  }

  int unprepare(WaveOutHandle handle, WaveHeader &header) override {
    if (!handle)
      return waveOutResult::invalidHandle;
    uint32_t flags = headerFlags(header);
    if (flags & waveHeaderFlag::inQueue)
      return waveOutResult::stillPlaying;
    setHeaderFlags(header, flags & ~waveHeaderFlag::prepared);
    return waveOutResult::ok;
  }

  int write(WaveOutHandle handle, WaveHeader &header) override {
    return handle ? stream(handle).write(header) : waveOutResult::invalidHandle;
  }
  int pause(WaveOutHandle handle) override { return setPaused(handle, true); }
  int restart(WaveOutHandle handle) override { return setPaused(handle, false); }
  int reset(WaveOutHandle handle) override {
    if (!handle)
      return waveOutResult::invalidHandle;
    stream(handle).reset();
    return waveOutResult::ok;
  }

  uint32_t now() override { return millisecondClock(); }
  void wait(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
  static AlsaStream &stream(WaveOutHandle handle) { return *static_cast<AlsaStream *>(handle); }

  int setPaused(WaveOutHandle handle, bool paused) {
    if (!handle)
      return waveOutResult::invalidHandle;
    stream(handle).setPaused(paused);
    return waveOutResult::ok;
  }

  std::string name_;
};

} // namespace

// A null name selects ALSA's "default" device. The result is empty when memory runs out, and no
// device is opened here.
std::unique_ptr<WaveOutApi> createSystemWaveOutApi(const char *deviceName) {
  return std::unique_ptr<WaveOutApi>(new (std::nothrow) AlsaWaveOut(deviceName ? deviceName : "default"));
}

} // namespace hx
