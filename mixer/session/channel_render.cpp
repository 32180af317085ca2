/*
 * Mixes a channel's queue chunk by chunk: render starts the head entry if needed, then fetches
 * spans from its readers and hands them to the spatializer until n samples are done or the queue
 * runs empty. A fetch that leaves chunk at 0 marks the end of a pass, where endOfPass either
 * rewinds for another loop or lets finishHead move on to the next entry.
 */
#include "mixer/platform/clock.h"
#include "mixer/positioning/spatializer.h"
#include "mixer/session/mix_channel.h"
#include "mixer/session/mix_session.h"
#include "mixer/wave/wave_reader.h"

namespace hx {

namespace {

void setStop(PlayEntry &entry, int frame) {
  entry.readerLeft->setStopFrame(frame);
  if (entry.readerRight)
    entry.readerRight->setStopFrame(frame);
}

} // namespace

void MixChannel::startHead() {
  PlayEntry &entry = *queue_.head();
  entry.notStarted = 0;
  for (WaveReader *reader : {entry.readerLeft, entry.readerRight})
    if (reader)
      reader->skip(entry.start);
  setStop(entry, entry.loops != 0 ? entry.loopEnd : entry.end);
  // Each record passes from the entry to the restore list, so the setting holds for this wave and
  // finishHead can put the standing one back.
  while (SettingChange *change = entry.changes.popFront()) {
    applySetting(*change);
    keepForRestore(change);
  }
  if ((entry.flags & HXMixPlay_ResetOnStart) && spatializer_)
    spatializer_->reset();
  // Jumps straight to the step for this wave's own rate. It comes after the queued changes because
  // a frequency change among them starts a glide, which this call cancels.
  applyPitch(false);
  lastStart_ = millisecondClock();
}

// A loop pass that delivers nothing would repeat without end: its region is
// empty, and so is every later pass over it. A forever-looping entry then
// finishes; a counted one goes straight to its last pass, as counting the
// empty passes down would.
bool MixChannel::endOfPass(PlayEntry &entry, bool passWasEmptyLoop) {
  if (entry.loops == 0)
    return true;
  if (passWasEmptyLoop) {
    if (entry.loops == -1)
      return true;
    entry.loops = 1;
  }
  // With loops at 2 the sound runs to loopEnd twice, the count falling to 1 and then 0, and the
  // last pass runs from loopStart to end.
  if (entry.loops != -1)
    --entry.loops;
  for (WaveReader *reader : {entry.readerLeft, entry.readerRight})
    if (reader)
      reader->seek(entry.loopStart);
  setStop(entry, entry.loops != 0 ? entry.loopEnd : entry.end);
  return false;
}

void MixChannel::finishHead() {
  reapplyRestoreList();
  session_->entryFinished(queue_.popFront());
}

int MixChannel::render(int n) {
  if (paused_ || queue_.empty() || !spatializer_)
    return 0;
  if (worldMode_ && (enable_ & HXMixEnable_SourceMotion) && source_.motion.advance(float(n) / float(sampleRate_)))
    dirty_ = 1;
  if (queue_.head()->notStarted)
    startHead();
  recomputeIfDirty();

  int left = n, delivered = 0;
  bool loopPassEmpty = false; // a loop pass has begun and delivered nothing yet
  while (left > 0) {
    PlayEntry &entry = *queue_.head();
    int chunk = left;
    // The chunk stops where the glide stops, since one stepIncrement_ serves the whole chunk.
    if (glideRemaining_ > 0 && glideRemaining_ < chunk)
      chunk = glideRemaining_;
    SampleSpan first, second;
    switch (entry.kind) {
    case MonoEntry:
      entry.readerLeft->fetchMono(first, chunk, currentStep_, stepIncrement_);
      if (chunk > 0)
        spatializer_->renderMono(&first, chunk);
      break;
    case DualMonoEntry:
      entry.readerLeft->fetchMono(first, chunk, currentStep_, stepIncrement_);
      if (chunk > 0)
        entry.readerRight->fetchMono(second, chunk, currentStep_, stepIncrement_);
      if (chunk > 0)
        spatializer_->renderPair(&first, &second, chunk);
      break;
    case StereoEntry:
      entry.readerLeft->fetchStereo(first, second, chunk, currentStep_, stepIncrement_);
      if (chunk > 0)
        spatializer_->renderStereo(&first, &second, chunk);
      break;
    default:
      chunk = 0;
      break;
    }
    // A stream's fill callback took the entry off the queue.
    if (queue_.head() != &entry)
      return delivered;
    if (glideRemaining_ > 0) {
      glideRemaining_ -= chunk;
      if (glideRemaining_ == 0) {
        stepIncrement_ = 0;
        // The division in applyPitch drops a remainder: from 65536 to 131072 over 441 samples the
        // increment is 148, which ends 268 short, so the target is set outright.
        currentStep_ = targetStep_;
      } else {
        currentStep_ += uint32_t(chunk * stepIncrement_);
      }
    }
    delivered += chunk;
    if (chunk > 0) {
      loopPassEmpty = false;
    } else if (endOfPass(entry, loopPassEmpty)) {
      finishHead();
      loopPassEmpty = false;
      if (queue_.empty())
        break;
      startHead();
      recomputeIfDirty();
    } else {
      loopPassEmpty = true;
    }
    left -= chunk;
  }
  return delivered;
}

} // namespace hx
