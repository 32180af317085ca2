#include "tests/api/offline_session.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

// The session lock beside other threads: setters that do not wait for it,
// closes that race, and callbacks of two sessions that call into each other.
namespace hx::test {
namespace {

using namespace std::chrono_literals;

// Holds a session's lock on a thread of its own, as a device's pump in a
// long mix step would, until release().
class LockHolder {
public:
  explicit LockHolder(MixSession &session) {
    thread_ = std::thread([this, &session] {
      RenderClient &client = Internals::renderClient(session);
      bool entered = client.enterPump();
      held_.set_value();
      release_.get_future().wait();
      if (entered)
        client.leavePump();
    });
    held_.get_future().wait();
  }
  ~LockHolder() {
    release();
    thread_.join();
  }
  void release() {
    if (!released_.exchange(true))
      release_.set_value();
  }

private:
  std::promise<void> held_, release_;
  std::atomic<bool> released_{false};
  std::thread thread_;
};

// What a program sets between two mix steps, with the flags that depend on
// what is playing.
void setEverything(HXSESSION s, int round) {
  PolarPosition polar{float(10 * round), 2.5f, 5};
  Vector3 listener{1, float(round), 0}, source{3, 4, 0}, front{0, 1, 0}, up{0, 0, 1};
  DistanceMapping mapping{HXDistanceMapping_Size, 2, 50, 1.5f};
  EXPECT_EQ(HXWaveMixSetVolume(s, 0, 0, 1000 + round), 0u);
  EXPECT_EQ(HXWaveMixSetVolume(s, 0, HXMix_UseOnce, 9000), 0u);
  EXPECT_EQ(HXWaveMixSetFrequency(s, 1, HXMix_AfterCurrent, 30000 + round), 0u);
  EXPECT_EQ(HXWaveMixSetPolarPosition(s, 0, 0, &polar), 0u);
  EXPECT_EQ(HXWaveMixSetSourcePosition(s, 2, 0, &source), 0u);
  EXPECT_EQ(HXWaveMixSetSourceCone(s, 0, HXMix_AllChannels, &front, 120, 12), 0u);
  EXPECT_EQ(HXWaveMixSetDistanceMapping(s, 2, 0, &mapping), 0u);
  EXPECT_EQ(HXWaveMixSetListenerPosition(s, &listener, 0), 0u);
  EXPECT_EQ(HXWaveMixSetListenerOrientation(s, &up, &front, 0), 0u);
  EXPECT_EQ(HXWaveMixSetSpeedOfSound(s, 300 + float(round), 0), 0u);
  EXPECT_EQ(HXWaveMixSetRoomSize(s, 20, 0), 0u);
  EXPECT_EQ(HXWaveMixSetOptions(s, uint32_t(round & 1), 1), 0u);
}

struct Readings {
  int volume = 0, frequency = 0;
  PolarPosition polar{}, sourcePolar{};
  Vector3 listener{}, cone{};
  float speed = 0, room = 0, angle = 0;
  uint32_t options = 0;
};

Readings read(HXSESSION s) {
  Readings r;
  EXPECT_EQ(HXWaveMixGetVolume(s, 0, &r.volume), 0u);
  EXPECT_EQ(HXWaveMixGetFrequency(s, 1, &r.frequency), 0u);
  EXPECT_EQ(HXWaveMixGetPolarPosition(s, 0, &r.polar), 0u);
  EXPECT_EQ(HXWaveMixGetPolarPosition(s, 2, &r.sourcePolar), 0u);
  EXPECT_EQ(HXWaveMixGetListenerPosition(s, &r.listener), 0u);
  EXPECT_EQ(HXWaveMixGetSourceCone(s, 3, &r.cone, &r.angle, nullptr), 0u);
  EXPECT_EQ(HXWaveMixGetSpeedOfSound(s, &r.speed), 0u);
  EXPECT_EQ(HXWaveMixGetRoomSize(s, &r.room), 0u);
  EXPECT_EQ(HXWaveMixGetOptions(s, &r.options), 0u);
  return r;
}

void expectSame(const Readings &a, const Readings &b) {
  EXPECT_EQ(a.volume, b.volume);
  EXPECT_EQ(a.frequency, b.frequency);
  for (auto [x, y] : {std::pair{a.polar, b.polar}, std::pair{a.sourcePolar, b.sourcePolar}}) {
    EXPECT_FLOAT_EQ(x.azimuth, y.azimuth);
    EXPECT_FLOAT_EQ(x.range, y.range);
    EXPECT_FLOAT_EQ(x.elevation, y.elevation);
  }
  EXPECT_FLOAT_EQ(a.listener.y, b.listener.y);
  EXPECT_FLOAT_EQ(a.cone.y, b.cone.y);
  EXPECT_FLOAT_EQ(a.angle, b.angle);
  EXPECT_FLOAT_EQ(a.speed, b.speed);
  EXPECT_FLOAT_EQ(a.room, b.room);
  EXPECT_EQ(a.options, b.options);
}

using SessionLock = OfflineSession;

// While another thread holds the lock the setters return at once; what they
// set reaches the session in their order before the next call that reads,
// exactly as set without anyone holding the lock.
TEST_F(SessionLock, SettersDoNotWaitForTheLockAndKeepTheirOrder) {
  HXSESSION held = open(), free = open();
  ASSERT_TRUE(held && free);
  WaveData *wave = rampWave(4000);
  for (HXSESSION s : {held, free})
    ASSERT_EQ(HXWaveMixOpenChannel(s, 0, HXMixOpen_All), 0u);
  for (int round = 0; round < 3; ++round) {
    for (HXSESSION s : {held, free})
      EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, HXMixLoop_Forever, nullptr), 0u);
    setEverything(free, round);
    {
      LockHolder holder(inside(held));
      setEverything(held, round);
    }
    mix(held, 300);
    mix(free, 300);
    expectSame(read(held), read(free));
  }
}

// More settings than the mix has room for: the later ones wait for the lock
// and still come after the earlier ones.
TEST_F(SessionLock, SettersBeyondWhatTheMixHoldsWaitAndKeepTheirOrder) {
  HXSESSION s = open();
  ASSERT_TRUE(s);
  HXWaveMixOpenChannel(s, 0, 0);
  LockHolder holder(inside(s));
  std::thread setter([&] {
    for (int volume = 1; volume <= 1000; ++volume)
      EXPECT_EQ(HXWaveMixSetVolume(s, 0, 0, volume), 0u);
  });
  std::this_thread::sleep_for(20ms);
  holder.release();
  setter.join();
  int volume = 0;
  EXPECT_EQ(HXWaveMixGetVolume(s, 0, &volume), 0u);
  EXPECT_EQ(volume, 1000);
}

// Both closes enter before either has marked the session closing: one closes
// it, the other returns as for a stale handle, and neither waits for ever.
TEST_F(SessionLock, TwoClosesRacingBothReturn) {
  HXSESSION s = open();
  ASSERT_TRUE(s);
  std::erase(sessions, s);
  std::future<uint32_t> first, second;
  {
    LockHolder holder(inside(s));
    first = std::async(std::launch::async, [s] { return HXWaveMixCloseSession(s); });
    second = std::async(std::launch::async, [s] { return HXWaveMixCloseSession(s); });
    // Time for both to reach the lock; the test holds without it too.
    std::this_thread::sleep_for(50ms);
  }
  uint32_t results[] = {first.get(), second.get()};
  EXPECT_EQ(results[0] + results[1], 5u);
  EXPECT_EQ(HXWaveMixActivate(s, 1), 5u);
}

// What a callback of one session does to the other one.
enum class Call { Close, SetVolume, IsChannelDone };

struct Crossing {
  HXSESSION sessions[2] = {};
  std::atomic<int> inside{0};
  uint32_t results[2] = {99, 99};
  Call call = Call::Close;
};
Crossing *crossing = nullptr;

void HXCALLBACK callTheOther(int, WaveData *, uint32_t me) {
  // Each callback runs with its own session's lock held, until both do.
  ++crossing->inside;
  for (int i = 0; i < 5000 && crossing->inside.load() < 2; ++i)
    std::this_thread::sleep_for(1ms);
  HXSESSION other = crossing->sessions[1 - me];
  switch (crossing->call) {
  case Call::Close:
    crossing->results[me] = HXWaveMixCloseSession(other);
    break;
  case Call::SetVolume:
    crossing->results[me] = HXWaveMixSetVolume(other, 0, 0, 77);
    break;
  case Call::IsChannelDone:
    crossing->results[me] = HXWaveMixIsChannelDone(other, 0);
    break;
  }
}

class CrossingCallbacks : public OfflineSession, public ::testing::WithParamInterface<Call> {
protected:
  void TearDown() override {
    crossing = nullptr;
    OfflineSession::TearDown();
  }
  Crossing cross;
};

// Two sessions pumped at once on two threads (as in a hand-over of the
// active output), each of whose notifications calls into the other: nothing
// waits for ever. Closes are completed when each pump returns, setters are
// handed to the mix, and a call that needs the other's lock gives up.
TEST_P(CrossingCallbacks, NeitherWaitsForTheOther) {
  cross.call = GetParam();
  crossing = &cross;
  WaveData *wave = rampWave(10);
  for (uint32_t i = 0; i < 2; ++i) {
    cross.sessions[i] = open();
    ASSERT_TRUE(cross.sessions[i]);
    HXWaveMixOpenChannel(cross.sessions[i], 0, 0);
    MixPlayParams params{};
    params.size = sizeof params;
    params.callback = callTheOther;
    params.user = i;
    ASSERT_EQ(HXWaveMixPlayEx(cross.sessions[i], 0, 0, wave, 0, &params), 0u);
  }
  auto pump = [](MixSession &session) {
    RenderClient &client = Internals::renderClient(session);
    if (!client.enterPump())
      return;
    int16_t out[2 * 64];
    client.mix16Stereo(out, 64);
    client.deliverNotifications();
    client.leavePump();
  };
  std::thread pumps[] = {std::thread(pump, std::ref(inside(cross.sessions[0]))),
                         std::thread(pump, std::ref(inside(cross.sessions[1])))};
  for (std::thread &t : pumps)
    t.join();
  switch (cross.call) {
  case Call::Close:
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(cross.results[i], 0u);
      EXPECT_EQ(HXWaveMixIsChannelDone(cross.sessions[i], 0), 5u);
    }
    break;
  case Call::SetVolume:
    for (int i = 0; i < 2; ++i) {
      int volume = 0;
      EXPECT_EQ(cross.results[i], 0u);
      EXPECT_EQ(HXWaveMixGetVolume(cross.sessions[i], 0, &volume), 0u);
      EXPECT_EQ(volume, 77);
    }
    break;
  case Call::IsChannelDone:
    // The first to give up lets the other have the lock it held.
    EXPECT_TRUE(cross.results[0] == 11u || cross.results[1] == 11u);
    for (uint32_t result : cross.results)
      EXPECT_TRUE(result == 11u || result == 1u) << result;
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_SessionBusy));
    break;
  }
}

std::string callName(const ::testing::TestParamInfo<Call> &info) {
  switch (info.param) {
  case Call::Close:
    return "Close";
  case Call::SetVolume:
    return "SetVolume";
  default:
    return "IsChannelDone";
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, CrossingCallbacks, ::testing::Values(Call::Close, Call::SetVolume, Call::IsChannelDone),
                         callName);

} // namespace
} // namespace hx::test
