// Drives the exported functions with sequences of calls that the bytes
// choose: sessions opened and closed, channels, waves opened, played and
// freed, handles used after they were freed or never made, and callbacks
// (done and stream fill) that call back in for more of the same. Sessions
// pump by hand on the offline back end, so every run is deterministic. No
// sequence may fault, leak or run on freed memory.
#include "hxwavemix.h"
#include "tests/support/test_env.h"
#include "tests/support/wav_builder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

using hx::test::Bytes;

// The size of the session and wave tables. Few slots mean that handles are soon reused, freed and
// used again.
constexpr int slots = 4;
// Counts calls at all depths together, so callbacks that set off more callbacks still come to an
// end.
constexpr int maxCalls = 96;
constexpr int maxDepth = 3;

// Formats and samples the memory waves point into; they outlive every wave.
struct WaveFormats {
  Bytes mono16, stereo16, mono8, stereoFloat;
  // Long enough for any wave openWave makes: an offset of 1024 plus 2048 frames of 8 bytes is
  // 17408 of the 65536 bytes.
  Bytes samples;
  WaveFormats() {
    auto padded = [](Bytes format) {
      format.resize(18, 0);
      return format;
    };
    mono16 = padded(hx::test::formatBody(1, 1, 22050, 16));
    stereo16 = padded(hx::test::formatBody(1, 2, 11025, 16));
    mono8 = padded(hx::test::formatBody(1, 1, 44100, 8));
    stereoFloat = padded(hx::test::formatBody(3, 2, 22050, 32));
    samples.resize(1 << 16);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = uint8_t(i * 37 + (i >> 7));
  }
};

// The state of one fuzz input. Callbacks have no pointer to it and reach it through the global
// below.
struct Run {
  FuzzedDataProvider *bytes = nullptr;
  int calls = 0;
  int depth = 0;
  // Every handle ever made in this run, live or not: later calls use them
  // either way. A forged one stands beside them.
  HXSESSION sessions[slots] = {};
  // Says whether a slot may be filled again and whether the final cleanup must close it. It does
  // not limit which handles are used.
  bool sessionLive[slots] = {};
  WaveData *waves[slots] = {};
  bool waveLive[slots] = {};
  int lastSession = 0, lastWave = 0;
  // It lies inside the run, so its address stays readable throughout, though no open call returned
  // it.
  WaveData forged{};
};

// Set only while an input is running; the helpers and callbacks all use it without a check.
Run *run = nullptr;

// Mostly the handle made last, so that sequences reach the callbacks soon;
// now and then any handle of the run, stale or live, or the forged one.
HXSESSION pickSession() {
  // Values below 192, three quarters of them, take the latest session. The rest are reduced modulo
  // 5: 196 gives slot 1 and 194 gives 4, the forged handle. A slot not yet used gives null.
  uint8_t n = run->bytes->ConsumeIntegral<uint8_t>();
  if (n < 192)
    return run->sessions[run->lastSession];
  n %= slots + 1;
  return n == slots ? reinterpret_cast<HXSESSION>(&run->forged) : run->sessions[n];
}

WaveData *pickWave() {
  uint8_t n = run->bytes->ConsumeIntegral<uint8_t>();
  if (n < 192)
    return run->waves[run->lastWave];
  n %= slots + 1;
  return n == slots ? &run->forged : run->waves[n];
}

void step();

// A callback makes up to three calls of its own.
void callBack() {
  // Each step checks the limits itself, so once the bytes or calls have run out these do nothing.
  for (int calls = run->bytes->ConsumeIntegralInRange<int>(1, 3); calls > 0; --calls)
    step();
}

// The steps run inside the library's own call, and may close the session or free the wave it is
// working on.
void HXCALLBACK onDone(int, WaveData *, uint32_t) { callBack(); }

void HXCALLBACK onFill(void *buffer, uint32_t bytes, uint32_t) {
  // The buffer is filled before any further call, because such a call may free the stream it
  // belongs to.
  std::memset(buffer, 0x40, bytes);
  // Most fills only fill, or a stream would leave no bytes for the rest.
  if (run->bytes->ConsumeIntegralInRange<int>(0, 7) == 0)
    callBack();
}

int pickSlot() { return run->bytes->ConsumeIntegralInRange<int>(0, slots - 1); }

// A live slot is left alone: overwriting its handle would lose the only record of it, and the
// session could not be closed at the end.
void openSession(int slot) {
  if (run->sessionLive[slot])
    return;
  MixConfig config{};
  config.size = 36;
  config.flags = HXMix_ManualPump;
  config.samplesPerSec = run->bytes->ConsumeBool() ? 11025 : 22050;
  config.latencyMs = run->bytes->ConsumeIntegralInRange<int>(8, 60);
  config.channelCount = run->bytes->ConsumeIntegralInRange<int>(0, 6);
  config.math = run->bytes->ConsumeIntegralInRange<int>(0, 3);
  config.output = run->bytes->ConsumeBool() ? HXMixOutput_DirectSound : HXMixOutput_WaveOut;
  // On failure the slot keeps its old handle, so a stale one stays available to later calls.
  HXSESSION s = HXWaveMixInitEx(&config);
  if (!s)
    return;
  run->sessions[slot] = s;
  run->sessionLive[slot] = true;
  run->lastSession = slot;
  // Ready to play unless the bytes say otherwise, so that callbacks come soon.
  if (!run->bytes->ConsumeBool())
    HXWaveMixOpenChannel(s, 0, 1);
  if (!run->bytes->ConsumeBool())
    HXWaveMixActivate(s, 1);
}

void closeSession() {
  int slot = pickSlot();
  // The slot may be unused or already closed. Only a successful close clears the flag, and the
  // handle stays for later use after closing.
  if (HXWaveMixCloseSession(run->sessions[slot]) == 0)
    run->sessionLive[slot] = false;
}

void openWave(int slot) {
  // Built once and kept for all inputs, since waves hold pointers into it.
  static const WaveFormats formats;
  if (run->waveLive[slot])
    return;
  const Bytes *format = nullptr;
  switch (run->bytes->ConsumeIntegralInRange<int>(0, 4)) {
  case 0:
    format = &formats.mono16;
    break;
  case 1:
    format = &formats.stereo16;
    break;
  case 2:
    format = &formats.mono8;
    break;
  case 3:
    format = &formats.stereoFloat;
    break;
  default: {
    // The number may be odd, so it need not be a whole count of the format's two-byte frames.
    WaveStreamDesc stream{formats.mono16.data(), run->bytes->ConsumeIntegralInRange<uint32_t>(2, 4096), onFill, 0, 1};
    format = nullptr;
    if (WaveData *wave = HXWaveMixOpenWave(nullptr, &stream, nullptr, HXWaveOpen_Stream)) {
      run->waves[slot] = wave;
      run->waveLive[slot] = true;
      run->lastWave = slot;
    }
    return;
  }
  }
  // Any byte offset is allowed, so 16-bit and float samples may start at unaligned addresses. The
  // length may be 0.
  uint32_t offset = run->bytes->ConsumeIntegralInRange<uint32_t>(0, 1024);
  uint32_t length = run->bytes->ConsumeIntegralInRange<uint32_t>(0, 2048);
  WaveMemoryDesc memory{format->data(), formats.samples.data() + offset, length, 2};
  if (WaveData *wave = HXWaveMixOpenWave(nullptr, &memory, nullptr, HXWaveOpen_Memory)) {
    run->waves[slot] = wave;
    run->waveLive[slot] = true;
    run->lastWave = slot;
  }
}

void freeWave() {
  int slot = pickSlot();
  HXSESSION session = run->bytes->ConsumeBool() ? pickSession() : nullptr;
  // A success on an empty slot frees nothing, so only a slot that had a wave changes its flag. The
  // pointer stays in the table.
  if (HXWaveMixFreeWave(session, run->waves[slot]) == 0 && run->waves[slot])
    run->waveLive[slot] = false;
}

uint32_t playFlags() {
  const uint32_t choices[] = {HXMixPlay_ClearQueue, HXMixPlay_PickChannel, HXMixPlay_Wait, HXMixPlay_ResetOnStart};
  uint8_t bits = run->bytes->ConsumeIntegral<uint8_t>();
  uint32_t flags = 0;
  // Each flag takes two bits and is set only when both are 1, a chance of one in four. For example
  // 0xC3 sets the first and the last flag.
  for (int i = 0; i < 4; ++i)
    if ((bits >> (2 * i) & 3) == 3)
      flags |= choices[i];
  return flags;
}

void playEx() {
  HXSESSION s = pickSession();
  // Gives -1 to 8, past both ends of a session's channels, as at most 6 are asked for.
  int channel = run->bytes->ConsumeIntegralInRange<int>(0, 9) - 1;
  uint32_t flags = playFlags();
  WaveData *wave = pickWave();
  // A draw of 3 becomes -1, so the negative count is as likely as 0, 1 or 2.
  int loops = run->bytes->ConsumeIntegralInRange<int>(0, 3);
  if (loops == 3)
    loops = -1;
  MixPlayParams params{};
  params.size = sizeof params;
  // The right wave is picked on its own, so it can be the same as the left one, stale or forged.
  if (run->bytes->ConsumeBool())
    params.rightWave = pickWave();
  if (!run->bytes->ConsumeBool())
    params.callback = onDone;
  // Half the calls pass no parameters, and so no callback or right wave, although the bytes for
  // them were already used.
  HXWaveMixPlayEx(s, channel, flags, wave, loops, run->bytes->ConsumeBool() ? nullptr : &params);
}

void play() {
  // Fields not set below stay zero. Several of the ranges start at -1, so negative values reach
  // the call too.
  MixPlayRecord record{};
  record.size = 32;
  record.session = pickSession();
  record.channel = run->bytes->ConsumeIntegralInRange<int>(-1, 8);
  record.wave = pickWave();
  record.flags = playFlags();
  record.loops = run->bytes->ConsumeIntegralInRange<int16_t>(-1, 3);
  record.volume = run->bytes->ConsumeIntegralInRange<int>(-1, 10000);
  record.pan = run->bytes->ConsumeIntegralInRange<int>(-1, 60);
  HXWaveMixPlay(&record);
}

void channelCall() {
  HXSESSION s = pickSession();
  int channel = run->bytes->ConsumeIntegralInRange<int>(-1, 8);
  // The flag is drawn apart from the channel, so it also goes with channel numbers that are out of
  // range.
  uint32_t flags = run->bytes->ConsumeBool() ? HXMix_AllChannels : 0;
  if (run->bytes->ConsumeBool())
    flags |= HXMix_AtLoopEnd;
  switch (run->bytes->ConsumeIntegralInRange<int>(0, 9)) {
  case 0:
    HXWaveMixOpenChannel(s, channel, run->bytes->ConsumeIntegralInRange<int>(0, 4));
    break;
  case 1:
    HXWaveMixCloseChannel(s, channel, flags);
    break;
  case 2:
    HXWaveMixStopChannel(s, channel, flags);
    break;
  case 3:
    HXWaveMixFlushChannel(s, channel, flags);
    break;
  case 4:
    HXWaveMixPauseChannel(s, channel, flags);
    break;
  case 5:
    HXWaveMixRestartChannel(s, channel, flags);
    break;
  case 6:
    HXWaveMixIsChannelDone(s, channel);
    break;
  case 7: {
    // Both results are dropped: the wave returned is not added to the table, so the slots stay its
    // one record.
    WaveData *wave = nullptr;
    uint32_t position = 0;
    HXWaveMixGetPlayPosition(s, channel, &wave, &position, run->bytes->ConsumeIntegralInRange<int>(0, 3));
    break;
  }
  case 8:
    HXWaveMixFindChannel(s, run->bytes->ConsumeIntegralInRange<int>(0, 2), 0);
    break;
  default:
    HXWaveMixEnableChannel(s, channel, flags, run->bytes->ConsumeIntegralInRange<int>(0, 3));
    break;
  }
}

void settingCall() {
  HXSESSION s = pickSession();
  int channel = run->bytes->ConsumeIntegralInRange<int>(-1, 8);
  uint32_t flags = 0;
  const uint32_t choices[] = {HXMix_AllChannels, HXMix_AfterCurrent, HXMix_UseOnce};
  for (uint32_t flag : choices)
    if (run->bytes->ConsumeBool())
      flags |= flag;
  // Gives -50 to 50 in steps of a quarter, all exact in float. Zero is among them, so a source can
  // sit exactly at the listener.
  auto coordinate = [] { return float(run->bytes->ConsumeIntegralInRange<int>(-200, 200)) / 4.0f; };
  switch (run->bytes->ConsumeIntegralInRange<int>(0, 7)) {
  case 0:
    HXWaveMixSetVolume(s, channel, flags, run->bytes->ConsumeIntegralInRange<int>(0, 10000));
    break;
  case 1:
    HXWaveMixSetFrequency(s, channel, flags, run->bytes->ConsumeIntegralInRange<int>(-1, 48000));
    break;
  case 2:
    HXWaveMixSetPan(s, channel, flags, run->bytes->ConsumeIntegralInRange<int>(0, 60));
    break;
  case 3: {
    // Braces evaluate left to right, so the same bytes give the same fields with any compiler.
    PolarPosition polar{coordinate(), float(run->bytes->ConsumeIntegralInRange<int>(0, 100)), coordinate()};
    HXWaveMixSetPolarPosition(s, channel, flags, &polar);
    break;
  }
  case 4: {
    Vector3 at{coordinate(), coordinate(), coordinate()};
    HXWaveMixSetSourcePosition(s, channel, flags, &at);
    break;
  }
  case 5: {
    Vector3 velocity{coordinate(), coordinate(), coordinate()};
    HXWaveMixSetSourceVelocity(s, channel, flags, &velocity);
    break;
  }
  case 6: {
    Vector3 at{coordinate(), coordinate(), coordinate()};
    HXWaveMixSetListenerPosition(s, &at, 0);
    break;
  }
  default:
    HXWaveMixSetPanRate(s, channel, flags, run->bytes->ConsumeIntegralInRange<int>(0, 1000));
    break;
  }
}

void sessionCall() {
  HXSESSION s = pickSession();
  switch (run->bytes->ConsumeIntegralInRange<int>(0, 3)) {
  case 0:
    HXWaveMixActivate(s, run->bytes->ConsumeBool());
    break;
  case 1:
    HXWaveMixSetSpeakerPlacement(s, run->bytes->ConsumeIntegralInRange<int>(0, 2));
    break;
  case 2:
    HXWaveMixSetOptions(s, run->bytes->ConsumeIntegral<uint32_t>(), run->bytes->ConsumeIntegral<uint32_t>());
    break;
  default:
    HXWaveMixEnable(s, run->bytes->ConsumeBool());
    break;
  }
}

// One call, chosen by the next byte; callbacks run it too, to a bounded depth.
void step() {
  // Returning here uses up no bytes, so callers that loop must check the limits themselves.
  if (run->depth >= maxDepth || run->calls >= maxCalls || run->bytes->remaining_bytes() == 0)
    return;
  ++run->calls;
  ++run->depth;
  switch (run->bytes->ConsumeIntegralInRange<int>(0, 11)) {
  case 0:
    openSession(pickSlot());
    break;
  case 1:
    closeSession();
    break;
  case 2:
    openWave(pickSlot());
    break;
  case 3:
    freeWave();
    break;
  case 4:
    playEx();
    break;
  case 5:
    play();
    break;
  case 6:
  case 7:
    channelCall();
    break;
  case 8:
    settingCall();
    break;
  case 9:
    sessionCall();
    break;
  // Draws of 10 and 11 both pump, which makes this as likely as a channel call and twice as likely
  // as the others.
  default:
    HXWaveMixPump();
    break;
  }
  // The depth falls again after each call, unlike the count of calls. The cases must not return
  // early, or it would stay too high.
  --run->depth;
}

} // namespace

// Runs once before the first input, so the settings are in place before any session opens. The
// recording is thrown away and the configuration reads as empty.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  hx::test::setEnv("HXWAVEMIX_AUDIO", "offline:/dev/null");
  hx::test::setEnv("HXWAVEMIX_CONFIG", "/dev/null");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  FuzzedDataProvider bytes(data, size);
  Run state;
  state.bytes = &bytes;
  // The forged wave names itself as its source, while all its other fields are zero.
  state.forged.source = &state.forged;
  // Must come before the first open call, because the helpers reach the state only through this
  // pointer.
  run = &state;
  // Every run starts with a session ready to play and two waves.
  openSession(0);
  openWave(0);
  openWave(1);
  // The call limit is needed as well: at the limit step returns without using a byte, and the loop
  // would not end.
  while (bytes.remaining_bytes() > 0 && state.calls < maxCalls)
    step();
  // Callbacks from here on find no more calls to make.
  state.calls = maxCalls;
  // Sessions are closed before the waves are freed, since one may still be playing them. Slots
  // closed during the run are skipped.
  for (int i = 0; i < slots; ++i)
    if (state.sessionLive[i])
      HXWaveMixCloseSession(state.sessions[i]);
  for (int i = 0; i < slots; ++i)
    if (state.waveLive[i])
      HXWaveMixFreeWave(nullptr, state.waves[i]);
  // The state is a local about to go out of scope, so the global must not keep pointing at it.
  run = nullptr;
  return 0;
}
