// Call latency beside the mix: a setter timed on this thread while the
// session mixes, on a second thread that pumps a ManualPump session of the
// offline back end back to back, on the offline back end's own device thread
// (as fast as it goes), or on the real-time file back end's device thread;
// then the time a close and a creation take beside it. The recordings go
// into the folder given (best on a memory file system: closing a recording
// of some megabytes on a disk costs the file system milliseconds).
#include "hxwavemix.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rate = 44100;
constexpr int voices = 8;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
  double mean = 0, p99 = 0, worst = 0;
};

Figures summarise(std::vector<double> samples) {
  Figures f;
  if (samples.empty())
    return f;
  std::sort(samples.begin(), samples.end());
  for (double s : samples)
    f.mean += s;
  f.mean /= double(samples.size());
  f.p99 = samples[std::size_t(double(samples.size() - 1) * 0.99)];
  f.worst = samples.back();
  return f;
}

// One second of a 16-bit mono tone in memory, for every channel to loop.
struct Tone {
  std::vector<uint8_t> format;
  std::vector<int16_t> samples;
  WaveData *wave = nullptr;
  Tone() {
    format = {1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0, 0, 0};
    samples.resize(rate);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = int16_t(8000 * std::sin(2 * 3.14159265 * 440 * double(i) / rate));
    WaveMemoryDesc desc{format.data(), samples.data(), uint32_t(samples.size() * 2), 0};
    wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
  }
  ~Tone() { HXWaveMixFreeWave(nullptr, wave); }
};

HXSESSION openSession(bool manual) {
  MixConfig config{};
  config.size = HXMixConfig_Size;
  config.flags = manual ? HXMix_ManualPump : 0;
  config.samplesPerSec = rate;
  config.latencyMs = 40;
  config.output = HXMixOutput_WaveOut;
  return HXWaveMixInitEx(&config);
}

bool startVoices(HXSESSION s, const Tone &tone) {
  for (int c = 0; c < voices; ++c) {
    PolarPosition at{float(c * 45), 2, 0};
    if (HXWaveMixOpenChannel(s, c, 0) != 0 || HXWaveMixSetPolarPosition(s, c, 0, &at) != 0 ||
        HXWaveMixPlayEx(s, c, 0, tone.wave, HXMixLoop_Forever, nullptr) != 0)
      return false;
  }
  return HXWaveMixActivate(s, 1) == 0;
}

// Pumps whatever session is active, as fast as it goes, counting the steps.
class BackToBackPump {
public:
  explicit BackToBackPump(bool on) {
    if (on)
      thread_ = std::thread([this] {
        while (!stop_.load()) {
          bool counted = counting.load();
          Clock::time_point start = Clock::now();
          HXWaveMixPump();
          if (counted) {
            busyMs_ += msSince(start);
            ++pumps_;
          }
        }
      });
  }
  ~BackToBackPump() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
  }
  double meanStepMs() const { return pumps_ ? busyMs_ / double(pumps_) : 0; }
  // Steps are counted while a session is active and plays.
  std::atomic<bool> counting{false};

private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<long> pumps_{0};
  double busyMs_ = 0;
};

void scenario(const char *name, const char *backend, bool manual, const std::string &recording, int setters,
              int closes) {
  std::string chosen = backend + recording;
  setenv("HXWAVEMIX_AUDIO", chosen.c_str(), 1);
  Tone tone;
  std::vector<double> setter, close, create;
  double stepMs = 0;
  {
    BackToBackPump pump(manual);
    for (int round = 0; round < closes; ++round) {
      Clock::time_point opening = Clock::now();
      HXSESSION s = openSession(manual);
      create.push_back(msSince(opening));
      if (!s || !startVoices(s, tone)) {
        std::fprintf(stderr, "call_latency: the session cannot start (last error %u)\n", HXWaveMixGetLastError());
        std::exit(1);
      }
      pump.counting = true;
      for (int i = 0; i < setters / closes; ++i) {
        PolarPosition at{float(i % 360), 2, 0};
        Clock::time_point start = Clock::now();
        HXWaveMixSetPolarPosition(s, i % voices, 0, &at);
        setter.push_back(msSince(start));
        // A caller that sets positions does other work between the calls.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      pump.counting = false;
      Clock::time_point closing = Clock::now();
      HXWaveMixCloseSession(s);
      close.push_back(msSince(closing));
    }
    stepMs = pump.meanStepMs();
  }
  Figures s = summarise(setter), c = summarise(close), o = summarise(create);
  std::printf("%-22s setter mean %.4f ms  p99 %.4f ms  worst %.3f ms | close mean %.3f worst %.3f ms | create mean "
              "%.3f worst %.3f ms",
              name, s.mean, s.p99, s.worst, c.mean, c.worst, o.mean, o.worst);
  if (manual)
    std::printf(" | mix step %.3f ms", stepMs);
  std::printf("\n");
  std::remove(recording.c_str());
}

} // namespace

int main(int argc, char **argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  setenv("HXWAVEMIX_CONFIG", (folder + "/no-such-kavrel95.ini").c_str(), 1);
  scenario("back-to-back pump", "offline:", true, folder + "/call-latency-pump.wav", 20000, 20);
  scenario("offline device thread", "offline:", false, folder + "/call-latency-offline.wav", 20000, 20);
  scenario("real-time device", "file:", false, folder + "/call-latency-file.wav", 4000, 4);
  return 0;
}
