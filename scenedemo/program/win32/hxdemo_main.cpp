/*
 * Registers the class, creates the window and runs it; failed registration returns 0, failed
 * creation -1.
 */
#include "scenedemo/program/win32/demo_window.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int showCommand) {
  if (!previousInstance && !hxdemo::registerDemoClass(instance))
    return 0;
  hxdemo::DemoWindow window;
  if (!window.create(instance, showCommand))
    return -1;
  return window.run();
}
