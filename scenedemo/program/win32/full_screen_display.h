#pragma once
#include "scenedemo/render/device.h"

#include <windows.h>

#include <ddraw.h>

namespace hxdemo {

// An exclusive 8-bit display through DirectDraw: a primary surface that
// flips with one back buffer, and the device's palette on both.
class FullScreenDisplay {
public:
  FullScreenDisplay() = default;
  ~FullScreenDisplay() { end(); }
  FullScreenDisplay(const FullScreenDisplay &) = delete;
  FullScreenDisplay &operator=(const FullScreenDisplay &) = delete;

  // False, with everything undone, when the platform refuses a step (a
  // display mode it does not list, for instance).
  bool begin(HWND window, int width, int height);
  // The picture and the rate's text on the back buffer, then the flip.
  void present(const scene::Device &device, int rate);
  // The window's mode and size again.
  void end();

private:
  HWND window_ = nullptr;
  RECT windowRect_{};
  IDirectDraw *draw_ = nullptr;
  IDirectDrawSurface *primary_ = nullptr, *back_ = nullptr;
  IDirectDrawPalette *palette_ = nullptr;
};

} // namespace hxdemo
