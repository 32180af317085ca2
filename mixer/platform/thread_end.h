#pragma once
#include <thread>

namespace hx {

// Ends the thread of an object being destroyed: waits for it, unless the
// object is destroyed from that very thread (by its own callback), which then
// runs on to its end alone on the state it shares.
inline void joinUnlessOwn(std::thread &thread) {
  if (!thread.joinable())
    return;
  if (thread.get_id() == std::this_thread::get_id())
    thread.detach();
  else
    thread.join();
}

} // namespace hx
