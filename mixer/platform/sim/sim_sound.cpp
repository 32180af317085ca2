/*
 * Puts a simulated clock, scripted failures and a recording behind the looping-buffer calls of
 * LoopingSound. Most overrides first ask failing whether a failure is armed and otherwise hand the
 * call to the base class. Playback happens in playBytes, which records audible bytes and moves
 * both cursors; advance drives it under manual timing, moveCursors under the other two. State is
 * shared under a recursive mutex, which advance releases around timer callbacks.
 */
#include "mixer/platform/sim/sim_sound.h"

#include <cstring>

#include "mixer/platform/clock.h"

namespace hx {

namespace {

uint64_t framesAfter(uint64_t ms, uint32_t rate) { return ms * rate / 1000; }

} // namespace

// The base class is initialised before setup_, so primaryBytes is read before setup is moved from.
SimSound::SimSound(SimSoundSetup setup) : LoopingSound(setup.primaryBytes), setup_(std::move(setup)) {}

// Whatever still plays is heard to its end before the recording closes.
SimSound::~SimSound() {
  // This has to happen here, because recorder_ no longer exists when the base destructor runs.
  // Under manual timing moveCursors does nothing, so only time passed through advance is in the
  // recording.
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  for (Buffer &buffer : buffers_)
    moveCursors(buffer);
  recorder_.complete();
}

// Writes result only when it returns true. Armed with times = 2, a call fails twice, the entry is
// erased, and the third use goes through.
bool SimSound::failing(SimSoundCall call, int32_t &result) {
  auto it = failures_.find(call);
  if (it == failures_.end())
    return false;
  result = it->second.first;
  if (--it->second.second <= 0)
    failures_.erase(it);
  return true;
}

void SimSound::failNext(SimSoundCall call, int32_t result, int times) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // Arming a call again replaces its earlier result and count instead of adding to them.
  failures_[call] = {result, times};
}

int32_t SimSound::createObject(SoundObject &object) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int32_t result;
  if (failing(SimSoundCall::createObject, result))
    return result;
  return LoopingSound::createObject(object);
}

int32_t SimSound::checkInitialize(const void *deviceGuid) {
  int32_t result;
  // An armed failure takes precedence over noDriver.
  if (failing(SimSoundCall::initialize, result))
    return result;
  if (setup_.noDriver)
    return dsResult::noDriver;
  (void)deviceGuid; // every identifier names the one virtual card
  return dsResult::ok;
}

int32_t SimSound::setCooperativeLevel(SoundObject object, void *window, uint32_t level) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // Logged before the failure check, so levelsSet also lists attempts that were refused.
  levels_.emplace_back(window, level);
  int32_t result;
  if (failing(SimSoundCall::cooperativeLevel, result))
    return result;
  return LoopingSound::setCooperativeLevel(object, window, level);
}

int32_t SimSound::createBuffer(SoundObject object, const SoundBufferDesc &desc, SoundBuffer &buffer) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  bool primary = desc.flags & dsBufferFlag::primaryBuffer;
  // Refused attempts are kept too, which lets a caller see the whole sequence of flags that was
  // tried.
  if (!primary)
    secondaryFlags_.push_back(desc.flags);
  int32_t result;
  if (failing(primary ? SimSoundCall::primaryBuffer : SimSoundCall::secondaryBuffer, result))
    return result;
  result = LoopingSound::createBuffer(object, desc, buffer);
  // The preset format replaces whatever the base class gave the new primary buffer; setFormat then
  // holds the buffer to it.
  if (result == dsResult::ok && primary && setup_.primaryFormat)
    find(buffer)->format = *setup_.primaryFormat;
  return result;
}

int32_t SimSound::bufferBytes(SoundBuffer buffer, uint32_t &bytes) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int32_t result;
  if (failing(SimSoundCall::caps, result))
    return result;
  return LoopingSound::bufferBytes(buffer, bytes);
}

int32_t SimSound::setFormat(SoundBuffer buffer, const WaveFormat &format) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int32_t result;
  if (failing(SimSoundCall::setFormat, result))
    return result;
  // The comparison is byte for byte; a matching format still goes on to the base class.
  if (setup_.primaryFormat && std::memcmp(&format, &*setup_.primaryFormat, sizeof format) != 0)
    return dsResult::badFormat;
  return LoopingSound::setFormat(buffer, format);
}

int32_t SimSound::lock(SoundBuffer buffer, uint32_t offset, uint32_t bytes, void *&first, uint32_t &firstBytes,
                       void *&second, uint32_t &secondBytes) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int32_t result;
  if (failing(SimSoundCall::lock, result))
    return result;
  return LoopingSound::lock(buffer, offset, bytes, first, firstBytes, second, secondBytes);
}

int32_t SimSound::unlock(SoundBuffer buffer, void *first, uint32_t firstBytes, void *second, uint32_t secondBytes) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int32_t result;
  if (failing(SimSoundCall::unlock, result))
    return result;
  return LoopingSound::unlock(buffer, first, firstBytes, second, secondBytes);
}

int32_t SimSound::play(SoundBuffer buffer, uint32_t flags) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int32_t result;
  if (failing(SimSoundCall::play, result))
    return result;
  return LoopingSound::play(buffer, flags);
}

int32_t SimSound::restore(SoundBuffer buffer) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  int32_t result;
  if (failing(SimSoundCall::restore, result))
    return result;
  return LoopingSound::restore(buffer);
}

void SimSound::beginPeriod(uint32_t ms) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  ++periodRequests_;
  lastPeriodMs_ = ms;
}

void SimSound::endPeriod(uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  --periodRequests_;
}

uint32_t SimSound::startTimer(uint32_t periodMs, TimerCallback callback, void *context) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // One timer at a time: a second start gets 0, the same answer as a failed one.
  if (timerId_ != 0)
    return 0;
  if (setup_.timing == SimTiming::manual) {
    // Manual ids count upwards, so the id of a stopped timer does not match the one started after
    // it.
    timerId_ = ++lastTimerId_;
    timerPeriodMs_ = periodMs ? periodMs : 1;
    timerElapsedMs_ = 0;
    timerCallback_ = callback;
    timerContext_ = context;
  } else {
    timerId_ = LoopingSound::startTimer(periodMs, callback, context);
  }
  if (timerId_ != 0)
    ++timersStarted_;
  return timerId_;
}

void SimSound::stopTimer(uint32_t timerId) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // Zero and outdated ids are ignored, so stopping twice is harmless.
  if (timerId == 0 || timerId != timerId_)
    return;
  if (setup_.timing != SimTiming::manual)
    LoopingSound::stopTimer(timerId);
  // Under manual timing this alone stops the ticking, as advance tests timerId_ at each step. It
  // therefore also works from within the callback.
  timerId_ = 0;
}

// One millisecond at a time: buffers play it, then a due timer ticks with
// the card unlocked, so its callback may call back in.
void SimSound::advance(uint32_t ms) {
  std::unique_lock<std::recursive_mutex> guard(mutex_);
  for (uint32_t step = 0; step < ms; ++step) {
    for (Buffer &buffer : buffers_) {
      if (!buffer.playing)
        continue;
      ++buffer.movedMs;
      // The total since the start is converted and the part already played subtracted, so
      // fractions are not lost: at 44100 Hz the first nine steps play 44 frames each and the tenth
      // plays 45, together 441.
      uint64_t frames = framesAfter(buffer.movedMs, buffer.format.samplesPerSec);
      playBytes(buffer, uint32_t((frames - buffer.movedFrames) * buffer.format.blockAlign));
      buffer.movedFrames = frames;
    }
    if (timerId_ == 0 || ++timerElapsedMs_ < timerPeriodMs_)
      continue;
    timerElapsedMs_ = 0;
    // Copied while locked, since another thread may stop or replace the timer once the lock is
    // released.
    TimerCallback callback = timerCallback_;
    void *context = timerContext_;
    // No iteration over buffers_ is in progress here, so the callback may add or release buffers.
    guard.unlock();
    callback(context);
    guard.lock();
  }
}

void SimSound::markLost() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  for (Buffer &buffer : buffers_) {
    // Must come before playing is cleared, because moveCursors skips a stopped buffer and the
    // bytes played up to the loss would go unrecorded.
    moveCursors(buffer);
    buffer.lost = true;
    buffer.playing = false;
  }
}

std::vector<uint32_t> SimSound::secondaryFlagsTried() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return secondaryFlags_;
}

std::vector<std::pair<void *, uint32_t>> SimSound::levelsSet() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return levels_;
}

bool SimSound::timerRunning() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return timerId_ != 0;
}

int SimSound::timersStarted() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return timersStarted_;
}

int SimSound::periodRequests() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return periodRequests_;
}

uint32_t SimSound::lastPeriodMs() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return lastPeriodMs_;
}

bool SimSound::playingNow(SoundBuffer buffer) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  // A handle that find does not know counts as not playing.
  return found && found->playing;
}

void SimSound::moveCursors(Buffer &buffer) {
  if (!buffer.playing || setup_.timing == SimTiming::manual)
    return;
  uint32_t size = uint32_t(buffer.data.size());
  if (setup_.timing == SimTiming::instant) {
    // The distance to the end of the written data, across the wrap if need be: size 1000, play
    // cursor 900 and writtenEnd 100 give 200 bytes. Equal positions give 0, and nothing plays.
    playBytes(buffer, (buffer.writtenEnd + size - buffer.playCursor) % size);
    return;
  }
  // Unsigned 32-bit subtraction stays right when the millisecond clock wraps between the start and
  // now.
  uint64_t ms = uint32_t(millisecondClock() - buffer.startMs);
  uint64_t frames = framesAfter(ms, buffer.format.samplesPerSec);
  playBytes(buffer, uint32_t((frames - buffer.movedFrames) * buffer.format.blockAlign));
  buffer.movedFrames = frames;
}

void SimSound::started(Buffer &buffer) {
  // Both counts are relative to this start and must be reset together with startMs; an old
  // movedFrames would exceed the new total and make the difference wrap.
  buffer.movedMs = 0;
  buffer.movedFrames = 0;
  buffer.startMs = millisecondClock();
  // The buffer must not be empty, as its size is the divisor.
  buffer.writeCursor = uint32_t((buffer.playCursor + leadBytes(buffer)) % buffer.data.size());
}

bool SimSound::recordingLost() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return recorder_.lost();
}

// The recording is a complete file whenever a buffer goes.
void SimSound::releasing(Buffer &) { recorder_.complete(); }

uint32_t SimSound::leadBytes(const Buffer &buffer) const {
  if (setup_.timing == SimTiming::instant)
    return 0;
  // For example, a 10 ms lead at 44100 Hz with 4 bytes per frame is 441 * 4 = 1764 bytes.
  return uint32_t(framesAfter(setup_.writeLeadMs, buffer.format.samplesPerSec) * buffer.format.blockAlign);
}

// The buffer plays bytes from its play cursor on, lapping as a looping
// buffer does; what reaches the listener is recorded.
void SimSound::playBytes(Buffer &buffer, uint32_t bytes) {
  uint32_t size = uint32_t(buffer.data.size());
  if (size == 0 || bytes == 0)
    return;
  if (audible(buffer) && !setup_.recordPath.empty()) {
    // The first audible buffer to play sets the format of the recording. Buffers in another format
    // still move their cursors but are left out of it.
    if (!recorder_.started())
      recorder_.start(setup_.recordPath, buffer.format);
    if (std::memcmp(&recorder_.format(), &buffer.format, sizeof buffer.format) == 0)
      for (uint32_t left = bytes, at = buffer.playCursor; left > 0;) {
        // Each run stops at the end of the buffer: 300 bytes from position 900 of 1000 are
        // appended as 100 and then 200. A count above the buffer size records the same data again,
        // lap by lap.
        uint32_t run = left < size - at ? left : size - at;
        recorder_.append(buffer.data.data() + at, run);
        left -= run;
        at = (at + run) % size;
      }
  }
  // The sum is formed in 64 bits so that it cannot overflow before the modulo.
  buffer.playCursor = uint32_t((uint64_t(buffer.playCursor) + bytes) % size);
  buffer.writeCursor = uint32_t((buffer.playCursor + leadBytes(buffer)) % size);
}

} // namespace hx
