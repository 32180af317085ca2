/*
 * Connects the output settings to their dialog: show sets the controls from the settings, take
 * reads them back, and runSettingsDialog calls the two and saves after OK. Sampling rate and math
 * go through tables that pair a button with its value, so both directions use the same pairs.
 */
#include "show/dialog_controls.h"
#include "show/dialogs.h"
#include "show/resource.h"

namespace show {

namespace {

struct ValueButton {
  int id;
  int32_t value;
};
constexpr ValueButton rateButtons[] = {{IDC_RATE_11, 11025}, {IDC_RATE_22, 22050}, {IDC_RATE_44, 44100}};
// The math setting of each button; 1 has none.
constexpr ValueButton mathButtons[] = {{IDC_MATH_DETECT, 0}, {IDC_MATH_FLOAT, 2}, {IDC_MATH_MMX, 3}};

void show(HWND dialog, const ShowSettings &settings) {
  // An output other than 1 shows as wave out, and take then stores it as 0.
  setChecked(dialog, settings.output == 1 ? IDC_DIRECTSOUND : IDC_WAVEOUT, true);
  setChecked(dialog, IDC_PRIMARY, settings.primary);
  setChecked(dialog, IDC_SWAP_OUTPUTS, settings.swapOutputs);
  setChecked(dialog, IDC_PLAY_SILENCE, settings.playSilence);
  setControlText(dialog, IDC_LATENCY, "%d", settings.latency);
  // A rate of 32000 matches no entry and leaves these buttons clear; unless the user picks one,
  // take finds none checked and keeps 32000.
  for (const ValueButton &button : rateButtons)
    setChecked(dialog, button.id, settings.samplingRate == button.value);
  for (const ValueButton &button : mathButtons)
    setChecked(dialog, button.id, settings.math == button.value);
}

void take(HWND dialog, ShowSettings &settings) {
  settings.output = isChecked(dialog, IDC_DIRECTSOUND) ? 1 : 0;
  settings.primary = isChecked(dialog, IDC_PRIMARY);
  settings.swapOutputs = isChecked(dialog, IDC_SWAP_OUTPUTS);
  settings.playSilence = isChecked(dialog, IDC_PLAY_SILENCE);
  settings.latency = textToInteger(controlText(dialog, IDC_LATENCY).c_str());
  // A rate or an arithmetic without a button stays as it is.
  for (const ValueButton &button : rateButtons)
    if (isChecked(dialog, button.id))
      settings.samplingRate = button.value;
  for (const ValueButton &button : mathButtons)
    if (isChecked(dialog, button.id))
      settings.math = button.value;
}

} // namespace

bool runOutputDialog(HWND owner, ShowSettings &settings) {
  return runSettingsDialog(owner, IDD_OUTPUT, settings, show, take);
}

} // namespace show
