#include "mixer/platform/system_direct_sound.h"

#include <alsa/asoundlib.h>
#include <chrono>
#include <condition_variable>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "mixer/platform/looping_sound.h"
#include "mixer/platform/posix/alsa_pcm.h"

namespace hx {

namespace {

// Size of the ALSA ring behind the looping buffer, and how much of the
// looping buffer is kept queued in it: the write cursor leads the play
// cursor by about that much, as on a sound card.
constexpr unsigned ringMicroseconds = 100000;
constexpr uint32_t queuedMs = 20;
constexpr int feedMs = 5;

// Looping buffers whose audible one is streamed to an ALSA PCM as it plays:
// the write cursor is where the stream has read up to, the play cursor is
// that less what the card still holds.
class AlsaSound final : public LoopingSound {
public:
  explicit AlsaSound(std::string name) : LoopingSound(32768), name_(std::move(name)) {}

  ~AlsaSound() override {
    {
      std::lock_guard<std::recursive_mutex> guard(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
      thread_.join();
    closePcm();
  }

  int32_t play(SoundBuffer buffer, uint32_t flags) override {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    Buffer *found = find(buffer);
    if (found && !found->playing && audible(*found) && !openPcm(*found))
      return dsResult::fail;
    return LoopingSound::play(buffer, flags);
  }

protected:
  int32_t checkInitialize(const void *deviceGuid) override {
    snd_pcm_t *pcm = deviceGuid ? nullptr : openAlsaPcm(name_);
    if (!pcm)
      return dsResult::noDriver;
    snd_pcm_close(pcm);
    return dsResult::ok;
  }

  void moveCursors(Buffer &buffer) override {
    if (&buffer != streamed_ || !buffer.playing)
      return;
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0 || delay < 0)
      delay = 0;
    uint64_t size = buffer.data.size();
    uint64_t held = uint64_t(delay) * buffer.format.blockAlign;
    uint64_t played = held < fedBytes_ ? fedBytes_ - held : 0;
    buffer.playCursor = uint32_t(played % size);
    buffer.writeCursor = uint32_t(fedBytes_ % size);
  }

  void started(Buffer &buffer) override {
    if (&buffer != streamed_)
      return;
    fedBytes_ = buffer.playCursor;
    feed();
    wake_.notify_all();
  }

  // What the card still holds is dropped; the buffer resumes from its play
  // cursor.
  void stopped(Buffer &buffer) override {
    if (&buffer != streamed_)
      return;
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
    fedBytes_ = buffer.playCursor;
  }

  void releasing(Buffer &buffer) override {
    if (&buffer == streamed_)
      closePcm();
  }

private:
  bool openPcm(Buffer &buffer) {
    if (streamed_ == &buffer)
      return true;
    closePcm();
    const WaveFormat &f = buffer.format;
    snd_pcm_format_t sampleFormat = f.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    pcm_ = openAlsaPcm(name_);
    if (!pcm_)
      return false;
    snd_pcm_sw_params_t *params;
    snd_pcm_sw_params_alloca(&params);
    if (snd_pcm_set_params(pcm_, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, f.channels, f.samplesPerSec, 1,
                           ringMicroseconds) < 0 ||
        snd_pcm_sw_params_current(pcm_, params) < 0 || snd_pcm_sw_params_set_start_threshold(pcm_, params, 1) < 0 ||
        snd_pcm_sw_params(pcm_, params) < 0 || !startThread()) {
      closePcm();
      return false;
    }
    streamed_ = &buffer;
    return true;
  }

  void closePcm() {
    if (pcm_)
      snd_pcm_close(pcm_);
    pcm_ = nullptr;
    streamed_ = nullptr;
  }

  bool startThread() {
    if (thread_.joinable())
      return true;
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error &) {
      return false;
    }
    return true;
  }

  // Keeps queuedMs of the looping buffer queued in the card, from the write
  // cursor on.
  void feed() {
    Buffer &buffer = *streamed_;
    uint32_t align = buffer.format.blockAlign;
    uint64_t size = buffer.data.size();
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0) {
      snd_pcm_prepare(pcm_);
      delay = 0;
    }
    snd_pcm_sframes_t wanted = snd_pcm_sframes_t(uint64_t(queuedMs) * buffer.format.samplesPerSec / 1000) - delay;
    while (wanted > 0) {
      uint64_t at = fedBytes_ % size;
      snd_pcm_uframes_t run = snd_pcm_uframes_t((size - at) / align);
      if (run > snd_pcm_uframes_t(wanted))
        run = snd_pcm_uframes_t(wanted);
      snd_pcm_sframes_t taken = snd_pcm_writei(pcm_, buffer.data.data() + at, run);
      if (taken == -EPIPE || taken == -ESTRPIPE) {
        snd_pcm_recover(pcm_, int(taken), 1);
        continue;
      }
      if (taken <= 0)
        break;
      fedBytes_ += uint64_t(taken) * align;
      wanted -= taken;
    }
  }

  void run() {
    std::unique_lock<std::recursive_mutex> guard(mutex_);
    while (!stopping_) {
      if (streamed_ && streamed_->playing)
        feed();
      guard.unlock();
      {
        std::unique_lock<std::mutex> sleep(sleepMutex_);
        wake_.wait_for(sleep, std::chrono::milliseconds(feedMs));
      }
      guard.lock();
    }
  }

  std::string name_;
  snd_pcm_t *pcm_ = nullptr;
  Buffer *streamed_ = nullptr;
  uint64_t fedBytes_ = 0; // bytes of the looping buffer sent to the card, counting laps
  bool stopping_ = false;
  std::mutex sleepMutex_;
  std::condition_variable wake_;
  std::thread thread_;
};

} // namespace

std::unique_ptr<DirectSoundApi> createSystemDirectSoundApi(const char *deviceName) {
  return std::unique_ptr<DirectSoundApi>(new (std::nothrow) AlsaSound(deviceName ? deviceName : "default"));
}

} // namespace hx
