#include "mixer/platform/callback_window.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace hx {

namespace {

std::atomic<int> liveThreads{0};

// A thread with a queue of returned blocks: it sleeps until one is posted and
// runs the handler for each in order, as a window's message loop would.
class CallbackThread final : public CallbackWindow {
public:
  explicit CallbackThread(Handler handler) : handler_(handler) {}

  bool start() {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error &) {
      return false;
    }
    ++liveThreads;
    return true;
  }

  ~CallbackThread() override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      stopping_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) {
      thread_.join();
      --liveThreads;
    }
  }

  void post(WaveHeader *header) override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      if (stopping_)
        return;
      queue_.push_back(header);
    }
    wake_.notify_all();
  }

  void *nativeWindow() override { return nullptr; }

  void dispatchPending() override {
    std::unique_lock<std::mutex> guard(mutex_);
    idle_.wait(guard, [this] { return stopping_ || (queue_.empty() && !busy_); });
  }

private:
  void run() {
    std::unique_lock<std::mutex> guard(mutex_);
    for (;;) {
      wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_)
        break;
      WaveHeader *header = queue_.front();
      queue_.pop_front();
      busy_ = true;
      guard.unlock();
      handler_(header);
      guard.lock();
      busy_ = false;
      if (queue_.empty())
        idle_.notify_all();
    }
    idle_.notify_all();
  }

  Handler handler_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<WaveHeader *> queue_;
  bool busy_ = false;
  bool stopping_ = false;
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
