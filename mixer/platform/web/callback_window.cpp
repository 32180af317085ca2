#include "mixer/platform/callback_window.h"

#include <deque>
#include <new>

namespace hx {

namespace {

int liveWindows = 0;

// A page has one thread: a posted block is handled at once, as a message
// loop would soon after. Posts made while a handler runs (its pump returns
// or resets blocks) wait until it has returned, so handlers never nest.
class ImmediateWindow final : public CallbackWindow {
public:
  explicit ImmediateWindow(Handler handler) : handler_(handler) { ++liveWindows; }
  ~ImmediateWindow() override {
    --liveWindows;
    if (alive_)
      *alive_ = false;
  }

  void post(WaveHeader *header) override {
    queue_.push_back(header);
    if (!alive_)
      dispatchPending();
  }

  void *nativeWindow() override { return nullptr; }

  // A handler may destroy the window (its session was closed from a callback).
  void dispatchPending() override {
    bool alive = true;
    alive_ = &alive;
    while (alive && !queue_.empty()) {
      WaveHeader *header = queue_.front();
      queue_.pop_front();
      handler_(header);
    }
    if (alive)
      alive_ = nullptr;
  }

private:
  Handler handler_;
  std::deque<WaveHeader *> queue_;
  bool *alive_ = nullptr; // set while handlers run
};

} // namespace

CallbackWindow *CallbackWindow::create(void *, Handler handler) { return new (std::nothrow) ImmediateWindow(handler); }

bool callbackClassRegistered(void *) { return liveWindows > 0; }

} // namespace hx
