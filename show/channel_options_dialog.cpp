/*
 * Carries sound settings between a ShowSettings and the controls of a dialog. Two tables pair
 * control ids with members, and show and take walk the same tables in opposite directions, so a
 * setting added as a row is both displayed and read back. The speed of sound stands outside the
 * tables and is handled by name in both functions.
 */
#include "show/dialog_controls.h"
#include "show/dialogs.h"
#include "show/resource.h"

#include <cmath>

namespace show {

namespace {

struct FloatBox {
  int id;
  // A pointer to member names the field without an object, so one constant table serves whichever
  // settings are passed in.
  float ShowSettings::*field;
  bool decibels; // a linear gain shown in dB
};

constexpr FloatBox floatBoxes[] = {
    {IDC_MINIMUM_RANGE, &ShowSettings::minimumRange, false},
    {IDC_MAXIMUM_RANGE, &ShowSettings::maximumRange, false},
    {IDC_ROLLOFF, &ShowSettings::rolloff, false},
    {IDC_ROOM_EXPONENT, &ShowSettings::roomExponent, false},
    {IDC_ROOM_STANDARD, &ShowSettings::roomStandard, false},
    {IDC_ROOM_NEAR, &ShowSettings::roomNear, false},
    {IDC_ROOM_FAR, &ShowSettings::roomFar, false},
    {IDC_ROOM_SCALE, &ShowSettings::roomScale, true},
    {IDC_PRBS_SCALE, &ShowSettings::prbsScale, true},
};

struct CheckBox {
  int id;
  int32_t ShowSettings::*field;
};

constexpr CheckBox checkBoxes[] = {{IDC_DOPPLER, &ShowSettings::doppler},
                                   {IDC_RANGE_EFFECT, &ShowSettings::range},
                                   {IDC_ELEVATION_EFFECT, &ShowSettings::elevation},
                                   {IDC_SHOW_CPU, &ShowSettings::profile}};

void show(HWND dialog, const ShowSettings &settings) {
  for (const CheckBox &box : checkBoxes)
    setChecked(dialog, box.id, settings.*box.field);
  setControlText(dialog, IDC_SPEED_OF_SOUND, "%d", settings.speedOfSound);
  for (const FloatBox &box : floatBoxes) {
    double value = settings.*box.field;
    // A gain of 0.5 appears as 20 * log10(0.5) = -6.0206, and a gain of 1 as 0.
    setControlText(dialog, box.id, "%g", box.decibels ? 20 * std::log10(value) : value);
  }
}

void take(HWND dialog, ShowSettings &settings) {
  for (const CheckBox &box : checkBoxes)
    settings.*box.field = isChecked(dialog, box.id);
  settings.speedOfSound = textToInteger(controlText(dialog, IDC_SPEED_OF_SOUND).c_str());
  for (const FloatBox &box : floatBoxes) {
    float value = textToFloat(controlText(dialog, box.id).c_str());
    // Undoes the logarithm of show: -20 dB becomes 10 to the power -20 / 20, which is 0.1.
    settings.*box.field = box.decibels ? float(std::pow(10.0, value / 20.0)) : value;
  }
}

} // namespace

bool runChannelOptionsDialog(HWND owner, ShowSettings &settings) {
  return runSettingsDialog(owner, IDD_CHANNEL_OPTIONS, settings, show, take);
}

} // namespace show
