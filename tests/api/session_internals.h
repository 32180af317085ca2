/*
 * Gives tests direct access to single data members of a session or channel. Nothing here takes the
 * session's lock, so a test that shares the session with another thread must do its own locking.
 * The lists come back as references into the object passed in and end with it.
 */
#pragma once
#include "mixer/session/mix_channel.h"
#include "mixer/session/mix_session.h"

namespace hx::test {

// What white-box tests read of a session and its channels beyond their
// operations, and the two things they replace: the device's rate and a
// channel's spatializer.
struct Internals {
  // The device is not const even when the session is, so a test can set format.samplesPerSec to
  // 32000 and make a placement fail.
  static OutputDevice *device(const MixSession &s) { return s.device_; }
  static RenderClient &renderClient(const MixSession &s) { return *s.renderClient_; }
  static const VoiceEngine *voiceEngine(const MixSession &s) { return s.voiceEngine_; }
  static int blockFrames(const MixSession &s) { return s.blockFrames_; }
  static int active(const MixSession &s) { return s.active_; }
  // Null after a failed placement.
  static OutputStage *outputStage(const MixSession &s) { return s.outputStage_; }
  static const IntrusiveList<MixChannel> &openChannels(const MixSession &s) { return s.openChannels_; }
  static const EntryList &waitingEntries(const MixSession &s) { return s.waitingEntries_; }

  // Returns the pointer by reference, so assigning to the result replaces the channel's
  // spatializer.
  static Spatializer *&spatializer(MixChannel &c) { return c.spatializer_; }
  static int worldMode(const MixChannel &c) { return c.worldMode_; }
  static const PolarPosition &polar(const MixChannel &c) { return c.polar_; }
  static const ChangeList &nextEntryChanges(const MixChannel &c) { return c.nextEntryChanges_; }
  static const ChangeList &restoreList(const MixChannel &c) { return c.restoreList_; }
  static float dopplerFactor(const MixChannel &c) { return c.dopplerFactor_; }
  static uint32_t targetStep(const MixChannel &c) { return c.targetStep_; }
  static uint32_t currentStep(const MixChannel &c) { return c.currentStep_; }
  static int32_t stepIncrement(const MixChannel &c) { return c.stepIncrement_; }
  static int glideRemaining(const MixChannel &c) { return c.glideRemaining_; }
  static int outOfRange(const MixChannel &c) { return c.outOfRange_; }
  static float coneGain(const MixChannel &c) { return c.coneGain_; }
};

} // namespace hx::test
