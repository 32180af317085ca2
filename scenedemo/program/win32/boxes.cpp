/*
 * Sends message boxes through a replaceable pointer that starts at the system's implementation.
 */
#include "scenedemo/program/win32/boxes.h"

namespace hxdemo {

namespace {

class SystemBoxes : public Boxes {
public:
  int show(HWND owner, const char *text, const char *caption, UINT flags) override {
    return MessageBoxA(owner, text, caption, flags);
  }
};

SystemBoxes systemBoxes;
Boxes *current = &systemBoxes;

} // namespace

Boxes &boxes() { return *current; }

// The replacement is not owned and must outlive its use.
void setBoxes(Boxes *replacement) { current = replacement ? replacement : &systemBoxes; }

} // namespace hxdemo
