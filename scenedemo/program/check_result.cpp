/*
 * Turns failed platform results into message boxes. checkRm and checkDs return true for 0; for
 * anything else they look up a text and a severity, let a severity of 0 or more from the caller
 * override the table's, and pass both to report. That shows the box, asks the window to close when
 * the severity is 2, and gives the false they return.
 */
#include "scenedemo/program/check_result.h"

#include "scenedemo/scene/scene_result.h"

#include <cstdio>

namespace hxdemo {

namespace {

struct SoundRow {
  uint32_t result;
  const char *text;
  int severity;
};

// No row has severity 2, so a sound result closes the program only when the caller asks for 2. For
// 0x8878001E the table gives 0, and checkDs returns false without a box.
constexpr SoundRow soundTable[] = {
    {0x80004001, "Unsupported function called", 0},
    {0x80004005, "Undetermined error", 1},
    {0x80040110, "Object does not support aggregation", 1},
    {0x8007000E, "Out of memory", 1},
    {0x80070057, "Invalid parameters passed to object", 0},
    {0x8878000A, "Requested resources already in use", 1},
    {0x8878001E, "Control requested not available", 0},
    {0x88780032, "Invalid call for object's current state", 0},
    {0x88780046, "Caller does not have required priority level", 0},
    {0x88780064, "Wave format not supported", 0},
    {0x88780078, "No sound driver available", 1},
    {0x88780082, "Object already initialized", 0},
    {0x88780096, "Buffer lost and must be restored", 0},
};

const SoundRow *findSound(uint32_t result) {
  for (const SoundRow &row : soundTable)
    if (row.result == result)
      return &row;
  return nullptr;
}

bool report(SceneWindow &window, const char *text, int severity, const char *warning, const char *fatal) {
  if (severity == 1)
    window.message(text, warning, BoxIcon::warning);
  else if (severity == 2) {
    window.message(text, fatal, BoxIcon::error);
    window.requestClose();
  }
  return false;
}

} // namespace

const char *soundResultText(uint32_t result) {
  const SoundRow *row = findSound(result);
  return row ? row->text : "Undetermined error";
}

int soundResultSeverity(uint32_t result) {
  const SoundRow *row = findSound(result);
  // A result outside the table counts as a warning, in line with its fallback text.
  return row ? row->severity : 1;
}

bool checkRm(SceneWindow &window, uint32_t result, int severity) {
  if (result == 0)
    return true;
  // A result outside the table has no text of its own: its number is shown.
  const char *text = scene::resultText(result);
  // Declared outside the if because text may point into it until report returns.
  char unknown[40];
  if (!text) {
    snprintf(unknown, sizeof unknown, "Error 0x%08X", unsigned(result));
    text = unknown;
  }
  return report(window, text, severity < 0 ? scene::resultSeverity(result) : severity, "D3DRM Warning",
                "D3DRM Fatal Error");
}

bool checkDs(SceneWindow &window, uint32_t result, int severity) {
  if (result == 0)
    return true;
  return report(window, soundResultText(result), severity < 0 ? soundResultSeverity(result) : severity, "DS3D Warning",
                "DS3D Fatal Error");
}

} // namespace hxdemo
