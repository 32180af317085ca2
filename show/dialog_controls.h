#pragma once
#include "show/show_settings.h"

#include <string>
#include <windows.h>

namespace show {

// A control's text, at most 31 characters as the dialogs read numbers.
std::string controlText(HWND dialog, int id);
// Formats into a control's text, printf style.
void setControlText(HWND dialog, int id, const char *format, ...);

bool isChecked(HWND dialog, int id);
void setChecked(HWND dialog, int id, bool checked);

// The dialog's object, passed as the creation parameter and kept in the
// dialog's user data.
template <typename T> T &dialogObject(HWND dialog) {
  return *reinterpret_cast<T *>(GetWindowLongPtrA(dialog, DWLP_USER));
}
void keepDialogObject(HWND dialog, LPARAM object);

// A modal dialog on the settings: show fills its controls, take reads them
// back on OK, and the settings are then saved. Whether OK ended it.
bool runSettingsDialog(HWND owner, int templateId, ShowSettings &settings, void (*show)(HWND, const ShowSettings &),
                       void (*take)(HWND, ShowSettings &));

} // namespace show
