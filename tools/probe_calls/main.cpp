// probe_calls: VOICES looping voices on a ManualPump session of the offline
// back end, every voice moved once per pump (a pump renders 20 ms), for
// SECONDS of audio. The position records lie where WHERE says: on the
// caller's stack, in its static data or on its heap, the three places a
// program keeps them. Run under `strace -c -f` to count the system calls
// the exported calls cost per second of audio.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hxwavemix.h"

namespace {

constexpr int kRate = 22050;
constexpr int kMaxVoices = 256;
constexpr int kStepMs = 20;

Vector3 staticPositions[kMaxVoices];

[[noreturn]] void die(const char *what) {
  std::fprintf(stderr, "probe_calls: %s (last error %u)\n", what, HXWaveMixGetLastError());
  std::exit(1);
}

Vector3 circle(int voice, int step) {
  const double angle = voice * 0.7 + step * 0.01;
  return Vector3{float(3 * std::cos(angle)), float(3 * std::sin(angle)), 0};
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fputs("usage: probe_calls VOICES SECONDS stack|static|heap\n", stderr);
    return 2;
  }
  const int voices = std::atoi(argv[1]);
  const int steps = int(std::atof(argv[2]) * 1000 / kStepMs);
  const std::string where = argv[3];
  if (voices < 1 || voices > kMaxVoices || steps < 1 || (where != "stack" && where != "static" && where != "heap"))
    die("bad arguments");
  if (!std::getenv("HXWAVEMIX_AUDIO"))
    setenv("HXWAVEMIX_AUDIO", "offline:/dev/shm/probe_calls.wav", 1);

  MixConfig config{};
  config.size = sizeof config;
  config.flags = HXMix_ManualPump;
  config.samplesPerSec = 44100;
  config.channelCount = voices;
  config.output = HXMixOutput_WaveOut;
  config.latencyMs = kStepMs;
  HXSESSION session = HXWaveMixInitEx(&config);
  if (!session)
    die("no session");

  std::vector<uint8_t> format(18, 0);
  const uint8_t head[16] = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
  std::memcpy(format.data(), head, sizeof head);
  std::vector<int16_t> tone(kRate);
  for (int i = 0; i < kRate; ++i)
    tone[size_t(i)] = int16_t(8000 * std::sin(i * 0.05));
  WaveMemoryDesc desc{format.data(), tone.data(), uint32_t(tone.size() * 2), 1};
  WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
  if (!wave)
    die("no wave");
  if (HXWaveMixOpenChannel(session, voices, HXMixOpen_First) != 0 || HXWaveMixActivate(session, 1) != 0)
    die("no channels");
  for (int v = 0; v < voices; ++v)
    if (HXWaveMixPlayEx(session, v, 0, wave, -1, nullptr) != 0)
      die("no play");

  std::vector<Vector3> heapPositions(static_cast<size_t>(voices));
  Vector3 *kept = where == "heap" ? heapPositions.data() : staticPositions;
  for (int step = 0; step < steps; ++step) {
    for (int v = 0; v < voices; ++v) {
      Vector3 onStack = circle(v, step);
      Vector3 *record = &onStack;
      if (where != "stack") {
        kept[v] = onStack;
        record = &kept[v];
      }
      if (HXWaveMixSetSourcePosition(session, v, 0, record) != 0)
        die("no move");
    }
    HXWaveMixPump();
  }
  HXWaveMixCloseSession(session);
  HXWaveMixFreeWave(nullptr, wave);
  return 0;
}
