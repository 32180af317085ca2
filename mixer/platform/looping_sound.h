#pragma once
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

#include "mixer/platform/direct_sound_api.h"
#include "mixer/platform/periodic_timer.h"

namespace hx {

// DirectSound built from looping buffers in memory, for platforms without
// it: objects with reference counts, a primary buffer that keeps a format,
// secondary buffers with play and write cursors, regions, status, loss and
// restore. How time moves the play cursor is the subclass's; timers run on a
// thread unless the subclass drives them itself.
class LoopingSound : public DirectSoundApi {
public:
  // primaryBytes: the size of a primary buffer.
  explicit LoopingSound(uint32_t primaryBytes) : primaryBytes_(primaryBytes & ~15u) {}
  ~LoopingSound() override;

  void beginComponents() override {}
  void endComponents() override {}
  int32_t createObject(SoundObject &object) override;
  int32_t initialize(SoundObject object, const void *deviceGuid) override;
  uint32_t addRef(SoundObject object) override;
  uint32_t release(SoundObject object) override;
  bool hasWindows() override { return false; }
  void *findMainWindow() override { return nullptr; }
  int32_t setCooperativeLevel(SoundObject object, void *window, uint32_t level) override;
  int32_t createBuffer(SoundObject object, const SoundBufferDesc &desc, SoundBuffer &buffer) override;

  uint32_t releaseBuffer(SoundBuffer buffer) override;
  int32_t bufferBytes(SoundBuffer buffer, uint32_t &bytes) override;
  int32_t getFormat(SoundBuffer buffer, WaveFormat &format) override;
  int32_t setFormat(SoundBuffer buffer, const WaveFormat &format) override;
  int32_t getStatus(SoundBuffer buffer, uint32_t &status) override;
  int32_t getCurrentPosition(SoundBuffer buffer, uint32_t &play, uint32_t &write) override;
  int32_t lock(SoundBuffer buffer, uint32_t offset, uint32_t bytes, void *&first, uint32_t &firstBytes, void *&second,
               uint32_t &secondBytes) override;
  int32_t unlock(SoundBuffer buffer, void *first, uint32_t firstBytes, void *second, uint32_t secondBytes) override;
  int32_t play(SoundBuffer buffer, uint32_t flags) override;
  int32_t stop(SoundBuffer buffer) override;
  int32_t restore(SoundBuffer buffer) override;

  void beginPeriod(uint32_t) override {}
  void endPeriod(uint32_t) override {}
  uint32_t startTimer(uint32_t periodMs, TimerCallback callback, void *context) override;
  void stopTimer(uint32_t timerId) override;

  // Objects and buffers not yet released.
  int liveObjects();
  int liveBuffers();

protected:
  struct Object {
    uint32_t refs = 1;
    bool initialized = false;
    uint32_t level = 0;
  };
  struct Buffer {
    Object *owner = nullptr;
    bool primary = false;
    WaveFormat format{};
    std::vector<uint8_t> data;
    uint32_t playCursor = 0;
    uint32_t writeCursor = 0;
    uint32_t writtenEnd = 0; // end of the last unlocked region
    bool playing = false;
    bool lost = false;
    // Time the subclass has let pass while playing, from the last play.
    uint64_t movedMs = 0;
    uint64_t movedFrames = 0;
    uint32_t startMs = 0;
  };

  // A buffer whose contents reach the listener: a secondary one, or the
  // primary one of an object that writes it.
  static bool audible(const Buffer &buffer) { return !buffer.primary || buffer.owner->level == dsLevel::writePrimary; }

  // Hooks, called with mutex_ held. moveCursors brings the buffer's cursors
  // up to date before they are read or the buffer stops.
  virtual int32_t checkInitialize(const void *deviceGuid);
  virtual void moveCursors(Buffer &) {}
  virtual void started(Buffer &) {}
  virtual void stopped(Buffer &) {}
  virtual void releasing(Buffer &) {}

  Buffer *find(SoundBuffer buffer);
  Object *findObject(SoundObject object);

  std::recursive_mutex mutex_;
  std::list<Object> objects_;
  std::list<Buffer> buffers_;

private:
  uint32_t primaryBytes_;
  PeriodicTimer timer_;
};

} // namespace hx
