/*
 * Shows the modal About box, filling in the mixer's version and revealing a DirectSound control
 * when the frame window reports it in use.
 */
#include "show/dialog_controls.h"
#include "show/dialogs.h"
#include "show/prompts.h"
#include "show/resource.h"

namespace show {

namespace {

INT_PTR CALLBACK aboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: {
    // The last argument of DialogBoxParamA arrives as lParam with this message only, so the frame
    // is used here.
    auto &frame = *reinterpret_cast<FrameWindow *>(lParam);
    if (frame.directSoundInUse())
      ShowWindow(GetDlgItem(dialog, IDC_ABOUT_DIRECTSOUND), SW_SHOW);
    MixInfoEx info{};
    info.size = HXMixInfoEx_Size;
    // When the mixer gives no information, the control keeps the text it already has.
    if (mixerSucceeded(HXWaveMixGetInfoEx(&info)))
      setControlText(dialog, IDC_ABOUT_VERSION, "%2ld.%02ld", long(info.majorVersion), long(info.minorVersion));
    return TRUE;
  }
  case WM_COMMAND:
    // Esc (IDCANCEL) closes the box as OK does.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
      PostMessageA(dialog, WM_CLOSE, 0, 0);
    return TRUE;
  case WM_CLOSE:
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

} // namespace

void runAboutDialog(HWND owner, FrameWindow &frame) {
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), owner, aboutProcedure, LPARAM(&frame));
}

} // namespace show
