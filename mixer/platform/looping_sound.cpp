/*
 * Keeps sound objects and their buffers in two lists and hands out the addresses of the list
 * elements as handles. Each call that takes a handle first looks it up with the mutex held, so a
 * pointer that is not in the list is refused without being dereferenced. An object has to be
 * created and initialized before it can make buffers; a buffer is then filled through lock and
 * unlock and started with play. Moving the cursors is left to the subclass, which is asked to
 * catch up before status or positions are reported.
 */
#include "mixer/platform/looping_sound.h"

#include <cstring>
#include <new>

namespace hx {

LoopingSound::~LoopingSound() = default;

int32_t LoopingSound::createObject(SoundObject &object) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  try {
    objects_.emplace_back();
  } catch (const std::bad_alloc &) {
    return dsResult::noMemory;
  }
  // A list element keeps its address while others are added or removed, so this pointer stays
  // valid as a handle until the last release.
  object = &objects_.back();
  return dsResult::ok;
}

// Only the default device, named by a null guid, exists here; a subclass overrides this to accept
// others or to report a failure of its own.
int32_t LoopingSound::checkInitialize(const void *deviceGuid) { return deviceGuid ? dsResult::noDriver : dsResult::ok; }

int32_t LoopingSound::initialize(SoundObject object, const void *deviceGuid) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Object *found = findObject(object);
  if (!found)
    return dsResult::invalidParam;
  int32_t result = checkInitialize(deviceGuid);
  if (result == dsResult::ok)
    found->initialized = true;
  return result;
}

uint32_t LoopingSound::addRef(SoundObject object) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Object *found = findObject(object);
  return found ? ++found->refs : 0;
}

// The last reference takes the object's buffers with it, as DirectSound does.
uint32_t LoopingSound::release(SoundObject object) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Object *found = findObject(object);
  if (!found)
    return 0;
  // With two references, the first release returns 1 and leaves everything in place; the second
  // goes on to free the buffers and the object.
  if (--found->refs > 0)
    return found->refs;
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->owner == found) {
      // The hook runs while the buffer is still complete, since erase destroys it on the next
      // line.
      releasing(*it);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  // The object goes after its buffers because they point back to it through owner, which audible
  // reads.
  objects_.remove_if([found](const Object &o) { return &o == found; });
  return 0;
}

int32_t LoopingSound::setCooperativeLevel(SoundObject object, void *, uint32_t level) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Object *found = findObject(object);
  // Levels 1 to 4 are accepted. Of these, writePrimary is the one that makes the object's primary
  // buffer audible.
  if (!found || (level != dsLevel::priority && level != dsLevel::writePrimary && level != 1 && level != 3))
    return dsResult::invalidParam;
  found->level = level;
  return dsResult::ok;
}

int32_t LoopingSound::createBuffer(SoundObject object, const SoundBufferDesc &desc, SoundBuffer &buffer) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Object *found = findObject(object);
  if (!found || !found->initialized)
    return dsResult::invalidParam;
  bool primary = desc.flags & dsBufferFlag::primaryBuffer;
  // A primary buffer must come with neither a size nor a format, while a secondary one needs both.
  if (primary ? (desc.bufferBytes != 0 || desc.format) : (!desc.format || desc.bufferBytes == 0))
    return dsResult::invalidParam;
  // This is only the primary buffer's starting format, which setFormat can replace; a secondary
  // buffer keeps the one it was created with.
  WaveFormat format = primary ? pcmFormat(22050, 2, 8) : *desc.format;
  // A secondary buffer must hold whole frames, so that its end never splits one: with a blockAlign
  // of 4, 4096 bytes pass and 4098 are refused.
  if (!primary && (format.formatTag != formatTagPcm || format.blockAlign == 0 || format.samplesPerSec == 0 ||
                   desc.bufferBytes % format.blockAlign != 0))
    return dsResult::badFormat;
  try {
    buffers_.emplace_back();
    Buffer &made = buffers_.back();
    made.owner = found;
    made.primary = primary;
    made.format = format;
    made.data.assign(primary ? primaryBytes_ : desc.bufferBytes, 0);
  } catch (const std::bad_alloc &) {
    return dsResult::noMemory;
  }
  buffer = &buffers_.back();
  return dsResult::ok;
}

uint32_t LoopingSound::releaseBuffer(SoundBuffer buffer) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return 0;
  // Catches up first, so that the releasing hook sees how far the buffer has played.
  moveCursors(*found);
  releasing(*found);
  buffers_.remove_if([found](const Buffer &b) { return &b == found; });
  return 0;
}

int32_t LoopingSound::bufferBytes(SoundBuffer buffer, uint32_t &bytes) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return dsResult::invalidParam;
  bytes = uint32_t(found->data.size());
  return dsResult::ok;
}

int32_t LoopingSound::getFormat(SoundBuffer buffer, WaveFormat &format) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return dsResult::invalidParam;
  format = found->format;
  return dsResult::ok;
}

int32_t LoopingSound::setFormat(SoundBuffer buffer, const WaveFormat &format) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found || !found->primary)
    return dsResult::invalidParam;
  // blockAlign has to agree with the other fields: two channels of 16 bits need 2 * 16 / 8 = 4.
  if (format.formatTag != formatTagPcm || (format.channels != 1 && format.channels != 2) ||
      (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.samplesPerSec == 0 ||
      format.blockAlign != format.channels * format.bitsPerSample / 8)
    return dsResult::badFormat;
  found->format = format;
  // The byte rate is computed and the caller's value ignored: 44100 frames of 4 bytes give 176400.
  found->format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
  found->format.extraSize = 0;
  return dsResult::ok;
}

int32_t LoopingSound::getStatus(SoundBuffer buffer, uint32_t &status) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return dsResult::invalidParam;
  moveCursors(*found);
  // Loss takes precedence: a lost buffer reports only bufferLost, even while its playing flag is
  // still set.
  status = found->lost ? dsStatus::bufferLost : found->playing ? dsStatus::playing : 0;
  return dsResult::ok;
}

int32_t LoopingSound::getCurrentPosition(SoundBuffer buffer, uint32_t &play, uint32_t &write) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return dsResult::invalidParam;
  moveCursors(*found);
  play = found->playCursor;
  // While the buffer is stopped the stored write cursor is not reported; both positions are the
  // play cursor.
  write = found->playing ? found->writeCursor : found->playCursor;
  return dsResult::ok;
}

int32_t LoopingSound::lock(SoundBuffer buffer, uint32_t offset, uint32_t bytes, void *&first, uint32_t &firstBytes,
                           void *&second, uint32_t &secondBytes) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return dsResult::invalidParam;
  if (found->lost)
    return dsResult::bufferLost;
  uint32_t size = uint32_t(found->data.size());
  if (offset >= size || bytes == 0 || bytes > size)
    return dsResult::invalidParam;
  // A region that passes the end continues at the start of the buffer. With a size of 1000, offset
  // 800 and 300 bytes, the first part is 200 bytes at 800 and the second 100 bytes at 0. Without a
  // wrap the second part is null with length 0.
  firstBytes = bytes < size - offset ? bytes : size - offset;
  first = found->data.data() + offset;
  secondBytes = bytes - firstBytes;
  second = secondBytes ? found->data.data() : nullptr;
  return dsResult::ok;
}

int32_t LoopingSound::unlock(SoundBuffer buffer, void *first, uint32_t firstBytes, void *second, uint32_t secondBytes) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return dsResult::invalidParam;
  uint8_t *base = found->data.data();
  // After a wrap the second part holds the newest bytes, so it alone decides where the written
  // data ends.
  auto *at = static_cast<uint8_t *>(second ? second : first);
  uint32_t bytes = second ? secondBytes : firstBytes;
  if (!at || at < base || at + bytes > base + found->data.size())
    return dsResult::invalidParam;
  // The remainder turns an end at the very end of the buffer into 0: in 1000 bytes, 100 written at
  // 900 give 0, not 1000.
  found->writtenEnd = uint32_t(at + bytes - base) % uint32_t(found->data.size());
  return dsResult::ok;
}

int32_t LoopingSound::play(SoundBuffer buffer, uint32_t flags) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  // Only looping playback exists here, so a call without that flag is refused.
  if (!found || !(flags & dsPlayLooping))
    return dsResult::invalidParam;
  if (found->lost)
    return dsResult::bufferLost;
  // Playing a buffer that already plays succeeds without calling started again. A stopped one
  // resumes from the play cursor where it was left.
  if (!found->playing) {
    found->playing = true;
    found->writeCursor = found->playCursor;
    started(*found);
  }
  return dsResult::ok;
}

int32_t LoopingSound::stop(SoundBuffer buffer) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return dsResult::invalidParam;
  if (found->playing) {
    // Runs while playing is still set, so that the time up to this moment can count before the
    // stopped hook is called.
    moveCursors(*found);
    found->playing = false;
    stopped(*found);
  }
  return dsResult::ok;
}

int32_t LoopingSound::restore(SoundBuffer buffer) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  Buffer *found = find(buffer);
  if (!found)
    return dsResult::invalidParam;
  // Only the loss mark is cleared; contents, cursors and the playing flag stay as they were.
  found->lost = false;
  return dsResult::ok;
}

uint32_t LoopingSound::startTimer(uint32_t periodMs, TimerCallback callback, void *context) {
  // mutex_ is not taken: the timer locks its own state, and its callback may need mutex_ on the
  // timer's thread.
  return timer_.start(periodMs, callback, context);
}

void LoopingSound::stopTimer(uint32_t timerId) { timer_.stop(timerId); }

int LoopingSound::liveObjects() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return int(objects_.size());
}

int LoopingSound::liveBuffers() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return int(buffers_.size());
}

// Compares addresses only, so null or an unknown handle gives null. The caller must hold mutex_
// for as long as it uses the result.
LoopingSound::Buffer *LoopingSound::find(SoundBuffer buffer) {
  for (Buffer &b : buffers_)
    if (&b == buffer)
      return &b;
  return nullptr;
}

LoopingSound::Object *LoopingSound::findObject(SoundObject object) {
  for (Object &o : objects_)
    if (&o == object)
      return &o;
  return nullptr;
}

} // namespace hx
