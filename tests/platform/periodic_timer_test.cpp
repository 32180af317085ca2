#include "mixer/platform/periodic_timer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace hx {
namespace {

struct Ticks {
  PeriodicTimer *timer = nullptr;
  std::atomic<int> count{0};
  std::atomic<uint32_t> stopAt{0}; // the tick that stops its own timer
  std::atomic<uint32_t> id{0};
};

void onTick(void *context) {
  auto *ticks = static_cast<Ticks *>(context);
  if (uint32_t(++ticks->count) == ticks->stopAt)
    ticks->timer->stop(ticks->id);
}

template <class Done> bool waitFor(Done done) {
  for (int i = 0; i < 2000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

// A callback may stop its own timer; a new one starts on the same thread;
// only one runs at a time.
TEST(PeriodicTimer, TicksUntilStoppedEvenFromItsCallback) {
  PeriodicTimer timer;
  Ticks ticks;
  ticks.timer = &timer;
  ticks.stopAt = 3;
  ticks.id = timer.start(2, onTick, &ticks);
  ASSERT_NE(ticks.id, 0u);
  EXPECT_EQ(timer.start(2, onTick, &ticks), 0u) << "one timer at a time";
  ASSERT_TRUE(waitFor([&] { return ticks.count == 3; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks.count, 3);
  uint32_t second = timer.start(2, onTick, &ticks);
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, ticks.id.load());
  EXPECT_TRUE(waitFor([&] { return ticks.count >= 6; }));
  timer.stop(ticks.id); // a stale id stops nothing
  int before = ticks.count;
  EXPECT_TRUE(waitFor([&] { return ticks.count > before; }));
  timer.stop(second);
}

// The destructor returns only after a running callback has.
TEST(PeriodicTimer, DestructionWaitsForARunningCallback) {
  std::atomic<bool> inside{false}, finished{false};
  struct Context {
    std::atomic<bool> *inside, *finished;
  } context{&inside, &finished};
  {
    PeriodicTimer timer;
    timer.start(
        1,
        [](void *c) {
          auto *ctx = static_cast<Context *>(c);
          if (ctx->inside->exchange(true))
            return;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          *ctx->finished = true;
        },
        &context);
    ASSERT_TRUE(waitFor([&] { return inside.load(); }));
  }
  EXPECT_TRUE(finished);
}

} // namespace
} // namespace hx
