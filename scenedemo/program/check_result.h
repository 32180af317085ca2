#pragma once
#include "scenedemo/program/scene_window.h"

#include <cstdint>

// Reporting the platform's results: a text and a default severity from the
// table of the interface (0 nothing shown, 1 warning, 2 fatal: the box, then
// the program closes). A severity below 0 takes the table's.
namespace hxdemo {

// True for 0; otherwise reports and gives false.
bool checkRm(SceneWindow &window, uint32_t result, int severity = -1);
bool checkDs(SceneWindow &window, uint32_t result, int severity = -1);

// The sound table's row for a result.
const char *soundResultText(uint32_t result);
int soundResultSeverity(uint32_t result);

} // namespace hxdemo
