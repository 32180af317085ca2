/*
 * Keeps a copy of the device's latest 8-bit picture in a DIB section and draws it into a window.
 * present rebuilds the GDI objects when the size changes, copies pixels and colours, and then
 * calls paint, which can also repeat the last picture on its own. The bitmap stays selected in
 * memory_ between frames.
 */
#include "scenedemo/program/win32/window_picture.h"

#include <cstring>

namespace hxdemo {

WindowPicture::~WindowPicture() { release(); }

void WindowPicture::release() {
  if (memory_) {
    // A bitmap cannot be deleted while selected into a DC, so the DC's first bitmap goes back in.
    SelectObject(memory_, previous_);
    DeleteDC(memory_);
  }
  if (bitmap_)
    DeleteObject(bitmap_);
  if (palette_)
    DeleteObject(palette_);
  memory_ = nullptr, bitmap_ = nullptr, palette_ = nullptr, bits_ = nullptr;
  width_ = height_ = 0;
}

void WindowPicture::present(HWND window, const scene::Device &device) {
  const int width = device.getWidth(), height = device.getHeight();
  // DIB rows are padded to a multiple of 4 bytes: a width of 47 takes 48, one of 640 stays 640.
  const int stride = (width + 3) & ~3;
  if (width != width_ || height != height_) {
    release();
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height; // rows from the top, as the device keeps them
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 256;
    void *bits = nullptr;
    HDC screen = GetDC(window);
    bitmap_ = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(window, screen);
    // release has set the stored size to 0, so the next present tries again.
    if (!bitmap_)
      return;
    bits_ = static_cast<uint8_t *>(bits);
    memory_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(memory_, bitmap_);
    struct {
      // 0x300 is the version GDI expects in a logical palette; the black entries are replaced on
      // each frame.
      WORD version, count;
      PALETTEENTRY entries[256];
    } logical{0x300, 256, {}};
    palette_ = CreatePalette(reinterpret_cast<LOGPALETTE *>(&logical));
    width_ = width, height_ = height;
  }
  for (int y = 0; y < height; ++y)
    std::memcpy(bits_ + std::size_t(y) * std::size_t(stride), device.pixels() + std::size_t(y) * std::size_t(width),
                std::size_t(width));
  RGBQUAD colours[256];
  PALETTEENTRY entries[256];
  const scene::PaletteEntries &palette = device.palette().entries();
  for (int i = 0; i < 256; ++i) {
    const scene::PaletteEntry &e = palette[std::size_t(i)];
    // RGBQUAD starts with blue and PALETTEENTRY with red, hence the two orders.
    colours[i] = {e.blue, e.green, e.red, 0};
    entries[i] = {e.red, e.green, e.blue, 0};
  }
  // Works on the DIB section selected into memory_.
  SetDIBColorTable(memory_, 0, 256, colours);
  SetPaletteEntries(palette_, 0, 256, entries);
  HDC dc = GetDC(window);
  paint(dc);
  ReleaseDC(window, dc);
}

void WindowPicture::paint(HDC dc) const {
  // Nothing to show before the first successful present.
  if (!memory_)
    return;
  // On a palette display the frame's colours are asked for first.
  HPALETTE old = SelectPalette(dc, palette_, FALSE);
  RealizePalette(dc);
  BitBlt(dc, 0, 0, width_, height_, memory_, 0, 0, SRCCOPY);
  SelectPalette(dc, old, FALSE);
}

} // namespace hxdemo
