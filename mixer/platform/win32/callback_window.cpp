/*
 * Delivers finished wave blocks to a handler through the message queue of a hidden window. The
 * window's user data holds the handler, and callbackProc() calls it with the block carried in
 * lParam. Handlers run on the thread that created the window, when that thread dispatches its
 * messages.
 */
#include "mixer/platform/callback_window.h"

#include <new>
#include <windows.h>

namespace hx {

namespace {

const char className[] = "Kavrel Callback";

HINSTANCE instanceOf(void *module) {
  return module ? static_cast<HINSTANCE>(module) : GetModuleHandleA(nullptr);
}

LRESULT CALLBACK callbackProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != waveOutDoneMessage)
    return DefWindowProcA(window, message, wParam, lParam);
  // Zero until create() has stored the handler; a message that finds none is dropped.
  auto handler = reinterpret_cast<CallbackWindow::Handler>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (handler)
    handler(reinterpret_cast<WaveHeader *>(lParam));
  return 0;
}

class HiddenWindow final : public CallbackWindow {
public:
  explicit HiddenWindow(HINSTANCE instance) : instance_(instance) {}

  bool create(Handler handler) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = callbackProc;
    windowClass.hInstance = instance_;
    windowClass.lpszClassName = className;
    // Registration fails if the module already has this class; the window can still be created
    // from it, and registered_ stays false so that this object does not unregister it.
    registered_ = RegisterClassA(&windowClass) != 0;
    window_ = CreateWindowExA(0, className, "", WS_DISABLED, 0, 0, 0, 0, nullptr, nullptr, instance_, nullptr);
    if (!window_)
      return false;
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handler));
    return true;
  }

  // The window goes first, since Windows refuses to unregister a class that still has windows.
  ~HiddenWindow() override {
    if (window_)
      DestroyWindow(window_);
    if (registered_)
      UnregisterClassA(className, instance_);
  }

  // Uses the same message and lParam as a waveOut device opened with CALLBACK_WINDOW, so
  // callbackProc() treats both alike.
  void post(WaveHeader *header) override {
    PostMessageA(window_, waveOutDoneMessage, 0, reinterpret_cast<LPARAM>(header));
  }

  void *nativeWindow() override { return window_; }

  // Must run on the thread that created the window, as PeekMessage sees only the calling thread's
  // messages.
  void dispatchPending() override {
    MSG message;
    while (PeekMessageA(&message, window_, 0, 0, PM_REMOVE))
      DispatchMessageA(&message);
  }

private:
  HINSTANCE instance_;
  HWND window_ = nullptr;
  bool registered_ = false;
};

} // namespace

CallbackWindow *CallbackWindow::create(void *module, Handler handler) {
  auto *window = new (std::nothrow) HiddenWindow(instanceOf(module));
  if (window && !window->create(handler)) {
    delete window;
    return nullptr;
  }
  return window;
}

bool callbackClassRegistered(void *module) {
  WNDCLASSA windowClass;
  return GetClassInfoA(instanceOf(module), className, &windowClass) != 0;
}

} // namespace hx
