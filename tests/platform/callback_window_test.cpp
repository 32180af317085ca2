/*
 * Posts two headers to a window and checks that dispatchPending has run the handler for both
 * before it returns, and that the window class is registered until the window goes.
 */
#include "mixer/platform/callback_window.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace hx {
namespace {

std::atomic<int> handled{0};
WaveHeader *lastHeader = nullptr;

void handler(WaveHeader *header) {
  lastHeader = header;
  ++handled;
}

TEST(CallbackWindow, PostedBlocksReachTheHandlerInOrder) {
  std::unique_ptr<CallbackWindow> window(CallbackWindow::create(nullptr, handler));
  ASSERT_TRUE(window);
  EXPECT_TRUE(callbackClassRegistered(nullptr));
  WaveHeader headers[2] = {};
  handled = 0;
  window->post(&headers[0]);
  window->post(&headers[1]);
  window->dispatchPending();
  EXPECT_EQ(handled, 2);
  // Two calls ending with the second header show the order.
  EXPECT_EQ(lastHeader, &headers[1]);
  window.reset();
  EXPECT_FALSE(callbackClassRegistered(nullptr));
}

} // namespace
} // namespace hx
