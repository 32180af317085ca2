/*
 * Measures what each side receives from a noise source at a series of azimuths. One session
 * renders all directions back to back into a single WAV file, which is then read back and cut up
 * by frame count, so rendering and measuring must agree on the pumps per direction and frames per
 * pump. A last direction straight ahead serves as the 0 dB reference and is dropped from the
 * result. An error at any stage ends the sweep with its text set and no directions.
 */
#include "sweep.h"

#include "hxwavemix.h"
#include "tools/wav_reading/wav_reading.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace stage_pictures {

namespace {

constexpr int latencyMs = 40; // one pump: four blocks of 10 ms
// 44100 * 40 / 1000 = 1764 frames, without a remainder. A latency that left one would shift the
// cuts further with every direction.
constexpr int framesPerPump = sweepRate * latencyMs / 1000;
constexpr int pumpsPerDirection = 10;
// 7056 of the 17,640 frames of each direction are skipped, which leaves 10,584 to measure.
constexpr int settleFrames = 4 * framesPerPump; // filters and delays settle first
// At 44,100 Hz 0.65 ms is about 29 frames, so a true peak lies well inside the searched range.
constexpr int maxLag = 64;                      // frames; the interaural delay is at most 0.65 ms

// One second of white noise, the same every run.
std::vector<int16_t> noise() {
  std::vector<int16_t> samples(sweepRate);
  uint32_t state = 12345;
  for (int16_t &s : samples) {
    state = state * 1664525u + 1013904223u;
    // The upper 16 bits are centred on zero, then quartered to -8192..8191, which leaves headroom
    // for gain in the mix.
    s = int16_t(int32_t(state >> 16) - 32768) / 4;
  }
  return samples;
}

double rms(const std::vector<double> &x) {
  double sum = 0;
  for (double v : x)
    sum += v * v;
  return std::sqrt(sum / double(x.size()));
}

// The lag of the left side behind the right at which they match best, with
// a parabola through the peak for the fraction of a frame.
double lagFrames(const std::vector<double> &left, const std::vector<double> &right) {
  // The same stretch of the right side is used for every lag, so the sums are comparable, and the
  // margin of maxLag at both ends keeps the shifted index in range. A negative lag wraps as
  // unsigned, and the addition wraps it back.
  auto correlation = [&](int lag) {
    double sum = 0;
    for (std::size_t i = maxLag; i + maxLag < left.size(); ++i)
      sum += left[i + std::size_t(lag)] * right[i];
    return sum;
  };
  // Starting from lag 0 and replacing only on a strictly greater sum gives 0 for silence.
  int best = 0;
  double bestValue = correlation(0);
  for (int lag = -maxLag; lag <= maxLag; ++lag)
    if (double c = correlation(lag); c > bestValue)
      best = lag, bestValue = c;
  // A peak on the border has no neighbour on one side that could be summed within the samples, so
  // it is returned without refinement.
  if (best == -maxLag || best == maxLag)
    return best;
  // With sums 8, 10 and 9 around the peak, d is -3 and the offset is 0.5 * (8 - 9) / -3, about
  // +0.17 frames towards the larger neighbour. If d is not negative there is no peak to fit, and
  // the whole lag stands.
  double a = correlation(best - 1), b = bestValue, c = correlation(best + 1), d = a - 2 * b + c;
  return d < 0 ? best + 0.5 * (a - c) / d : best;
}

// Call this straight after the call that failed, because it reads the library's last error.
std::string failure(const char *what) {
  char text[128];
  std::snprintf(text, sizeof text, "%s failed (library error %u)", what, unsigned(HXWaveMixGetLastError()));
  return text;
}

// Renders the sweep into wavPath; empty on success.
std::string render(int placement, const std::vector<int> &azimuths, float range, const std::string &wavPath) {
  std::remove(wavPath.c_str()); // no file of an earlier run is taken for this one's
  setenv("HXWAVEMIX_AUDIO", ("offline:" + wavPath).c_str(), 1);
  MixConfig config{};
  config.size = HXMixConfig_Size;
  config.flags = HXMix_ManualPump;
  config.samplesPerSec = sweepRate;
  config.latencyMs = latencyMs;
  config.output = HXMixOutput_WaveOut;
  config.math = HXMixMath_Float;
  HXSESSION s = HXWaveMixInitEx(&config);
  if (!s)
    return failure("opening the session");
  std::vector<int16_t> samples = noise();
  WaveFormatEx format{HXWaveFormat_Pcm, 1, sweepRate, sweepRate * 2, 2, 16, 0};
  WaveMemoryDesc desc{&format, samples.data(), uint32_t(samples.size() * 2), 1};
  WaveData *wave = HXWaveMixOpenWave(s, &desc, nullptr, HXWaveOpen_Memory);
  std::string error;
  PolarPosition first{float(azimuths.front()), range, 0};
  // The chain stops at the first call that fails. The position is set before the noise starts, so
  // the first direction is in place from its first frame.
  if (HXWaveMixSetSpeakerPlacement(s, placement) != 0)
    error = failure("choosing the placement");
  else if (!wave || HXWaveMixOpenChannel(s, 0, HXMixOpen_Channel) != 0 || HXWaveMixSetPanRate(s, 0, 0, 0) != 0 ||
           HXWaveMixSetPolarPosition(s, 0, 0, &first) != 0 ||
           HXWaveMixPlayEx(s, 0, 0, wave, HXMixLoop_Forever, nullptr) != 0 || HXWaveMixActivate(s, 1) != 0)
    error = failure("starting the noise");
  // Each direction sets its place and then pumps a fixed number of times. That fixed count is what
  // lets the caller find a direction in the recording by its index alone.
  for (std::size_t i = 0; error.empty() && i < azimuths.size(); ++i) {
    PolarPosition at{float(azimuths[i]), range, 0};
    HXWaveMixSetPolarPosition(s, 0, 0, &at);
    for (int pump = 0; pump < pumpsPerDirection; ++pump)
      HXWaveMixPump();
  }
  // This runs after an error too. The session is closed before its wave is freed, and the noise
  // samples live until the function returns.
  HXWaveMixCloseSession(s); // completes the recording
  HXWaveMixFreeWave(nullptr, wave);
  return error;
}

} // namespace

Sweep sweepAzimuth(int placement, int stepDegrees, float range, const std::string &wavPath) {
  Sweep sweep;
  std::vector<int> azimuths;
  // Both ends are included: steps of 5 degrees give 73 directions, and the reference makes 74.
  for (int a = -180; a <= 180; a += stepDegrees)
    azimuths.push_back(a);
  azimuths.push_back(0); // the reference, last
  sweep.error = render(placement, azimuths, range, wavPath);
  wav_reading::Wav16 wav;
  if (sweep.error.empty() && (!wav_reading::readWav16(wavPath, wav) || wav.channels != 2))
    sweep.error = "no stereo recording in " + wavPath;
  if (!sweep.error.empty())
    return sweep;
  // Each direction's frames, from where its own pumps begin.
  std::vector<Direction> measured;
  for (std::size_t i = 0; i < azimuths.size(); ++i) {
    // Direction 1 occupies frames 17,640 to 35,280 and is measured from 24,696.
    long from = long(i) * pumpsPerDirection * framesPerPump + settleFrames;
    long to = long(i + 1) * pumpsPerDirection * framesPerPump;
    if (to > wav.frames()) {
      sweep.error = "the recording is shorter than the sweep";
      return sweep;
    }
    std::vector<double> left, right;
    for (long f = from; f < to; ++f) {
      left.push_back(wav.samples[std::size_t(2 * f)] / 32768.0);
      right.push_back(wav.samples[std::size_t(2 * f + 1)] / 32768.0);
    }
    // The levels are still linear here and become decibels once the reference is known. One frame
    // of lag is about 22.7 microseconds.
    measured.push_back({azimuths[i], rms(left), rms(right), lagFrames(left, right) * 1e6 / sweepRate});
  }
  // Both sides are divided by the left level of the reference, so a difference between the sides
  // remains visible straight ahead.
  double reference = measured.back().left;
  measured.pop_back();
  for (Direction &d : measured) {
    // Half the reference level gives about -6 dB. The floor turns silence into -120 dB instead of
    // the logarithm of zero.
    d.left = 20 * std::log10(std::max(d.left / reference, 1e-6));
    d.right = 20 * std::log10(std::max(d.right / reference, 1e-6));
  }
  sweep.directions = measured;
  return sweep;
}

} // namespace stage_pictures
