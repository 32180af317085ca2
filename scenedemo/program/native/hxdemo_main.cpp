/*
 * Creates the demo and runs it; failed creation returns -1.
 */
#define SDL_MAIN_HANDLED
#include "scenedemo/program/native/sdl_demo.h"

int main() {
  hxdemo::SdlDemo demo;
  if (!demo.create())
    return -1;
  return demo.run();
}
