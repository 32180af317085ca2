// The page's one session, as the show runs its own: a channel per source,
// each looping its wave while the source stands in the room and flushed when
// it leaves; the listener, the output stage and the room size as the page's
// toolbar and keys set them. The page's audio code pulls the mix a quantum at
// a time: no timer and no window pump it here.
#include "hxwavemix.h"
#include "mixer/platform/web/memory_files.h"
#include "mixer/platform/web/pull_card.h"
#include "web/wasm/tone_waves.h"

#include <cstdio>
#include <emscripten.h>
#include <vector>

#define PAGE_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE

namespace {

// A Web Audio render quantum is 128 frames; a page may ask for a few at once.
constexpr uint32_t maxFrames = 1024;
// Four blocks of 3 ms: a move reaches the ear within about 12 ms.
constexpr int latencyMs = 12;

struct Source {
  WaveData *wave = nullptr;
  bool inside = false;
};

HXSESSION session = nullptr;
std::vector<Source> sources;
float left[maxFrames], right[maxFrames];
std::vector<uint8_t> incoming; // the bytes of a file the page hands over
char errorText[256];

uint32_t lastError() { return HXWaveMixGetLastError(); }

char *fileName(int source) {
  static char name[32];
  std::snprintf(name, sizeof name, "source%d.wav", source + 1);
  return name;
}

void loop(int source) { HXWaveMixPlayEx(session, source, 0, sources[source].wave, HXMixLoop_Forever, nullptr); }

// Inside the room the channel plays its wave; outside it is silent.
void sync(int source) {
  Source &s = sources[source];
  bool playing = HXWaveMixIsChannelDone(session, source) == 0;
  if (s.inside && !playing && s.wave)
    loop(source);
  else if (!s.inside && playing)
    HXWaveMixFlushChannel(session, source, 0);
}

// Opens the bytes stored for source under its file name as its wave. A wave
// the channel refuses to play is refused at once: it is queued behind the
// wave that plays, which plays on undisturbed when the library says no.
// 0, or the library's error number.
int openSourceWave(int source) {
  WaveData *wave = HXWaveMixOpenWave(nullptr, fileName(source), nullptr, HXWaveOpen_File);
  hx::removeMemoryFile(fileName(source));
  if (!wave)
    return int(lastError());
  if (HXWaveMixPlayEx(session, source, 0, wave, HXMixLoop_Forever, nullptr) != 0) {
    int error = int(lastError());
    HXWaveMixFreeWave(session, wave);
    return error;
  }
  Source &s = sources[source];
  HXWaveMixFlushChannel(session, source, 0);
  if (s.wave)
    HXWaveMixFreeWave(session, s.wave);
  s.wave = wave;
  sync(source);
  return 0;
}

bool validSource(int source) { return session && source >= 0 && source < int(sources.size()); }

} // namespace

// A session of count sources at rate (11025, 22050 or 44100) with the given
// arithmetic (an HXMixMath_ value), each source with its tone, on and
// silent. 0, or the library's error number.
PAGE_EXPORT int kv_start(int rate, int count, int math) {
  if (session)
    return 0;
  MixConfig config{};
  config.size = HXMixConfig_Size;
  config.flags = HXMix_ManualPump;
  config.samplesPerSec = uint32_t(rate);
  config.channelCount = count;
  config.output = HXMixOutput_WaveOut;
  config.latencyMs = latencyMs;
  config.math = math;
  session = HXWaveMixInitEx(&config);
  if (!session)
    return int(lastError());
  sources.assign(std::size_t(count), Source{});
  for (int i = 0; i < count; ++i) {
    HXWaveMixOpenChannel(session, i, HXMixOpen_Channel);
    hx::storeMemoryFile(fileName(i), web::toneWave(i));
    openSourceWave(i);
  }
  // The show's channel options: its distance mapping, speed of sound and
  // every effect on.
  HXWaveMixSetVolume(session, 0, HXMix_AllChannels, HXMixVolume_Full);
  DistanceMapping mapping{HXDistanceMapping_Size, 1.0f, 6.0f, 1.0f};
  HXWaveMixSetDistanceMapping(session, 0, HXMix_AllChannels, &mapping);
  HXWaveMixSetSpeedOfSound(session, 100.0f, 0);
  HXWaveMixSetOptions(session, HXMixOption_ListenerMotion, HXMixOption_ListenerMotion);
  HXWaveMixEnableChannel(session, 0, HXMix_AllChannels,
                         HXMixEnable_Positioning | HXMixEnable_SourceMotion | HXMixEnable_Range |
                             HXMixEnable_Elevation);
  HXWaveMixStartProfile(session);
  return int(HXWaveMixActivate(session, 1));
}

PAGE_EXPORT float *kv_output(int channel) { return channel == 0 ? left : right; }

// Mixes and takes frames (at most 1024) into the two output buffers; returns
// how many came from the mixer rather than silence. The session writes what
// its blocks hold ahead (its latency), so a longer take pumps again.
PAGE_EXPORT uint32_t kv_render(uint32_t frames) {
  if (frames > maxFrames)
    frames = maxFrames;
  uint32_t filled = 0;
  while (filled < frames) {
    HXWaveMixPump();
    uint32_t got = hx::pullFrames(left + filled, right + filled, frames - filled);
    if (got == 0)
      break;
    filled += got;
  }
  return filled;
}

// A source's place in world coordinates and whether it stands in the room.
PAGE_EXPORT void kv_place_source(int source, float x, float y, float z, int inside) {
  if (!validSource(source))
    return;
  Vector3 position{x, y, z};
  HXWaveMixSetSourcePosition(session, source, 0, &position);
  sources[source].inside = inside != 0;
  sync(source);
}

PAGE_EXPORT void kv_place_listener(float x, float y, float z, float frontX, float frontY, float frontZ, float upX,
                                   float upY, float upZ) {
  if (!session)
    return;
  Vector3 position{x, y, z}, front{frontX, frontY, frontZ}, up{upX, upY, upZ};
  HXWaveMixSetListenerPosition(session, &position, 0);
  HXWaveMixSetListenerOrientation(session, &front, &up, 0);
}

PAGE_EXPORT int kv_set_headphones(int on) {
  return session ? int(HXWaveMixSetSpeakerPlacement(session, on ? HXMixPlacement_Headphones : HXMixPlacement_Speakers))
                 : -1;
}

PAGE_EXPORT int kv_set_room_size(float metres) { return session ? int(HXWaveMixSetRoomSize(session, metres, 0)) : -1; }

// Sound on or off: the session's output itself.
PAGE_EXPORT int kv_set_sound(int on) { return session ? int(HXWaveMixActivate(session, on ? 1 : 0)) : -1; }

// Room for size bytes of a file, which kv_load_wave then takes.
PAGE_EXPORT uint8_t *kv_wave_buffer(uint32_t size) {
  incoming.assign(size, 0);
  return incoming.data();
}

// The file handed over becomes source's wave. 0, or the library's error
// number (the source keeps its wave).
PAGE_EXPORT int kv_load_wave(int source) {
  if (!validSource(source))
    return HXMixError_BadChannel;
  hx::storeMemoryFile(fileName(source), std::move(incoming));
  incoming.clear();
  return openSourceWave(source);
}

PAGE_EXPORT const char *kv_error_text(int number) {
  HXWaveMixGetErrorText(number, errorText, sizeof errorText);
  return errorText;
}

// The share of time the mixer took since the last call, per cent; -1 before
// anything was mixed.
PAGE_EXPORT double kv_cpu_usage() {
  MixProfile profile{};
  if (!session || HXWaveMixStopProfile(session, &profile, 0) != 0)
    return -1;
  HXWaveMixStartProfile(session);
  return profile.elapsedTicks ? 100.0 * double(profile.mixTicks) / double(profile.elapsedTicks) : -1;
}
