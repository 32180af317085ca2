#pragma once
#include <windows.h>

namespace hxdemo {

// The program's message boxes: the system's, unless a test answers them.
class Boxes {
public:
  virtual ~Boxes() = default;
  // The button pressed, as MessageBox gives it.
  virtual int show(HWND owner, const char *text, const char *caption, UINT flags) = 0;
};

Boxes &boxes();
// Null restores the system's.
void setBoxes(Boxes *replacement);

} // namespace hxdemo
