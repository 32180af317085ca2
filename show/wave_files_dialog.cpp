/*
 * Runs a modal dialog that picks a wave file for each source and whether its image is used. The
 * list box itself holds the edits: a line's text carries the path, its item data is 1 or 0 for the
 * image, and its index is the source. Lines are filled from the frame, changed by the handlers and
 * compared with the frame's files again on OK. Cancelling therefore has nothing to undo.
 */
#include "show/dialog_controls.h"
#include "show/dialogs.h"
#include "show/prompts.h"
#include "show/resource.h"
#include "show/wave_description.h"

#include <cstdio>
#include <string>

namespace show {

namespace {

constexpr int nameSize = 256;
// The path of a line follows its "%2d.\t" prefix.
constexpr int pathOffset = 4;

// The wave's path with its extension replaced by ".iav" (the path itself
// when it has none).
std::string imagePathOf(const std::string &path) {
  // The last dot counts: "a.b.wav" becomes "a.b.iav".
  std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot) + ".iav";
}

std::string lineText(int source, const char *path) {
  char text[nameSize + 8];
  // The width of 2 keeps the prefix at four characters, " 1.\t" for source 0, which is what
  // pathOffset relies on; it holds for numbers up to 99.
  std::snprintf(text, sizeof text, "%2d.\t%s", source + 1, path);
  return text;
}

std::string linePath(HWND list, int line) {
  LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(line), 0);
  if (length == LB_ERR)
    return "";
  // LB_GETTEXT also writes a terminator that the length does not count, so the text gets one more
  // character and is cut back afterwards.
  std::string text(std::size_t(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, WPARAM(line), LPARAM(text.data()));
  text.resize(std::size_t(length));
  // A line with nothing after its prefix belongs to a source without a wave.
  return text.size() > pathOffset ? text.substr(pathOffset) : "";
}

// Shows a wave's description; "IFP" is offered when its image file exists.
void showWave(HWND dialog, const std::string &path, int useImage) {
  SetDlgItemTextA(dialog, IDC_WAVE_DESCRIPTION, waveDescription(path.c_str()).c_str());
  HWND image = GetDlgItem(dialog, IDC_WAVE_IMAGE);
  // Disabled and cleared first, so that the early return leaves nothing behind from the line shown
  // before.
  EnableWindow(image, FALSE);
  setChecked(dialog, IDC_WAVE_IMAGE, false);
  // An empty path has no dot, so it ends here before a file is looked up.
  if (path.find('.') == std::string::npos || GetFileAttributesA(imagePathOf(path).c_str()) == INVALID_FILE_ATTRIBUTES)
    return;
  EnableWindow(image, TRUE);
  setChecked(dialog, IDC_WAVE_IMAGE, useImage == 1);
}

void showSelected(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_WAVE_LIST);
  int line = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
  if (line >= 0)
    showWave(dialog, linePath(list, line), int(SendMessageA(list, LB_GETITEMDATA, WPARAM(line), 0)));
}

void setLine(HWND list, int line, const char *path, int useImage) {
  std::string text = lineText(line, path);
  // A list box cannot change a line's text in place. Deleting the line also loses its item data
  // and selection; the data is set again here, the selection by chooseAnew.
  SendMessageA(list, LB_DELETESTRING, WPARAM(line), 0);
  SendMessageA(list, LB_INSERTSTRING, WPARAM(line), LPARAM(text.c_str()));
  SendMessageA(list, LB_SETITEMDATA, WPARAM(line), LPARAM(useImage));
}

void chooseAnew(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_WAVE_LIST);
  int line = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
  if (line < 0)
    return;
  char name[252];
  lstrcpynA(name, linePath(list, line).c_str(), sizeof name);
  if (!chooseFile(false, IDS_WAVE_TITLE, IDS_WAVE_FILTER, name, sizeof name))
    return;
  // A newly chosen wave starts without its image, even when the image file exists; the user has to
  // tick the box.
  setLine(list, line, name, 0);
  SendMessageA(list, LB_SETCURSEL, WPARAM(line), 0);
  showWave(dialog, name, 0);
}

void fill(HWND dialog, FrameWindow &frame) {
  HWND list = GetDlgItem(dialog, IDC_WAVE_LIST);
  int tabStop = 8;
  SendMessageA(list, LB_SETTABSTOPS, 1, LPARAM(&tabStop));
  for (int i = 0; i < sourceCount; ++i) {
    char waveName[nameSize], imageName[nameSize];
    frame.readSourceFiles(i, waveName, imageName, nameSize);
    // Lines are added in source order and later addressed by source number, so the list must not
    // sort them.
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(lineText(i, waveName).c_str()));
    // A source that has an image name counts as using its image.
    SendMessageA(list, LB_SETITEMDATA, WPARAM(i), LPARAM(imageName[0] ? 1 : 0));
  }
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  showSelected(dialog);
}

// Sets the files of every source whose line differs from the registry.
void apply(HWND dialog, FrameWindow &frame) {
  HWND list = GetDlgItem(dialog, IDC_WAVE_LIST);
  for (int i = 0; i < sourceCount; ++i) {
    char waveName[nameSize], imageName[nameSize];
    frame.readSourceFiles(i, waveName, imageName, nameSize);
    std::string path = linePath(list, i);
    int useImage = int(SendMessageA(list, LB_GETITEMDATA, WPARAM(i), 0));
    // The image's name itself is not compared, only whether there is one. Sources that pass this
    // test are left untouched, so OK without edits changes nothing.
    if (path == waveName && useImage == (imageName[0] ? 1 : 0))
      continue;
    std::string image = useImage == 0 ? "" : imagePathOf(path);
    frame.setSourceFiles(i, path.c_str(), image.c_str());
    frame.syncSourcePlayback(i);
  }
}

INT_PTR CALLBACK waveFilesProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    // Must come first, since dialogObject below gets the frame from what is kept here.
    keepDialogObject(dialog, lParam);
    fill(dialog, dialogObject<FrameWindow>(dialog));
    return TRUE;
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDC_WAVE_LIST:
      if (HIWORD(wParam) == LBN_SELCHANGE)
        showSelected(dialog);
      else if (HIWORD(wParam) == LBN_DBLCLK)
        chooseAnew(dialog);
      break;
    case IDC_WAVE_BROWSE:
      chooseAnew(dialog);
      break;
    case IDC_WAVE_IMAGE: {
      HWND list = GetDlgItem(dialog, IDC_WAVE_LIST);
      int line = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
      // The tick is stored in the line at once, so it survives a change of selection and is there
      // for apply to read.
      if (line >= 0)
        SendMessageA(list, LB_SETITEMDATA, WPARAM(line), LPARAM(isChecked(dialog, IDC_WAVE_IMAGE) ? 1 : 0));
      break;
    }
    case IDOK:
      // The lines are read from the list box, so this has to happen while the dialog still exists.
      apply(dialog, dialogObject<FrameWindow>(dialog));
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    }
    return TRUE;
  }
  return FALSE;
}

} // namespace

bool runWaveFilesDialog(HWND owner, FrameWindow &frame) {
  // The call returns only after the dialog has ended, so passing the frame's address is enough. A
  // dialog that could not be created gives false, just like a cancelled one.
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_WAVE_FILES), owner, waveFilesProcedure,
                         LPARAM(&frame)) == IDOK;
}

} // namespace show
