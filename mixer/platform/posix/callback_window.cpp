#include "mixer/platform/callback_window.h"

#include "mixer/platform/thread_end.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace hx {

namespace {

std::atomic<int> liveThreads{0};

// A thread with a queue of returned blocks: it sleeps until one is posted and
// runs the handler for each in order, as a window's message loop would. A
// handler may destroy the object (its session was closed from a callback):
// the thread then ends on its own, with the state it shares.
class CallbackThread final : public CallbackWindow {
public:
  explicit CallbackThread(Handler handler) : state_(std::make_shared<State>(handler)) {}

  bool start() {
    try {
      ++liveThreads;
      thread_ = std::thread(run, state_);
    } catch (const std::system_error &) {
      --liveThreads;
      return false;
    }
    return true;
  }

  ~CallbackThread() override {
    {
      std::lock_guard<std::mutex> guard(state_->mutex);
      state_->stopping = true;
      state_->queue.clear();
    }
    state_->wake.notify_all();
    joinUnlessOwn(thread_);
  }

  void post(WaveHeader *header) override {
    {
      std::lock_guard<std::mutex> guard(state_->mutex);
      if (state_->stopping)
        return;
      state_->queue.push_back(header);
    }
    state_->wake.notify_all();
  }

  void *nativeWindow() override { return nullptr; }

  void dispatchPending() override {
    State &state = *state_;
    std::unique_lock<std::mutex> guard(state.mutex);
    state.idle.wait(guard, [&] { return state.stopping || (state.queue.empty() && !state.busy); });
  }

private:
  struct State {
    explicit State(Handler h) : handler(h) {}
    Handler handler;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<WaveHeader *> queue;
    bool busy = false;
    bool stopping = false;
  };

  static void run(std::shared_ptr<State> shared) {
    State &state = *shared;
    std::unique_lock<std::mutex> guard(state.mutex);
    for (;;) {
      state.wake.wait(guard, [&] { return state.stopping || !state.queue.empty(); });
      if (state.stopping)
        break;
      WaveHeader *header = state.queue.front();
      state.queue.pop_front();
      state.busy = true;
      guard.unlock();
      state.handler(header);
      guard.lock();
      state.busy = false;
      if (state.queue.empty())
        state.idle.notify_all();
    }
    state.idle.notify_all();
    --liveThreads;
  }

  std::shared_ptr<State> state_;
  std::thread thread_;
};

} // namespace

CallbackWindow *CallbackWindow::create(void *, Handler handler) {
  auto *window = new (std::nothrow) CallbackThread(handler);
  if (window && !window->start()) {
    delete window;
    return nullptr;
  }
  return window;
}

bool callbackClassRegistered(void *) { return liveThreads > 0; }

} // namespace hx
