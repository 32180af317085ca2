/*
 * Plays a session through DirectSound by keeping a looping buffer filled a fixed distance ahead of
 * the play position. Creation derives the latency and sizes, then opens the object and either
 * writes to the primary buffer directly or makes a secondary one. Each pump renders the gap
 * between the write cursor and the fill target, then starts or stops playback depending on whether
 * the result is audible. A timer drives the pump unless manual pumping is set. Destruction has to
 * wait for that timer to be stopped, normally by its own next tick, before the buffers and the
 * object are released.
 */
#include "mixer/output/direct_sound_device.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "mixer/base/numeric.h"
#include "mixer/platform/debug_output.h"
#include "mixer/platform/memory_probe.h"

namespace hx {

namespace {

constexpr int errorNoMemory = 4;
constexpr int errorCreate = 19;
constexpr int errorInit = 21;
constexpr int errorCooperativeLevel = 22;
constexpr int errorPrimaryBuffer = 24;
constexpr int errorPrimaryCaps = 25;
constexpr int errorPrimaryFormat = 26;
constexpr int errorSecondaryBuffer = 27;
constexpr int errorNotSupported = 33;
constexpr int errorNoDriver = 34;
constexpr int errorPrimaryTooSmall = 35;

constexpr int defaultLatencyMs = 50;
// DSBSIZE_MAX: no buffer may be larger.
constexpr int64_t maxBufferBytes = 0x0FFFFFFF;

// The pattern must contain exactly one integer conversion; text beyond the array is cut off.
void report(const char *pattern, int32_t value) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, unsigned(value));
  debugOutput(text);
}

// 16 bytes are four frames of 16-bit stereo; 2205 becomes 2192.
int roundDown16(int64_t bytes) { return int(bytes & ~int64_t(15)); }

// Subtracts once only, so cursor must be below twice size.
int wrap(int cursor, int size) { return cursor >= size ? cursor - size : cursor; }

// The device whose tick this thread runs: a callback of that tick may close
// the session and so destroy the device on the timer's own thread.
thread_local const DirectSoundDevice *tickingDevice = nullptr;

} // namespace

int DirectSoundDevice::create(std::unique_ptr<DirectSoundApi> api, const WaveFormat &format, uint32_t flags,
                              int latencyMs, const void *deviceGuid, void *directSound,
                              std::unique_ptr<DirectSoundDevice> &device) {
  std::unique_ptr<DirectSoundDevice> created(new (std::nothrow) DirectSoundDevice);
  if (!created || !api)
    return errorNoMemory;
  created->api = std::move(api);
  created->format = format;
  created->flags = flags;
  int latency = latencyMs > 0 ? latencyMs : defaultLatencyMs;
  int64_t bytesPerSec = format.avgBytesPerSec;
  int64_t writeAhead = (int64_t(latency) * bytesPerSec + 500) / 1000;
  // Checked in 64 bits and before rounding down, so a latency that passes also fits the int sizes
  // computed next.
  if (2 * writeAhead + (10 * bytesPerSec + 500) / 1000 > maxBufferBytes)
    return errorSecondaryBuffer;
  created->setLatency(latency);
  // At 44100 bytes per second and 50 ms, writeAhead is 2192 and fillAhead 4384; the extra 10 ms
  // add 432, giving 4816 bytes.
  created->bufferBytes = created->fillAhead + roundDown16(mulDivRound(10, int32_t(bytesPerSec), 1000));
  if (deviceGuid) {
    std::memcpy(created->deviceGuid, deviceGuid, sizeof created->deviceGuid);
    created->deviceGuidPointer = created->deviceGuid;
  }
  if (directSound) {
    // Only the platform's own objects can be shared; elsewhere there are none.
    if (created->api->addRef(directSound) == 0)
      return errorNotSupported;
    created->directSoundObject = directSound;
    created->ownsDirectSound = 0;
  } else {
    created->ownsDirectSound = 1;
  }
  // On failure the unique_ptr destroys the half-opened device, whose destructor releases what open
  // had obtained; the caller's pointer is not touched.
  if (int result = created->open())
    return result;
  device = std::move(created);
  return 0;
}

// Needs format to be set. latencyMs is also the timer period, and beginPeriod and endPeriod must
// get the same value, so it must not change while a timer runs.
void DirectSoundDevice::setLatency(int ms) {
  latencyMs = ms;
  writeAhead = roundDown16(mulDivRound(ms, int32_t(format.avgBytesPerSec), 1000));
  fillAhead = 2 * writeAhead;
}

// Without a timer nothing can tick any more; with one, its next tick stops
// it (on the timer's thread) and lets the destruction go on. Destroyed from
// its own tick, it stops the timer itself.
DirectSoundDevice::~DirectSoundDevice() {
  if (tickingDevice == this)
    stopTimer();
  lock();
  bool waiting = timerId != 0;
  if (waiting)
    stopEvent = true;
  unlock();
  if (waiting) {
    std::unique_lock<std::mutex> guard(stopMutex_);
    // The predicate ends the wait even if the tick stopped the timer before the wait began. The
    // session lock is not held here.
    stopDone_.wait(guard, [this] { return timerStopped_; });
  }
  lock();
  setActive(0);
  unlock();
  releaseBuffers();
  if (directSoundObject) {
    api->release(directSoundObject);
    if (ownsDirectSound)
      api->endComponents();
    directSoundObject = nullptr;
  }
}

// The stages skip an object or buffer that already exists. With writePrimary the primary buffer is
// the target and no secondary one is made.
int DirectSoundDevice::open() {
  if (int result = openObject())
    return result;
  if ((flags & dsDeviceFlag::setCooperativeLevel) && api->hasWindows()) {
    if (!window)
      window = api->findMainWindow();
    if (!window)
      debugOutput("Kavrel95:  could not find main window\n");
    // DirectSound allows writing to the primary buffer only at the write-primary level, and
    // setting its format needs at least priority.
    uint32_t level = (flags & dsDeviceFlag::writePrimary) ? dsLevel::writePrimary : dsLevel::priority;
    if (int32_t hr = api->setCooperativeLevel(directSoundObject, window, level)) {
      report("Kavrel95:  SetCooperativeLevel returned error %08x\n", hr);
      return errorCooperativeLevel;
    }
  }
  if (flags & (dsDeviceFlag::writePrimary | dsDeviceFlag::setPrimaryFormat)) {
    if (!primaryBuffer)
      if (int result = openPrimary())
        return result;
    if (flags & dsDeviceFlag::writePrimary)
      return 0;
  }
  return openSecondary();
}

int DirectSoundDevice::openObject() {
  if (directSoundObject)
    return 0;
  // Each failure below balances this call with endComponents; after success, close or the
  // destructor does so.
  api->beginComponents();
  if (api->createObject(directSoundObject) != 0) {
    directSoundObject = nullptr;
    api->endComponents();
    return errorCreate;
  }
  if (int32_t hr = api->initialize(directSoundObject, deviceGuidPointer)) {
    report("Kavrel95:  DirectSoundCreate returned error %08x\n", hr);
    api->release(directSoundObject);
    directSoundObject = nullptr;
    api->endComponents();
    return hr == dsResult::noDriver ? errorNoDriver : errorInit;
  }
  return 0;
}

int DirectSoundDevice::openPrimary() {
  bool writing = flags & dsDeviceFlag::writePrimary;
  SoundBufferDesc desc{dsBufferFlag::primaryBuffer | dsBufferFlag::ctrlVolume | dsBufferFlag::ctrlPan, 0, nullptr};
  int32_t hr = api->createBuffer(directSoundObject, desc, primaryBuffer);
  // Volume and pan control are optional, so a refusal of them leads to a second try with a plain
  // primary buffer.
  if (hr == dsResult::controlUnavailable) {
    desc.flags = dsBufferFlag::primaryBuffer;
    hr = api->createBuffer(directSoundObject, desc, primaryBuffer);
  }
  if (hr != 0) {
    primaryBuffer = nullptr;
    report("Kavrel95:  tried to create primary buffer, but CreateSoundBuffer returned %08x\n", hr);
    return errorPrimaryBuffer;
  }
  if (flags & dsDeviceFlag::setPrimaryFormat) {
    if ((hr = api->setFormat(primaryBuffer, format)) != 0) {
      // A refused format is fatal only when samples go straight into the primary buffer; otherwise
      // DirectSound's mixer converts from the secondary one.
      if (writing) {
        report("Kavrel95:  tried to set format of primary buffer, but CreateSoundBuffer returned %08x\n", hr);
        return errorPrimaryFormat;
      }
      report("Kavrel95:  (warning) invalid primary buffer format (%08x)\n", hr);
    }
  }
  WaveFormat actual{};
  if (api->getFormat(primaryBuffer, actual) == 0)
    format = actual;
  if (!writing) {
    // A primary buffer kept looping spares the mixer from stopping and restarting whenever the
    // secondary buffer does.
    api->play(primaryBuffer, dsPlayLooping);
    return 0;
  }
  uint32_t size = 0;
  if ((hr = api->bufferBytes(primaryBuffer, size)) != 0) {
    report("Kavrel95:  GetCaps returned error %08x", hr);
    return errorPrimaryCaps;
  }
  bufferBytes = int(size);
  // The fill distance, two latencies, must fit the size the driver gave, with 10 ms to spare. At
  // 176400 bytes per second a 16384-byte buffer lasts 93 ms, so the latency drops to 41 ms and
  // fillAhead to 14464.
  if (fillAhead > bufferBytes) {
    int ms = mulDivRound(bufferBytes, 1000, int32_t(format.avgBytesPerSec));
    int reduced = (ms - 10) / 2;
    if (reduced < 0) {
      report("Kavrel95:  primary buffer too small (%d ms)\n", ms);
      return errorPrimaryTooSmall;
    }
    setLatency(reduced);
    report("Kavrel95:  latency too big for primary buffer, reduced to %d ms\n", reduced);
  }
  writeCursor = 0;
  targetBuffer = primaryBuffer;
  return 0;
}

int DirectSoundDevice::openSecondary() {
  if (secondaryBuffer)
    return 0;
  SoundBufferDesc desc{dsBufferFlag::getCurrentPosition2 | dsBufferFlag::globalFocus | dsBufferFlag::stickyFocus |
                           dsBufferFlag::locSoftware,
                       uint32_t(bufferBytes), &format};
  const uint32_t dropped[] = {dsBufferFlag::globalFocus, dsBufferFlag::getCurrentPosition2, dsBufferFlag::stickyFocus};
  int32_t hr = api->createBuffer(directSoundObject, desc, secondaryBuffer);
  // The flags are dropped cumulatively, one per retry, so the fourth and last attempt asks for
  // software placement alone.
  for (uint32_t flag : dropped) {
    if (hr == 0)
      break;
    desc.flags &= ~flag;
    hr = api->createBuffer(directSoundObject, desc, secondaryBuffer);
  }
  if (hr != 0) {
    secondaryBuffer = nullptr;
    report("Kavrel95:  trying to create secondary buffer, but CreateSoundBuffer returned error %08x\n", hr);
    return errorSecondaryBuffer;
  }
  writeCursor = 0;
  targetBuffer = secondaryBuffer;
  return 0;
}

int DirectSoundDevice::close() {
  stopTimer();
  if (running && targetBuffer)
    api->stop(targetBuffer);
  targetBuffer = nullptr;
  releaseBuffers();
  // An application's object stays referenced until the destructor, and a later open would find it
  // still set.
  if (directSoundObject && ownsDirectSound) {
    api->release(directSoundObject);
    directSoundObject = nullptr;
    api->endComponents();
  }
  return 0;
}

void DirectSoundDevice::releaseBuffers() {
  if (secondaryBuffer)
    api->releaseBuffer(secondaryBuffer);
  if (primaryBuffer)
    api->releaseBuffer(primaryBuffer);
  // targetBuffer is an alias of one of the two buffers, so it is cleared but never released
  // itself.
  secondaryBuffer = primaryBuffer = targetBuffer = nullptr;
}

void DirectSoundDevice::setKeepRunning(int on) {
  if (on)
    flags |= dsDeviceFlag::keepRunning;
  else
    flags &= ~dsDeviceFlag::keepRunning;
}

void DirectSoundDevice::startTimer() {
  if ((flags & dsDeviceFlag::manualPump) || timerId != 0)
    return;
  api->beginPeriod(uint32_t(latencyMs));
  // The period is one latency while pump fills two ahead: at 50 ms, about 50 ms of sound remain
  // when the next tick is due.
  timerId = api->startTimer(uint32_t(latencyMs), onTick, this);
  if (timerId == 0)
    api->endPeriod(uint32_t(latencyMs));
}

void DirectSoundDevice::stopTimer() {
  if (flags & dsDeviceFlag::manualPump)
    return;
  // The exchange lets only one caller see the id, so the timer and its period are ended once even
  // if two threads arrive together.
  if (uint32_t id = timerId.exchange(0)) {
    api->stopTimer(id);
    api->endPeriod(uint32_t(latencyMs));
    if (stopEvent)
      timerStopped();
  }
}

void DirectSoundDevice::timerStopped() {
  std::lock_guard<std::mutex> guard(stopMutex_);
  timerStopped_ = true;
  // Notifying under the mutex keeps the waiting destructor from going on, and from destroying the
  // condition variable, before this call returns.
  stopDone_.notify_all();
}

// On the timer's thread. A destruction under way has the tick stop the
// timer; otherwise it pumps under the session lock. Leaving may destroy the
// device (a callback closed its session).
void DirectSoundDevice::onTick(void *context) {
  auto *device = static_cast<DirectSoundDevice *>(context);
  if (!device || !isWritableMemory(device, sizeof *device))
    return;
  if (device->stopEvent) {
    device->stopTimer();
    return;
  }
  if (!device->enterPump())
    return;
  // Lets a destructor run from leavePump recognise its own tick and stop the timer, instead of
  // waiting for a tick this thread could not deliver.
  tickingDevice = device;
  device->pump();
  device->leavePump();
  tickingDevice = nullptr;
}

void DirectSoundDevice::pump() {
  if (!active || !targetBuffer)
    return;
  if (profile)
    profile->beginPass();
  uint32_t status = 0;
  api->getStatus(targetBuffer, status);
  if (status & dsStatus::bufferLost) {
    if (api->restore(targetBuffer) == dsResult::bufferLost) {
      // The buffer is still lost, so the timer is kept going and a later tick tries again.
      startTimer();
      return;
    }
  }
  uint32_t play = 0, write = 0;
  api->getCurrentPosition(targetBuffer, play, write);
  if (profile)
    profile->markWrite();
  // With 4816 bytes, fillAhead 4384 and play at 2000, the target wraps to 1568; a write cursor at
  // 4000 then leaves n = 2384 bytes to render.
  int target = wrap(int(play) + fillAhead, bufferBytes);
  int n = target - writeCursor;
  if (n < 0)
    n += bufferBytes;
  n &= ~15;
  if (n > 0) {
    void *first = nullptr, *second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    int32_t hr = api->lock(targetBuffer, uint32_t(writeCursor), uint32_t(n), first, firstBytes, second, secondBytes);
    if (hr != 0) {
      // Nothing has been rendered yet, so the mix has not advanced and a later pass can fill the
      // same gap.
      if (hr == dsResult::bufferLost)
        api->restore(targetBuffer);
      return;
    }
    if (profile)
      profile->markWrite();
    // A range that crosses the buffer's end comes back as two spans, which must be rendered in
    // this order to keep the sound continuous.
    int audible1 = renderInto(first, int(firstBytes));
    int audible2 = renderInto(second, int(secondBytes));
    if (profile)
      profile->markMix();
    if (api->unlock(targetBuffer, first, firstBytes, second, secondBytes) != 0)
      return;
    if (audible1 || audible2) {
      silentBytes = 0;
      running = 1;
    } else if (!(flags & dsDeviceFlag::keepRunning)) {
      silentBytes += n;
      // By the time a full buffer length of silence has been written, the last audible samples
      // have been overwritten, so stopping cuts nothing off.
      if (silentBytes >= bufferBytes) {
        api->stop(targetBuffer);
        stopTimer();
        api->getCurrentPosition(targetBuffer, play, write);
        // The cursor restarts one latency beyond the device's write position, leaving about
        // another latency to fill when sound returns.
        writeCursor = wrap(int(write) + writeAhead, bufferBytes);
        running = 0;
      }
    }
    if (profile)
      profile->markWrite();
    // While stopped the cursor stays put, so silent passes render into the same stretch.
    if (running)
      writeCursor = wrap(writeCursor + n, bufferBytes);
  }
  // status dates from the start of the pass. This covers both the first audible pass and a buffer
  // that stopped because it was lost, and play begins only after the data is in place.
  if (!(status & dsStatus::playing) && running) {
    startTimer();
    if (api->play(targetBuffer, dsPlayLooping) == dsResult::bufferLost)
      return;
  }
  if (profile)
    profile->endPass();
  // Notifications come last, when the cursor and playback state are settled.
  if (renderClient)
    renderClient->deliverNotifications();
}

} // namespace hx
