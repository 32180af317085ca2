/*
 * Reads and writes dialog controls, and runs a modal settings dialog that varies only in its
 * template and two callbacks. runSettingsDialog passes the address of a SettingsDialog as the
 * creation parameter; the procedure stores it in the dialog on WM_INITDIALOG and fetches it again
 * on OK. OK calls take, then saves, then ends the dialog, while Cancel ends it with the settings
 * untouched.
 */
#include "show/dialog_controls.h"

#include "show/registry_key.h"

#include <cstdarg>
#include <cstdio>

namespace show {

std::string controlText(HWND dialog, int id) {
  char text[32] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void setControlText(HWND dialog, int id, const char *format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  SetDlgItemTextA(dialog, id, text);
}

bool isChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void setChecked(HWND dialog, int id, bool checked) {
  CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void keepDialogObject(HWND dialog, LPARAM object) { SetWindowLongPtrA(dialog, DWLP_USER, object); }

namespace {

struct SettingsDialog {
  ShowSettings &settings;
  void (*show)(HWND, const ShowSettings &);
  void (*take)(HWND, ShowSettings &);
};

INT_PTR CALLBACK settingsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: {
    // Stored first, because dialogObject dereferences this pointer on the next line and again on
    // OK.
    keepDialogObject(dialog, lParam);
    auto &state = dialogObject<SettingsDialog>(dialog);
    state.show(dialog, state.settings);
    return TRUE;
  }
  case WM_COMMAND:
    if (LOWORD(wParam) == IDOK) {
      auto &state = dialogObject<SettingsDialog>(dialog);
      state.take(dialog, state.settings);
      saveShowSettings(state.settings);
      EndDialog(dialog, IDOK);
    } else if (LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
    }
    return TRUE;
  }
  return FALSE;
}

} // namespace

bool runSettingsDialog(HWND owner, int templateId, ShowSettings &settings, void (*show)(HWND, const ShowSettings &),
                       void (*take)(HWND, ShowSettings &)) {
  // A local is enough, as DialogBoxParamA returns only once the dialog has ended. Its failure
  // results, 0 and -1, differ from IDOK and so give false.
  SettingsDialog state{settings, show, take};
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), owner, settingsProcedure,
                         LPARAM(&state)) == IDOK;
}

} // namespace show
