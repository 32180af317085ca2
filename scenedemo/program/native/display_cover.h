#pragma once
#include <SDL2/SDL.h>

namespace hxdemo {

// Whether the window system has really given the window its whole display.
// SDL takes a full-screen request as done at once, while on X without a
// window manager nothing changes: there the window's size is asked of X
// itself, for as long as a window manager may take to answer.
bool coversItsDisplay(SDL_Window *window);

} // namespace hxdemo
