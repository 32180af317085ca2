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
  PlayEntry &entry = *queue.head();
  entry.notStarted = 0;
  for (WaveReader *reader : {entry.readerLeft, entry.readerRight})
    if (reader)
      reader->skip(entry.start);
  setStop(entry, entry.loops != 0 ? entry.loopEnd : entry.end);
  while (SettingChange *change = entry.changes.popFront()) {
    applySetting(*change);
    keepForRestore(change);
  }
  if ((entry.flags & HXMixPlay_ResetOnStart) && spatializer)
    spatializer->reset();
  applyPitch(false);
  lastStart = millisecondClock();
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
  session->finishedEntries.append(queue.popFront());
}

int MixChannel::render(int n) {
  if (paused || queue.empty() || !spatializer)
    return 0;
  if (worldMode && (enable & HXMixEnable_SourceMotion) && source.motion.advance(float(n) / float(sampleRate)))
    dirty = 1;
  if (queue.head()->notStarted)
    startHead();
  recomputeIfDirty();

  int left = n, delivered = 0;
  bool loopPassEmpty = false; // a loop pass has begun and delivered nothing yet
  while (left > 0) {
    PlayEntry &entry = *queue.head();
    int chunk = left;
    if (glideRemaining > 0 && glideRemaining < chunk)
      chunk = glideRemaining;
    SampleSpan first, second;
    switch (entry.kind) {
    case MonoEntry:
      entry.readerLeft->fetchMono(first, chunk, currentStep, stepIncrement);
      if (chunk > 0)
        spatializer->renderMono(&first, chunk);
      break;
    case DualMonoEntry:
      entry.readerLeft->fetchMono(first, chunk, currentStep, stepIncrement);
      if (chunk > 0)
        entry.readerRight->fetchMono(second, chunk, currentStep, stepIncrement);
      if (chunk > 0)
        spatializer->renderPair(&first, &second, chunk);
      break;
    case StereoEntry:
      entry.readerLeft->fetchStereo(first, second, chunk, currentStep, stepIncrement);
      if (chunk > 0)
        spatializer->renderStereo(&first, &second, chunk);
      break;
    default:
      chunk = 0;
      break;
    }
    // A stream's fill callback took the entry off the queue.
    if (queue.head() != &entry)
      return delivered;
    if (glideRemaining > 0) {
      glideRemaining -= chunk;
      if (glideRemaining == 0) {
        stepIncrement = 0;
        currentStep = targetStep;
      } else {
        currentStep += uint32_t(chunk * stepIncrement);
      }
    }
    delivered += chunk;
    if (chunk > 0) {
      loopPassEmpty = false;
    } else if (endOfPass(entry, loopPassEmpty)) {
      finishHead();
      loopPassEmpty = false;
      if (queue.empty())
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
