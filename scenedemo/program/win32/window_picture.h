#pragma once
#include "scenedemo/render/device.h"

#include <windows.h>

namespace hxdemo {

// The device's 8-bit picture in a DIB section with its palette, blitted
// into a window's client area on each frame and on paint.
class WindowPicture {
public:
  WindowPicture() = default;
  ~WindowPicture();
  WindowPicture(const WindowPicture &) = delete;
  WindowPicture &operator=(const WindowPicture &) = delete;

  // Takes the device's pixels and palette and shows them.
  void present(HWND window, const scene::Device &device);
  // The last picture again, into a paint context.
  void paint(HDC dc) const;

private:
  void release();

  HBITMAP bitmap_ = nullptr;
  HDC memory_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  HPALETTE palette_ = nullptr;
  uint8_t *bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

} // namespace hxdemo
