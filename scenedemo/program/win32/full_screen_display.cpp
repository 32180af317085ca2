/*
 * Takes over the whole screen through DirectDraw, shows frames on it and gives it back. begin
 * remembers the window's place and acquires the surfaces and palette, present fills the back
 * buffer and flips it to the front, and end releases everything and restores mode and window. A
 * failed begin calls end itself, and present does nothing while there is no primary surface.
 */
#include "scenedemo/program/win32/full_screen_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace hxdemo {

namespace {

template <class T> void release(T *&object) {
  if (object)
    object->Release();
  object = nullptr;
}

void entriesOf(const scene::Device &device, PALETTEENTRY *out) {
  const scene::PaletteEntries &palette = device.palette().entries();
  for (int i = 0; i < 256; ++i)
    out[i] = {palette[std::size_t(i)].red, palette[std::size_t(i)].green, palette[std::size_t(i)].blue, 0};
}

} // namespace

bool FullScreenDisplay::begin(HWND window, int width, int height) {
  window_ = window;
  // Taken before the mode changes, as end puts the window back to this rectangle.
  GetWindowRect(window, &windowRect_);
  if (FAILED(DirectDrawCreate(nullptr, &draw_, nullptr)))
    return false;
  DDSURFACEDESC description{};
  description.dwSize = sizeof description;
  description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
  description.dwBackBufferCount = 1;
  DDSCAPS backCaps{DDSCAPS_BACKBUFFER};
  PALETTEENTRY black[256] = {};
  // The order matters: exclusive access is needed for the mode change and the flipping surface.
  // The chain stops at the first failure, and end copes with whatever was acquired by then.
  if (FAILED(draw_->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_NOWINDOWCHANGES)) ||
      FAILED(draw_->SetDisplayMode(DWORD(width), DWORD(height), 8)) ||
      FAILED(draw_->CreateSurface(&description, &primary_, nullptr)) ||
      FAILED(primary_->GetAttachedSurface(&backCaps, &back_)) ||
      FAILED(draw_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, black, &palette_, nullptr)) ||
      FAILED(primary_->SetPalette(palette_)) || FAILED(back_->SetPalette(palette_))) {
    end();
    return false;
  }
  return true;
}

void FullScreenDisplay::present(const scene::Device &device, int rate) {
  if (!primary_)
    return;
  // Restore gives back the surface memory but not its contents, which the copy below writes anew.
  if (primary_->IsLost() == DDERR_SURFACELOST)
    primary_->Restore();
  PALETTEENTRY entries[256];
  entriesOf(device, entries);
  palette_->SetEntries(0, 0, 256, entries);
  DDSURFACEDESC surface{};
  surface.dwSize = sizeof surface;
  if (FAILED(back_->Lock(nullptr, &surface, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
    return;
  const int width = std::min<int>(device.getWidth(), int(surface.dwWidth));
  const int height = std::min<int>(device.getHeight(), int(surface.dwHeight));
  auto *bits = static_cast<uint8_t *>(surface.lpSurface);
  // Row by row, since the surface's pitch may be larger than its width; a picture larger than the
  // surface is cut at the right and bottom.
  for (int y = 0; y < height; ++y)
    std::memcpy(bits + std::size_t(y) * std::size_t(surface.lPitch),
                device.pixels() + std::size_t(y) * std::size_t(device.getWidth()), std::size_t(width));
  back_->Unlock(nullptr);
  HDC dc = nullptr;
  if (FAILED(back_->GetDC(&dc)))
    return; // without the text the frame is not shown
  SetBkColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, RGB(0, 255, 0));
  char text[32];
  int length = std::snprintf(text, sizeof text, "FPS: %d", rate);
  // The place is fixed in pixels, near the bottom right of a 640 x 480 mode, whatever size begin
  // was given.
  TextOutA(dc, 560, 460, text, length);
  // The surface stays locked while its DC is held, so the DC must go before the flip.
  back_->ReleaseDC(dc);
  primary_->Flip(nullptr, DDFLIP_WAIT);
}

// Surfaces and palette go before the DirectDraw object that made them. Without that object nothing
// is restored, so a second call leaves the window where it is.
void FullScreenDisplay::end() {
  release(palette_);
  release(back_);
  release(primary_);
  if (draw_) {
    draw_->SetCooperativeLevel(window_, DDSCL_NORMAL);
    draw_->RestoreDisplayMode();
    release(draw_);
    SetWindowPos(window_, nullptr, windowRect_.left, windowRect_.top, windowRect_.right - windowRect_.left,
                 windowRect_.bottom - windowRect_.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

} // namespace hxdemo
