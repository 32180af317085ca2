/*
 * Shows a modeless dialog with a trackbar for each source and passes its position on as the
 * channel's volume. Trackbars count attenuation in decibels, from 0 down to the maximum, while
 * channels take linear volumes with 32767 as 0 dB. The state object lives on the heap from
 * createVolumesDialog until WM_DESTROY.
 */
#include "show/dialog_controls.h"
#include "show/dialogs.h"
#include "show/resource.h"

#include <cmath>
#include <commctrl.h>

namespace show {

namespace {

constexpr int maximumAttenuation = 40; // dB, the bottom of a trackbar

struct VolumesDialog {
  ShowChannel (&channels)[sourceCount];
  HWND &handle;
};

// A volume of 0 is 90 dB down; the trackbar holds it at its bottom.
int attenuationOf(int volume) {
  // Rounds to whole decibels: 32767 gives 0 and 16384 gives 6. Zero is a case of its own because
  // it has no finite logarithm.
  return volume == 0 ? 90 : int(std::floor(0.5 - 20 * std::log10(double(volume) / 32767)));
}

// 6 dB gives 16422, which attenuationOf turns back into 6. The bottom position, 40, gives 328, so
// the trackbar does not reach silence.
int volumeOf(int attenuation) { return int(std::floor(32767 * std::pow(10.0, -attenuation / 20.0) + 0.5)); }

INT_PTR CALLBACK volumesProcedure(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: {
    keepDialogObject(dialog, lParam);
    auto &state = dialogObject<VolumesDialog>(dialog);
    for (int i = 0; i < sourceCount; ++i) {
      HWND trackbar = GetDlgItem(dialog, IDC_VOLUME1 + i);
      // The range comes before the position, because the control holds a position within its
      // current range.
      SendMessageA(trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(0, maximumAttenuation));
      SendMessageA(trackbar, TBM_SETPAGESIZE, 0, 5);
      SendMessageA(trackbar, TBM_SETTICFREQ, 5, 0);
      int attenuation = state.channels[i].isOpen() ? attenuationOf(state.channels[i].volume()) : 0;
      SendMessageA(trackbar, TBM_SETPOS, TRUE, attenuation);
    }
    return TRUE;
  }
  case WM_VSCROLL: {
    auto &state = dialogObject<VolumesDialog>(dialog);
    // Relies on the trackbars' control numbers following one another from IDC_VOLUME1.
    int source = GetDlgCtrlID(HWND(lParam)) - IDC_VOLUME1;
    if (source < 0 || source >= sourceCount || !state.channels[source].isOpen())
      return TRUE;
    int attenuation = int(SendMessageA(HWND(lParam), TBM_GETPOS, 0, 0));
    state.channels[source].setVolume(volumeOf(attenuation));
    return TRUE;
  }
  case WM_CLOSE:
    DestroyWindow(dialog);
    return TRUE;
  case WM_DESTROY:
    // handle refers to the variable given to createVolumesDialog; clearing it tells its holder
    // that the dialog is gone, and must happen before the state is deleted.
    dialogObject<VolumesDialog>(dialog).handle = nullptr;
    delete &dialogObject<VolumesDialog>(dialog);
    return TRUE;
  }
  return FALSE;
}

} // namespace

HWND createVolumesDialog(HWND owner, ShowChannel (&channels)[sourceCount], HWND &handle) {
  auto *state = new VolumesDialog{channels, handle};
  handle = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_VOLUMES), owner, volumesProcedure,
                              LPARAM(state));
  if (!handle) {
    delete state;
    return nullptr;
  }
  ShowWindow(handle, SW_SHOW);
  return handle;
}

} // namespace show
