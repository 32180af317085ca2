/*
 * Simulates waveOut playback without hardware: written blocks wait in a queue per stream,
 * simulated time consumes their bytes in whole periods, and a block played to its end goes to the
 * recorder, is marked done and is posted to the stream's completion target. Time comes from
 * advance or wait under manual timing and from a background thread under real-time timing, and
 * both paths meet in advanceLocked; instant timing skips the queue and finishes a block inside
 * write. One non-recursive mutex guards streams, counters and recorder, and helpers such as find
 * and playPeriod expect it to be held already.
 */
#include "mixer/platform/sim/sim_card.h"

#include <chrono>
#include <cstring>
#include <system_error>

#include "mixer/platform/clock.h"

namespace hx {

namespace {

uint32_t bit(SimCall call) { return 1u << unsigned(call); }

// Rounds down to whole frames: at 11025 Hz, 10 ms gives 110 and 40 ms gives 441.
uint64_t framesAfter(uint64_t ms, uint32_t rate) { return ms * rate / 1000; }

} // namespace

SimCard::SimCard(SimCardSetup setup) : setup_(std::move(setup)) {
  // With a period of 0 no period would ever contain a frame, so queued blocks would never come
  // back.
  if (setup_.periodMs == 0)
    setup_.periodMs = 1;
}

SimCard::~SimCard() {
  {
    // The flag changes under the mutex so the clock thread cannot miss it between testing it and
    // going to sleep. The lock must be released before the join, because the thread needs it to
    // wake up and leave its loop.
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
  }
  clockWake_.notify_all();
  if (clockThread_.joinable())
    clockThread_.join();
}

int SimCard::deviceCount() { return setup_.deviceCount; }

int SimCard::capabilities(int deviceId, WaveOutCaps &caps) {
  if (deviceId != waveMapper && (deviceId < 0 || deviceId >= setup_.deviceCount))
    return waveOutResult::badDeviceId;
  std::memset(&caps, 0, sizeof caps);
  // string::copy adds no terminator; the last byte stays zero from the memset.
  setup_.productName.copy(caps.productName, sizeof caps.productName - 1);
  return waveOutResult::ok;
}

int SimCard::open(WaveOutHandle &handle, int deviceId, const WaveFormat &format, CompletionTarget *target) {
  std::lock_guard<std::mutex> guard(mutex_);
  // An armed failure is used up here even if the arguments would have been refused anyway.
  if (failing(SimCall::open))
    return waveOutResult::error;
  if (setup_.deviceCount <= 0 || (deviceId != waveMapper && (deviceId < 0 || deviceId >= setup_.deviceCount)))
    return waveOutResult::badDeviceId;
  if (format.channels == 0 || format.blockAlign == 0 || format.samplesPerSec == 0)
    return waveOutResult::badFormat;
  if (!setup_.recordPath.empty()) {
    // One file for the card's whole life; every stream must fit its format.
    if (!recorder_.started() && !recorder_.start(setup_.recordPath, format))
      return waveOutResult::error;
    if (std::memcmp(&recorder_.format(), &format, sizeof format) != 0)
      return waveOutResult::badFormat;
  }
  // The thread starts with the first real-time stream and then serves every later one until the
  // destructor. If it cannot start, no stream has been added yet.
  if (setup_.timing == SimTiming::realTime && !clockThread_.joinable()) {
    try {
      clockThread_ = std::thread([this] { runClock(); });
    } catch (const std::system_error &) {
      return waveOutResult::noMemory;
    }
  }
  // The handle is the address of the list element, which stays put while other streams come and
  // go; find relies on this.
  streams_.push_back(Stream{format, target, {}});
  handle = &streams_.back();
  clockWake_.notify_all();
  return waveOutResult::ok;
}

int SimCard::close(WaveOutHandle handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Stream *stream = find(handle);
  if (!stream)
    return waveOutResult::invalidHandle;
  // Queued headers still belong to the card, so the caller has to let them play out or call reset
  // first.
  if (!stream->queue.empty())
    return waveOutResult::stillPlaying;
  recorder_.complete();
  streams_.remove_if([stream](const Stream &s) { return &s == stream; });
  return waveOutResult::ok;
}

bool SimCard::recordingLost() {
  std::lock_guard<std::mutex> guard(mutex_);
  return recorder_.lost();
}

int SimCard::prepare(WaveOutHandle handle, WaveHeader &header) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!find(handle))
    return waveOutResult::invalidHandle;
  if (failing(SimCall::prepare))
    return waveOutResult::error;
  uint32_t flags = headerFlags(header);
  // Preparing a header twice counts once, which keeps prepared_ balanced with unprepare.
  if (!(flags & waveHeaderFlag::prepared)) {
    setHeaderFlags(header, flags | waveHeaderFlag::prepared);
    ++prepared_;
  }
  return waveOutResult::ok;
}

int SimCard::unprepare(WaveOutHandle handle, WaveHeader &header) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!find(handle))
    return waveOutResult::invalidHandle;
  uint32_t flags = headerFlags(header);
  if (flags & waveHeaderFlag::inQueue)
    return waveOutResult::stillPlaying;
  if (flags & waveHeaderFlag::prepared) {
    setHeaderFlags(header, flags & ~waveHeaderFlag::prepared);
    --prepared_;
  }
  return waveOutResult::ok;
}

int SimCard::write(WaveOutHandle handle, WaveHeader &header) {
  std::lock_guard<std::mutex> guard(mutex_);
  Stream *stream = find(handle);
  if (!stream)
    return waveOutResult::invalidHandle;
  if (failing(SimCall::write))
    return waveOutResult::error;
  uint32_t flags = headerFlags(header);
  if (!(flags & waveHeaderFlag::prepared))
    return waveOutResult::unprepared;
  if (flags & waveHeaderFlag::inQueue)
    return waveOutResult::stillPlaying;
  // Ownership passes to the card here: the queue keeps only a pointer, so the header and its data
  // must stay alive until the block is returned.
  setHeaderFlags(header, (flags & ~waveHeaderFlag::done) | waveHeaderFlag::inQueue);
  // Under instant timing the completion is posted before write returns.
  if (setup_.timing == SimTiming::instant)
    returnBlock(*stream, header, true);
  else
    stream->queue.push_back(&header);
  return waveOutResult::ok;
}

int SimCard::pause(WaveOutHandle handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Stream *stream = find(handle);
  if (!stream)
    return waveOutResult::invalidHandle;
  if (failing(SimCall::pause))
    return waveOutResult::error;
  stream->paused = true;
  return waveOutResult::ok;
}

int SimCard::restart(WaveOutHandle handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Stream *stream = find(handle);
  if (!stream)
    return waveOutResult::invalidHandle;
  stream->paused = false;
  return waveOutResult::ok;
}

int SimCard::reset(WaveOutHandle handle) {
  std::lock_guard<std::mutex> guard(mutex_);
  Stream *stream = find(handle);
  if (!stream)
    return waveOutResult::invalidHandle;
  if (failing(SimCall::reset))
    return waveOutResult::error;
  // Like waveOutReset: every pending block comes back marked done, unplayed.
  while (!stream->queue.empty()) {
    WaveHeader *header = stream->queue.front();
    stream->queue.pop_front();
    returnBlock(*stream, *header, false);
  }
  // The consumed bytes belonged to a block that is now gone; left over, they would shorten the
  // next one.
  stream->headConsumed = 0;
  return waveOutResult::ok;
}

// The manual clock starts at 0 and moves only when time is advanced. setup_ does not change after
// construction, so it is read without the lock.
uint32_t SimCard::now() {
  if (setup_.timing != SimTiming::manual)
    return millisecondClock();
  std::lock_guard<std::mutex> guard(mutex_);
  return clockMs_;
}

// Under manual timing, waiting is what makes time pass: blocks due within ms are returned on the
// calling thread before this ends.
void SimCard::wait(uint32_t ms) {
  if (setup_.timing == SimTiming::manual)
    advance(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SimCard::advance(uint32_t ms) {
  std::lock_guard<std::mutex> guard(mutex_);
  advanceLocked(ms);
}

void SimCard::failNext(SimCall call) {
  std::lock_guard<std::mutex> guard(mutex_);
  // One bit per call means that arming the same call twice before it is used still fails it only
  // once.
  failures_ |= bit(call);
}

int SimCard::openStreams() {
  std::lock_guard<std::mutex> guard(mutex_);
  return int(streams_.size());
}

int SimCard::preparedHeaders() {
  std::lock_guard<std::mutex> guard(mutex_);
  return prepared_;
}

int SimCard::blocksPlayed() {
  std::lock_guard<std::mutex> guard(mutex_);
  return played_;
}

SimCard::Stream *SimCard::find(WaveOutHandle handle) {
  for (Stream &stream : streams_)
    if (&stream == handle)
      return &stream;
  return nullptr;
}

bool SimCard::failing(SimCall call) {
  bool fail = failures_ & bit(call);
  failures_ &= ~bit(call);
  return fail;
}

void SimCard::advanceLocked(uint32_t ms) {
  clockMs_ += ms;
  for (uint32_t step = 0; step < ms; ++step)
    for (Stream &stream : streams_) {
      // A paused stream keeps its place within the period. With a 10 ms period, advance(7) plays
      // nothing; a following advance(5) plays a period on its third step and leaves msIntoPeriod
      // at 2.
      if (stream.paused || ++stream.msIntoPeriod < setup_.periodMs)
        continue;
      stream.msIntoPeriod = 0;
      playPeriod(stream);
    }
}

// One period of playing: the frames of the period (counted from the stream's
// start, so fractions do not drift) are taken from the queued blocks in order.
void SimCard::playPeriod(Stream &stream) {
  uint64_t start = stream.periods * setup_.periodMs;
  ++stream.periods;
  // Subtracting two totals spreads the rounding: at 11025 Hz, successive 10 ms periods take 110,
  // 110, 110 and 111 frames.
  uint64_t frames = framesAfter(start + setup_.periodMs, stream.format.samplesPerSec) -
                    framesAfter(start, stream.format.samplesPerSec);
  uint64_t budget = frames * stream.format.blockAlign;
  while (!stream.queue.empty()) {
    WaveHeader *head = stream.queue.front();
    uint32_t remaining = head->bufferLength - stream.headConsumed;
    // Example with a budget of 1764 bytes and blocks of 1000 and 2000: the first is returned, 764
    // bytes of the second are consumed, and the next period finishes it. A block that fits exactly
    // is returned in the same period. Budget left when the queue runs empty is dropped.
    if (remaining > budget) {
      stream.headConsumed += uint32_t(budget);
      break;
    }
    budget -= remaining;
    stream.queue.pop_front();
    stream.headConsumed = 0;
    returnBlock(stream, *head, true);
  }
}

void SimCard::returnBlock(Stream &stream, WaveHeader &header, bool played) {
  if (played) {
    // The data is read before the block is posted, since its owner may refill it from then on.
    recorder_.append(header.data, header.bufferLength);
    ++played_;
  }
  // The flags are final before post, so the receiver finds the header done. post runs with mutex_
  // held, so it must not call back into the card on this thread.
  setHeaderFlags(header, (headerFlags(header) & ~waveHeaderFlag::inQueue) | waveHeaderFlag::done);
  if (stream.target)
    stream.target->post(&header);
}

// Real-time timing: wakes once a period while a stream is open and lets the
// wall-clock time since the last wake pass; sleeps while none is open.
void SimCard::runClock() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> guard(mutex_);
  auto last = Clock::now();
  while (!stopping_) {
    if (streams_.empty()) {
      clockWake_.wait(guard, [this] { return stopping_ || !streams_.empty(); });
      // Time spent without streams must not be played into the one just opened.
      last = Clock::now();
      continue;
    }
    clockWake_.wait_for(guard, std::chrono::milliseconds(setup_.periodMs));
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last);
    // Advancing by whole milliseconds keeps the fraction: after 10.7 ms, 10 are played and 0.7
    // count towards the next wake. Early wakes are harmless for the same reason.
    last += elapsed;
    advanceLocked(uint32_t(elapsed.count()));
  }
}

} // namespace hx
