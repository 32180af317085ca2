// hx_voices: the moving-voices workload of alvoices.cpp, rendered through the
// public interface on a ManualPump session of the offline back end.
//
// Inputs match alvoices voice for voice: the same 22050 Hz looping waves and
// start offsets, positions and velocities on the same circles, the same
// per-voice gain times the listener gain, distance mapping (1, 100, 1) and
// speed of sound 343.3. Its axes (x right, y up, -z ahead) become ours
// (x right, y ahead, z up). A pump renders four blocks of latency / 4, so one
// update per pump puts the updates every latency milliseconds: the grid is
// --update-ms, and alvoices must be run with the same value.
//
// Only the render loop (setters and pumps) is timed and, under callgrind,
// counted; the checksum (FNV-1a 64 over the int16 samples, as alvoices) is
// taken afterwards from the recorded file.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "hxwavemix.h"

#if defined(__has_include)
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// Stays undefined where the header is absent, which selects the empty macros below and lets the
// program build without valgrind.
#define HAVE_CALLGRIND 1
#endif
#endif
#ifndef HAVE_CALLGRIND
#define CALLGRIND_START_INSTRUMENTATION                                                                             \
  do {                                                                                                              \
  } while (0)
#define CALLGRIND_STOP_INSTRUMENTATION                                                                              \
  do {                                                                                                              \
  } while (0)
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kOutRate = 44100;
// Half the output rate. makeSamples also uses it as the wave's length, so every loop lasts exactly
// one second.
constexpr int kBufRate = 22050;

struct Options {
  int voices = 32;
  int placement = HXMixPlacement_Speakers;
  int math = HXMixMath_Float;
  double seconds = 60.0;
  int updateMs = 40;
  std::string wav;
};

[[noreturn]] void die(const char *what) {
  std::fprintf(stderr, "hx_voices: error: %s\n", what);
  std::exit(1);
}

void usage() {
  std::fputs("usage: hx_voices [options]\n"
             "  --voices N                number of voices (32)\n"
             "  --mode speakers|headphones speaker placement (speakers)\n"
             "  --math float|fixed        arithmetic of the session (float)\n"
             "  --seconds D               seconds of audio to render (60)\n"
             "  --update-ms U             update interval = latency, a multiple of 40 (40)\n"
             "  --wav FILE                keep the rendered audio in FILE\n",
             stderr);
}

// Options come in pairs of name and value, except help, which is therefore tested before a value
// is demanded. A known option with a bad word, such as --mode stereo, falls through to the final
// error. Text that is not a number converts to 0, which the range checks at the end reject.
Options parse(int argc, char **argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage();
      std::exit(0);
    }
    if (i + 1 >= argc) {
      usage();
      die("option needs a value");
    }
    std::string v = argv[++i];
    if (a == "--voices")
      o.voices = std::atoi(v.c_str());
    else if (a == "--mode" && (v == "speakers" || v == "headphones"))
      o.placement = v == "speakers" ? HXMixPlacement_Speakers : HXMixPlacement_Headphones;
    else if (a == "--math" && (v == "float" || v == "fixed"))
      o.math = v == "float" ? HXMixMath_Float : HXMixMath_Fixed;
    else if (a == "--seconds")
      o.seconds = std::atof(v.c_str());
    else if (a == "--update-ms")
      o.updateMs = std::atoi(v.c_str());
    else if (a == "--wav")
      o.wav = v;
    else {
      usage();
      die("unknown option or value");
    }
  }
  if (o.voices < 1)
    die("--voices must be >= 1");
  if (o.seconds <= 0)
    die("--seconds must be > 0");
  // Blocks of updateMs / 4 ms must hold a whole number of frames.
  if (o.updateMs <= 0 || o.updateMs % 40 != 0)
    die("--update-ms must be a positive multiple of 40");
  return o;
}

// Seconds on the given clock. The starting point is arbitrary, so only the difference between two
// readings of one clock means anything.
double now(clockid_t id) {
  timespec ts;
  clock_gettime(id, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct VoiceState {
  Vector3 position, velocity;
  double gain;
};

// alvoices' Workload, converted to our axes at the end.
struct Workload {
  // Must stay declared ahead of the vectors: members are initialised in declaration order, and
  // az0, el and phi take their length from n.
  int n;
  double radius = 5.0, radialSpeed = 3.0, tickSeconds;
  std::vector<double> az0, el, phi;

  Workload(int voices, double tick) : n(voices), tickSeconds(tick), az0(n), el(n), phi(n) {
    for (int i = 0; i < n; ++i) {
      // Voices start evenly spaced around the circle; with 32 of them, neighbours are 11.25
      // degrees apart.
      az0[i] = 360.0 * i / n;
      // The fractional part scatters elevations between -30 and 30 degrees: voice 0 gets -30,
      // voice 1 about 7.1.
      el[i] = -30.0 + 60.0 * std::fmod(i * 0.6180339887498949, 1.0);
      phi[i] = 2.0 * kPi * i / n;
    }
  }

  // The state of voice i at tick k is computed from k alone, so nothing accumulates from tick to
  // tick and any tick can be asked for directly.
  VoiceState at(int i, long long k) const {
    const double deg = kPi / 180.0;
    const double t = double(k) * tickSeconds;
    // One degree per tick, whatever the tick's length; the remainder keeps the angle small on long
    // runs.
    const double az = (az0[i] + double(k % 360)) * deg;
    const double e = el[i] * deg;
    // The same one degree per tick as an angular speed: at 40 ms it is 25 degrees, or about 0.436
    // radians, per second. A longer update interval therefore slows the voices.
    const double omega = deg / tickSeconds;
    const double ce = std::cos(e), se = std::sin(e), sa = std::sin(az), ca = std::cos(az);
    // Swings between -3 and 3 over four seconds. It enters the velocity only; the position keeps
    // its radius of 5.
    const double vr = radialSpeed * std::sin(2.0 * kPi * 0.25 * t + phi[i]);
    float p[3] = {float(radius * ce * sa), float(radius * se), float(-radius * ce * ca)};
    float v[3] = {float(radius * ce * ca * omega + vr * ce * sa), float(vr * se),
                  float(radius * ce * sa * omega - vr * ce * ca)};
    VoiceState s;
    // Turns the axes: voice 0 at tick 0 has p = (0, -2.5, -4.33) and becomes (0, 4.33, -2.5),
    // ahead and below.
    s.position = {p[0], -p[2], p[1]};
    s.velocity = {v[0], -v[2], v[1]};
    // Ranges from 0.2 to 1.0 over two seconds, with phi keeping the voices out of step.
    s.gain = 0.6 + 0.4 * std::sin(2.0 * kPi * 0.5 * t + phi[i]);
    return s;
  }
};

std::vector<int16_t> makeSamples(int i) {
  std::vector<int16_t> d(kBufRate);
  // A whole number of hertz over a one-second buffer ends on a complete cycle, so the tone passes
  // the loop point without a jump.
  const double f = 110.0 + 13.0 * i;
  // Each voice has its own fixed seed, so the noise differs between voices but repeats from run to
  // run, as a comparable checksum requires. The unsigned arithmetic wraps by definition.
  uint32_t st = 0x12345678u + uint32_t(i) * 0x9E3779B9u;
  for (int s = 0; s < kBufRate; ++s) {
    st = st * 1664525u + 1013904223u;
    double noise = double((st >> 16) & 0xFFFFu) / 32768.0 - 1.0;
    double v = 0.5 * std::sin(2.0 * kPi * f * s / kBufRate) + 0.15 * noise;
    long q = std::lround(v * 32767.0);
    d[s] = int16_t(q > 32767 ? 32767 : q < -32768 ? -32768 : q);
  }
  return d;
}

// PCM mono 16-bit at 22050 Hz as the 18-byte platform wave format.
std::vector<uint8_t> monoFormat() {
  // The zero fill supplies the last two bytes, the count of extra format bytes, which no call
  // below writes.
  std::vector<uint8_t> f(18, 0);
  auto put16 = [&](int at, uint32_t v) {
    f[at] = uint8_t(v);
    f[at + 1] = uint8_t(v >> 8);
  };
  auto put32 = [&](int at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  put16(0, 1);
  put16(2, 1);
  put32(4, kBufRate);
  put32(8, kBufRate * 2);
  put16(12, 2);
  put16(14, 16);
  return f;
}

// Ends the program on a nonzero result. Calls that return a pointer instead of a code are tested
// by the caller, which passes 1 here when the pointer is null.
void check(uint32_t result, const char *what) {
  if (result != 0) {
    std::fprintf(stderr, "hx_voices: %s failed: result %u, last error %u\n", what, result, HXWaveMixGetLastError());
    std::exit(1);
  }
}

// The data chunk of the recorded WAV file (it holds nothing else after the
// 44-byte header the recorder writes).
std::vector<int16_t> readRecording(const std::string &path) {
  std::vector<int16_t> samples;
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file)
    die("cannot read the recording");
  std::fseek(file, 44, SEEK_SET);
  uint8_t buffer[65536];
  std::size_t got;
  // The buffer's even size keeps both bytes of a sample in one read, and a single byte left at the
  // end stops the loop.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) >= 2)
    for (std::size_t b = 0; b + 1 < got; b += 2)
      samples.push_back(int16_t(buffer[b] | buffer[b + 1] << 8));
  std::fclose(file);
  return samples;
}

} // namespace

int main(int argc, char **argv) {
  Options o = parse(argc, argv);
  const int n = o.voices;
  // Exact for every accepted interval: 40 ms is 1764 frames, or 441 for each of the pump's four
  // blocks.
  const long long tickFrames = (long long)o.updateMs * kOutRate / 1000;
  // Rounds up to whole pumps: 0.05 s is 2205 frames, which takes 2 pumps and renders 3528. The
  // reported seconds are those really rendered, here 0.08.
  const long long ticks = (std::llround(o.seconds * kOutRate) + tickFrames - 1) / tickFrames;
  const double seconds = double(ticks * tickFrames) / kOutRate;

  std::string record = o.wav;
  if (record.empty()) {
    const char *tmp = std::getenv("TMPDIR");
    // The process id keeps runs at the same time from writing to one file. This temporary
    // recording is removed once it has been read.
    record = std::string(tmp && *tmp ? tmp : "/tmp") + "/hx_voices-" + std::to_string(getpid()) + ".wav";
  }
  // Picks the back end and its output file ahead of the first library call, replacing any value
  // inherited from the environment.
  setenv("HXWAVEMIX_AUDIO", ("offline:" + record).c_str(), 1);

  MixConfig config{};
  config.size = sizeof config;
  config.flags = HXMix_ManualPump;
  config.samplesPerSec = kOutRate;
  config.channelCount = n;
  config.output = HXMixOutput_WaveOut;
  config.latencyMs = o.updateMs;
  config.math = o.math;
  HXSESSION session = HXWaveMixInitEx(&config);
  if (!session)
    check(1, "HXWaveMixInitEx");
  check(HXWaveMixSetSpeakerPlacement(session, o.placement), "HXWaveMixSetSpeakerPlacement");
  check(HXWaveMixSetSpeedOfSound(session, 343.3f, 0), "HXWaveMixSetSpeedOfSound");
  check(HXWaveMixOpenChannel(session, n, HXMixOpen_First), "HXWaveMixOpenChannel");

  // Lowers the level as voices are added: up to 4 voices keep a gain of 1, 16 get 0.5 and 64 get
  // 0.25.
  const double listenerGain = std::fmin(1.0, 2.0 / std::sqrt(double(n)));
  auto volumeOf = [&](double gain) { return int(std::lround(32767.0 * listenerGain * gain)); };
  const DistanceMapping mapping{sizeof(DistanceMapping), 1.0f, 100.0f, 1.0f};
  check(HXWaveMixSetDistanceMapping(session, 0, HXMix_AllChannels, &mapping), "HXWaveMixSetDistanceMapping");
  check(HXWaveMixEnableChannel(session, 0, HXMix_AllChannels, 9), "HXWaveMixEnableChannel");

  const std::vector<uint8_t> format = monoFormat();
  // Owns the sample data the waves are opened over. It is sized once and each entry is filled
  // before its wave is opened, so the pointers handed over stay valid until the waves are freed.
  std::vector<std::vector<int16_t>> samples(n);
  std::vector<WaveData *> waves(n);
  Workload workload(n, o.updateMs / 1000.0);
  for (int i = 0; i < n; ++i) {
    samples[i] = makeSamples(i);
    WaveMemoryDesc desc{format.data(), samples[i].data(), uint32_t(samples[i].size() * 2), uint16_t(i)};
    waves[i] = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
    if (!waves[i])
      check(1, "HXWaveMixOpenWave");
  }

  auto applyTick = [&](long long k) {
    for (int i = 0; i < n; ++i) {
      VoiceState s = workload.at(i, k);
      check(HXWaveMixSetSourcePosition(session, i, 0, &s.position), "HXWaveMixSetSourcePosition");
      check(HXWaveMixSetSourceVelocity(session, i, 0, &s.velocity), "HXWaveMixSetSourceVelocity");
      check(HXWaveMixSetVolume(session, i, 0, volumeOf(s.gain)), "HXWaveMixSetVolume");
    }
  };

  // Everything is queued before the device is switched on, so no play pumps
  // and every voice starts at the first frame.
  applyTick(0);
  for (int i = 0; i < n; ++i) {
    MixPlayParams params{};
    params.size = sizeof params;
    // Wraps the offset into the one-second wave: voice 3 gives 23757, which becomes 1707. The wide
    // type keeps the product from overflowing with very many voices.
    params.start = int32_t((long long)i * 7919 % kBufRate);
    check(HXWaveMixPlayEx(session, i, 0, waves[i], HXMixLoop_Forever, &params), "HXWaveMixPlayEx");
  }
  check(HXWaveMixActivate(session, 1), "HXWaveMixActivate");

  CALLGRIND_START_INSTRUMENTATION;
  // The CPU clock counts the whole process, including any threads it runs, so it can advance
  // faster than the wall clock.
  const double cpu0 = now(CLOCK_PROCESS_CPUTIME_ID);
  const double wall0 = now(CLOCK_MONOTONIC);
  for (long long k = 0; k < ticks; ++k) {
    // Tick 0 was applied before the voices were queued; later ticks take effect ahead of the pump
    // that renders them.
    if (k > 0)
      applyTick(k);
    HXWaveMixPump();
  }
  const double wall1 = now(CLOCK_MONOTONIC);
  const double cpu1 = now(CLOCK_PROCESS_CPUTIME_ID);
  CALLGRIND_STOP_INSTRUMENTATION;

  // Closing comes after the clocks have been read, so it is not timed, and before the waves are
  // freed, so no session still plays them.
  check(HXWaveMixCloseSession(session), "HXWaveMixCloseSession");
  for (WaveData *wave : waves)
    check(HXWaveMixFreeWave(nullptr, wave), "HXWaveMixFreeWave");

  std::vector<int16_t> out = readRecording(record);
  if (o.wav.empty())
    std::remove(record.c_str());
  // Two samples per frame, left and right: the default 60 s need 1500 pumps of 1764 frames, or
  // 5292000 samples.
  if ((long long)out.size() != ticks * tickFrames * 2)
    die("the recording does not hold every rendered frame");
  uint64_t h = 1469598103934665603ull;
  int peak = 0;
  long long clipped = 0;
  double sumsq = 0;
  for (int16_t v : out) {
    const uint16_t u = uint16_t(v);
    // Low byte first by shifting, so the checksum does not depend on the machine's byte order.
    h = (h ^ (u & 0xFFu)) * 1099511628211ull;
    h = (h ^ (u >> 8)) * 1099511628211ull;
    // The magnitude of -32768 is 32768, so it is capped to give both signs the same maximum.
    peak = std::max(peak, std::min(std::abs(int(v)), 32767));
    clipped += v >= 32767 || v <= -32768;
    sumsq += double(v) * v;
  }
  const double rms = std::sqrt(sumsq / double(out.size())) / 32768.0;
  const double cpu = cpu1 - cpu0;
  // The real-time factor divides rendered seconds by CPU seconds: 60 s in 0.5 s is 120, and with
  // 32 voices voice_realtime is 3840.
  std::printf("voices=%d mode=%s seconds_rendered=%.3f cpu_s=%.6f realtime_factor=%.3f voice_realtime=%.1f "
              "checksum=%016" PRIx64 " wall_s=%.6f math=%s update_ms=%d pumps=%lld peak=%d rms_dbfs=%.2f "
              "clipped=%lld listener_gain=%.4f\n",
              n, o.placement == HXMixPlacement_Speakers ? "speakers" : "headphones", seconds, cpu, seconds / cpu,
              n * seconds / cpu, h, wall1 - wall0, o.math == HXMixMath_Float ? "float" : "fixed", o.updateMs, ticks,
              peak, rms > 0 ? 20.0 * std::log10(rms) : -999.0, clipped, listenerGain);
  return 0;
}
