/*
 * Tells whether the window is at least as large as its display. Under X11 it asks the server for
 * the size every 10 ms for about half a second; otherwise it compares SDL's window size once.
 */
#include "scenedemo/program/native/display_cover.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdint>

namespace hxdemo {

namespace {

constexpr uint32_t answerMilliseconds = 500;

bool covers(int width, int height, const SDL_Rect &display) { return width >= display.w && height >= display.h; }

} // namespace

bool coversItsDisplay(SDL_Window *window) {
  SDL_Rect display;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0)
    return false;
  SDL_SysWMinfo system;
  SDL_VERSION(&system.version);
  if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return covers(width, height, display);
  }
  const uint32_t asked = SDL_GetTicks();
  for (;;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(system.info.x11.display, system.info.x11.window, &attributes) &&
        covers(attributes.width, attributes.height, display))
      return true;
    // The time is checked after the size, so at least one query is made however late it is.
    if (SDL_GetTicks() - asked >= answerMilliseconds)
      return false;
    SDL_Delay(10);
  }
}

} // namespace hxdemo
